#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# What a screen reader finds in the running program, through AT-SPI: the
# window a dialog named "Tovaki", 30 radio buttons, two named spin buttons
# with their numbers and no parts of their own, nothing focusable or
# clickable without a name; then Ctrl+Tab and its kin walk the pages.
# Usage: atspi_check.py WINDOW_ID
import subprocess
import sys
import time

import pyatspi

from atspi_tree import walk

win = sys.argv[1]
errors = []


def check(ok, what):
    if not ok:
        errors.append(what)


def until(seconds, look):
    """look() until it gives something true, up to a deadline; its last answer"""
    end = time.monotonic() + seconds
    while True:
        answer = look()
        if answer or time.monotonic() > end:
            return answer
        time.sleep(0.1)


def tovaki():
    return [app for app in pyatspi.Registry.getDesktop(0) if app is not None and app.name == "tovaki"]


def top_windows():  # the program's windows once the dialog is among them
    windows = [app.getChildAtIndex(i) for i in range(app.childCount)]
    return windows if any(w is not None and w.name == "Tovaki" for w in windows) else []


def states(node):
    return node.getState()


# The program joins the bus before its window does.
apps = until(30, tovaki)
if not apps:
    sys.exit("FAIL: tovaki is not on the AT-SPI bus")
app = apps[0]
windows = until(30, top_windows) or [app.getChildAtIndex(i) for i in range(app.childCount)]
windows = [w for w in windows if w is not None]
dialogs = [w for w in windows if w.getRole() == pyatspi.ROLE_DIALOG and w.name == "Tovaki"]
check(len(dialogs) == 1, "window roles and names: %s" % [(w.getRoleName(), w.name) for w in windows])
if not dialogs:
    sys.exit("FAIL: " + "; ".join(errors))
dialog = dialogs[0]
nodes = walk(dialog, [])

radios = [n for n in nodes if n.getRole() == pyatspi.ROLE_RADIO_BUTTON]
check(len(radios) == 30, "%d radio buttons, not 30" % len(radios))
checks = [n for n in nodes if n.getRole() == pyatspi.ROLE_CHECK_BOX and states(n).contains(pyatspi.STATE_VISIBLE)]
check(not checks, "visible check boxes: %s" % [c.name for c in checks])

spins = {n.name: n for n in nodes if n.getRole() == pyatspi.ROLE_SPIN_BUTTON}
want = {"BootDelay:": "BootMenuDelay=n", 'ロゴ ("Starting Windows 95") 待機秒数': "BootDelay=n"}
check(sorted(spins) == sorted(want), "spin buttons: %s" % sorted(spins))
for name, spin in spins.items():
    check(spin.description == want.get(name), "%s: description %r" % (name, spin.description))
    check(spin.childCount == 0, "%s: %d parts of its own" % (name, spin.childCount))
    value = spin.queryValue()
    check(value.minimumValue <= value.currentValue <= value.maximumValue, "%s: value %r" % (name, value.currentValue))
    check(value.minimumValue == -2**31 and value.maximumValue == 2**31 - 1, "%s: limits" % name)
boot_delay = spins.get('ロゴ ("Starting Windows 95") 待機秒数')
if boot_delay is not None:
    check(boot_delay.queryValue().currentValue == 2, "BootDelay reads %r" % boot_delay.queryValue().currentValue)

for n in nodes:
    st = states(n)
    if not st.contains(pyatspi.STATE_VISIBLE):
        continue
    try:
        clickable = n.queryAction().nActions > 0
    except NotImplementedError:
        clickable = False
    if (st.contains(pyatspi.STATE_FOCUSABLE) or clickable) and not n.name:
        check(False, "unnamed %s" % n.getRoleName())
    if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and not n.name:
        check(False, "unnamed push button")


# Each page by a text only it shows.
PAGES = {"Windows 95 Startup Menu": "1. Normal", "Menu": "以前のDOS", "Drive": "ネットワーク", "Others": "ロードする"}


def page_shown():
    showing = {n.name for n in walk(dialog, []) if states(n).contains(pyatspi.STATE_SHOWING)}
    pages = [page for page, text in PAGES.items() if text in showing]
    return pages[0] if len(pages) == 1 else pages


def current_tab():  # Qt marks the current tab as its tab list's focused one
    for n in walk(dialog, []):
        if n.getRole() == pyatspi.ROLE_PAGE_TAB and (states(n).contains(pyatspi.STATE_SELECTED) or
                                                     states(n).contains(pyatspi.STATE_FOCUSED)):
            return n.name
    return None


check(page_shown() == "Windows 95 Startup Menu", "first page: %r" % page_shown())
steps = [("ctrl+Tab", "Menu"), ("ctrl+Tab", "Drive"), ("ctrl+Next", "Others"),
         ("ctrl+Tab", "Windows 95 Startup Menu"), ("ctrl+shift+Tab", "Others"),
         ("ctrl+Prior", "Drive"), ("ctrl+Prior", "Menu")]
for key, page in steps:
    subprocess.run(["xdotool", "key", "--window", win, key], check=True)
    until(20, lambda: page_shown() == page)
    check(page_shown() == page, "after %s: %r, not %r" % (key, page_shown(), page))
    check(current_tab() == page, "after %s the tab is %r" % (key, current_tab()))

if errors:
    sys.exit("FAIL: " + "; ".join(errors))
print("accessible tree as expected")
