#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# The manual page formats without a warning from man, names the program's
# version, and documents every long option that --help lists, so an option
# added to the program cannot be missing from it.
# Usage: manpage_test.sh SOURCE_DIR PROGRAM VERSION   (exit 77: skipped)
set -euo pipefail
page=$1/doc/tovaki.1 program=$2 version=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v man >/dev/null || { echo "skipped: no man"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/tovaki-man-XXXXXX")
trap 'rm -rf "$work"' EXIT

# As lintian runs it.
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" >/dev/null 2>"$work/warnings" ||
  fail "man cannot format the page: $(cat "$work/warnings")"
[ ! -s "$work/warnings" ] || fail "man warns: $(cat "$work/warnings")"

grep -q "^\.TH TOVAKI 1 [0-9-]* \"Tovaki $version\"" "$page" || fail "the page's .TH line does not name Tovaki $version"

QT_QPA_PLATFORM=offscreen "$program" --help >"$work/help" || fail "$program --help failed"
missing=()
# The options are the first words of the lines of the option column.
for option in $(grep -oE -- '^ +(-[a-zA-Z], )?--[a-z][a-z-]*' "$work/help" | tr -d ' ,' | sed 's/\(-[a-zA-Z]\)\(--\)/\1 \2/' | sort -u); do
  grep -qF -- "${option//-/\\-}" "$page" || missing+=("$option")
done
[ ${#missing[@]} -eq 0 ] || fail "options of --help the manual page does not describe: ${missing[*]}"
echo "manual page clean, version $version, every option described"
