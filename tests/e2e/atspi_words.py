#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# What a screen reader says of the running program under a Japanese locale,
# through AT-SPI: a window named TITLE is showing, and no name or
# description of any showing window holds an English word but those of the
# dialog's own texts (its captions were English from the start), names of
# files and paths, and the program's name.
# Usage: atspi_words.py SOURCE_DIR TITLE [PATH]...
import re
import sys
import time
import xml.etree.ElementTree as ET

import pyatspi

from atspi_tree import walk

source, title, paths = sys.argv[1], sys.argv[2], sys.argv[3:]
WORD = re.compile(r"[A-Za-z][A-Za-z0-9-]*[A-Za-z0-9]")
NAMES = re.compile(r"[A-Za-z]:\\\S*|/\S*|\*\.\S+|\S+\.[A-Za-z0-9]{1,4}\b|(?<!\S)--?[a-z][a-z-]*")

allowed = {"Tovaki", "MSDOS", "SYS", "W40", "FAT"}
# The keys, as the table of options names them: {"Network", "NetWork", ...
with open(source + "/src/bootopts/options.h", encoding="utf-8") as table:
    allowed.update(re.findall(r'\{"(\w+)", (?:nullptr|"\w+")', table.read()))
    table.seek(0)
    allowed.update(re.findall(r'\{"\w+", "(\w+)"', table.read()))
for context in ET.parse(source + "/translations/tovaki_ja.ts").getroot().iter("context"):
    if context.findtext("name") in ("TMultPageDlg", "MessageDlg"):
        for message in context.iter("message"):
            allowed.update(WORD.findall(message.findtext("source") or ""))


def showing_windows():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "tovaki":
            return [w for w in (app.getChildAtIndex(i) for i in range(app.childCount))
                    if w is not None and w.getState().contains(pyatspi.STATE_SHOWING)]
    return []


def titled(window):  # a box is named by its caption and its text
    return window.name == title or window.name.startswith(title + "。")


windows = []
for _ in range(100):
    windows = showing_windows()
    if any(titled(w) for w in windows):
        break
    time.sleep(0.1)
if not any(titled(w) for w in windows):
    sys.exit("FAIL: no window named %r among %r" % (title, [w.name for w in windows]))

english = []
for window in windows:
    for node in walk(window, []):
        for text in (node.name or "", node.description or ""):
            rest = text
            for path in paths:
                rest = rest.replace(path, "")
            rest = NAMES.sub("", rest)
            english += ["%s in %r (%s of %r)" % (w, text, node.getRoleName(), window.name)
                        for w in WORD.findall(rest) if w not in allowed]
if english:
    sys.exit("FAIL: English words:\n" + "\n".join(sorted(set(english))))
print("%s: %d windows, no English word" % (title, len(windows)))
