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
. "$(dirname "${BASH_SOURCE[0]}")/../support/processes.sh"
cleanup() {
  end_owned
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/prefix"
env -u DESTDIR cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$work/install.log")"

[ -x "$prefix/bin/tovaki" ] || fail "no program in bin/"
[ -x "$prefix/libexec/tovaki-gui" ] || fail "no window program in libexec/"
module=$(find "$prefix/lib" -path '*/tovaki/libtovaki-text.so' 2>/dev/null | head -n 1)
[ -n "$module" ] || fail "no translation module in lib/.../tovaki/"
cmp -s "$src/help/TOVAKI.HLP" "$prefix/share/tovaki/TOVAKI.HLP" || fail "help file not in share/tovaki/"
desktop="$prefix/share/applications/org.tovaki.Tovaki.desktop"
icon="$prefix/share/icons/hicolor/scalable/apps/tovaki.svg"
[ -f "$desktop" ] || fail "no desktop entry in share/applications/"
[ -f "$icon" ] || fail "no icon in share/icons/hicolor/scalable/apps/"
[ -f "$prefix/share/metainfo/org.tovaki.Tovaki.metainfo.xml" ] || fail "no AppStream metainfo in share/metainfo/"
cmp -s "$src/doc/tovaki.1" "$prefix/share/man/man1/tovaki.1" || fail "no manual page in share/man/man1/"
cmp -s "$src/doc/tovaki.ja.1" "$prefix/share/man/ja/man1/tovaki.1" || fail "no Japanese manual page in share/man/ja/man1/"
grep -qx 'Exec=tovaki --ask-drive %f' "$desktop" || fail "the desktop entry does not start tovaki --ask-drive %f"
for type in application/x-raw-disk-image application/x-raw-floppy-disk-image application/x-qemu-disk \
  application/x-vdi-disk application/x-vhd-disk application/x-vhdx-disk application/x-vmdk-disk; do
  grep -q "^MimeType=.*$type;" "$desktop" || fail "the desktop entry does not declare $type"
done
# The emulators' disk kinds the shared MIME database lacks come with the
# program, and a database built from them knows each.
for type in application/x-parallels-disk application/x-qed-disk application/x-hdi-disk application/x-hdx-disk \
  application/x-nhd-disk application/x-virtualbox-vbox application/x-vmware-vm application/x-86box-vm; do
  grep -q "^MimeType=.*$type;" "$desktop" || fail "the desktop entry does not declare $type"
done
if command -v update-mime-database >/dev/null; then
  update-mime-database "$prefix/share/mime" || fail "update-mime-database rejects the package"
  for type in hdi-disk hdx-disk nhd-disk parallels-disk virtualbox-vbox vmware-vm 86box-vm; do
    [ -f "$prefix/share/mime/application/x-$type.xml" ] || fail "the MIME package does not define x-$type"
  done
  # A machine's file is known by its name, 86Box's by the whole name.
  for row in "x-virtualbox-vbox:*.vbox" "x-vmware-vm:*.vmx" "x-86box-vm:86box.cfg"; do
    grep -qxF "application/$row" "$prefix/share/mime/globs" || fail "the MIME database lacks the name application/$row"
  done
  # What the desktop calls a VHD with the package installed beside the
  # system's database: a fixed one, marked only at its end, and a dynamic
  # one are disk images; VHDL source code of the same name stays source.
  if command -v gio >/dev/null && command -v qemu-img >/dev/null; then
    qemu-img create -q -f vpc -o subformat=fixed "$work/fixed.vhd" 16M
    qemu-img create -q -f vpc -o subformat=dynamic "$work/dynamic.vhd" 16M
    printf 'library ieee;\nuse ieee.std_logic_1164.all;\nentity top is\nend top;\n' >"$work/source.vhd"
    for row in "fixed.vhd application/x-vhd-disk" "dynamic.vhd application/x-vhd-disk" "source.vhd text/x-vhdl"; do
      read -r file want <<<"$row"
      got=$(XDG_DATA_HOME="$prefix/share" XDG_DATA_DIRS=/usr/share gio info -a standard::content-type "$work/$file" |
        sed -n 's/.*standard::content-type: //p')
      [ "$got" = "$want" ] || fail "the desktop calls $file $got, not $want"
    done
  else
    echo "no gio or qemu-img: the VHD types are not checked"
  fi
fi
# Folders come through the chooser and the command line: claiming them
# would make Tovaki open every folder where no file manager is installed.
grep -q '^MimeType=.*inode/' "$desktop" && fail "the desktop entry claims folders"
grep -qx 'Icon=tovaki' "$desktop" || fail "the desktop entry does not name the icon"
if command -v desktop-file-validate >/dev/null; then
  said=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate complains: $said"
  [ -z "$said" ] || fail "desktop-file-validate hints: $said"
fi
cmp -s "$src/README.md" "$prefix/share/doc/tovaki/README.md" || fail "no README in share/doc/tovaki/"
if command -v xmllint >/dev/null; then
  xmllint --noout "$icon" || fail "the icon is not well-formed SVG"
fi

# From another folder, by name on the PATH, as a user runs it.
elsewhere="$work/elsewhere"
mkdir -p "$elsewhere"
(cd "$elsewhere" && PATH="$prefix/bin:$PATH" QT_QPA_PLATFORM=offscreen tovaki --help >"$work/help.out" 2>&1) ||
  fail "tovaki --help failed: $(cat "$work/help.out")"
grep -q -- '--restart-command' "$work/help.out" || fail "--help does not name --restart-command"
# In Japanese: the installed command finds its translation module.
(cd "$elsewhere" && PATH="$prefix/bin:$PATH" LC_ALL=ja_JP.UTF-8 tovaki --bogus >"$work/ja.out" 2>&1) && fail "tovaki --bogus succeeded"
grep -q -- '^tovaki: --bogus: 不明なオプションです' "$work/ja.out" || fail "tovaki --bogus in Japanese said: $(cat "$work/ja.out")"

for tool in Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped the window check: no $tool"; exit 0; }
done

# Mark the installed help file, so the window title shows which copy was
# found (one in the configured prefix must not count).
sed -i '0,/^@help /s/^@help .*/@help Tovaki Help (installed copy)/' "$prefix/share/tovaki/TOVAKI.HLP"

exec 3<>"$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 120 -nolisten tcp >"$work/xvfb.log" 2>&1 &
own $!
for _ in $(seq 100); do [ -s "$work/displayfd" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/displayfd")"
openbox >"$work/openbox.log" 2>&1 &
own $!
sleep 0.5

mkdir -p "$work/c"
cp "$src/sample/c/MSDOS.SYS" "$work/c/MSDOS.SYS"
(cd "$elsewhere" && exec env QT_QPA_PLATFORM=xcb "$prefix/bin/tovaki" --drive "C=$work/c") >"$work/app.out" 2>&1 &
app=$!
own "$app"
win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tovaki$' | head -n1) ||
  fail "the dialog did not appear: $(cat "$work/app.out")"
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
sleep 0.5
xdotool key F1
timeout 20 xdotool search --sync --onlyvisible --name 'Tovaki Help \(installed copy\)' >/dev/null ||
  fail "F1 opened no help window from the installed help file: $(cat "$work/app.out")"
echo "installed program found its help file"
# The window carries the program's icon, not a generic one.
[ "$(xprop -id "$win" _NET_WM_ICON 2>/dev/null | wc -c)" -gt 1000 ] || fail "the window has no icon of its own"
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true

# The desktop entry's command as a launcher runs it: %f is the file opened
# from a file manager, or nothing from the menu.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
launch() {  # launch [FILE]: the entry's words, %f expanded, in the background
  local words=() w
  read -r -a words <<<"$exec_line"
  local run=()
  for w in "${words[@]}"; do
    if [ "$w" = %f ]; then [ $# -gt 0 ] && run+=("$1"); else run+=("$w"); fi
  done
  run[0]="$prefix/bin/${run[0]}"
  (cd "$elsewhere" && exec env QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" "${run[@]}") >"$work/app.out" 2>&1 &
  app=$!
  own "$app"
}
dialog_shown() {  # a window of the program's other than the chooser is up: the dialog
  local w
  for _ in $(seq 150); do
    for w in $(xdotool search --onlyvisible --name '^Tovaki$' 2>/dev/null); do
      [ "$w" != "${chooser:-}" ] && { dlg=$w; return 0; }
    done
    sleep 0.1
  done
  return 1
}
close_dialog() {
  xdotool windowactivate --sync "$dlg" >/dev/null 2>&1 || true
  sleep 0.3
  xdotool key Escape
  for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  wait "$app" || fail "exit code $?: $(cat "$work/app.out")"
}

launch "$work/c"
dialog_shown || fail "the entry with a file did not open the dialog: $(cat "$work/app.out")"
close_dialog
grep -q "$work/c" "$work/config/tovaki/tovaki.conf" || fail "the drive opened from a file is not remembered"

# From the menu: the chooser asks; a path typed and Return open the drive.
rm -rf "$work/config"
launch
chooser=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tovaki$' | head -n1) ||
  fail "no chooser: $(cat "$work/app.out")"
xdotool windowactivate --sync "$chooser" >/dev/null 2>&1 || true
sleep 0.5
xdotool type --delay 5 "$work/c"
xdotool key Return
dialog_shown || fail "the typed path did not open the dialog: $(cat "$work/app.out")"
close_dialog
grep -q "$work/c" "$work/config/tovaki/tovaki.conf" || fail "the chosen drive is not remembered"

# Cancel ends the program, exit code 0, nothing written.
rm -rf "$work/config"
launch
chooser=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tovaki$' | head -n1) || fail "no chooser"
xdotool windowactivate --sync "$chooser" >/dev/null 2>&1 || true
sleep 0.5
xdotool key Escape
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
wait "$app" || fail "Cancel in the chooser: exit code $?"
[ ! -e "$work/config" ] || fail "Cancel wrote settings"
echo "the desktop entry opens a file, asks without one, and Cancel writes nothing"
