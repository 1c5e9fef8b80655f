#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# Drives the real program in a real X server with a window manager, the way a
# person would: keys through xdotool, results read from the drive's files.
# Usage: run_case.sh TOVAKI SAMPLE_DIR OUT_DIR CASE
set -euo pipefail
tovaki=$1 sample=$2 out=$3 case=$4
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/tovaki-e2e-XXXXXX")
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL [$case]: $*" >&2; exit 1; }

# A display of our own, at the layout's design resolution of 120 ppi (the
# look cases name another: look-96).
ppi=120
[[ "$case" == look-* ]] && ppi=${case##*-}
exec 3<> "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi "$ppi" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/displayfd" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/displayfd")"
# Toolkits take the screen's text resolution from Xft.dpi.
echo "Xft.dpi: $ppi" | xrdb -merge
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 0.5

drive="$work/c"
mkdir -p "$drive"
cp "$sample/MSDOS.SYS" "$drive/MSDOS.SYS"
setfattr -n user.DOSATTRIB -v '"0x7"' "$drive/MSDOS.SYS"
chmod a-w "$drive/MSDOS.SYS"
cp "$drive/MSDOS.SYS" "$work/before.sys"

args=(--drive "C=$drive")
prefix=()
case "$case" in
  reboot) args+=(--restart-command "touch '$work/restarted marker'") ;;
  user-style) args+=(-style fusion) ;;
  english)
    # An English user's session: the locale, not the C the tests run under.
    prefix=(env -u LC_ALL -u LC_MESSAGES LANG=en_US.UTF-8 LANGUAGE=en)
    args+=(--restart-command false) ;;
  path-arg) args=("$drive") ;;  # as a file manager or a terminal hands it over
  look-en-*) prefix=(env -u LC_ALL -u LC_MESSAGES LANG=en_US.UTF-8 LANGUAGE=en) ;;
  accessibility)
    # Screen readers talk to the program over the AT-SPI bus of a session bus.
    eval "$(dbus-launch --sh-syntax)"
    pids+=("$DBUS_SESSION_BUS_PID")
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ;;
  unreadable)
    # As an ordinary user meets it: root's power over permissions dropped.
    chmod 000 "$drive/MSDOS.SYS"
    [ "$(id -u)" -eq 0 ] && prefix=(setpriv --inh-caps=-all --bounding-set=-all) ;;
  in-use)
    # A virtual machine holds the image, as a running one does.
    img="$work/win95.img"
    truncate -s 16M "$img" && mkfs.fat -F 16 "$img" >/dev/null
    MTOOLS_SKIP_CHECK=1 mcopy -i "$img" "$work/before.sys" ::MSDOS.SYS
    cp "$img" "$work/before.img"
    qemu-system-i386 -nodefaults -display none -S -drive "file=$img,format=raw,if=ide" >"$work/qemu.log" 2>&1 &
    pids+=($!)
    held() {  # some process holds a lock on the image, as QEMU does once it runs
      python3 - "$img" <<'PY'
import fcntl, struct, sys
with open(sys.argv[1], "rb") as f:
    probe = struct.pack("hh4xqqi4x", fcntl.F_WRLCK, 0, 0, 0, 0)
    sys.exit(0 if struct.unpack("hh4xqqi4x", fcntl.fcntl(f, fcntl.F_OFD_GETLK, probe))[0] != fcntl.F_UNLCK else 1)
PY
    }
    for _ in $(seq 100); do held && break; sleep 0.1; done
    held || fail "qemu holds no lock on the image: $(cat "$work/qemu.log")"
    args=(--drive "C=$img") ;;
esac
QT_QPA_PLATFORM=xcb "${prefix[@]}" "$tovaki" "${args[@]}" >"$work/stdout" 2>"$work/stderr" &
app=$!
pids+=($app)

win=$(xdotool search --sync --onlyvisible --name '^Tovaki$' | head -n1)
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
# Keys go to the active window: wait until ours is, however busy the machine.
for _ in $(seq 100); do
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$win" ] && break
  sleep 0.1
done
sleep 0.5

finish() {  # waits for the program to end and checks its exit code; $1: a key
  # to press again every few seconds meanwhile (a busy window manager can
  # swallow the first one; a second one on a closing window does nothing)
  local rc=0 i
  for i in $(seq 300); do
    kill -0 "$app" 2>/dev/null || break
    [ -n "${1:-}" ] && [ $((i % 30)) -eq 0 ] && xdotool key "$1"
    sleep 0.1
  done
  kill -0 "$app" 2>/dev/null && fail "the program did not end"
  wait "$app" || rc=$?
  [ "$rc" -eq 0 ] || fail "exit code $rc; stderr: $(cat "$work/stderr")"
}
unchanged() {
  cmp -s "$work/before.sys" "$drive/MSDOS.SYS" || fail "MSDOS.SYS changed"
}
attributes_back() {
  [ "$(getfattr --only-values -n user.DOSATTRIB "$drive/MSDOS.SYS" 2>/dev/null)" = 0x7 ] || fail "DOS attributes not restored"
  [ -w "$drive/MSDOS.SYS" ] && [ "$(id -u)" -ne 0 ] && fail "read-only not restored"
  [ "$(stat -c %A "$drive/MSDOS.SYS" | cut -c3)" = - ] || fail "owner write bit not cleared"
}

# Where the tabs stand on the strip, measured from the left edge.
TAB_X=(60 250 320 390)

case "$case" in
  layout)
    # Client area 603 x 359 at 120 ppi; one screenshot per page for review.
    geo=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')
    [ "$geo" = 603x359 ] || fail "client area is $geo, not 603x359"
    import -window "$win" "$out/page0.png"
    # The tab strip runs along the bottom edge: click each tab in turn.
    for page in 1 2 3; do
      x=${TAB_X[$page]}
      xdotool mousemove --window "$win" "$x" 346 click 1
      sleep 0.3
      import -window "$win" "$out/page$page.png"
    done
    xdotool key Escape
    finish; unchanged ;;
  english)
    # Every page, the confirmation, the stop box and F1 help in English, in
    # screenshots for review; the boxes and the help found by their names.
    import -window "$win" "$out/english-page0.png"
    for page in 1 2 3; do
      xdotool mousemove --window "$win" "${TAB_X[$page]}" 346 click 1
      sleep 0.3
      import -window "$win" "$out/english-page$page.png"
    done
    named() { timeout 10 xdotool search --sync --onlyvisible --name "$1" | head -n1; }
    for _ in 1 2 3 4; do xdotool key Tab; done   # Save, Cancel, Help, delay, Reboot
    xdotool key Return
    box=$(named '^Confirm$') || fail "no confirmation named Confirm"
    sleep 0.3
    import -window "$box" "$out/english-confirm.png"
    xdotool key Return       # OK: the restart command fails
    box=$(named '^Warning$') || fail "no stop box named Warning"
    sleep 0.3
    import -window "$box" "$out/english-stop.png"
    xdotool key Return
    for _ in $(seq 100); do   # the dialog active again, however busy the machine
      [ "$(xdotool getactivewindow 2>/dev/null)" = "$win" ] && break
      sleep 0.1
    done
    xdotool key F1           # on Reboot, which has the focus again
    box=$(named '^Tovaki Help - Reboot$') || fail "no help window named Tovaki Help - Reboot"
    sleep 0.3
    import -window "$box" "$out/english-help.png"
    xdotool key Escape
    xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
    sleep 0.3
    xdotool key Escape
    finish; attributes_back ;;
  alt-f4)
    xdotool key alt+F4
    finish alt+F4; unchanged; attributes_back ;;
  escape)
    xdotool key Escape
    finish Escape; unchanged; attributes_back ;;
  save|path-arg)
    xdotool key Return       # Save has the focus when the dialog opens
    finish
    cmp -s "$work/before.sys" "$drive/MSDOS.SYS" && fail "Save wrote nothing"
    grep -q $'^BootMenuDefault=1\r$' "$drive/MSDOS.SYS" || fail "BootMenuDefault not written"
    grep -q $'^BootMulti=1\r$' "$drive/MSDOS.SYS" || fail "BootMulti changed"
    tail -c 74 "$drive/MSDOS.SYS" | grep -q 'xs' || fail "padding no longer at the end"
    attributes_back ;;
  reboot)
    for _ in 1 2 3 4; do xdotool key Tab; done   # Save, Cancel, Help, delay, Reboot
    xdotool key Return
    xdotool search --sync --onlyvisible --name '^確認$' >/dev/null
    sleep 0.3
    xdotool key Return       # OK in the confirmation
    finish
    [ -e "$work/restarted marker" ] || fail "the restart command did not run"
    grep -q $'^BootMenuDefault=1\r$' "$drive/MSDOS.SYS" || fail "Reboot did not save first"
    attributes_back ;;
  typing-off)
    # BootDelay takes no typing: its context menu, chosen with a real right
    # click, must not edit it either (Paste, then Cut, then Delete).
    xclip -quiet -selection clipboard <<<"abc" >/dev/null 2>&1 &
    pids+=($!)
    sleep 0.3
    xdotool mousemove --window "$win" "${TAB_X[3]}" 346 click 1
    sleep 0.3
    field=(83 284)   # inside BootDelay: group at 29,235 on the page, field at 29,29 in it
    xdotool mousemove --window "$win" "${field[@]}" click 1
    menu() {  # selects the whole text, opens the context menu, then the given keys
      xdotool key ctrl+a
      xdotool mousemove --window "$win" "${field[@]}" click 3
      sleep 0.4
      xdotool key "$@"
      sleep 0.3
    }
    menu p Escape                 # Paste by its mnemonic
    import -window "$win" "$out/typing-off.png"
    menu t Escape                 # Cut by its mnemonic
    menu Up Up Return             # Delete, the entry above Select All
    # Nor the middle button, which pastes X's selection.
    xclip -quiet -selection primary <<<"7" >/dev/null 2>&1 &
    pids+=($!)
    sleep 0.3
    xdotool mousemove --window "$win" "${field[@]}" click 2
    sleep 0.3
    xdotool mousemove --window "$win" 547 32 click 1   # Save
    finish
    grep -q $'^BootDelay=2\r$' "$drive/MSDOS.SYS" ||
      fail "BootDelay edited through its menu: $(grep -a BootDelay= "$drive/MSDOS.SYS" | tr -d '\r')"
    attributes_back ;;
  unreadable|in-use)
    # The warning comes first, alone, before the dialog is used.
    geo=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')
    [ "$geo" != 603x359 ] || fail "the dialog opened without a word"
    xdotool key Return
    dlg=""
    for _ in $(seq 100); do
      for w in $(xdotool search --onlyvisible --name '^Tovaki$' 2>/dev/null); do
        [ "$(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: //p')" = 603x359 ] && dlg=$w
      done
      [ -n "$dlg" ] && break
      sleep 0.1
    done
    [ -n "$dlg" ] || fail "the dialog did not follow the warning"
    xdotool windowactivate --sync "$dlg" >/dev/null 2>&1 || true
    sleep 0.3
    xdotool key Escape
    finish
    if [ "$case" = in-use ]; then
      grep -q 'the disk image is in use by another program' "$work/stderr" || fail "no line on standard error"
      cmp -s "$work/before.img" "$img" || fail "the image changed"
    else
      chmod 444 "$drive/MSDOS.SYS"
      unchanged
    fi ;;
  accessibility)
    /usr/bin/python3 "$(dirname "$0")/atspi_check.py" "$win" || fail "accessible tree"
    xdotool key Escape
    finish; unchanged ;;
  look-*)
    # Each page as a Windows 95 dialog at this resolution, Ctrl+Tab turning
    # them; the screenshots measured against the layout at its scale.
    # A busy machine repaints late: each shot is taken once the window has
    # changed from the page before and holds still over two looks.
    shots=()
    before=""
    size=""
    for _ in $(seq 40); do   # first the window's final size, held for half a second
      now=$(xwininfo -id "$win" | awk '/Width:|Height:/ {printf "%s ", $2}')
      [ "$now" = "$size" ] && break
      size=$now
      sleep 0.5
    done
    for page in 0 1 2 3; do
      shots+=("$out/$case-page$page.png")
      last=""
      for _ in $(seq 80); do
        import -window "$win" "${shots[-1]}"
        now=$(convert "${shots[-1]}" rgba:- | md5sum)
        [ "$now" = "$last" ] && [ "$now" != "$before" ] && break
        last=$now
        sleep 0.15
      done
      before=$now
      xdotool key ctrl+Tab
    done
    /usr/bin/python3 "$(dirname "$0")/look_check.py" "$ppi" "${shots[@]}" || fail "the pages do not look as laid out"
    xdotool key Escape
    finish; unchanged ;;
  user-style)
    # -style fusion wins over the classic look: the page is not in its grey.
    import -window "$win" "$out/user-style.png"
    face=$(convert "$out/user-style.png" -crop 1x1+5+150 txt:- | tail -n1 | awk '{print $3}')
    [ -n "$face" ] && [ "$face" != "#C0C0C0" ] || fail "the classic look despite -style: $face"
    xdotool key Escape
    finish; unchanged ;;
  *) fail "unknown case" ;;
esac
echo "PASS [$case]"
