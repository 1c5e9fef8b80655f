#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# The manual pages, English and Japanese, format without a warning from man,
# name the program's version, and document every long option that --help
# lists in their language, so an option added to the program cannot be
# missing from either; and the Japanese page says what the English one
# says, item for item (manpage_pair.py).
# Usage: manpage_test.sh SOURCE_DIR PROGRAM VERSION   (exit 77: skipped)
set -euo pipefail
program=$2 version=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v man >/dev/null || { echo "skipped: no man"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/tovaki-man-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Each page with the --help it documents: the English one under C, the
# Japanese one under a Japanese locale.
for entry in "tovaki.1 C.UTF-8" "tovaki.ja.1 ja_JP.UTF-8"; do
  read -r name locale <<<"$entry"
  page=$1/doc/$name
  # As lintian runs it.
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" >/dev/null 2>"$work/warnings" ||
    fail "man cannot format $name: $(cat "$work/warnings")"
  [ ! -s "$work/warnings" ] || fail "man warns about $name: $(cat "$work/warnings")"

  grep -q "^\.TH TOVAKI 1 [0-9-]* \"Tovaki $version\"" "$page" || fail "the .TH line of $name does not name Tovaki $version"

  env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG="$locale" QT_QPA_PLATFORM=offscreen "$program" --help >"$work/help" ||
    fail "$program --help failed under $locale"
  [ "$locale" = C.UTF-8 ] || grep -q "^使い方:" "$work/help" || fail "--help under $locale is not in Japanese"
  missing=()
  # The options are the first words of the lines of the option column.
  for option in $(grep -oE -- '^ +(-[a-zA-Z], )?--[a-z][a-z-]*' "$work/help" | tr -d ' ,' | sed 's/\(-[a-zA-Z]\)\(--\)/\1 \2/' | sort -u); do
    grep -qF -- "${option//-/\\-}" "$page" || missing+=("$option")
  done
  [ ${#missing[@]} -eq 0 ] || fail "options of --help under $locale that $name does not describe: ${missing[*]}"
done
python3 "$(dirname "$0")/manpage_pair.py" "$1/doc/tovaki.1" "$1/doc/tovaki.ja.1" ||
  fail "the Japanese manual page does not say what the English one says"
echo "manual pages clean, version $version, every option described, the two pages item for item"
