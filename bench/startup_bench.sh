#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# Start-up and memory of the program against a bare Qt window, on a private
# Xvfb, as ratios of medians, in Japanese and in English.
# Like with like: bench/dialog_widgets prints the dialog as the program
# builds it (in the language of the run), and bench/bare_window builds the
# same window again of plain Qt widgets: the same number of widgets of the
# same Qt classes, shown or hidden alike, at the same places, with the same
# texts, in the same style and the same fonts, with the same Qt modules. So
# neither the face a language needs nor the kinds of widget the dialog has
# count against the program; what the ratios show is what its own code
# costs (the program loading, the drive and its file, the translations, the
# controls and the layout's set-up, the scaling). Each run starts a fresh
# process, the two alternately (one of each first, not counted, to warm the
# caches), timed to the map of its first window; each stops itself where it
# asks for the map (bench/stop_at_map, preloaded into both), so its memory
# and CPU time are read at that point and not at whenever the timer sees
# the map. The load of the machine is printed before and after.
# Usage: bench/startup_bench.sh BUILD_DIR [RUNS]   (default RUNS: 15 per language)
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-15}
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tovaki-startup-XXXXXX")
xvfb=
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/c"
cp "$src/sample/c/MSDOS.SYS" "$work/c/MSDOS.SYS"
exec 3<>"$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/displayfd" ] && break; sleep 0.1; done
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
export DISPLAY=":$(head -n1 "$work/displayfd")" QT_QPA_PLATFORM=xcb
unset LC_ALL LC_MESSAGES LANGUAGE
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for LANG in ja_JP.UTF-8 en_US.UTF-8; do
  export LANG
  echo "$LANG:"
  "$build/bench/dialog_widgets" --drive "C=$work/c" >"$work/widgets" 2>"$work/dialog_widgets.log"
  LD_PRELOAD="$build/bench/stop_at_map.so" "$build/bench/startup_timer" "$runs" "$(head -n1 "$work/widgets" | cut -f3)" \
    "$build/src/app/tovaki" --drive "C=$work/c" -- "$build/bench/bare_window" "$work/widgets"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
