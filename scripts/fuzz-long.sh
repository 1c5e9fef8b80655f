#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# A long run of one fuzz target (not part of the test command, which runs
# each target for a bounded number of inputs): builds the targets with
# clang, then runs the target for SECONDS on a copy of its seeds, with one
# process per JOBS (libFuzzer's fork mode when more than one). Prints libFuzzer's figures; exits non-zero when it finds
# a fault, leaving the input as crash-* in build/fuzz-long/.
# Usage: scripts/fuzz-long.sh [TARGET] [SECONDS] [JOBS]
#        (default: fat_volume_fuzzer 600 1)
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:-fat_volume_fuzzer}
seconds=${2:-600}
jobs=${3:-1}
cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DTOVAKI_FUZZ=ON -DTOVAKI_TESTS=OFF \
  -DTOVAKI_BENCH=OFF >/dev/null
cmake --build build/fuzz -j"$(nproc)" --target "$target"
rm -rf build/fuzz-long && mkdir -p build/fuzz-long
cp -r "fuzz/corpus/$target" build/fuzz-long/corpus
cd build/fuzz-long
fork=()
if [ "$jobs" -gt 1 ]; then fork=(-fork="$jobs"); fi
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1 \
  "../fuzz/fuzz/$target" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 "${fork[@]}" corpus
