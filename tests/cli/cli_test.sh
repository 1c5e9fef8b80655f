#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# --print and --set: the real program with no display at all, on a host
# folder, a raw FAT image and (when qemu-img is there) a qcow2 image.
# Usage: cli_test.sh TOVAKI
set -uo pipefail
tovaki=$1
work=$(mktemp -d)
. "$(dirname "${BASH_SOURCE[0]}")/../support/processes.sh"
trap 'end_owned; rm -rf "$work"' EXIT
export XDG_STATE_HOME="$work/state"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export MTOOLS_SKIP_CHECK=1
. "$(dirname "${BASH_SOURCE[0]}")/../support/command_run.sh"
one_line() {  # NAME PATTERN: stderr is one line matching PATTERN, stdout empty
  local n
  n=$(wc -l <"$work/$1.err")
  [ "$n" = 1 ] || fail "$1: $n lines on standard error"
  grep -q -- "$2" "$work/$1.err" || fail "$1: '$(cat "$work/$1.err")' lacks '$2'"
  [ ! -s "$work/$1.out" ] || fail "$1: wrote to standard output"
}

# A file with missing, odd and differently spelt entries.
fixture=$'[Paths]\r\nWinDir=C:\\WINDOWS\r\n\r\n[Options]\r\nBootMulti=1\r\nnetwork=1\r\nBootGUI=2\r\nBootMenuDefault=9\r\nBootDelay=007\r\nLogo=x\r\nBootMenuDelay=-1\r\n;comment\r\n'
expected_print='BootWin=1
BootMulti=1
BootGUI=2
BootMenu=1
Network=1
BootMenuDefault=9
BootMenuDelay=65535
BootKeys=1
BootDelay=7
Logo=0
DrvSpace=1
DblSpace=1
DoubleBuffer=0
BootWarn=1
LoadTop=1'

# ---------------------------------------------------------------- host folder
c="$work/c"
mkdir "$c"
printf '%s' "$fixture" >"$c/MSDOS.SYS"
setfattr -n user.DOSATTRIB -v 0x27 "$c/MSDOS.SYS" 2>/dev/null || true
chmod 0444 "$c/MSDOS.SYS"
attrs_before=$(getfattr --absolute-names -n user.DOSATTRIB --only-values "$c/MSDOS.SYS" 2>/dev/null; stat -c %a "$c/MSDOS.SYS")

run print 0 --drive "C=$c" --print
[ "$(cat "$work/print.out")" = "$expected_print" ] || fail "print: got $(cat "$work/print.out")"
[ ! -s "$work/print.err" ] || fail "print: said $(cat "$work/print.err")"
cmp -s "$c/MSDOS.SYS" <(printf '%s' "$fixture") || fail "print changed the file"

run set 0 --drive "C=$c" --set bootgui=0 --set Network=0 --set BOOTMENUDELAY=5 --set BootKeys=0 --print
# A replaced entry keeps its key as the file spells it, as a Save does.
want=${fixture/network=1/network=0}
want=${want/BootGUI=2/BootGUI=0}
want=${want/BootMenuDelay=-1/BootMenuDelay=5}
want=${want/;comment/BootKeys=0$'\r\n;comment'}
cmp -s "$c/MSDOS.SYS" <(printf '%s' "$want") || fail "set: the file is $(cat -A "$c/MSDOS.SYS")"
grep -q '^BootGUI=0$' "$work/set.out" && grep -q '^Network=0$' "$work/set.out" && grep -q '^BootMenuDelay=5$' "$work/set.out" ||
  fail "set: --print after --set printed $(cat "$work/set.out")"
attrs_after=$(getfattr --absolute-names -n user.DOSATTRIB --only-values "$c/MSDOS.SYS" 2>/dev/null; stat -c %a "$c/MSDOS.SYS")
[ "$attrs_before" = "$attrs_after" ] || fail "set: attributes $attrs_before became $attrs_after"

# Bad arguments: one line naming the argument, exit 2, nothing written.
before=$(cat -A "$c/MSDOS.SYS")
for bad in "Colour=1" "BootWin=2" "BootMenuDefault=0" "BootMenuDefault=9" "BootDelay=65536" "BootDelay=-1" \
           "BootDelay=1x" "BootMulti=" "BootWin"; do
  run bad 2 --drive "C=$c" --set BootGUI=1 --set "$bad"
  one_line bad "--set $bad"
done
[ "$before" = "$(cat -A "$c/MSDOS.SYS")" ] || fail "a bad argument changed the file"

# No options file: --set creates nothing, --print shows the defaults.
e="$work/empty"
mkdir "$e"
run missing-set 1 --drive "C=$e" --set BootGUI=0
one_line missing-set 'MSDOS.SYS'
[ -z "$(ls -A "$e")" ] || fail "missing-set: made $(ls -A "$e")"
run missing-print 0 --drive "C=$e" --print
grep -q '^BootMulti=0$' "$work/missing-print.out" && grep -q '^BootMenuDelay=30$' "$work/missing-print.out" ||
  fail "missing-print: printed $(cat "$work/missing-print.out")"
grep -q 'MSDOS.SYS' "$work/missing-print.err" || fail "missing-print: said nothing of the missing file"
[ -z "$(ls -A "$e")" ] || fail "missing-print: made $(ls -A "$e")"

# A file that is refused unread (too large): not ready, nothing written.
big="$work/big"
mkdir "$big"
{ printf '[Options]\r\nBootMulti=1\r\n'; head -c 2000000 /dev/zero | tr '\0' ';'; } >"$big/MSDOS.SYS"
sum=$(md5sum <"$big/MSDOS.SYS")
run big 1 --drive "C=$big" --set BootGUI=0
one_line big 'MSDOS.SYS'
[ "$sum" = "$(md5sum <"$big/MSDOS.SYS")" ] || fail "big: the file changed"
run big-print 1 --drive "C=$big" --print
one_line big-print 'MSDOS.SYS'

# ---------------------------------------------------------------- raw image
img="$work/win95.img"
truncate -s 16M "$img" && mkfs.fat -F 16 "$img" >/dev/null
printf '%s' "$fixture" >"$work/MSDOS.SYS"
mcopy -i "$img" "$work/MSDOS.SYS" ::MSDOS.SYS && mattrib -i "$img" +r +s +h ::MSDOS.SYS
run img-print 0 --drive "C=$img" --print
[ "$(cat "$work/img-print.out")" = "$expected_print" ] || fail "img-print: got $(cat "$work/img-print.out")"
run img-set 0 --drive "C=$img" --set BootGUI=0 --set BootMenuDefault=3
want=${fixture/BootGUI=2/BootGUI=0}
want=${want/BootMenuDefault=9/BootMenuDefault=3}
cmp -s <(mtype -i "$img" ::MSDOS.SYS) <(printf '%s' "$want") || fail "img-set: the file is $(mtype -i "$img" ::MSDOS.SYS | cat -A)"
mattrib -i "$img" ::MSDOS.SYS | grep -q 'SHR' || fail "img-set: attributes $(mattrib -i "$img" ::MSDOS.SYS)"
fsck.fat -n "$img" >"$work/fsck.out" 2>&1 || fail "img-set: fsck.fat -n: $(cat "$work/fsck.out")"

# A write that fails: the message of a failed Save, exit 1.
cp "$img" "$work/ro.img"
chmod 0444 "$work/ro.img"
chmod 0755 "$work"
asuser=()
[ "$(id -u)" = 0 ] && asuser=(setpriv --reuid=65534 --regid=65534 --clear-groups)
"${asuser[@]}" "$tovaki" --drive "C=$work/ro.img" --set BootGUI=1 >"$work/ro.out" 2>"$work/ro.err"
rc=$?
[ "$rc" = 1 ] || fail "ro: exit $rc ($(cat "$work/ro.err"))"
one_line ro 'Could not save C:\\MSDOS.SYS'
cmp -s "$img" "$work/ro.img" || fail "ro: the image changed"

# An image a running machine holds: one line, the read that failed.
if command -v qemu-system-i386 >/dev/null; then
  cp "$img" "$work/held.img"
  qemu-system-i386 -nodefaults -display none -S -drive "file=$work/held.img,format=raw,if=ide" >"$work/qemu.log" 2>&1 &
  own $!
  held() {  # QEMU holds its lock on the image once it runs
    python3 - "$work/held.img" <<'PY'
import fcntl, struct, sys
with open(sys.argv[1], "rb") as f:
    probe = struct.pack("hh4xqqi4x", fcntl.F_WRLCK, 0, 0, 0, 0)
    sys.exit(0 if struct.unpack("hh4xqqi4x", fcntl.fcntl(f, fcntl.F_OFD_GETLK, probe))[0] != fcntl.F_UNLCK else 1)
PY
  }
  for _ in $(seq 300); do held && break; sleep 0.1; done
  if held; then
    for action in --print "--set BootGUI=0"; do
      name=held-${action%% *}
      # shellcheck disable=SC2086
      run "$name" 1 --drive "C=$work/held.img" $action
      one_line "$name" "^tovaki: C:\\\\MSDOS.SYS ($work/held.img): the disk image is in use by another program"
    done
  else
    fail "held: QEMU holds no lock on the image: $(cat "$work/qemu.log")"
  fi
  end_owned
  pids=()
else
  echo "qemu-system-i386 missing: the held-image case skipped"
fi

# ---------------------------------------------------------------- languages
# The same runs in each locale: what --print writes and the exit codes stay
# the same, the line on standard error speaks the locale's language (English
# as written under C).
l="$work/lang" le="$work/lang-empty"
mkdir "$l" "$le"
printf '%s' "$fixture" >"$l/MSDOS.SYS"
for row in "C.UTF-8|the defaults are shown|unknown option|unknown key" \
           "en_US.UTF-8|the defaults are shown|unknown option|unknown key" \
           "ja_JP.UTF-8|既定値を表示しています|不明なオプションです|不明なキーです"; do
  IFS='|' read -r locale missing option key <<<"$row"
  LC_ALL=$locale run "lang-print-$locale" 0 --drive "C=$l" --print
  [ "$(cat "$work/lang-print-$locale.out")" = "$expected_print" ] || fail "lang-print-$locale: got $(cat "$work/lang-print-$locale.out")"
  [ ! -s "$work/lang-print-$locale.err" ] || fail "lang-print-$locale: said $(cat "$work/lang-print-$locale.err")"
  LC_ALL=$locale run "lang-missing-$locale" 0 --drive "C=$le" --print
  cmp -s "$work/lang-missing-$locale.out" "$work/lang-missing-C.UTF-8.out" || fail "lang-missing-$locale: another output"
  grep -q -- "$missing" "$work/lang-missing-$locale.err" || fail "lang-missing-$locale: said $(cat "$work/lang-missing-$locale.err")"
  LC_ALL=$locale run "lang-option-$locale" 2 --bogus
  one_line "lang-option-$locale" "^tovaki: --bogus: $option"
  LC_ALL=$locale run "lang-key-$locale" 2 --drive "C=$l" --set Foo=1
  one_line "lang-key-$locale" "^tovaki: --set Foo=1: $key"
  # --help fits a terminal of 80 columns in every language, a wide
  # (Japanese) character taking two of them.
  LC_ALL=$locale run "lang-help-$locale" 0 --help
  wide=$(python3 -c '
import sys, unicodedata
for line in open(sys.argv[1], encoding="utf-8").read().splitlines():
    if sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in line) > 79: print(line)
' "$work/lang-help-$locale.out")
  [ -z "$wide" ] || fail "lang-help-$locale: wider than 79 columns: $wide"
done

# ---------------------------------------------------------------- qcow2
if command -v qemu-img >/dev/null && command -v qemu-nbd >/dev/null; then
  qemu-img convert -f raw -O qcow2 "$img" "$work/win95.qcow2"
  run qcow2-set 0 --drive "C=$work/win95.qcow2" --set BootMenu=0 --print
  grep -q '^BootMenu=0$' "$work/qcow2-set.out" || fail "qcow2-set: printed $(cat "$work/qcow2-set.out")"
  qemu-img convert -f qcow2 -O raw "$work/win95.qcow2" "$work/back.img"
  mtype -i "$work/back.img" ::MSDOS.SYS | grep -q $'^BootMenu=0\r$' || fail "qcow2-set: not written"
  fsck.fat -n "$work/back.img" >"$work/fsck2.out" 2>&1 || fail "qcow2-set: fsck.fat -n: $(cat "$work/fsck2.out")"
  # libnbd is loaded at the first served drive: without it the drive is
  # refused as when qemu-nbd is missing, saying why (the file is hidden in
  # a mount namespace).
  libnbd=$(ldconfig -p | awk '/libnbd\.so\.0 / {print $NF; exit}')
  if [ -n "$libnbd" ] && unshare -rm true 2>/dev/null; then
    unshare -rm sh -c 'mount --bind /dev/null "$1" && exec "$2" --drive "C=$3" --print' sh "$libnbd" "$tovaki" \
      "$work/win95.qcow2" >"$work/no-libnbd.out" 2>"$work/no-libnbd.err"
    rc=$?
    [ "$rc" = 2 ] || fail "no-libnbd: exit $rc, expected 2 ($(cat "$work/no-libnbd.err"))"
    one_line no-libnbd 'libnbd is not installed (Debian package libnbd0)'
  else
    echo "no libnbd or no user namespaces: the missing-libnbd case skipped"
  fi
else
  echo "qemu-img or qemu-nbd missing: qcow2 case skipped"
fi

# ---------------------------------------------------------------- libraries
# A script pays for no display library: the command links no Qt and loads
# none for a line in English; a line in Japanese loads Qt Core (the
# translation module) and still no Qt GUI library; without the module the
# line is English.
needed=$(readelf -d "$tovaki" | awk '/NEEDED/ {print $NF}' | tr -d '[]' | tr '\n' ' ')
case "$needed" in *libQt*) fail "the command links Qt: $needed" ;; esac
loaded() {  # NAME LOCALE ARGS...: the libraries the run loaded in $work/NAME.libs
  local name=$1 locale=$2
  shift 2
  LC_ALL=$locale LD_DEBUG=files LD_DEBUG_OUTPUT="$work/$name.ld" run "$name" "$@"
  cat "$work/$name.ld".* 2>/dev/null | sed -n 's/.*file=\([^ ]*\) .*/\1/p' | sort -u >"$work/$name.libs"
}
loaded libs-print C.UTF-8 0 --drive "C=$l" --print
grep -q 'libQt' "$work/libs-print.libs" && fail "--print loaded $(grep libQt "$work/libs-print.libs" | tr '\n' ' ')"
# The refusals of --set in Japanese: a bad key, the missing file, a file
# that cannot be read (its reason's parts translated too).
loaded libs-ja ja_JP.UTF-8 2 --drive "C=$l" --set Foo=1
one_line libs-ja '^tovaki: --set Foo=1: 不明なキーです'
grep -q 'libQt6Core' "$work/libs-ja.libs" || fail "libs-ja: no Qt Core for the translation"
grep -Eq 'libQt6(Gui|Widgets)' "$work/libs-ja.libs" && fail "libs-ja: loaded $(grep libQt "$work/libs-ja.libs" | tr '\n' ' ')"
LC_ALL=ja_JP.UTF-8 run ja-missing-set 1 --drive "C=$le" --set BootGUI=0
one_line ja-missing-set 'MSDOS.SYS ([^)]*): ファイルが見つかりません (何も書き込んでいません)'
LC_ALL=ja_JP.UTF-8 run ja-big 1 --drive "C=$big" --set BootGUI=0
one_line ja-big 'MSDOS.SYS ([^)]*): ファイルのサイズが [0-9]* バイトあり'
# A boot drive that --ask-drive would ask for again, refused in a script.
mkfifo "$work/fifo"
LC_ALL=ja_JP.UTF-8 run ja-refused 2 --ask-drive --drive "C=$work/fifo" --print
one_line ja-refused "^tovaki: --drive C=$work/fifo: フォルダでもディスク イメージ ファイルでもありません"
alone="$work/alone"
mkdir "$alone"
cp "$tovaki" "$alone/tovaki"
tovaki_built=$tovaki tovaki="$alone/tovaki"
LC_ALL=ja_JP.UTF-8 run ja-no-module 2 --drive "C=$l" --set Foo=1
one_line ja-no-module '^tovaki: --set Foo=1: unknown key'
tovaki=$tovaki_built

[ "$failures" = 0 ] && echo "all cases passed"
exit $((failures > 0))
