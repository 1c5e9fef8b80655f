# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# Our own Japanese texts name one thing one way: the translations (but the
# dialog's own captions, hints and box texts, which stay as Windows 95 J
# wrote them), the help's Japanese, the Japanese manual page, the desktop
# entry and the metainfo. A row of RULES is a spelling and what to write
# instead; the placeholders have a space on each side; a reason carries no
# final 。, since the text it goes into adds one.
# Usage: japanese_terms.py SOURCE_DIR
import re
import sys
import xml.etree.ElementTree as ET

# The dialog's own texts and the box buttons, as the dialog writes them.
DIALOG_CONTEXTS = {"TMultPageDlg", "MessageDlg"}
# Contexts whose texts fill a %N of another text.
REASON_CONTEXTS = {"reason", "vcl"}

RULES = [
    (r"フォルダー", "フォルダ"),
    (r"ヘッダー", "ヘッダ"),
    (r"コンピューター", "コンピュータ"),
    (r"ユーザー", "ユーザ"),
    (r"マネージャー", "マネージャ"),
    (r"機械", "コンピュータ (the Windows 95 PC) or マシン (a virtual machine)"),
    (r"控え", "バックアップ"),
    (r"終了コード", "終了ステータス"),
    (r"現在のフォルダ", "カレント フォルダ"),
    (r"無[いくか]", "ない"),
    (r"一つ", "1 つ"),
    (r"一行", "1 行"),
    (r"写し", "コピー (FAT のコピー)"),
    (r"\d\s*[〜～]\s*\d", "「1 から 4」"),
    (r"。。", "one 。"),
    (r"非公式|未確認", "what is known, or nothing (no hearsay)"),
    (r"[\[「]キャンセル[\]」]", "[ｷｬﾝｾﾙ], as the boxes' button is labelled"),
    (r"[\[「](保存|再起動)[\]」]", "[Save] or [Reboot], as the buttons are labelled"),
    (r"[？！] ", "nothing after a full-width ？ or ！"),
    (r"ロゴの待機", "the key wait at \"Starting Windows 95\" (BootDelay is no logo time)"),
]
# A placeholder joined to the word it ends, as the issue wrote it.
JOINED = [re.escape("秒以内に%2できませんでした")]
LETTER = r"[\u3040-\u30ff\u3400-\u9fff\uff66-\uff9f]"
CRAMPED = re.compile(rf"{LETTER}%\d|%\d{LETTER}")


def ts_texts(path):
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        if name in DIALOG_CONTEXTS:
            continue
        for message in context.iter("message"):
            yield name, message.findtext("source"), message.findtext("translation") or ""


def help_japanese(path):
    lang = None
    lines = []
    for line in open(path, encoding="utf-8"):
        if line.startswith("@lang"):
            words = line.split()
            lang = words[1] if len(words) > 1 else None
            continue
        if line.startswith("@topic"):
            lang = None
            title = re.search(r"\[ja\]\s*(.*?)\s*(\[en\]|$)", line)
            if title:
                lines.append(title.group(1))
            continue
        if lang == "ja":
            lines.append(line)
    return "".join(lines)


def main():
    src = sys.argv[1]
    texts = []  # (where, text)
    faults = []
    for context, source, translation in ts_texts(f"{src}/translations/tovaki_ja.ts"):
        where = f"tovaki_ja.ts [{context}] {source[:40]!r}"
        texts.append((where, translation))
        for m in CRAMPED.finditer(translation):
            around = translation[max(0, m.start() - 8):m.end() + 8]
            if not any(re.search(j, around) for j in JOINED):
                faults.append(f"{where}: no space around the placeholder in {around!r}")
        if context in REASON_CONTEXTS and translation.rstrip().endswith("。"):
            faults.append(f"{where}: a reason ends in 。, and the text it fills adds one")
    texts.append(("TOVAKI.HLP [ja]", help_japanese(f"{src}/help/TOVAKI.HLP")))
    texts.append(("tovaki.ja.1", open(f"{src}/doc/tovaki.ja.1", encoding="utf-8").read()))
    for line in open(f"{src}/data/org.tovaki.Tovaki.desktop", encoding="utf-8"):
        if "[ja]=" in line:
            texts.append(("desktop entry", line))
    metainfo = open(f"{src}/data/org.tovaki.Tovaki.metainfo.xml", encoding="utf-8").read()
    texts.append(("metainfo", " ".join(re.findall(r'xml:lang="ja">([^<]*)<', metainfo))))
    desktop = "".join(t for w, t in texts if w == "desktop entry")
    if re.search(r"のドライブの", desktop):
        faults.append("desktop entry: 「の」 twice in a row in the comment")
    for where, text in texts:
        for pattern, instead in RULES:
            for m in re.finditer(pattern, text):
                around = text[max(0, m.start() - 12):m.end() + 12].replace("\n", " ")
                faults.append(f"{where}: {m.group(0)!r} in {around!r}; write {instead}")
    for fault in faults:
        print(f"FAIL: {fault}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
