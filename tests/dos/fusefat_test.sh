#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# A folder on a FAT volume mounted by fusefat, as a user mounts a USB disk
# image: that file system keeps no modes (chmod is not implemented) and
# truncates a file only to a smaller size, so a save that cannot give its
# new file the old one's mode writes the old file in place. Each save is
# read back on the mount, then from the image with mtools once it is
# unmounted, and fsck.fat finds nothing to mend.
# Usage: fusefat_test.sh TOVAKI   (exit 77: skipped)
set -uo pipefail
tovaki=$1
command -v fusefat >/dev/null || { echo "skipped: no fusefat"; exit 77; }
[ -c /dev/fuse ] || { echo "skipped: no /dev/fuse here"; exit 77; }
work=$(mktemp -d)
usb="$work/USB"
mounted=false
cleanup() {
  if $mounted; then fusermount -u "$usb" 2>/dev/null || umount "$usb" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT
unset DISPLAY WAYLAND_DISPLAY
export MTOOLS_SKIP_CHECK=1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

img="$work/usb.img"
truncate -s 16M "$img" && /usr/sbin/mkfs.fat -F 16 "$img" >/dev/null || { echo "FAIL: mkfs.fat"; exit 1; }
printf '[Options]\r\nBootMulti=1\r\nLogo=1\r\nBootMenuDelay=30\r\n;end\r\n' >"$work/MSDOS.SYS"
mmd -i "$img" "::Win95 C" && mcopy -i "$img" "$work/MSDOS.SYS" "::Win95 C/MSDOS.SYS" &&
  mattrib -i "$img" +r +s +h "::Win95 C/MSDOS.SYS" || { echo "FAIL: mtools"; exit 1; }
mkdir "$usb"
if ! fusefat -o rw+ "$img" "$usb" >"$work/fusefat.log" 2>&1; then
  echo "skipped: fusefat cannot mount here (FUSE mounts are not allowed): $(tail -n1 "$work/fusefat.log")"
  exit 77
fi
mounted=true
drive="$usb/Win95 C"
[ -f "$drive/MSDOS.SYS" ] || { echo "FAIL: the mount shows no MSDOS.SYS"; exit 1; }

# Each row: the --set arguments, then the file they leave. The same size,
# longer, shorter.
rows=(
  "Logo=0|[Options]\r\nBootMulti=1\r\nLogo=0\r\nBootMenuDelay=30\r\n;end\r\n"
  "BootDelay=12345|[Options]\r\nBootMulti=1\r\nLogo=0\r\nBootMenuDelay=30\r\nBootDelay=12345\r\n;end\r\n"
  "BootMenuDelay=5 BootDelay=2|[Options]\r\nBootMulti=1\r\nLogo=0\r\nBootMenuDelay=5\r\nBootDelay=2\r\n;end\r\n"
)
for row in "${rows[@]}"; do
  sets=${row%%|*} want=${row#*|}
  args=()
  for s in $sets; do args+=(--set "$s"); done
  "$tovaki" "$drive" "${args[@]}" >"$work/out" 2>"$work/err"
  rc=$?
  [ "$rc" = 0 ] || fail "--set $sets: exit $rc: $(cat "$work/err")"
  [ ! -s "$work/err" ] || fail "--set $sets said: $(cat "$work/err")"
  cmp -s "$drive/MSDOS.SYS" <(printf "$want") || fail "--set $sets: the file is $(cat -A "$drive/MSDOS.SYS")"
  [ "$(ls -A "$drive")" = MSDOS.SYS ] || fail "--set $sets left: $(ls -A "$drive" | tr '\n' ' ')"
done

fusermount -u "$usb" 2>/dev/null || umount "$usb"
mounted=false
cmp -s <(mtype -i "$img" "::Win95 C/MSDOS.SYS") <(printf "${rows[-1]#*|}") ||
  fail "on the image the file is $(mtype -i "$img" "::Win95 C/MSDOS.SYS" | cat -A)"
# fusefat shows no attributes and keeps those the entry has.
mattrib -i "$img" "::Win95 C/MSDOS.SYS" | grep -q 'SHR' || fail "attributes: $(mattrib -i "$img" "::Win95 C/MSDOS.SYS")"
/usr/sbin/fsck.fat -n "$img" >"$work/fsck.out" 2>&1 || fail "fsck.fat -n: $(cat "$work/fsck.out")"

[ "$failures" = 0 ] && echo "all cases passed"
exit $((failures > 0))
