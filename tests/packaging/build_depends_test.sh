#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# Every package that scripts/install-deps.sh installs for building or testing
# is a build dependency of the Debian package too (test-only ones marked
# <!nocheck>), so that the package builds, and runs its tests, on a machine
# that has only what debian/control asks for.
# Usage: build_depends_test.sh SOURCE_DIR
set -euo pipefail
src=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

# Needed by the checkout's own stages, not by the package's build:
# build-essential and debhelper are implied, benchmarks and fuzzers are not
# built, lintian judges the result, libnbd0 comes with libnbd-dev.
not_for_the_package=" build-essential debhelper lintian libbenchmark-dev clang libclang-rt-14-dev libnbd0 "

# Both lists: what building and running need, and what the tests add.
wanted=$(sed -n '/^\(test_\)\{0,1\}packages=(/,/^)/p' "$src/scripts/install-deps.sh" | sed '/=(/d; /^)/d' |
           tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
[ -n "$wanted" ] || fail "no package lists found in scripts/install-deps.sh"
# The Build-Depends field, one package name a line.
declared=$(awk '/^Build-Depends:/ {on=1; sub(/^Build-Depends:/, "")} on && /^[A-Za-z-]+:/ && !/^Build-Depends:/ {on=0} on' \
             "$src/debian/control" | tr ',' '\n' | sed 's/[<(\[].*//; s/^[[:space:]]*//; s/[[:space:]]*$//' | sed '/^$/d' | sort -u)
[ -n "$declared" ] || fail "no Build-Depends in debian/control"

missing=()
for p in $wanted; do
  case "$not_for_the_package" in *" $p "*) continue ;; esac
  grep -qx -- "$p" <<<"$declared" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] ||
  fail "debian/control lacks Build-Depends (add them, test-only ones with <!nocheck>): ${missing[*]}"
echo "debian/control builds with everything install-deps.sh installs"
