# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# ctest prints no output of a case that skipped: this prints each one's
# reason, a line each, from ctest's JUnit report (--output-junit), whether
# GoogleTest skipped it (the line after "...: Skipped") or a script did by
# its exit status (its last line).
# Usage: say_skips.py REPORT.xml
import sys
import xml.etree.ElementTree as ET


def reason(output):
    lines = [line.strip() for line in output.splitlines() if line.strip()]
    for i, line in enumerate(lines[:-1]):
        if line.endswith(": Skipped"):
            return lines[i + 1]
    return lines[-1] if lines else "(it said nothing)"


for case in ET.parse(sys.argv[1]).getroot().iter("testcase"):
    if case.find("skipped") is not None and case.get("status") == "notrun":
        print(f"skipped: {case.get('name')}: {reason(case.findtext('system-out') or '')}")
