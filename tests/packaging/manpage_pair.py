# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# The Japanese manual page says what the English one says, item for item:
# the same sections with as many items each, item by item the same tag
# where the tag is a name (an option, a status, a variable, a file) and the
# same options mentioned as often and the same numbers, and the same examples, letter for
# letter. Prose is free to be Japanese; a missing item, option or number
# is not.
# Usage: manpage_pair.py ENGLISH.1 JAPANESE.1
import re
import sys

OPTION = re.compile(r"(?<![\w\\-])\\-\\-[a-z][a-z\\-]*|(?<![\w\\-])\\-h\b")
NUMBER = re.compile(r"(?<![\w.])\d+(?:\.\d+)?(?![\w.]*[a-zA-Z])")


def parse(path):
    """Sections as lists of items: (tag, body lines); item 0 is what comes
    before the first .TP. The examples as lines."""
    sections, examples = [], []
    in_example = False
    tag_next = False
    for line in open(path, encoding="utf-8"):
        line = line.rstrip("\n")
        if line.startswith('.\\"'):
            continue
        if line.startswith(".EX"):
            in_example = True
            continue
        if line.startswith(".EE"):
            in_example = False
            continue
        if in_example:
            examples.append(line)
            continue
        if line.startswith(".SH"):
            sections.append([["", []]])
            continue
        if not sections:
            continue
        if line.startswith(".TP"):
            sections[-1].append(["", []])
            tag_next = True
            continue
        if tag_next:
            sections[-1][-1][0] = line
            tag_next = False
        sections[-1][-1][1].append(line)
    return sections, examples


def names(text):
    # Each mention counts: "--print, and --print on a drive without the
    # file too" says more than "--print".
    return sorted(OPTION.findall(text))


def numbers(text):
    # Numbers in running text, not in the page's own markup or in names.
    text = re.sub(r"^\.\S+", "", text, flags=re.M)
    text = re.sub(r"\\-\S*|\S*[/@]\S*|[A-Za-z]+\d\w*|\d+[A-Za-z]\w*", "", text)
    return set(NUMBER.findall(text))


def is_name(tag):
    # A tag that is the thing itself, not words about it.
    return tag.startswith((".B", ".I", ".BR", ".BI", ".IB")) or tag == ""


def main():
    en_path, ja_path = sys.argv[1], sys.argv[2]
    (en, en_ex), (ja, ja_ex) = parse(en_path), parse(ja_path)
    faults = []
    if len(en) != len(ja):
        faults.append(f"{len(en)} sections in English, {len(ja)} in Japanese")
    for s, (en_items, ja_items) in enumerate(zip(en, ja)):
        if len(en_items) != len(ja_items):
            faults.append(f"section {s + 1}: {len(en_items) - 1} items in English, {len(ja_items) - 1} in Japanese")
            continue
        for i, ((en_tag, en_body), (ja_tag, ja_body)) in enumerate(zip(en_items, ja_items)):
            where = f"section {s + 1}, item {i} ({en_tag or 'before the items'})"
            if is_name(en_tag) and en_tag != ja_tag:
                faults.append(f"{where}: tagged {ja_tag!r} in Japanese")
            en_text, ja_text = "\n".join(en_body), "\n".join(ja_body)
            if names(en_text) != names(ja_text):
                faults.append(f"{where}: options {names(en_text)} in English, {names(ja_text)} in Japanese")
            lacking = numbers(en_text) - numbers(ja_text)
            if lacking:
                faults.append(f"{where}: the Japanese lacks the numbers {sorted(lacking)}")
    if en_ex != ja_ex:
        faults.append("the examples differ: " + "; ".join(sorted(set(en_ex) ^ set(ja_ex))))
    for fault in faults:
        print(f"FAIL: {fault}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
