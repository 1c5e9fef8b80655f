#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# With BUILD_TESTING off, as a packager configures it, the project needs no
# test framework and has no tests, benchmarks or fuzzers: it configures with
# GoogleTest and Google Benchmark hidden, ctest finds nothing to run, and no
# target of theirs exists.
# Usage: build_testing_off_test.sh SOURCE_DIR CMAKE CTEST GENERATOR
set -euo pipefail
src=$1 cmake=$2 ctest=$3 generator=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/tovaki-notest-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" -S "$src" -B "$work" -G "$generator" -DBUILD_TESTING=OFF -DTOVAKI_FUZZ=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$work/configure.log" 2>&1 ||
  fail "configuring without the test frameworks failed: $(cat "$work/configure.log")"
"$ctest" --test-dir "$work" -N >"$work/tests.log" 2>&1 || fail "ctest -N failed: $(cat "$work/tests.log")"
grep -qx 'Total Tests: 0' "$work/tests.log" || fail "tests are registered: $(cat "$work/tests.log")"
"$cmake" --build "$work" --target help >"$work/targets.log" 2>&1 || fail "no target list: $(cat "$work/targets.log")"
if grep -E '_test|_bench|_fuzzer|tovaki_testsupport' "$work/targets.log"; then
  fail "targets of tests, benchmarks or fuzzers exist"
fi
grep -qw tovaki "$work/targets.log" || fail "the program itself is not configured: $(cat "$work/targets.log")"
echo "without BUILD_TESTING: no test framework needed, no tests, benchmarks or fuzzers"
