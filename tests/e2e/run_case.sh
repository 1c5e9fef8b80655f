#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# Drives the real program in a real X server with a window manager, the way a
# person would: keys through xdotool, results read from the drive's files.
# Usage: run_case.sh TOVAKI SAMPLE_DIR OUT_DIR CASE
set -euo pipefail
tovaki=$1 sample=$2 out=$3 case=$4
name=$4  # the case as named, for its files and lines (unreadable-96 runs unreadable)
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/tovaki-e2e-XXXXXX")
# The saves keep their copies here, not in the developer's home.
export XDG_STATE_HOME="$work/state"
. "$(dirname "${BASH_SOURCE[0]}")/../support/processes.sh"
cleanup() {
  end_owned
  wait 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL [$name]: $*" >&2
  # What the screen and the processes were at that moment, for a failure
  # seen once in a hundred runs.
  { date; ps -o pid,stat,etime,time,args --ppid $$; xwininfo -root -tree
    for f in "$work"/*.log "$work"/stderr; do echo "== $f"; cat "$f"; done; } >"$out/$name-failure.txt" 2>&1 || true
  exit 1
}

# A busy machine is slow at everything, so nothing here waits a fixed time:
# each wait is on a condition, up to a deadline, never without end.
retry() {  # retry SECONDS COMMAND...: runs COMMAND until it succeeds
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}
# xdotool gives up at the first X error, and a walk of the window tree meets
# one whenever a window goes away under it (a box closing, a frame torn
# down): a question to X counts only once it is answered.
xq() {  # xq ARGS...: xdotool ARGS, its output if it succeeds with one
  local out
  out=$(timeout 10 xdotool "$@" 2>>"$work/xdotool.log") && [ -n "$out" ] && printf '%s\n' "$out"
}
first() {  # first COMMAND...: the first line COMMAND prints, once it succeeds
  # (not through head, whose early exit would fail the pipe under pipefail
  # as soon as more than one line comes)
  local out
  out=$("$@") || return 1
  printf '%s\n' "${out%%$'\n'*}"
}
window() {  # window NAME: a shown window whose name matches NAME
  first retry 60 xq search --onlyvisible --name "$1"
}
geometry() {  # geometry WINDOW: the size of its client area, as WxH
  retry 10 xq getwindowgeometry "$1" | sed -n 's/.*Geometry: //p'
}
is_active() { [ "$(xq getactivewindow)" = "$1" ]; }
activate() {  # activate WINDOW: once it has the keyboard, asking the window
  # manager for it now and then; keys go to the active window
  local i
  for i in 1 2 3 4 5 6; do
    timeout 10 xdotool windowactivate "$1" >/dev/null 2>&1 || true
    retry 5 is_active "$1" && return 0
  done
  fail "window $1 never became active"
}
screen=(1024 768)
inside() {  # a window is seen and used whole
  local x y w h
  read -r x y w h < <(xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x+0, y+0, w+0, h+0}')
  [ "$w" -gt 0 ] && [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "${screen[0]}" ] && [ $((y + h)) -le "${screen[1]}" ]
}
centred() {  # centred WINDOW: its middle is the screen's (its frame's title
  # bar, above the client area, may put it that much lower)
  local x y w h
  read -r x y w h < <(xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x+0, y+0, w+0, h+0}')
  local dx=$((x + w / 2 - screen[0] / 2)) dy=$((y + h / 2 - screen[1] / 2))
  [ "$w" -gt 0 ] && [ "${dx#-}" -le 4 ] && [ "$dy" -ge -4 ] && [ "$dy" -le 32 ]
}
on_screen() {  # on_screen WINDOW: once it lies wholly on the screen
  retry 10 inside "$1" || fail "window $1 not wholly on the screen: $(xwininfo -id "$1" | grep -E 'Absolute|Width|Height' | tr -s ' \n' ' ')"
}
shown() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
gone() {  # gone WINDOW: once it is no longer on the screen
  local end=$((SECONDS + 30))
  while shown "$1"; do
    [ "$SECONDS" -lt "$end" ] || fail "window $1 is still shown"
    sleep 0.1
  done
}
shot() {  # shot WINDOW FILE [SUM]: a screenshot once the window holds still
  # over two looks (and, given SUM, has changed from the look of that sum);
  # prints its sum; fails if it never does
  local end=$((SECONDS + 20)) last="" now
  while :; do
    now="no look $RANDOM"
    import -window "$1" "$2" 2>>"$work/import.log" && now=$(convert "$2" rgba:- | md5sum)
    [ "$now" = "$last" ] && [ "$now" != "${3:-}" ] && break
    [ "$SECONDS" -lt "$end" ] || { echo "$now"; return 1; }
    last=$now
    sleep 0.15
  done
  echo "$now"
}

# A display of our own, at the layout's design resolution of 120 ppi (the
# look and japanese cases name theirs: look-96, japanese-120).
ppi=120
[[ "$case" == look-* || "$case" == japanese-* ]] && ppi=${case##*-}
# The warning at start at another resolution: unreadable-96 is unreadable at 96.
if [[ "$case" == unreadable-* ]]; then
  ppi=${case##*-}
  case=unreadable
fi
# The dialog's client area at that resolution (the layout scales by its font).
declare -A dialog_sizes=([96]=497x296 [120]=603x359 [144]=709x422)
dialog_size=${dialog_sizes[$ppi]}
exec 3<> "$work/displayfd"
Xvfb -displayfd 3 -screen 0 "${screen[0]}x${screen[1]}x24" -dpi "$ppi" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
own $!
retry 30 test -s "$work/displayfd" || fail "no X server: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/displayfd")"
# Toolkits take the screen's text resolution from Xft.dpi.
echo "Xft.dpi: $ppi" | xrdb -merge
# A window mapped while Openbox is still starting may never be managed, so
# the program starts once Openbox runs its start-up command, when it is up.
openbox --startup "touch '$work/wm-up'" >"$work/openbox.log" 2>&1 &
own $!
retry 30 test -e "$work/wm-up" || fail "no window manager: $(cat "$work/openbox.log")"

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
  ask-refused)
    # The desktop entry's command with a file that cannot be a drive.
    head -c 1048576 /dev/zero >"$work/zeros.img"
    args=(--ask-drive "$work/zeros.img") ;;
  ask-no-file)
    # The desktop entry's command with a folder that holds no MSDOS.SYS.
    mkdir "$work/empty"
    args=(--ask-drive "$work/empty") ;;
  japanese-*)
    # A Japanese user's session, read by a screen reader; the chooser asks
    # for the drive, and the one given first has a file too large to read.
    prefix=(env -u LC_ALL -u LC_MESSAGES LANG=ja_JP.UTF-8 LANGUAGE=)
    eval "$(dbus-launch --sh-syntax)"
    own "$DBUS_SESSION_BUS_PID"
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    big="$work/big"
    mkdir -p "$big" && cp "$sample/MSDOS.SYS" "$big/MSDOS.SYS" && truncate -s 1048577 "$big/MSDOS.SYS"
    export XDG_CONFIG_HOME="$work/config"
    # The file dialogs start in an empty folder: they list no names of ours.
    mkdir -p "$work/empty" && cd "$work/empty"
    args=(--ask-drive --restart-command false) ;;
  look-en-*) prefix=(env -u LC_ALL -u LC_MESSAGES LANG=en_US.UTF-8 LANGUAGE=en) ;;
  screen-reader*)
    # Orca, with its speech off, writes what it would say into its debug
    # log, its settings in the test's own folders. Written to a terminal,
    # the log goes out line by line (to a file, only when a buffer fills),
    # so Orca runs in one of script's.
    eval "$(dbus-launch --sh-syntax)"
    own "$DBUS_SESSION_BUS_PID"
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    [ "$case" = screen-reader-en ] && prefix=(env -u LC_ALL -u LC_MESSAGES LANG=en_US.UTF-8 LANGUAGE=en)
    args+=(--restart-command false)
    mkdir -p "$work/orca" "$work/home"
    # Orca runs once per user: while another test's runs, this one waits.
    orca_alone() { ! pgrep -u "$(id -u)" -x orca >/dev/null; }
    retry 100 orca_alone || fail "another Orca kept running"
    HOME="$work/home" timeout 110 script -qfec "orca --disable speech --disable braille --user-prefs '$work/orca' \
      --debug-file=/dev/tty" "$work/orca.log" </dev/null >/dev/null 2>&1 &
    orca=$!
    own "$orca"
    orca_up() { grep -q 'ORCA: Startup complete' "$work/orca.log" 2>/dev/null; }
    retry 60 orca_up || fail "Orca did not start: $(cat "$work/orca.out")" ;;
  accessibility)
    # Screen readers talk to the program over the AT-SPI bus of a session bus.
    eval "$(dbus-launch --sh-syntax)"
    own "$DBUS_SESSION_BUS_PID"
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ;;
  unreadable)
    # As an ordinary user meets it: root's power over permissions dropped.
    chmod 000 "$drive/MSDOS.SYS"
    [ "$(id -u)" -eq 0 ] && prefix=(setpriv --inh-caps=-all --bounding-set=-all) ;;
  read-only-image)
    # An image the user may not write: named before any editing.
    img="$work/win95.img"
    truncate -s 16M "$img" && mkfs.fat -F 16 "$img" >/dev/null
    MTOOLS_SKIP_CHECK=1 mcopy -i "$img" "$work/before.sys" ::MSDOS.SYS
    chmod 444 "$img"
    cp "$img" "$work/before.img"
    [ "$(id -u)" -eq 0 ] && prefix=(setpriv --inh-caps=-all --bounding-set=-all)
    args=(--drive "C=$img") ;;
  in-use)
    # A virtual machine holds the image, as a running one does.
    img="$work/win95.img"
    truncate -s 16M "$img" && mkfs.fat -F 16 "$img" >/dev/null
    MTOOLS_SKIP_CHECK=1 mcopy -i "$img" "$work/before.sys" ::MSDOS.SYS
    cp "$img" "$work/before.img"
    qemu-system-i386 -nodefaults -display none -S -drive "file=$img,format=raw,if=ide" >"$work/qemu.log" 2>&1 &
    own $!
    held() {  # some process holds a lock on the image, as QEMU does once it runs
      python3 - "$img" <<'PY'
import fcntl, struct, sys
with open(sys.argv[1], "rb") as f:
    probe = struct.pack("hh4xqqi4x", fcntl.F_WRLCK, 0, 0, 0, 0)
    sys.exit(0 if struct.unpack("hh4xqqi4x", fcntl.fcntl(f, fcntl.F_OFD_GETLK, probe))[0] != fcntl.F_UNLCK else 1)
PY
    }
    retry 30 held || fail "qemu holds no lock on the image: $(cat "$work/qemu.log")"
    args=(--drive "C=$img") ;;
esac
QT_QPA_PLATFORM=xcb "${prefix[@]}" "$tovaki" "${args[@]}" >"$work/stdout" 2>"$work/stderr" &
app=$!
own "$app"

win=$(window '^Tovaki$') || fail "no window named Tovaki; stderr: $(cat "$work/stderr")"
# Where a box opens over the chooser at once, the box has the keyboard.
if [ "$case" != ask-refused ]; then
  activate "$win"
  on_screen "$win"
  # Drawn, before the first look or click.
  start=$(shot "$win" "$work/start.png") || fail "the window never held still"
fi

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
turn() {  # turn PAGE SUM: clicks the tab of PAGE; prints the sum of the page
  # once it has replaced the one of SUM; $2 a file for its screenshot
  xdotool mousemove --window "$win" "${TAB_X[$1]}" 346 click 1
  shot "$win" "$3" "$2" || fail "page $1 did not come up"
}
pages() {  # pages PREFIX: a screenshot of each page, its tab clicked
  local sum page
  sum=$(shot "$win" "$out/${1}0.png") || fail "page 0 never held still"
  for page in 1 2 3; do sum=$(turn "$page" "$sum" "$out/$1$page.png"); done
}
dialog_after() {  # dialog_after WHAT: the dialog, once WHAT has gone, active in $dlg
  dlg=$(window '^Tovaki$') || fail "the dialog did not follow $1"
  [ "$(geometry "$dlg")" = "$dialog_size" ] || fail "after $1 a window of $(geometry "$dlg")"
  activate "$dlg"
  on_screen "$dlg"
}
box() {  # box NAME WHAT FILE: waits for the box, active, in a screenshot
  local w
  w=$(window "$1") || fail "no $2 named ${1//[\^\$]/}"
  activate "$w"
  on_screen "$w"
  shot "$w" "$3" >/dev/null || fail "the $2 never held still"
  echo "$w"
}

case "$case" in
  layout)
    # Client area 603 x 359 at 120 ppi; one screenshot per page for review.
    geo=$(geometry "$win") || fail "no geometry"
    [ "$geo" = 603x359 ] || fail "client area is $geo, not 603x359"
    # The program's icon reaches the window once it is up: drawn from the SVG
    # at 16 pixels among others (openbox gives an icon-less window one of 48).
    has_icon() { xprop -id "$win" _NET_WM_ICON | grep -c 'Icon (16 x 16)' >/dev/null; }  # -c reads to the end: no SIGPIPE
    retry 10 has_icon || fail "the window has not the program's icon: $(xprop -id "$win" _NET_WM_ICON | head -1)"
    # The tab strip runs along the bottom edge: click each tab in turn.
    pages page
    xdotool key Escape
    finish Escape; unchanged ;;
  english)
    # Every page, the confirmation, the stop box and F1 help in English, in
    # screenshots for review; the boxes and the help found by their names.
    pages english-page
    for _ in 1 2 3 4; do xdotool key Tab; done   # Save, Cancel, Help, delay, Reboot
    xdotool key Return
    w=$(box '^Confirm$' confirmation "$out/english-confirm.png")
    xdotool key Return       # OK: the restart command fails
    gone "$w"
    w=$(box '^Warning$' "stop box" "$out/english-stop.png")
    xdotool key Return
    gone "$w"
    activate "$win"
    xdotool key F1           # on Reboot, which has the focus again
    w=$(box '^Tovaki Help - Reboot$' "help window" "$out/english-help.png")
    xdotool key Escape
    gone "$w"
    activate "$win"
    xdotool key Escape
    finish Escape; attributes_back ;;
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
    w=$(window '^確認$') || fail "no confirmation"
    activate "$w"
    on_screen "$w"
    xdotool key Return       # OK in the confirmation
    finish
    [ -e "$work/restarted marker" ] || fail "the restart command did not run"
    grep -q $'^BootMenuDefault=1\r$' "$drive/MSDOS.SYS" || fail "Reboot did not save first"
    attributes_back ;;
  typing-off)
    # BootDelay takes no typing: its context menu, chosen with a real right
    # click, must not edit it either (Paste, then Cut, then Delete).
    holds() { [ "$(timeout 10 xclip -o -selection "$1" 2>/dev/null)" = "$2" ]; }
    xclip -quiet -selection clipboard <<<"abc" >/dev/null 2>&1 &
    own $!
    retry 30 holds clipboard abc || fail "xclip holds no clipboard"
    turn 3 "$start" "$work/page3.png" >/dev/null
    field=(83 284)   # inside BootDelay: group at 29,235 on the page, field at 29,29 in it
    popup() { xq search --onlyvisible --class '^tovaki$' | grep -vx "$win"; }
    menu() {  # selects the whole text, opens the context menu, then the given keys
      # (the left click first: two right clicks in quick succession on one
      # spot are a double click, which opens no menu)
      local m
      xdotool mousemove --window "$win" "${field[@]}" click 1
      xdotool key ctrl+a
      xdotool mousemove --window "$win" "${field[@]}" click 3
      m=$(first retry 30 popup) || fail "no context menu"
      xdotool key "$@"
      gone "$m"
    }
    menu p Escape                 # Paste by its mnemonic
    shot "$win" "$out/typing-off.png" >/dev/null || fail "the page never held still"
    menu t Escape                 # Cut by its mnemonic
    menu Up Up Return             # Delete, the entry above Select All
    # Nor the middle button, which pastes X's selection; the click on Save
    # comes after it in the program's queue of events.
    xclip -quiet -selection primary <<<"7" >/dev/null 2>&1 &
    own $!
    retry 30 holds primary 7 || fail "xclip holds no selection"
    xdotool mousemove --window "$win" "${field[@]}" click 2
    xdotool mousemove --window "$win" 547 32 click 1   # Save
    finish
    grep -q $'^BootDelay=2\r$' "$drive/MSDOS.SYS" ||
      fail "BootDelay edited through its menu: $(grep -a BootDelay= "$drive/MSDOS.SYS" | tr -d '\r')"
    attributes_back ;;
  ask-refused)
    # The reason in a box over the chooser; then another drive is typed.
    by_size() {  # the shown windows named Tovaki, the smallest first
      local w
      for w in $(xq search --onlyvisible --name '^Tovaki$'); do
        echo "$(geometry "$w" | awk -Fx '{print $1 * $2}') $w"
      done | sort -n | cut -d' ' -f2
    }
    at_least_two() { [ "$(by_size | wc -l)" -ge 2 ]; }
    just_one() { [ "$(by_size | wc -l)" -eq 1 ]; }
    retry 60 at_least_two || fail "no box over the chooser"
    box=$(first by_size)
    activate "$box"
    xdotool key Return       # OK in the box
    gone "$box"
    retry 30 just_one || fail "the chooser did not stay alone"
    chooser=$(by_size)
    activate "$chooser"
    on_screen "$chooser"
    xdotool type --delay 20 "$drive"   # over the refused path, which is selected
    xdotool key Return
    gone "$chooser"
    dialog_after "the chooser"
    xdotool key Return       # Save
    finish
    grep -q $'^BootMenuDefault=1\r$' "$drive/MSDOS.SYS" || fail "Save did not reach the drive typed"
    attributes_back ;;
  unreadable|in-use|ask-no-file|read-only-image)
    # The warning comes first, alone, before the dialog is used.
    geo=$(geometry "$win") || fail "no geometry"
    [ "$geo" != "$dialog_size" ] || fail "the dialog opened without a word"
    # With its long text wrapped, 500 of the layout's pixels wide, scaled as
    # the dialog is.
    box_w=${geo%x*}
    [ "$box_w" -eq $((500 * ppi / 120)) ] ||
      fail "the warning is $box_w wide at $ppi ppi, not $((500 * ppi / 120)) (500 layout pixels)"
    [ "$case" != unreadable ] || shot "$win" "$out/unreadable-$ppi.png" >/dev/null || fail "the warning never held still"
    # Where the dialog will be, not at a corner.
    retry 10 centred "$win" || fail "the warning is not centred: $(xwininfo -id "$win" | grep -E 'Absolute|Width|Height' | tr -s ' \n' ' ')"
    xdotool key Return
    gone "$win"
    dialog_after "the warning"
    xdotool key Escape
    finish Escape
    if [ "$case" = in-use ]; then
      # The box says it; nothing on standard error says it again.
      ! grep -q 'in use by another program' "$work/stderr" || fail "said on standard error: $(cat "$work/stderr")"
      cmp -s "$work/before.img" "$img" || fail "the image changed"
    elif [ "$case" = read-only-image ]; then
      cmp -s "$work/before.img" "$img" || fail "the image changed"
    elif [ "$case" = ask-no-file ]; then
      [ -z "$(ls -A "$work/empty")" ] || fail "left in the folder: $(ls -A "$work/empty")"
    else
      chmod 444 "$drive/MSDOS.SYS"
      unchanged
    fi ;;
  screen-reader*)
    # What Orca says, read from its log: at the start the page and the
    # file; after each page turn the new page, wherever the focus is
    # outside the pages, the focus staying there.
    page=ページ blank=空白 confirm="alert 確認。再起動しますか？" stop="alert Warning。再起動できません"
    [ "$case" = screen-reader-en ] && page=page blank=blank confirm="alert Confirm. Restart the computer?" \
      stop="alert Warning. Cannot restart the computer."
    spoken() { sed -n "$1,\$p" "$work/orca.log" | grep -a "SPEECH OUTPUT: '"; }
    heard() {  # heard LINE TEXT: once Orca has said TEXT after line LINE of its log
      spoken "$1" | grep -qaF -- "$2"
    }
    mark() { wc -l <"$work/orca.log"; }
    expect() {  # expect LINE TEXT WHAT
      retry 30 heard "$1" "$2" || fail "Orca did not say \"$2\" $3; it said: $(spoken "$1" | cut -d"'" -f2 | tr '\n' '|')"
    }
    expect 1 "Windows 95 Startup Menu $page" "at the start"
    expect 1 "C:\\MSDOS.SYS ($drive/MSDOS.SYS)" "at the start"
    expect 1 "Save push button" "at the start"
    for step in "ctrl+Tab Menu Save" "ctrl+Tab Drive Save" "Tab Cancel" "Tab Help" "Tab spin" "Tab Reboot" \
      "ctrl+Tab Others Reboot" "shift+Tab spin" "ctrl+Tab Windows 95 Startup Menu spin" "ctrl+Prior Others spin"; do
      read -r key what <<<"$step"
      at=$(mark)
      xdotool key "$key"
      if [ "$key" = Tab ] || [ "$key" = shift+Tab ]; then
        expect "$at" "$what" "on $key"
        continue
      fi
      where=${what##* } what=${what% *}
      expect "$at" "notification $what $page" "after $key with the focus on $where"
      spoken "$at" | grep -qaE "radio button|push button|spin button" && fail "the focus moved on $key from $where: $(spoken "$at")"
      spoken "$at" | grep -qaF "Tovaki dialog" && fail "the window was read again on $key: $(spoken "$at")"
    done
    # Each box read as it comes, caption and text in one. Qt's bridge hands
    # each key to Orca first and keeps a copy until Orca answers; the copy of
    # a release whose window has gone by then is never freed (a leak at exit
    # under the sanitizers): a key that closes a window is released only
    # once the window has gone.
    at=$(mark)
    xdotool key Tab Return   # Reboot
    expect "$at" "$confirm" "for the confirmation"
    at=$(mark)
    xdotool keydown Return   # OK: the restart command fails
    expect "$at" "$stop" "for the stop box"
    xdotool keyup Return
    at=$(mark)
    xdotool keydown Return
    dialog_after "the stop box"
    xdotool keyup Return
    expect "$at" "Reboot push button" "back in the dialog"
    # F1: the topic's text has the keyboard, and Orca reads from it.
    at=$(mark)
    xdotool key F1
    expect "$at" "read only document frame" "for the help"
    spoken "$at" | grep -qa "push button" && fail "the help's buttons were read first: $(spoken "$at")"
    # Back in the dialog, the page it shows now, in the window's description.
    at=$(mark)
    xdotool key Escape
    dialog_after "the help"
    expect "$at" "Others $page" "back from the help"
    # Both digits of the spin deleted: the empty field is told as blank,
    # and no number is heard for it.
    xdotool key shift+Tab
    expect "$at" "spin button" "on shift+Tab to the spin"
    # (One key at a time, as typed: Orca reads a change's number from the
    # field as it is when it comes to the change.)
    at=$(mark)
    xdotool key End BackSpace
    expect "$at" "SPEECH OUTPUT: '3'" "for the spin left with one digit"
    at=$(mark)
    xdotool key BackSpace
    expect "$at" "notification $blank" "for the emptied spin"
    spoken "$at" | grep -qaF "SPEECH OUTPUT: '0'" && fail "a number was heard for the emptied spin: $(spoken "$at")"
    xdotool key Tab  # Esc stays with a spin edit
    # Orca ends before the program does: a question or an answer still on
    # its way when the program ends would be left unfreed by Qt's bridge and
    # libdbus (a leak at exit under the sanitizers).
    kill "$orca"
    orca_gone() { ! kill -0 "$orca" 2>/dev/null && ! pgrep -f -- "--user-prefs $work/orca" >/dev/null; }
    # A loaded machine can keep Orca's own shutdown (Python, D-Bus) going
    # past the wait: it is then ended outright, which the program meets as
    # any screen reader that went away.
    if ! retry 30 orca_gone; then
      kill -KILL "$orca" 2>/dev/null || true
      pkill -KILL -f -- "--user-prefs $work/orca" 2>/dev/null || true
      retry 10 orca_gone || fail "Orca did not end"
    fi
    xdotool key Escape
    finish Escape ;;
  accessibility)
    /usr/bin/python3 "$(dirname "$0")/atspi_check.py" "$win" || fail "accessible tree"
    xdotool key Escape
    finish Escape; unchanged ;;
  look-*)
    # Each page as a Windows 95 dialog at this resolution, Ctrl+Tab turning
    # them; the screenshots measured against the layout at its scale.
    # A busy machine repaints late: each shot is taken once the window has
    # changed from the page before and holds still over two looks.
    shots=()
    # First the window's final size, held for half a second.
    size_held() {
      local a b
      a=$(geometry "$win")
      sleep 0.5
      b=$(geometry "$win")
      [ -n "$a" ] && [ "$a" = "$b" ]
    }
    retry 20 size_held || fail "the window never held its size"
    sum=""
    for page in 0 1 2 3; do
      shots+=("$out/$case-page$page.png")
      sum=$(shot "$win" "${shots[-1]}" "$sum") || true   # the measures say what is wrong
      xdotool key ctrl+Tab
    done
    /usr/bin/python3 "$(dirname "$0")/look_check.py" "$ppi" "${shots[@]}" || fail "the pages do not look as laid out"
    xdotool key Escape
    finish Escape; unchanged ;;
  user-style)
    # -style fusion wins over the classic look: the page is not in its grey.
    import -window "$win" "$out/user-style.png"
    face=$(convert "$out/user-style.png" -crop 1x1+5+150 txt:- | tail -n1 | awk '{print $3}')
    [ -n "$face" ] && [ "$face" != "#C0C0C0" ] || fail "the classic look despite -style: $face"
    xdotool key Escape
    finish Escape; unchanged ;;
  japanese-*)
    # Every window the program can show, in a screenshot for review and read
    # through AT-SPI for English words.
    src_dir=$(cd "$(dirname "$0")/../.." && pwd)
    other_than() {  # other_than WINDOW: a shown window named Tovaki but WINDOW
      local w
      for w in $(xq search --onlyvisible --name '^Tovaki$'); do
        [ "$w" != "$1" ] && { echo "$w"; return 0; }
      done
      return 1
    }
    said() {
      /usr/bin/python3 "$(dirname "$0")/atspi_words.py" "$src_dir" "$1" "$work" "$HOME" "$(basename "$HOME")" ||
        fail "English words in \"$1\""
    }
    look() { shot "$1" "$out/japanese-$ppi-$2.png" >/dev/null || fail "the $2 never held still"; }
    next_box() {  # next_box WINDOW WHAT: the Tovaki window that follows WINDOW, active
      local w
      w=$(retry 60 other_than "$1") || fail "no $2"
      activate "$w"
      on_screen "$w"
      echo "$w"
    }
    look "$win" chooser; said Tovaki
    xdotool key alt+d
    box=$(box '^Windows 95 のドライブのフォルダ$' "folder dialog" "$out/japanese-$ppi-folder-dialog.png")
    said 'Windows 95 のドライブのフォルダ'
    xdotool key Escape; gone "$box"; activate "$win"
    xdotool key alt+i
    box=$(box '^Windows 95 のディスク イメージ$' "image dialog" "$out/japanese-$ppi-image-dialog.png")
    said 'Windows 95 のディスク イメージ'
    xdotool key Escape; gone "$box"; activate "$win"
    xdotool key alt+f ctrl+a
    xdotool type --delay 10 "$big"
    xdotool key Return
    gone "$win"
    box=$(next_box "$win" "warning at start")
    look "$box" warning; said Tovaki
    # Its long text wrapped, the box 500 of the layout's pixels wide, scaled.
    [ "$(geometry "$box" | cut -dx -f1)" -eq $((500 * ppi / 120)) ] || fail "warning $(geometry "$box") at $ppi ppi"
    xdotool key Return
    gone "$box"
    dlg=$(next_box "$box" "dialog after the warning")
    look "$dlg" dialog
    # Reboot, in the middle of its place in the layout at this resolution.
    xdotool mousemove --window "$dlg" $(((499 + 49) * ppi / 120)) $(((274 + 25) * ppi / 120)) click 1
    box=$(box '^確認$' confirmation "$out/japanese-$ppi-confirm.png"); said 確認
    xdotool key Return; gone "$box"
    box=$(box '^Warning$' "stop box" "$out/japanese-$ppi-stop.png"); said Warning
    xdotool key Return; gone "$box"; activate "$dlg"
    xdotool key F1           # on Reboot, which has the focus
    box=$(box '^Tovaki ヘルプ - ' "help window" "$out/japanese-$ppi-help.png")
    said "$(xq getwindowname "$box")"
    # 680 wide at the layout's 120 ppi, scaled as the dialog is.
    [ "$(geometry "$box" | cut -dx -f1)" = $((680 * ppi / 120)) ] || fail "help window $(geometry "$box") at $ppi ppi"
    xdotool key Escape; gone "$box"; activate "$dlg"
    xdotool key Escape
    finish Escape
    # Again on a readable drive, taken away before Save: the save error.
    QT_QPA_PLATFORM=xcb "${prefix[@]}" "$tovaki" --drive "C=$drive" >"$work/stdout" 2>"$work/stderr" &
    app=$!
    own "$app"
    dlg=$(window '^Tovaki$') || fail "the dialog did not open again"
    activate "$dlg"
    shot "$dlg" "$work/again.png" >/dev/null || fail "the dialog never held still"
    mv "$drive" "$drive.gone"
    xdotool key Return       # Save has the focus when the dialog opens
    box=$(next_box "$dlg" "save error")
    look "$box" save-error; said Tovaki
    xdotool key Return; gone "$box"; activate "$dlg"
    mv "$drive.gone" "$drive"
    xdotool key Escape
    finish Escape ;;
  *) fail "unknown case" ;;
esac
echo "PASS [$name]"
