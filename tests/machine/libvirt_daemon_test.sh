#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# A libvirt domain on a real libvirt daemon, started here in session mode
# as an ordinary user (nobody, when we are root) and stopped at the end:
# --domain --set writes the domain's qcow2 disk (judged by qemu-img
# convert and mtype); the domain started (QEMU, TCG) is refused by name;
# Reboot in the real dialog starts it (virsh domstate), and it is then
# destroyed.
# Usage: libvirt_daemon_test.sh TOVAKI REBOOT_TEST
set -uo pipefail
tovaki=$1
reboot_test=$2
source "$(dirname "$0")/../support/processes.sh"
export MTOOLS_SKIP_CHECK=1
skip() { echo "SKIP: $*"; exit 77; }
for tool in /usr/sbin/libvirtd virsh qemu-img mkfs.fat mcopy mtype qemu-system-i386; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

work=$(mktemp -d)
chmod 755 "$work"
as_user=()
if [ "$(id -u)" = 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  "${as_user[@]}" test -x "$tovaki" || skip "the build tree cannot be reached by the user nobody"
fi
home="$work/home" run="$work/run"
mkdir -p "$home" "$run"
chmod 700 "$run"
[ "$(id -u)" = 0 ] && chown 65534:65534 "$home" "$run"
# The user's own session: its daemon, its folders, no display.
as_session=("${as_user[@]}" env -i PATH=/usr/sbin:/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$run"
  XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
  LIBVIRT_DEFAULT_URI=qemu:///session)
user() { "${as_session[@]}" "$@"; }
daemon=
cleanup() {
  user virsh destroy win95 >/dev/null 2>&1
  if [ -n "$daemon" ]; then
    end_owned
    wait "$daemon" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The daemon, bounded: it ends by itself a while after its last client.
"${as_session[@]}" timeout 240 /usr/sbin/libvirtd --timeout 60 >"$work/libvirtd.log" 2>&1 &
daemon=$!
own "$daemon"
for _ in $(seq 100); do
  [ -S "$run/libvirt/libvirt-sock" ] && break
  sleep 0.1
done
[ -S "$run/libvirt/libvirt-sock" ] || { cat "$work/libvirtd.log"; skip "the session daemon did not start"; }

# The domain: its disk a qcow2 made from a FAT image holding MSDOS.SYS.
mkfs.fat -C -F 16 -n WIN95 "$work/c.img" 16384 >/dev/null
printf '[Options]\r\nBootMulti=1\r\nBootMenu=0\r\n' >"$work/MSDOS.SYS"
mcopy -i "$work/c.img" "$work/MSDOS.SYS" ::MSDOS.SYS
qemu-img convert -f raw -O qcow2 "$work/c.img" "$home/win95.qcow2"
[ "$(id -u)" = 0 ] && chown 65534:65534 "$home/win95.qcow2"
cat >"$work/win95.xml" <<XML
<domain type='qemu'>
  <name>win95</name>
  <memory unit='MiB'>32</memory>
  <os><type arch='i686' machine='pc'>hvm</type><boot dev='hd'/></os>
  <devices>
    <emulator>$(command -v qemu-system-i386)</emulator>
    <disk type='file' device='cdrom'><target dev='hdc' bus='ide'/><readonly/></disk>
    <disk type='file' device='disk'>
      <driver name='qemu' type='qcow2'/>
      <source file='$home/win95.qcow2'/>
      <target dev='hda' bus='ide'/>
    </disk>
    <graphics type='vnc' autoport='yes' listen='127.0.0.1'/>
  </devices>
</domain>
XML
user virsh define "$work/win95.xml" >/dev/null || fail "virsh define"

# Shut off: --set writes the disk, as QEMU's own tools then read it.
user "$tovaki" --domain win95 --set BootMenu=1 >"$work/set.out" 2>&1 || fail "--set: $(cat "$work/set.out")"
qemu-img convert -f qcow2 -O raw "$home/win95.qcow2" "$work/after.img"
mtype -i "$work/after.img" ::MSDOS.SYS | grep -q $'^BootMenu=1\r$' || fail "--set: MSDOS.SYS is $(mtype -i "$work/after.img" ::MSDOS.SYS)"
user "$tovaki" -d win95 --print | grep -qx 'BootMenu=1' || fail "--print does not read what --set wrote"

# Running: refused in one line that names it and the way to shut it down.
user virsh start win95 >/dev/null || fail "virsh start"
user "$tovaki" --domain win95 --print >"$work/running.out" 2>"$work/running.err"
rc=$?
[ "$rc" = 2 ] || fail "running: exit $rc"
[ "$(wc -l <"$work/running.err")" = 1 ] && grep -q 'the domain win95 is running: shut it down first, e.g. virsh shutdown win95' "$work/running.err" ||
  fail "running: said $(cat "$work/running.err")"
user virsh destroy win95 >/dev/null || fail "virsh destroy"

# Reboot in the real dialog, without --restart-command, starts it.
user env TOVAKI_TEST_DOMAIN=win95 "$reboot_test" --gtest_also_run_disabled_tests \
  --gtest_filter='DaemonDomainReboot.*' >"$work/reboot.log" 2>&1 || fail "Reboot: $(tail -20 "$work/reboot.log")"
state=$(user virsh domstate win95)
[ "$state" = running ] || fail "after Reboot the domain is '$state'"

[ "$failures" = 0 ] && echo "libvirt daemon: all passed"
exit $((failures > 0))
