#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# Builds the Debian package from a copy of this checkout in a temporary
# folder (dpkg-buildpackage writes beside the source tree, and the checkout
# must stay clean) and checks it, source and binary, with lintian: any tag
# fails, pedantic ones too.
# Usage: build-deb.sh [--check] [OUT_DIR]
#   --check   run the test suite during the build too (default: nocheck,
#             for when the suite has already run)
#   OUT_DIR   where to copy the .deb (default: nowhere, it is only checked)
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
if [ "${1-}" = --check ]; then check=1; shift; fi
out=${1-}

work=$(mktemp -d "${TMPDIR:-/tmp}/tovaki-deb-XXXXXX")
trap 'rm -rf "$work"' EXIT
version=$(dpkg-parsechangelog -S Version)
tree="$work/tovaki-$version"
mkdir -p "$tree"
# The files of the checkout as they are now, without build trees.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' f; do
    [ -e "$f" ] && printf '%s\0' "$f"
  done | xargs -0 cp --parents -t "$tree"
else
  tar -c --exclude=./build --exclude='./obj-*' . | tar -x -C "$tree"
fi

opts=${DEB_BUILD_OPTIONS-}
case " $opts " in *" parallel="*) ;; *) opts="$opts parallel=$(nproc)" ;; esac
# The source package too, as a packager builds it: its .dsc is judged with
# the binary one.
if [ "$check" -eq 1 ]; then
  (cd "$tree" && DEB_BUILD_OPTIONS="$opts" dpkg-buildpackage -us -uc)
else
  (cd "$tree" && DEB_BUILD_OPTIONS="nocheck $opts" dpkg-buildpackage -us -uc -Pnocheck)
fi >"$work/build.log" 2>&1 || { tail -n 60 "$work/build.log"; echo "build-deb.sh: the package did not build" >&2; exit 1; }

debs=("$work"/tovaki_*.deb)
[ -f "${debs[0]}" ] || { echo "build-deb.sh: no tovaki_*.deb was made" >&2; exit 1; }
echo "built ${debs[*]##*/}"
echo "lintian:"
# Every tag counts, down to the pedantic ones (overrides are said in
# debian/source/lintian-overrides, with their reasons).
said=$(lintian --pedantic --display-info --display-experimental "$work"/tovaki_*.changes 2>&1 |
         grep -v '^running with root privileges is not recommended!$' || true)
[ -z "$said" ] || { echo "$said"; echo "build-deb.sh: lintian has something to say" >&2; exit 1; }
echo "lintian: nothing to say about the source or the binary package"

# What the package puts on a system, unpacked: the program runs and finds
# its help file beside it, the manual page is sound, the README is there
# (the build itself validated the desktop entry).
root="$work/root"
dpkg-deb -x "${debs[0]}" "$root"
"$root/usr/bin/tovaki" --version | head -n 1
[ -f "$root/usr/share/tovaki/TOVAKI.HLP" ] || { echo "build-deb.sh: no help file in the package" >&2; exit 1; }
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$root/usr/share/man/man1/tovaki.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "build-deb.sh: man warns: $warnings" >&2; exit 1; }
[ -f "$root/usr/share/doc/tovaki/README.md.gz" ] || { echo "build-deb.sh: no README in the package" >&2; exit 1; }
appstreamcli validate --no-net "$root/usr/share/metainfo/org.tovaki.Tovaki.metainfo.xml" >/dev/null
echo "the unpacked package runs, its manual page and metainfo are sound"
if [ -n "$out" ]; then
  mkdir -p "$out"
  cp "${debs[@]}" "$out"/
  echo "copied to $out"
fi
