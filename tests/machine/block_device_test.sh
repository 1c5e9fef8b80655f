#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# A real machine's disk in a reader, as loop devices made here: the whole
# disk (its first FAT partition, and DISK@1), one partition of it as a
# device of its own; a mounted device, one another program holds, one the
# user has no right to: each refused in one line that says why.
# Usage: block_device_test.sh TOVAKI
set -uo pipefail
tovaki=$1
export MTOOLS_SKIP_CHECK=1 LC_ALL=C.UTF-8 LANGUAGE=
unset DISPLAY WAYLAND_DISPLAY
skip() { echo "SKIP: $*"; exit 77; }
[ "$(id -u)" = 0 ] || skip "loop devices are made by root"
for tool in losetup sfdisk mkfs.fat mkfs.ext2 mcopy mtype python3 setpriv; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
work=$(mktemp -d)
chmod 755 "$work"
devices=()
mounted=
cleanup() {
  [ -n "$mounted" ] && umount "$mounted"
  for d in "${devices[@]}"; do losetup -d "$d"; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# loop VARIABLE ARGS...: a new loop device on ARGS in VARIABLE, kept for
# the end.
loop() {
  local -n device=$1
  shift
  device=$(losetup -f --show "$@" 2>"$work/losetup.err") || skip "no loop device can be made: $(cat "$work/losetup.err")"
  devices+=("$device")
}

# A disk of two partitions: FAT16 holding MSDOS.SYS, and a Linux one.
disk="$work/disk.img"
truncate -s 40M "$disk"
printf 'label: dos\n2048,20480,6\n22528,,83\n' | sfdisk -q "$disk"
# The partitions as devices of their own, as the kernel makes sdb1 and
# sdb2 of a card (here without asking the kernel to read the table).
loop whole "$disk"
loop p1 -o $((2048 * 512)) --sizelimit $((20480 * 512)) "$disk"
loop p2 -o $((22528 * 512)) "$disk"
mkfs.fat -F 16 -n WIN95 "$p1" >/dev/null
printf '[Options]\r\nBootMulti=1\r\nBootMenu=0\r\n' >"$work/MSDOS.SYS"
mcopy -i "$p1" "$work/MSDOS.SYS" ::MSDOS.SYS
mkfs.ext2 -q "$p2"

# Not mounted: each way in reads and writes the disk, as mtools reads it
# back from the disk's own bytes.
menu=0
for drive in "$whole" "$whole@1" "$p1"; do
  menu=$((1 - menu))
  out=$("$tovaki" --drive "C=$drive" --set BootMenu=$menu --print 2>&1) || fail "$drive: $out"
  grep -qx "BootMenu=$menu" <<<"$out" || fail "$drive: printed $out"
  mtype -i "$disk@@1M" ::MSDOS.SYS | grep -q $'^BootMenu='$menu$'\r$' ||
    fail "$drive: the disk holds $(mtype -i "$disk@@1M" ::MSDOS.SYS)"
done

# refused NAME DRIVE PATTERN [COMMAND PREFIX...]: one line matching PATTERN.
refused() {
  local name=$1 drive=$2 pattern=$3
  shift 3
  "$@" "$tovaki" --drive "C=$drive" --set BootMenu=1 >"$work/$name.out" 2>"$work/$name.err"
  local rc=$?
  [ "$rc" = 2 ] || fail "$name: exit $rc"
  [ "$(wc -l <"$work/$name.err")" = 1 ] && grep -q -- "$pattern" "$work/$name.err" ||
    fail "$name: said '$(cat "$work/$name.err")', expected '$pattern'"
}

# Mounted by the kernel: the mount point is the way in.
mkdir "$work/mount point"
if mount "$p2" "$work/mount point" 2>"$work/mount.err"; then
  mounted="$work/mount point"
  refused mounted "$p2" "the device is mounted at $work/mount point: open that folder instead"
  umount "$mounted"
  mounted=
  # A whole disk one of whose partitions the kernel mounted, where the
  # kernel reads partition tables of loop devices.
  loop parted -P "$disk"
  for _ in $(seq 20); do [ -b "${parted}p2" ] && break; sleep 0.05; done
  if [ -b "${parted}p2" ] && mount "${parted}p2" "$work/mount point"; then
    mounted="$work/mount point"
    refused whole-mounted "$parted" "the device is mounted at $work/mount point: open that folder instead"
    umount "$mounted"
    mounted=
  else
    echo "note: the whole disk with a mounted partition is left out: the kernel made no partitions of $parted"
  fi
else
  echo "note: the mounted cases are left out: $(cat "$work/mount.err")"
fi

# Held by another program that opened it exclusively.
python3 -c 'import os, sys, time; os.open(sys.argv[1], os.O_RDONLY | os.O_EXCL); print(flush=True); time.sleep(60)' \
  "$p1" >"$work/holder.out" &
holder=$!
for _ in $(seq 100); do [ -s "$work/holder.out" ] && break; sleep 0.05; done
refused held "$p1" "$p1: the device is in use by another program"
kill "$holder"
wait "$holder" 2>/dev/null

# An ordinary user without the right to the device.
refused denied "$whole" "cannot open the device: Permission denied (a user reaches a disk as a member of the group disk" \
  setpriv --reuid=65534 --regid=65534 --clear-groups
mtype -i "$disk@@1M" ::MSDOS.SYS | grep -q $'^BootMenu=1\r$' || fail "a refused open wrote the disk"

[ "$failures" = 0 ] && echo "block devices: all passed"
exit $((failures > 0))
