#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# A long run of the fuzz targets (not part of the test command, which runs
# each target for a bounded number of inputs): builds the targets with
# clang, then runs each on a copy of its seeds until it has tried INPUTS
# inputs, split over JOBS worker processes, each worker stopping after
# SECONDS at the latest. Prints the inputs each target ran, in how long,
# how many a second each worker ran and how many per CPU-second the
# workers used; exits non-zero when a target found a fault, leaving the
# input as crash-* (and the workers' logs) in build/fuzz-long/TARGET/.
# Usage: scripts/fuzz-long.sh [TARGET|all] [INPUTS] [JOBS] [SECONDS]
#        (default: all 10000000 4 3600)
set -euo pipefail
cd "$(dirname "$0")/.."
which=${1:-all}
inputs=${2:-10000000}
jobs=${3:-4}
seconds=${4:-3600}
targets=(fat_boot_fuzzer fat_volume_fuzzer ini_fuzzer)
if [ "$which" != all ]; then targets=("$which"); fi
cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DTOVAKI_FUZZ=ON -DTOVAKI_TESTS=OFF \
  -DTOVAKI_BENCH=OFF >/dev/null
cmake --build build/fuzz -j"$jobs" --target "${targets[@]}"
mkdir -p build/fuzz-long
status=0
for target in "${targets[@]}"; do
  dir=build/fuzz-long/$target
  rm -rf "$dir" && mkdir -p "$dir"
  cp -r "fuzz/corpus/$target" "$dir/corpus"
  start=$(date +%s)
  # Independent workers on one shared corpus, each with its share of the
  # inputs; each writes fuzz-N.log in the folder it runs in. The CPU time
  # the workers used (the subshell's children's, as `times` gives it), so
  # that the rate does not depend on what else the machine runs.
  cpu=$( (cd "$dir" && { ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1 \
    "../../fuzz/fuzz/$target" -jobs="$jobs" -workers="$jobs" -runs=$(((inputs + jobs - 1) / jobs)) \
    -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 corpus >/dev/null 2>&1 || true; }; times) |
    awk 'END {n = split($1 " " $2, t, /[ ms]+/); print int(t[1] * 60 + t[2] + t[3] * 60 + t[4])}')
  # A worker's count: its final figure, or (stopped from outside) the last
  # one it reported.
  ran=0
  for log in "$dir"/fuzz-*.log; do
    n=$(awk '/stat::number_of_executed_units/ {f = $2} /^#[0-9]+/ {p = substr($1, 2)} END {print (f != "" ? f : p) + 0}' "$log")
    ran=$((ran + n))
  done
  crashes=$(find "$dir" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'leak-*' -o -maxdepth 1 -name 'timeout-*' | wc -l)
  finished=$(grep -l 'stat::number_of_executed_units' "$dir"/fuzz-*.log | wc -l)
  took=$(($(date +%s) - start))
  echo "$target: $ran inputs by $finished of $jobs workers in $took s ($((ran / (took > 0 ? took : 1) / jobs)) a second each," \
    "$((ran / (cpu > 0 ? cpu : 1))) a CPU-second), $crashes failing inputs"
  if [ "$crashes" -gt 0 ] || [ "$finished" -lt "$jobs" ]; then
    grep -h -A3 -E '^==[0-9]+==ERROR|deadly signal|SUMMARY' "$dir"/fuzz-*.log | head -20 || true
    status=1
  fi
done
exit $status
