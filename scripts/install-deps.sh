#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# Installs the Debian 12 packages that are missing: those that building and
# running Tovaki need (with the tools the README's disk-image recipes use),
# and with --test also those that the tests, fuzzers, screenshots and the
# Debian package need.
# Usage: install-deps.sh [--test]
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libqt6svg6
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  fonts-ipafont-gothic fonts-wine
  libnbd-dev libnbd0 qemu-utils
  attr dosfstools mtools fdisk
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool openbox x11-apps x11-utils x11-xserver-utils imagemagick xclip
  acl qemu-system-x86 python3
  desktop-file-utils libxml2-utils appstream man-db
  debhelper lintian
  dbus-x11 at-spi2-core python3-pyatspi
  locales-all
)
case "${1:-}" in
  --test) packages+=("${test_packages[@]}") ;;
  "") ;;
  *) echo "usage: $0 [--test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
