#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# scripts/install-deps.sh installs what debian/control names, so the control
# file is the one list: its reading of a field (continuation lines, comments,
# build profiles, architecture lists, substitution variables) is what decides
# whether a fresh machine gets a package.
# Usage: build_depends_test.sh SOURCE_DIR
set -euo pipefail
src=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/control" <<'CONTROL'
Source: demo
Build-Depends: debhelper-compat (= 13),
               cmake (>= 3.25),
# a comment inside the field
               gtest <!nocheck>,
               bench <pkg.tovaki.devtools>,
               onlyamd [amd64] <!nocheck>,
               either <!nocheck> <pkg.tovaki.devtools>,
               onlywithout <nocheck>
Homepage: https://example.org/

Package: demo
Depends: ${shlibs:Depends}, ${misc:Depends}, runlib (>= 1),
 fonts
Recommends: qemu
Suggests: first | second
Description: x
 Depends: not a field, a line of the description
CONTROL

# mode | expected names, sorted
while IFS='|' read -r mode expected; do
  got=$(bash "$src/scripts/install-deps.sh" --list $mode --control "$work/control" | tr '\n' ' ')
  [ "$got" = "$expected" ] || fail "install-deps.sh --list $mode: got '$got', want '$expected'"
done <<'ROWS'
|build-essential cmake debhelper-compat first fonts onlywithout qemu runlib 
--test|bench build-essential cmake debhelper-compat either first fonts gtest onlyamd qemu runlib 
ROWS

# The real file reads as something: a field lost to a change of layout
# would leave a fresh machine without the build's tools.
for p in cmake qt6-base-dev libnbd-dev libqt6svg6; do
  bash "$src/scripts/install-deps.sh" --list | grep -qx "$p" || fail "the build list lacks $p"
done
for p in libgtest-dev libfontconfig-dev xvfb lintian; do
  bash "$src/scripts/install-deps.sh" --list --test | grep -qx "$p" || fail "the test list lacks $p"
done
bash "$src/scripts/install-deps.sh" --list | grep -qx libgtest-dev && fail "the build list has the test tools"
echo "install-deps.sh reads debian/control's fields as a build does"
