#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# Installs the Debian 12 packages that are missing, as debian/control names
# them (the one list): what building needs (Build-Depends as a build without
# its tests sees them) and what running needs (Depends, Recommends, Suggests:
# the tools the README's disk-image recipes use); with --test also the
# tests', fuzzers', benchmarks' and package checks' tools (Build-Depends
# marked <!nocheck>, and <pkg.tovaki.devtools>, the checkout's own stages).
# --list prints the package names instead of installing them; --control
# reads another control file.
# Usage: install-deps.sh [--test] [--list] [--control FILE]
set -euo pipefail

profiles=nocheck
list=0
control=$(dirname "$0")/../debian/control
while [ $# -gt 0 ]; do
  case $1 in
    --test) profiles=pkg.tovaki.devtools ;;
    --list) list=1 ;;
    --control) [ $# -gt 1 ] || set -- --usage; control=$2; shift ;;
    *) echo "usage: $0 [--test] [--list] [--control FILE]" >&2; exit 2 ;;
  esac
  shift
done

# The relations of one field of debian/control, one a line, without the
# substitution variables, architecture lists and build profiles, and without
# those whose profile restriction the build's profiles leave out.
relations() {
  awk -v field="$1" -v profiles=" $profiles " '
    /^#/ { next }
    on && /^[^ \t]/ { on = 0 }
    index($0, field ":") == 1 { on = 1; $0 = substr($0, length(field) + 2) }
    on { text = text " " $0 }
    END {
      n = split(text, rel, ",")
      for (i = 1; i <= n; i++) {
        r = rel[i]
        if (r ~ /\$\{/) continue
        keep = (r !~ /</)
        # <a !b> <c>: any one formula whose terms all hold.
        while (match(r, /<[^>]*>/)) {
          m = split(substr(r, RSTART + 1, RLENGTH - 2), term, " ")
          all = 1
          for (j = 1; j <= m; j++) {
            neg = sub(/^!/, "", term[j])
            has = index(profiles, " " term[j] " ") > 0
            if (has == neg) all = 0
          }
          if (all) keep = 1
          r = substr(r, 1, RSTART - 1) substr(r, RSTART + RLENGTH)
        }
        gsub(/\[[^]]*\]/, "", r)
        gsub(/^[ \t]+|[ \t]+$/, "", r)
        gsub(/[ \t]+/, " ", r)
        if (keep && r != "") print r
      }
    }' "$control"
}

# Debian policy makes build-essential a build dependency of every package,
# so no control file names it.
mapfile -t wanted < <(echo build-essential; relations Build-Depends
                      relations Depends; relations Recommends; relations Suggests)

if [ "$list" -eq 1 ]; then
  printf '%s\n' "${wanted[@]}" | sed 's/[ (:].*//' | sort -u
  exit 0
fi

joined=$(IFS=,; echo "${wanted[*]}")
# Nothing to do, nothing asked of apt's lock or sudo: an ordinary user's run
# of an installed checkout passes here.
if apt-get -s -q satisfy "$joined" 2>/dev/null | grep -q '^0 upgraded, 0 newly installed'; then
  exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get satisfy -y -q --no-install-recommends "$joined"
