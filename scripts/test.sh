#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# Builds everything and runs every test: a warning-free optimised build, the
# same under AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz
# targets built with clang for a short run, the benchmarks once, and the
# Debian package, checked by lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --test
jobs=$(nproc)
# Qt makes a runtime folder of its own in /tmp when the session names none
# (as under CI): give it one that goes when the run ends.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tovaki-runtime-XXXXXX")
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVAKI_WERROR=ON -DTOVAKI_TESTS=ON -DTOVAKI_BENCH=ON
cmake --build build/release -j"$jobs"
# ctest shows no output of a case that skipped: each one's reason, a line each.
ctest --test-dir build/release --output-on-failure -j"$jobs" --output-junit ctest.xml
python3 tests/support/say_skips.py build/release/ctest.xml

cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DTOVAKI_WERROR=ON -DTOVAKI_SANITIZE=ON -DTOVAKI_TESTS=ON -DTOVAKI_BENCH=OFF
cmake --build build/asan -j"$jobs"
# Leaks count too: what Qt keeps until exit is still reachable then, so
# no suppressions are needed.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan --output-on-failure -j"$jobs" --output-junit ctest.xml
python3 tests/support/say_skips.py build/asan/ctest.xml

if [ -f fuzz/CMakeLists.txt ]; then
  cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DTOVAKI_FUZZ=ON -DTOVAKI_TESTS=OFF -DTOVAKI_BENCH=OFF
  cmake --build build/fuzz -j"$jobs" --target tovaki_fuzzers
  ctest --test-dir build/fuzz --output-on-failure -L fuzz
fi

for bench in build/release/bench/*_bench; do
  if [ -x "$bench" ]; then "$bench" --benchmark_min_time=0.05; fi
done

# The Debian package as a packager builds it (the suite has run above), in a
# temporary folder, and lintian's verdict on it.
bash scripts/build-deb.sh
echo "All test stages passed."
