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
cp -r sample/c/. "$drive/"
# As Setup leaves it: read-only, hidden, system.
setfattr -n user.DOSATTRIB -v '"0x7"' "$drive/MSDOS.SYS" 2>/dev/null || true
chmod a-w "$drive/MSDOS.SYS"
echo "Sample drive C: is $drive"
exec build/app/src/app/tovaki --drive "C=$drive" "$@"
