#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# What a screen reader finds in the running program, through AT-SPI: the
# window a dialog named "Tovaki" where the window really is, 30 radio
# buttons, the start-up menu's labelled by its caption, two named spin
# buttons with their numbers and texts and no parts of their own, panels
# and pages as panels named after their tabs, nothing focusable or
# clickable without a name; then Ctrl+Tab and its kin walk the pages, one
# page tab selected and none focused, each page told as the program's
# notification, and what a reader hears on the way.
# Usage: atspi_check.py WINDOW_ID
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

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
want = {"BootDelay:": "BootMenuDelay=n (sec)", 'ロゴ ("Starting Windows 95") 待機秒数': "BootDelay=n 読み取り専用"}
check(sorted(spins) == sorted(want), "spin buttons: %s" % sorted(spins))
for name, spin in spins.items():
    check(spin.description == want.get(name), "%s: description %r" % (name, spin.description))
    check(spin.childCount == 0, "%s: %d parts of its own" % (name, spin.childCount))
    value = spin.queryValue()
    check(value.minimumValue <= value.currentValue <= value.maximumValue, "%s: value %r" % (name, value.currentValue))
    # What the file keeps of a number of seconds.
    check((value.minimumValue, value.maximumValue) == (0, 65535),
          "%s: limits %r" % (name, (value.minimumValue, value.maximumValue)))
    try:
        text = spin.queryText()
        check(text.getText(0, -1) == "%d" % value.currentValue, "%s: text %r" % (name, text.getText(0, -1)))
        spin.queryEditableText()
    except NotImplementedError:
        check(False, "%s: no text or editable-text interface" % name)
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


check(not [n for n in nodes if n.getRole() == pyatspi.ROLE_FRAME], "frames inside the dialog")
# The notebook a plain unnamed panel (a layered pane is said by its role),
# its pages panels named after their tabs.
notebooks = [n for n in nodes if n.getRole() == pyatspi.ROLE_PANEL and not n.name and n.childCount == 4 and
             all(c.getRole() == pyatspi.ROLE_PANEL for c in (n.getChildAtIndex(i) for i in range(4)))]
check(not [n for n in nodes if n.getRole() == pyatspi.ROLE_LAYERED_PANE], "a layered pane")
pages = [n.name for n in nodes if n.getRole() == pyatspi.ROLE_PANEL and n.parent and n.parent in notebooks]
check(pages == ["Windows 95 Startup Menu", "Menu", "Drive", "Others"],
      "pages named %s in %s" % (pages, [(n.getRoleName(), n.name) for n in nodes if n.parent == dialog]))
for radio in radios:
    if not radio.name.startswith(tuple("12345678")):
        continue
    labels = [r.getTarget(0).name for r in radio.getRelationSet()
              if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
    check(labels == ["Microsoft Windows 95 Startup menu "], "%s labelled by %s" % (radio.name, labels))
    # Their place among the eight, with no member-of relation to count by.
    check(radio.description.endswith(" 8 個中 %s 番目" % radio.name[0]), "%s described %r" % (radio.name, radio.description))
others = [r for r in radios if not r.name.startswith(tuple("12345678"))]
check(not [r for r in others if "番目" in r.description], "a place told in a group of two: %s" %
      [(r.name, r.description) for r in others if "番目" in r.description])

# Where things really are, in screen pixels: the dialog as large as its
# client area, Save where the layout puts it in that area.
info = subprocess.run(["xwininfo", "-id", win], capture_output=True, text=True, check=True).stdout
place = dict(line.strip().split(": ", 1) for line in info.splitlines() if ": " in line)
cx, cy, cw, ch = (int(place[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
box = dialog.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
check((box.width, box.height) == (cw, ch), "the dialog told %dx%d, really %dx%d" % (box.width, box.height, cw, ch))
scale = cw / 603.0
saves = [n for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Save"]
if saves:
    b = saves[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    want = (cx + round(500 * scale), cy + round(7 * scale), round(94 * scale), round(50 * scale))
    check(all(abs(a - w) <= 1 for a, w in zip((b.x, b.y, b.width, b.height), want)),
          "Save told at %s, really at %s" % ((b.x, b.y, b.width, b.height), want))
else:
    check(False, "no push button named Save")

# What a reader hears: events gathered while keys are pressed.
heard = []


def hear(event):
    try:
        source = event.source.name, event.source.getRoleName()
    except Exception:
        source = None, None
    heard.append((event.type, event.detail1, source, event.any_data if "text-changed" in event.type else None))


pyatspi.Registry.registerEventListener(hear, "object:state-changed:selected", "object:state-changed:focused",
                                       "focus:", "object:text-changed", "object:selection-changed")
# Notifications that come to show: their names, and whose they are.
told = []


def hear_told(event):
    try:
        if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            told.append((event.source.name, event.source.parent.getRole() if event.source.parent else None))
    except Exception:
        told.append((None, None))


pyatspi.Registry.registerEventListener(hear_told, "object:state-changed:showing")


def keys(*names):
    """Presses the keys and gathers what is heard until it goes quiet."""
    del heard[:]
    del told[:]
    subprocess.run(["xdotool", "key", "--window", win] + list(names), check=True)
    quiet = 0
    for _ in range(100):
        before = len(heard)
        end = time.time() + 0.05
        while time.time() < end:
            GLib.MainContext.default().iteration(False)
        quiet = quiet + 1 if len(heard) == before else 0
        if quiet >= 10:
            break
    return list(heard)


# Each page by a text only it shows.
PAGES = {"Windows 95 Startup Menu": "1. Normal", "Menu": "以前のDOS", "Drive": "ネットワーク", "Others": "ロードする"}


def page_shown():
    showing = {n.name for n in walk(dialog, []) if states(n).contains(pyatspi.STATE_SHOWING)}
    pages = [page for page, text in PAGES.items() if text in showing]
    return pages[0] if len(pages) == 1 else pages


def tab_states():  # the selected tabs and the focused ones
    tabs = [n for n in walk(dialog, []) if n.getRole() == pyatspi.ROLE_PAGE_TAB]
    return ([t.name for t in tabs if states(t).contains(pyatspi.STATE_SELECTED)],
            [t.name for t in tabs if states(t).contains(pyatspi.STATE_FOCUSED)])


lists = [n for n in nodes if n.getRole() == pyatspi.ROLE_PAGE_TAB_LIST]
check(len(lists) == 1 and lists[0].childCount == 4, "page tab lists: %s" % [(n.name, n.childCount) for n in lists])


check(page_shown() == "Windows 95 Startup Menu", "first page: %r" % page_shown())
steps = [("ctrl+Tab", "Menu"), ("ctrl+Tab", "Drive"), ("ctrl+Next", "Others"),
         ("ctrl+Tab", "Windows 95 Startup Menu"), ("ctrl+shift+Tab", "Others"),
         ("ctrl+Prior", "Drive"), ("ctrl+Prior", "Menu")]
for key, page in steps:
    events = keys(key)
    until(20, lambda: page_shown() == page)
    check(page_shown() == page, "after %s: %r, not %r" % (key, page_shown(), page))
    # With Save focused: the new tab heard selected, no focus anywhere.
    check(tab_states() == ([page], []), "after %s the tabs selected and focused: %s" % (key, tab_states()))
    selected = [e for e in events if e[0] == "object:state-changed:selected" and e[1] == 1]
    check([e[2][0] for e in selected] == [page], "after %s heard selected: %s" % (key, events))
    check(not [e for e in events if "focus" in e[0]], "after %s heard focus: %s" % (key, events))
    # The page told as the program's notification, not one of the window's.
    check(told == [(page + " ページ", pyatspi.ROLE_APPLICATION)], "after %s told: %s" % (key, told))
    check(not [n for n in walk(dialog, []) if n.getRole() == pyatspi.ROLE_NOTIFICATION],
          "after %s a notification among the window's children" % key)

# With the focus inside a page, a page change is one focus event, where the
# focus ends; the new tab is heard selected before it.
inside = [n for n in walk(dialog, []) if n.getRole() == pyatspi.ROLE_RADIO_BUTTON and n.name == "1. Normal"]
if inside:
    subprocess.run(["xdotool", "key", "--window", win, "ctrl+Prior"], check=True)   # back to the first page
    for _ in range(30):
        if page_shown() == "Windows 95 Startup Menu":
            break
        time.sleep(0.1)
    inside[0].queryComponent().grabFocus()
    time.sleep(0.3)
    for key, page in [("ctrl+Tab", "Menu"), ("ctrl+Prior", "Windows 95 Startup Menu")]:
        events = keys(key)
        gained = [e for e in events if e[0] == "object:state-changed:focused" and e[1] == 1]
        check(len(gained) == 1 and len([e for e in events if e[0] == "focus:"]) <= 1,
              "after %s from inside a page, focus heard %d times: %s" % (key, len(gained), events))
        kinds = [e[0] for e in events]
        if "object:state-changed:selected" in kinds and gained:
            check(kinds.index("object:state-changed:selected") < events.index(gained[0]),
                  "after %s the focus before the tab: %s" % (key, events))
    check(tab_states()[1] == [], "a tab focused: %s" % (tab_states(),))

# Typed into BootMenuDelay and stepped: the texts heard rebuild the text.
delay = spins.get("BootDelay:")
try:
    delay.queryText()
except (AttributeError, NotImplementedError):
    delay = None
if delay is not None:
    delay.queryComponent().grabFocus()
    time.sleep(0.3)
    text = delay.queryText().getText(0, -1)
    for names in [("ctrl+a", "4", "2"), ("Down",), ("BackSpace",), ("Up", "Up")]:
        for e in keys(*names):
            if e[0].startswith("object:text-changed") and e[2][1] == "spin button":
                at, data = e[1], e[3]
                if e[0].endswith(":insert"):
                    text = text[:at] + data + text[at:]
                elif text[at:at + len(data)] == data:
                    text = text[:at] + text[at + len(data):]
                else:
                    text = "(%r removed at %d of %r)" % (data, at, text)
        now = delay.queryText().getText(0, -1)
        check(text == now, "after %s heard %r, the text is %r" % (" ".join(names), text, now))
        text = now
    check(text == "6", "BootMenuDelay reads %r after 42, Down, BackSpace, Up, Up" % text)
    keys("Tab")  # out of the field, where Esc is the field's

if errors:
    sys.exit("FAIL: " + "; ".join(errors))
print("accessible tree as expected")
