#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# Runs the README's two commands as a newcomer does, on a brand-new Debian 12:
# a minimal root made by debootstrap from the mirror this machine's apt
# already uses, a clone of this checkout's HEAD in it, the test command as
# root with CI=true, then the run command against a private Xvfb until the
# dialog's window maps. Only what debootstrap made is cached; every run
# unpacks it anew, so nothing an earlier run installed is ever there.
# Needs root (debootstrap, chroot and the mounts of a private namespace).
# Usage: fresh-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
checkout=$PWD
[ "$(id -u)" -eq 0 ] || { echo "fresh-check.sh: run it as root (it makes a root file system)" >&2; exit 2; }
[ $# -eq 0 ] || { echo "usage: $0" >&2; exit 2; }

suite=bookworm
cache=/var/cache/tovaki-ci
base=$cache/$suite-minbase.tar
# How long a run may take inside the root, however it goes.
test_bound=$((80 * 60))
run_bound=$((15 * 60))

say() { printf 'fresh-check: %s\n' "$*"; }

# The mirror this machine's own apt configuration names for the release.
mirror() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # deb822: one stanza a paragraph; the one whose Suites has the release.
    awk -v suite="$suite" '
      /^[ \t]*$/ { if (deb && hit && uri != "") { print uri; exit } deb = hit = 0; uri = ""; next }
      /^Types:/ { deb = ($0 ~ /[ \t]deb([ \t]|$)/) }
      /^URIs:/ { uri = $2 }
      /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == suite) hit = 1 }
      END { if (deb && hit && uri != "") print uri }' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v suite="$suite" '$1 == "deb" { i = 2; if ($2 ~ /^\[/) while ($i !~ /\]$/) i++; if ($2 ~ /^\[/) i++;
                                          if ($(i + 1) == suite) print $i }' "$f"
  done
}

need_host_tool() {
  command -v "$1" >/dev/null 2>&1 && return 0
  say "installing $2 on this machine"
  apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$2"
}
need_host_tool debootstrap debootstrap
need_host_tool git git

url=$(mirror | head -n 1)
[ -n "$url" ] || { echo "fresh-check.sh: this machine's apt configuration names no mirror for $suite" >&2; exit 1; }

# A week at most: a base older than that would miss the point releases a
# newcomer's machine gets.
if [ ! -s "$base" ] || [ -n "$(find "$base" -mtime +6)" ]; then
  say "making a minimal $suite root from $url"
  mkdir -p "$cache"
  made=$(mktemp -d /var/tmp/tovaki-debootstrap-XXXXXX)
  chmod 755 "$made"
  if ! debootstrap --variant=minbase "$suite" "$made" "$url" >"$made.log" 2>&1; then
    tail -n 20 "$made.log" >&2; rm -rf --one-file-system "$made" "$made.log"
    echo "fresh-check.sh: debootstrap failed" >&2; exit 1
  fi
  tar -C "$made" -cf "$base.new" . && mv "$base.new" "$base"
  rm -rf --one-file-system "$made" "$made.log"
fi

root=$(mktemp -d /var/tmp/tovaki-fresh-XXXXXX)
# The mounts live in the namespace below and go with it; none is left here
# to follow into the host's /dev or /proc.
trap 'rm -rf --one-file-system "$root"' EXIT
tar -C "$root" -xf "$base"
# The root's own "/": mktemp's 0700 would close it to every user but root.
chmod 755 "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
git clone -q --no-hardlinks "$checkout" "$root/srv/tovaki"
say "checkout $(git -C "$root/srv/tovaki" log -1 --format=%h) in a fresh root"

# What the README says, as a newcomer pastes it; the run command waits for
# the dialog's window, then it and its display are ended.
cat >"$root/root/readme-commands.sh" <<'INNER'
set -euo pipefail
cd /srv/tovaki
start=$(date +%s)
echo "fresh-check: bash scripts/test.sh"
timeout --kill-after=30 "$TEST_BOUND" bash scripts/test.sh
echo "fresh-check: the test command passed in $(( $(date +%s) - start )) s"

start=$(date +%s)
echo "fresh-check: bash scripts/run-sample.sh"
Xvfb :71 -nolisten tcp -screen 0 1024x768x24 >/tmp/xvfb.log 2>&1 &
xvfb=$!
export DISPLAY=:71
setsid bash scripts/run-sample.sh >/tmp/run-sample.log 2>&1 &
run=$!
mapped=""
while [ $(( $(date +%s) - start )) -lt "$RUN_BOUND" ] && kill -0 "$run" 2>/dev/null; do
  mapped=$(xdotool search --onlyvisible --class tovaki 2>/dev/null | head -n 1 || true)
  [ -n "$mapped" ] && break
  sleep 1
done
kill -- -"$run" 2>/dev/null || true
wait "$run" 2>/dev/null || true
kill "$xvfb" 2>/dev/null || true
if [ -z "$mapped" ]; then
  tail -n 30 /tmp/run-sample.log >&2
  echo "fresh-check: the run command showed no window" >&2
  exit 1
fi
echo "fresh-check: the run command mapped the dialog's window after $(( $(date +%s) - start )) s"
INNER

# A private mount and pid namespace: the binds and the tmpfs end with it,
# and so does any process the run leaves, however the run ends.
unshare --mount --pid --fork --propagation private -- bash -c '
  set -e
  root=$1
  mount -t proc proc "$root/proc"
  mount --rbind /sys "$root/sys"
  mount --rbind /dev "$root/dev"
  mount --bind /dev/pts "$root/dev/pts"
  mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
  exec chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb CI=true \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    TEST_BOUND="$2" RUN_BOUND="$3" bash /root/readme-commands.sh
' fresh-check "$root" "$test_bound" "$run_bound"
say "both README commands passed on a fresh $suite"
