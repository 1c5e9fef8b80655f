#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# Measures screenshots of the four pages against the layout at the scale of
# the screen: Windows 95 colours, the tab strip (dark line along its top,
# open under the selected tab, which moves one tab on per page; dithered
# face below; the others white), the spin arrows 15 layout pixels wide, and
# every bevel's edges, each line one device pixel, the default button (Save,
# which has the focus) in its black frame and no other, "(sec)" clear of
# the spin edit above it.
# Usage: look_check.py PPI PAGE0.png PAGE1.png PAGE2.png PAGE3.png
import subprocess
import sys

ppi = int(sys.argv[1])
errors = []


def check(ok, what):
    if not ok:
        errors.append(what)


def d(v):  # a layout number in device pixels
    return int(round(v * s))


class Shot:
    def __init__(self, path):
        data = subprocess.run(["convert", path, "ppm:-"], capture_output=True, check=True).stdout
        magic, size, depth, self.px = data.split(b"\n", 3)
        self.w, self.h = map(int, size.split())

    def at(self, x, y):
        i = (y * self.w + x) * 3
        return "%02X%02X%02X" % tuple(self.px[i:i + 3])


FACE, WHITE, DARK, BLACK = "C0C0C0", "FFFFFF", "808080", "000000"


def bands(colours):
    """The colours as (colour, length) runs, from the first that is not the
    face to the next face."""
    out = []
    for c in colours:
        if c == FACE:
            if out:
                break
            continue
        if out and out[-1][0] == c:
            out[-1] = (c, out[-1][1] + 1)
        else:
            out.append((c, 1))
    return out


def edges(shot, where, name, box, outer, inner):
    """The four sides of box (layout x, y, w, h, in device pixels through
    d) read from outside in at a quarter of each side: outer for the top
    and left sides, inner for the bottom and right ones, each a list of
    (colour, device pixels); outer None skips the top and left sides."""
    x, y, w, h = box
    left, top, right, bottom = d(x), d(y), d(x + w) - 1, d(y + h) - 1
    qx, qy = left + (right - left) // 4, top + (bottom - top) // 4
    sides = {
        "left": [shot.at(left - 2 + i, qy) for i in range(8)],
        "top": [shot.at(qx, top - 2 + i) for i in range(8)],
        "right": [shot.at(right + 2 - i, qy) for i in range(8)],
        "bottom": [shot.at(qx, bottom + 2 - i) for i in range(8)],
    }
    for side, colours in sides.items():
        if side in ("top", "left") and outer is None:
            continue
        want = outer if side in ("left", "top") else inner
        got = bands(colours)
        check(got == want, where + "%s %s edge %s, not %s" % (name, side, got, want))


# The bevels: the buttons (Save the default, framed), the page's panel, its
# group boxes (their top edge runs through the caption).
BUTTONS = [("OKBtn", (500, 7, 94, 50), True), ("CancelBtn", (500, 64, 94, 33), False),
           ("HelpBtn", (500, 100, 94, 33), False), ("BitBtn1", (499, 274, 99, 50), False)]
GROUPS = {1: [(29, 29, 412, 60), (29, 98, 412, 60), (29, 166, 412, 60), (29, 235, 412, 60)],
          2: [(29, 29, 412, 60), (29, 98, 412, 60), (29, 166, 412, 60), (29, 235, 412, 60)],
          3: [(30, 30, 411, 60), (29, 98, 412, 60), (29, 166, 412, 60), (29, 235, 412, 69)]}
gaps = []
shots = [Shot(path) for path in sys.argv[2:6]]
# Device pixels per layout pixel, as the form scaled itself by its font.
s = shots[0].w / 603.0
check(abs(s - ppi / 120.0) <= 0.15 * ppi / 120.0 and abs(shots[0].h - 359 * s) <= 1,
      "client %dx%d at %d ppi" % (shots[0].w, shots[0].h, ppi))
for page, shot in enumerate(shots):
    where = "page %d: " % page
    check((shot.w, shot.h) == (shots[0].w, shots[0].h), where + "client %dx%d" % (shot.w, shot.h))
    for name, box, default in BUTTONS:
        if default:
            edges(shot, where, name, box, [(BLACK, 1), (WHITE, 1)], [(BLACK, 2), (DARK, 1)])
        else:
            edges(shot, where, name, box, [(WHITE, 1)], [(BLACK, 1), (DARK, 1)])
    # Save's glyph clear of its focus rectangle, which runs 4 pixels in.
    left = d(500)
    glyph = [(x, y) for x in range(left, left + 5) for y in range(d(7), d(57)) if shot.at(x, y) == "008000"]
    check(not glyph, where + "Save's glyph over its focus rectangle at %s" % glyph[:4])
    if page == 0:
        edges(shot, where, "Panel4", (10, 20, 470, 294), [(DARK, 1)], [(WHITE, 1)])
    else:
        edges(shot, where, "Panel%d" % page, (10, 20, 470, 294), [(WHITE, 1)], [(DARK, 1)])
        for i, box in enumerate(GROUPS[page]):
            edges(shot, where, "group %d" % (i + 1), box, None, [(WHITE, 1), (DARK, 1)])
            left = [shot.at(d(box[0]) - 2 + i, d(box[1] + box[3] // 2)) for i in range(8)]
            check(bands(left) == [(DARK, 1), (WHITE, 1)], where + "group %d left edge %s" % (i + 1, bands(left)))
    # "(sec)" stands below the spin edit, its characters as far down in their
    # cell as the design face's, clear of the edit's bottom edge.
    bottom = d(205 + 41) - 1
    ink = [y for y in range(bottom + 1, d(244 + 24)) if BLACK in (shot.at(x, y) for x in range(d(548), d(591)))]
    check(ink and ink[0] - bottom - 1 >= 2, where + "(sec) at %s under the spin edit's bottom at %d" % (ink[:1], bottom))
    check(shot.at(d(5), d(150)) == FACE, where + "page not in the button face: " + shot.at(d(5), d(150)))
    check(shot.at(d(560), d(5)) == FACE, where + "button column not in the button face")

    # The strip: the dark line along its top, open only under the selected tab.
    top = d(334)
    line = [shot.at(x, top) for x in range(shot.w)]
    check(line[-2] == DARK, where + "no dark line at the strip's top: " + line[-2])
    # Openings, with the selected tab's inner dark edge taken as part of it.
    runs, x = [], 0
    while x < shot.w - 1:  # the last column may be a part pixel
        if line[x] != DARK:
            start = x
            while x < shot.w - 1 and line[x] != DARK:
                x += 1
            if runs and start - runs[-1][1] <= 2:
                runs[-1] = (runs[-1][0], x - 1)
            else:
                runs.append((start, x - 1))
        x += 1
    check(len(runs) == 1, where + "openings in the dark line: %s" % runs)
    if runs:
        a, b = runs[0]
        gaps.append(a)
        check(line[a] == BLACK and line[b] == BLACK, where + "selected tab without its black sides")
        check(all(c == FACE for c in line[a + 2:b - 2]), where + "selected tab not in the button face")
        mid = top + d(10)
        others = [shot.at(x, mid) for x in list(range(2, a)) + list(range(b + 1, d(430)))]
        check(others.count(WHITE) > 20, where + "other tabs not in the window colour")
        # The tab's bottom edge is black, 20 layout pixels below the top.
        column = [shot.at(a + d(12), y) for y in range(top, shot.h)]
        check(BLACK in column and abs(column.index(BLACK) - d(20 - 1)) <= 1,
              where + "selected tab not 20 high: %s" % column[:30])
    below = {shot.at(x, y) for x in range(d(560), d(600)) for y in range(top + 1, top + d(24))}
    check(below == {FACE, WHITE}, where + "strip not dithered face: %s" % sorted(below))

    # BootMenuDelay's arrows: inside its 2-pixel sunken frame (white, then
    # the face, at its right edge), 15 layout pixels wide.
    y = d(215)
    outer = d(499 + 70) - 1
    check([shot.at(outer, y), shot.at(outer - 1, y)] == [WHITE, FACE],
          where + "spin's right frame %s" % [shot.at(outer - i, y) for i in range(4)])
    right = outer - 2
    near = range(right - 10, right + 2)
    edge = max((x for x in near if shot.at(x, y) == BLACK), default=None)
    check(edge is not None and abs(edge - right) <= 1, where + "arrows' right edge at %s, not %d" % (edge, right))
    if edge is not None:
        first = edge
        while first > 0 and shot.at(first - 1, y) != WHITE:
            first -= 1
        width = edge - (first - 1) + 1
        check(width == d(15), where + "arrows %d device pixels wide, not %d" % (width, d(15)))

# Windows 95's 16 colours and no other (but the face inverted, where the
# dotted focus rectangle runs): one 3D light, the face itself.
PALETTE = {"3F3F3F", "000000", "800000", "008000", "808000", "000080", "800080", "008080", "C0C0C0",
           "808080", "FF0000", "00FF00", "FFFF00", "0000FF", "FF00FF", "00FFFF", "FFFFFF"}
for page, shot in enumerate(shots):
    seen = {shot.px[i:i + 3] for i in range(0, shot.w * shot.h * 3, 3)}
    other = sorted("%02X%02X%02X" % tuple(c) for c in seen)
    other = [c for c in other if c not in PALETTE]
    check(not other, "page %d: colours outside the 16 of Windows 95: %s" % (page, other[:8]))

check(gaps == sorted(gaps) and len(set(gaps)) == 4, "the selected tab does not move on per page: %s" % gaps)
if errors:
    sys.exit("FAIL: " + "; ".join(errors))
print("the pages look as laid out at %d ppi" % ppi)
