#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# The AppStream metainfo is valid (offline), and tells software centres the
# same as the desktop entry: the same id, and the same file types opened.
# Usage: metainfo_test.sh SOURCE_DIR   (exit 77: skipped)
set -euo pipefail
data=$1/data
id=org.tovaki.Tovaki
metainfo=$data/$id.metainfo.xml
desktop=$data/$id.desktop
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v appstreamcli >/dev/null || { echo "skipped: no appstreamcli"; exit 77; }

[ -f "$metainfo" ] || fail "no $metainfo"
[ -f "$desktop" ] || fail "no desktop entry $desktop for the metainfo's id"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate complains"

xml_values() {  # the text of every <$1> element
  grep -o "<$1[^>]*>[^<]*</$1>" "$metainfo" | sed 's/<[^>]*>//g'
}
[ "$(xml_values id)" = "$id" ] || fail "the metainfo's id is not $id"
[ "$(xml_values launchable)" = "$id.desktop" ] || fail "the metainfo does not launch $id.desktop"
[ "$(xml_values binary)" = tovaki ] || fail "the metainfo does not provide the binary tovaki"

from_desktop=$(sed -n 's/^MimeType=//p' "$desktop" | tr ';' '\n' | sed '/^$/d' | sort)
from_metainfo=$(xml_values mediatype | sort)
if [ -n "$from_desktop" ] && [ "$from_desktop" != "$from_metainfo" ]; then
  fail "the file types differ: desktop entry
$from_desktop
metainfo
$from_metainfo"
fi
echo "metainfo valid and in step with the desktop entry"
