#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# The way back through the real command: every save keeps the file it
# replaced, --history lists the copies, --restore puts one back, on a host
# folder, a raw image, a partition of a whole-disk image and (when qemu-img
# is there) a qcow2; a history that cannot be written lets the save
# through with one line; the history's modes and its refusal of links.
# Usage: history_test.sh TOVAKI
set -uo pipefail
tovaki=$1
work=$(mktemp -d)
. "$(dirname "${BASH_SOURCE[0]}")/../support/processes.sh"
trap 'end_owned; rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export MTOOLS_SKIP_CHECK=1
export XDG_STATE_HOME="$work/state"
chmod 0755 "$work"
. "$(dirname "${BASH_SOURCE[0]}")/../support/command_run.sh"
one_line() {  # NAME PATTERN: stderr is one line matching PATTERN
  local n
  n=$(wc -l <"$work/$1.err")
  [ "$n" = 1 ] || fail "$1: $n lines on standard error: $(cat "$work/$1.err")"
  grep -q -- "$2" "$work/$1.err" || fail "$1: '$(cat "$work/$1.err")' lacks '$2'"
}
quiet() {  # NAME: nothing on standard error
  [ ! -s "$work/$1.err" ] || fail "$1: said $(cat "$work/$1.err")"
}

f0=$'[Paths]\r\nWinDir=C:\\WINDOWS\r\n\r\n[Options]\r\nBootMulti=1\r\nBootGUI=1\r\nLogo=1\r\nBootDelay=2\r\n'
f1=${f0/Logo=1/Logo=0}
f2=${f1/BootDelay=2/BootDelay=5}

# ---------------------------------------------------------------- the media
# Each kind: the drive as given, and how the test puts, reads and looks at
# its options file with the real tools (mtools, qemu-img, fsck.fat).
setup() {  # KIND: $drive, and the file f0 on it, read-only, hidden, system
  kind=$1
  case $kind in
    folder)
      drive="$work/folder"
      mkdir "$drive"
      printf '%s' "$f0" >"$drive/MSDOS.SYS"
      # The text Wine writes (setfattr takes a quoted value as text).
      setfattr -n user.DOSATTRIB -v '"0x27"' "$drive/MSDOS.SYS"
      chmod 0444 "$drive/MSDOS.SYS" ;;
    raw | qcow2)
      img="$work/$kind.img" mt="$work/$kind.img"
      truncate -s 16M "$img" && mkfs.fat -F 16 "$img" >/dev/null
      put_image
      drive=$img ;;
    mbr)
      img="$work/mbr.img" mt="$work/mbr.img@@1048576"
      truncate -s 20M "$img"
      printf 'start=2048, size=36864, type=6\n' | sfdisk -q "$img"
      mkfs.fat -F 16 --offset 2048 "$img" 18432 >/dev/null 2>&1
      put_image
      drive="$img@1" ;;
  esac
  if [ "$kind" = qcow2 ]; then
    qemu-img convert -f raw -O qcow2 "$img" "$work/win95.qcow2"
    drive="$work/win95.qcow2"
  fi
}
put_image() {
  printf '%s' "$f0" >"$work/MSDOS.SYS"
  mcopy -o -i "$mt" "$work/MSDOS.SYS" ::MSDOS.SYS && mattrib -i "$mt" +r +s +h ::MSDOS.SYS
}
# The raw bytes behind an image drive, a qcow2 read out first.
raw_now() {
  [ "$kind" = qcow2 ] && qemu-img convert -f qcow2 -O raw "$drive" "$img"
  return 0
}
file_is() {  # NAME BYTES: the options file holds BYTES, read-only, hidden and system
  local got attrs
  if [ "$kind" = folder ]; then
    got=$(cat -A "$drive/MSDOS.SYS")
    attrs="$(getfattr --absolute-names -n user.DOSATTRIB --only-values "$drive/MSDOS.SYS") $(stat -c %a "$drive/MSDOS.SYS")"
    [ "$attrs" = "0x27 444" ] || fail "$1: attributes $attrs"
  else
    raw_now
    got=$(mtype -i "$mt" ::MSDOS.SYS | cat -A)
    attrs=$(mattrib -i "$mt" ::MSDOS.SYS)
    case "$attrs" in *SHR*) ;; *) fail "$1: attributes $attrs" ;; esac
    fsck.fat -n "$img" >"$work/fsck.out" 2>&1 || [ "$kind" = mbr ] || fail "$1: fsck.fat -n: $(cat "$work/fsck.out")"
    if [ "$kind" = mbr ]; then
      dd if="$img" of="$work/part.img" bs=1M skip=1 count=18 status=none
      fsck.fat -n "$work/part.img" >"$work/fsck.out" 2>&1 || fail "$1: fsck.fat -n: $(cat "$work/fsck.out")"
    fi
  fi
  [ "$got" = "$(printf '%s' "$2" | cat -A)" ] || fail "$1: the file is $got"
}
history_is() {  # NAME LINE...: --history lists these changes, numbered from 1
  run "$1" 0 --drive "C=$drive" --history
  quiet "$1"
  local want="" n=0 line
  for line in "${@:2}"; do
    n=$((n + 1))
    want+="$n  TIME  $line"$'\n'
  done
  local got
  got=$(sed -E 's/^([0-9]+)  [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}  /\1  TIME  /' "$work/$1.out")
  [ "$got" = "${want%$'\n'}" ] || fail "$1: listed $(cat "$work/$1.out")"
}

kinds=(folder raw mbr)
if command -v qemu-img >/dev/null && command -v qemu-nbd >/dev/null; then kinds+=(qcow2); else echo "no qemu-img: qcow2 skipped"; fi
for k in "${kinds[@]}"; do
  export XDG_STATE_HOME="$work/state-$k"
  setup "$k"
  run "$k-none" 0 --drive "C=$drive" --history
  one_line "$k-none" 'no copy is kept'
  [ ! -s "$work/$k-none.out" ] || fail "$k-none: listed $(cat "$work/$k-none.out")"
  run "$k-set1" 0 --drive "C=$drive" --set Logo=0
  quiet "$k-set1"
  run "$k-set2" 0 --drive "C=$drive" --set BootDelay=5
  file_is "$k-saved" "$f2"
  # The same bytes again: nothing kept.
  run "$k-same" 0 --drive "C=$drive" --set BootDelay=5
  history_is "$k-two" "BootDelay 2→5" "Logo 1→0"
  # Copy 2 is the file the first save replaced; the restore keeps the file
  # it replaces in its turn, so that a plain --restore undoes it.
  run "$k-restore2" 0 --drive "C=$drive" --restore 2
  quiet "$k-restore2"
  file_is "$k-restored2" "$f0"
  history_is "$k-three" "BootDelay 5→2, Logo 0→1" "BootDelay 2→5" "Logo 1→0"
  run "$k-restore" 0 --drive "C=$drive" --restore
  file_is "$k-restored" "$f2"
  run "$k-restore1" 0 --drive "C=$drive" --restore=1
  file_is "$k-restored1" "$f0"
done

# ------------------------------------------------ what a restore refuses
kind=raw drive="$work/raw.img" img="$work/raw.img" mt="$work/raw.img"
export XDG_STATE_HOME="$work/state-raw"
cp "$img" "$work/before.img"
run far 1 --drive "C=$drive" --restore 9
one_line far 'no copy of that number is kept; nothing was written'
for bad in "--restore=0" "--restore=51" "--restore=x" "--restore=" "--restore=007x"; do
  run bad 2 --drive "C=$drive" "$bad"
  one_line bad "$bad: takes a copy's number 1 to 50"
done
cmp -s "$img" "$work/before.img" || fail "a refused restore changed the image"
# A drive in use: refused as a save is, nothing written, nothing kept.
python3 -c '
import fcntl, os, struct, sys, time
fd = os.open(sys.argv[1], os.O_RDWR)
fcntl.fcntl(fd, fcntl.F_OFD_SETLK, struct.pack("hhqqi", fcntl.F_WRLCK, 0, 0, 0, 0))
print("held", flush=True)
time.sleep(120)' "$img" >"$work/lock.out" &
own $!
for _ in $(seq 100); do grep -q held "$work/lock.out" && break; sleep 0.1; done
entries=$(ls "$XDG_STATE_HOME"/tovaki/history/*/ | wc -l)
run in-use 1 --drive "C=$drive" --restore 2
grep -q 'in use by another program' "$work/in-use.err" || fail "in-use: said $(cat "$work/in-use.err")"
end_owned
cmp -s "$img" "$work/before.img" || fail "in-use: the image changed"
[ "$(ls "$XDG_STATE_HOME"/tovaki/history/*/ | wc -l)" = "$entries" ] || fail "in-use: kept a copy"
# A removed file comes back, with its attributes: copy 1 is the file the
# last restore replaced.
mattrib -i "$mt" -r -s -h ::MSDOS.SYS && mdel -i "$mt" ::MSDOS.SYS
run removed 0 --drive "C=$drive" --restore
quiet removed
file_is removed "$f2"

# ------------------------------------------------ the oldest go first
kind=folder drive="$work/many"
mkdir "$drive"
printf '[Options]\r\nBootMulti=1\r\nBootDelay=0\r\n' >"$drive/MSDOS.SYS"
for n in $(seq 1 52); do "$tovaki" --drive "C=$drive" --set "BootDelay=$n" || fail "many: save $n"; done
run many 0 --drive "C=$drive" --history
[ "$(wc -l <"$work/many.out")" = 50 ] || fail "many: $(wc -l <"$work/many.out") copies kept"
head -n 1 "$work/many.out" | grep -q '^1  .*  BootDelay 51→52$' || fail "many: newest $(head -n 1 "$work/many.out")"
tail -n 1 "$work/many.out" | grep -q '^50  .*  BootDelay 2→3$' || fail "many: oldest $(tail -n 1 "$work/many.out")"
# Two drives never share a folder, even of the same name.
mkdir -p "$work/a/win95" "$work/b/win95"
for d in a b; do printf '[Options]\r\nBootMulti=1\r\nLogo=1\r\n' >"$work/$d/win95/MSDOS.SYS"; done
"$tovaki" --drive "C=$work/a/win95" --set Logo=0
run other 0 --drive "C=$work/b/win95" --history
one_line other 'no copy is kept'

# ------------------------------------------------ modes and refusals
# Each row: how the history is set up before a save (in $S, the state
# folder; $E is a folder elsewhere), and what the one line names. The save
# goes through all the same, nothing is written through a link, and
# --history then refuses (exit 1) or finds nothing.
c="$work/c"
mkdir "$c"
asuser=(setpriv --reuid=65534 --regid=65534 --clear-groups)
rows=(
  "link-tovaki|ln -s \"\$E\" \"\$S/tovaki\"|\$S/tovaki: not this user's own|1"
  "link-history|mkdir -m 700 \"\$S/tovaki\" && ln -s \"\$E\" \"\$S/tovaki/history\"|\$S/tovaki/history: not this user's own|1"
  "link-drive|\$save && mv \"\$S\"/tovaki/history/c-* \"\$E/\" && ln -s \"\$E\"/c-* \"\$S/tovaki/history/\"|\$S/tovaki/history/c-[0-9a-f]*: not this user's own|1"
  "link-name|\$save && d=\$(echo \"\$S\"/tovaki/history/c-*) && rm \"\$d/drive\" && ln -s /etc/passwd \"\$d/drive\"|\$S/tovaki/history/c-[0-9a-f]*/drive: not this user's own|1"
  "others|mkdir -m 700 \"\$S/tovaki\" && chown 65534:65534 \"\$S/tovaki\"|\$S/tovaki: not this user's own|1"
  "file|touch \"\$S/tovaki\"|\$S/tovaki: not this user's own|1"
  "unwritable|chown 65534:65534 \"\$S\" && chmod 0500 \"\$S\"|\$S/tovaki: Permission denied|0"
)
for row in "${rows[@]}"; do
  IFS='|' read -r name prepare says listing <<<"$row"
  S="$work/s-$name" E="$work/e-$name"
  mkdir -p "$S" "$E"
  printf '%s' "$f0" >"$c/MSDOS.SYS"
  save="env XDG_STATE_HOME=$S $tovaki --drive C=$c --set BootGUI=0"
  eval "$prepare" || fail "$name: setting up"
  printf '%s' "$f0" >"$c/MSDOS.SYS"
  before=$(ls -lR "$E")
  as=()
  if [ "$name" = unwritable ]; then
    as=("${asuser[@]}")
    chown -R 65534:65534 "$c"
  fi
  XDG_STATE_HOME=$S "${as[@]}" "$tovaki" --drive "C=$c" --set Logo=0 >"$work/$name.out" 2>"$work/$name.err"
  rc=$?
  [ "$rc" = 0 ] || fail "$name: exit $rc ($(cat "$work/$name.err"))"
  one_line "$name" "no copy of the file it replaced was kept: ${says//\$S/$S}"
  grep -q $'^Logo=0\r$' "$c/MSDOS.SYS" || fail "$name: not saved"
  [ "$before" = "$(ls -lR "$E")" ] || fail "$name: wrote through the link: $(ls -lR "$E")"
  XDG_STATE_HOME=$S "${as[@]}" "$tovaki" --drive "C=$c" --history >"$work/$name-list.out" 2>"$work/$name-list.err"
  rc=$?
  [ "$rc" = "$listing" ] || fail "$name: --history exit $rc ($(cat "$work/$name-list.err"))"
  chown -R 0:0 "$c"
done

# A full home: the save goes through with its one line (a tmpfs filled up,
# in a namespace of its own).
if unshare -rm true 2>/dev/null; then
  full="$work/full"
  mkdir "$full"
  printf '%s' "$f0" >"$c/MSDOS.SYS"
  unshare -rm sh -c 'mount -t tmpfs -o size=64k tmpfs "$1" && mkdir -p "$1/tovaki/history" &&
    { dd if=/dev/zero of="$1/filler" bs=4k 2>/dev/null; true; } &&
    XDG_STATE_HOME="$1" exec "$2" --drive "C=$3" --set Logo=0' sh "$full" "$tovaki" "$c" \
    >"$work/full.out" 2>"$work/full.err"
  rc=$?
  [ "$rc" = 0 ] || fail "full: exit $rc ($(cat "$work/full.err"))"
  one_line full 'no copy of the file it replaced was kept: .*No space left on device'
  grep -q $'^Logo=0\r$' "$c/MSDOS.SYS" || fail "full: not saved"
else
  echo "no user namespaces: the full-home case skipped"
fi

# The folders are the user's alone whatever the umask, a wider one is
# narrowed; the copies are 0600.
S="$work/modes"
mkdir -p "$S/tovaki"
chmod 0777 "$S/tovaki"
printf '%s' "$f0" >"$c/MSDOS.SYS"
(umask 0 && XDG_STATE_HOME=$S "$tovaki" --drive "C=$c" --set Logo=0) || fail "modes: the save"
modes=$(cd "$S" && find tovaki -printf '%y %m\n' | sort | uniq -c | tr -s ' ')
[ "$modes" = " 3 d 700
 2 f 600" ] || fail "modes: $(cd "$S" && find tovaki -printf '%p %m\n')"

[ "$failures" = 0 ] && echo "all cases passed"
exit $((failures > 0))
