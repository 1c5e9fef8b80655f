#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# The README's command blocks, pasted in order as a newcomer does, in a
# scratch copy of the checkout with a home folder and a temporary folder of
# its own, as an ordinary user (nobody, when the test runs as root) with the
# PATH Debian gives a user, which lacks /usr/sbin; every window Tovaki opens
# is closed with Esc, as a user would. Left
# out: the test command (it runs this test) and the Debian package's block
# (it installs for the whole system; the last stage of the test command
# builds the package). Afterwards nothing may be left in the temporary folder.
# Usage: readme_test.sh SOURCE_DIR   (exit 77: skipped)
set -euo pipefail
src=$1
for tool in Xvfb openbox xdotool python3; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tovaki-readme-XXXXXX")
. "$(dirname "${BASH_SOURCE[0]}")/../support/processes.sh"
cleanup() {
  end_owned
  wait 2>/dev/null || true
  chmod -R u+w "$scratch" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

checkout="$scratch/checkout"
mkdir -p "$checkout" "$scratch/home" "$scratch/tmp" "$scratch/runtime"
chmod 700 "$scratch/runtime"
tar -C "$src" --exclude=./build --exclude='./build-*' --exclude=./.git --exclude='./obj-*' -cf - . |
  tar -C "$checkout" -xf -
# Root ignores permissions and has /usr/sbin on its PATH: a user has neither.
asuser=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R 65534:65534 "$scratch"
  asuser=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
user_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games

# The blocks, in order, under `set -e`, with the two left out.
python3 - "$checkout/README.md" >"$scratch/blocks.sh" <<'PY'
import sys
section, inside, out = "", False, ["set -euxo pipefail"]
for line in open(sys.argv[1], encoding="utf-8"):
    line = line.rstrip("\n")
    if not inside and line.startswith("## "):
        section = line[3:]
    if line.startswith("```"):
        inside = not inside and line.strip() == "```sh"
        continue
    if inside and section != "The Debian package" and not line.startswith("bash scripts/test.sh"):
        out.append(line)
print("\n".join(out))
PY
grep -q 'run-sample.sh' "$scratch/blocks.sh" || fail "the README's run command is not among its blocks"

exec 3<>"$scratch/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
own $!
for _ in $(seq 100); do [ -s "$scratch/displayfd" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$scratch/displayfd")"
openbox >/dev/null 2>&1 &
own $!
sleep 0.5

# The user: every window of Tovaki's that stays up a moment is closed.
(
  while :; do
    for w in $(xdotool search --onlyvisible --name '^Tovaki$' 2>/dev/null); do
      sleep 0.5
      xdotool windowactivate --sync "$w" >/dev/null 2>&1 || continue
      xdotool key Escape
      echo closed >>"$scratch/closed"
    done
    sleep 0.3
  done
) &
own $!

(cd "$checkout" && "${asuser[@]}" env -u XDG_CONFIG_HOME -u XDG_STATE_HOME PATH="$user_path" HOME="$scratch/home" \
  TMPDIR="$scratch/tmp" XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=xcb bash "$scratch/blocks.sh") \
  >"$scratch/log" 2>&1 ||
  fail "a README block failed: $(tail -n 30 "$scratch/log")"

# The session daemon libvirt started for the user's virsh ends with the test.
daemon_pid="$scratch/runtime/libvirt/libvirtd.pid"
[ -s "$daemon_pid" ] && own "$(cat "$daemon_pid")"

# Each start of the program showed its window and ended when it was closed.
started=$(grep -cE '^(tovaki |bash scripts/run-sample.sh)' "$scratch/blocks.sh")
closed=$(cat "$scratch/closed" 2>/dev/null | wc -l)
[ "$closed" -ge "$started" ] || fail "$started starts of Tovaki, but only $closed windows were shown"
[ -x "$scratch/home/.local/bin/tovaki" ] || fail "the install by hand left no ~/.local/bin/tovaki"
leftover=$(ls -A "$scratch/tmp")
[ -z "$leftover" ] || fail "left in the temporary folder: $leftover"
echo "every README block worked in order: $started starts of Tovaki, $closed windows closed"
