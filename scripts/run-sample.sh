#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# Builds Tovaki and opens the dialog on a copy of the sample Windows 95
# drive, so the checkout stays as it is. Extra arguments go to tovaki.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/app -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVAKI_TESTS=OFF -DTOVAKI_BENCH=OFF >/dev/null
cmake --build build/app -j"$(nproc)" --target tovaki

drive=$(mktemp -d "${TMPDIR:-/tmp}/tovaki-sample-XXXXXX")
cleanup=(rm -rf "$drive")
# Qt makes a runtime folder of its own in /tmp when the session names none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tovaki-runtime-XXXXXX")
  export XDG_RUNTIME_DIR
  cleanup+=("$XDG_RUNTIME_DIR")
fi
# The copy goes when Tovaki ends: nothing is left in the temporary folder.
trap '"${cleanup[@]}"' EXIT
cp -r sample/c/. "$drive/"
# As Setup leaves it: read-only, hidden, system.
setfattr -n user.DOSATTRIB -v '"0x7"' "$drive/MSDOS.SYS" 2>/dev/null || true
chmod a-w "$drive/MSDOS.SYS"
echo "Sample drive C: is $drive (removed when Tovaki ends); the program is build/app/src/app/tovaki"
build/app/src/app/tovaki --drive "C=$drive" "$@"
