#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# Installs the build into a fresh prefix (not the configured one, so the
# program must find its data beside itself) and checks what lands where;
# then runs the installed program from another folder: --help, and, when
# Xvfb, openbox and xdotool are at hand, F1 in the real window opens the
# installed help file.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 src=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/tovaki-install-XXXXXX")
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/prefix"
env -u DESTDIR cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$work/install.log")"

[ -x "$prefix/bin/tovaki" ] || fail "no program in bin/"
cmp -s "$src/help/TOVAKI.HLP" "$prefix/share/tovaki/TOVAKI.HLP" || fail "help file not in share/tovaki/"
desktop="$prefix/share/applications/org.tovaki.Tovaki.desktop"
icon="$prefix/share/icons/hicolor/scalable/apps/tovaki.svg"
[ -f "$desktop" ] || fail "no desktop entry in share/applications/"
[ -f "$icon" ] || fail "no icon in share/icons/hicolor/scalable/apps/"
[ -f "$prefix/share/metainfo/org.tovaki.Tovaki.metainfo.xml" ] || fail "no AppStream metainfo in share/metainfo/"
cmp -s "$src/doc/tovaki.1" "$prefix/share/man/man1/tovaki.1" || fail "no manual page in share/man/man1/"
grep -qx 'Exec=tovaki' "$desktop" || fail "the desktop entry does not start tovaki"
grep -qx 'Icon=tovaki' "$desktop" || fail "the desktop entry does not name the icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate complains"
fi
if command -v xmllint >/dev/null; then
  xmllint --noout "$icon" || fail "the icon is not well-formed SVG"
fi

# From another folder, by name on the PATH, as a user runs it.
elsewhere="$work/elsewhere"
mkdir -p "$elsewhere"
(cd "$elsewhere" && PATH="$prefix/bin:$PATH" QT_QPA_PLATFORM=offscreen tovaki --help >"$work/help.out" 2>&1) ||
  fail "tovaki --help failed: $(cat "$work/help.out")"
grep -q -- '--restart-command' "$work/help.out" || fail "--help does not name --restart-command"

for tool in Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped the window check: no $tool"; exit 0; }
done

# Mark the installed help file, so the window title shows which copy was
# found (one in the configured prefix must not count).
sed -i '0,/^@help /s/^@help .*/@help Tovaki Help (installed copy)/' "$prefix/share/tovaki/TOVAKI.HLP"

exec 3<>"$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 120 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/displayfd" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/displayfd")"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 0.5

mkdir -p "$work/c"
cp "$src/sample/c/MSDOS.SYS" "$work/c/MSDOS.SYS"
(cd "$elsewhere" && exec env QT_QPA_PLATFORM=xcb "$prefix/bin/tovaki" --drive "C=$work/c") >"$work/app.out" 2>&1 &
app=$!
pids+=($app)
win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tovaki$' | head -n1) ||
  fail "the dialog did not appear: $(cat "$work/app.out")"
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
sleep 0.5
xdotool key F1
timeout 20 xdotool search --sync --onlyvisible --name 'Tovaki Help \(installed copy\)' >/dev/null ||
  fail "F1 opened no help window from the installed help file: $(cat "$work/app.out")"
echo "installed program found its help file"
