// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The help file: topics by context number, in a line-based UTF-8 text
// format of our own that reads well in a diff.
//
//   @help TITLE            first line that is not a comment: the file's title
//   @contents TITLE        the contents topic (exactly one)
//   @topic NUMBER TITLE    a topic and its context number (decimal, 1 to
//                          4294967295, each number once)
//   # ...                  a comment line (only in the first column)
//   (blank line)           ends the block before it
//   == TEXT                a heading
//   - TEXT                 a list item; the lines that follow continue it
//   | TEXT                 a preformatted line, shown as it is; consecutive
//                          ones form one block ("|" alone: an empty line)
//   any other line         paragraph text; consecutive lines are joined
//
// Inside text: [[NUMBER]] links to a topic under its title, [[NUMBER|label]]
// under a label of its own, [[contents]] (or [[contents|label]]) to the
// contents; `code` is shown in a fixed-width font. Markup never spans lines.
//
// Languages (codes as in the program's translations, "ja", "en"):
//   @lang LANG [NAME]      the blocks that follow, up to the next @lang or
//                          the end of the topic, are in LANG; NAME is the
//                          heading over them when several languages show
//   @lang                  the blocks that follow are for every language
//   [LANG] TEXT            in a title or a line of text: what follows, up
//                          to the next tag or the end of the line, is in
//                          LANG ("@topic 15 [ja] 待ち時間 [en] Menu wait")
// The viewer shows the user's language only; under the language the
// program's texts are written in, every language (its blocks in the order
// of the file, its titles that language first).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace win::helpviewer {

struct Span {
  enum class Kind { Text, Code, Link };
  Kind kind = Kind::Text;
  QString text;                    // Link: the label, empty for the target's title
  std::optional<uint32_t> target;  // Link: the topic, none for the contents
  QString language = {};           // from a [LANG] tag; empty for every language
};

struct Block {
  enum class Kind { Paragraph, Heading, Item, Preformatted };
  Kind kind = Kind::Paragraph;
  std::vector<Span> spans;       // Preformatted: one Text span, lines joined by '\n'
  QString language = {};         // from @lang; empty for every language
  bool languageHeading = false;  // the NAME of an @lang line
};

// A title as the file gives it: one text for every language, or one per
// [LANG] tag.
struct TitleText {
  QString language;  // empty for every language
  QString text;
};

struct Topic {
  std::optional<uint32_t> context;  // none for the contents
  QString title;                    // every language's, joined by " / "
  std::vector<Block> blocks;
  std::vector<TitleText> titles = {};
};

struct HelpFile {
  QString title;  // every language's, joined by " / "
  Topic contents;
  std::vector<Topic> topics;  // in file order, the contents not among them
  std::vector<TitleText> titles = {};
  QStringList languages = {};  // every language tagged, in order of first use

  const Topic* Find(uint32_t context) const;
  // The topic a link names (the contents for none); nullptr if missing.
  const Topic* Target(std::optional<uint32_t> context) const;
};

struct ParseResult {
  std::optional<HelpFile> file;  // none when the text is malformed
  int errorLine = 0;             // 1-based; 0 for the file as a whole
  QString error;
};

// Reads a whole help file. Anything malformed (not UTF-8, a NUL byte, text
// outside a topic, a bad or repeated number, a missing contents topic, an
// unclosed link or code span, a link to a topic that does not exist) gives
// no file and the first error found.
ParseResult ParseHelpFile(const QByteArray& bytes);

// The languages to show under the user interface language `ui`: the file's
// every language, Japanese first, for the texts as written (kTextsAsWritten);
// otherwise `ui` alone, or English when the file lacks `ui`.
QStringList ShownLanguages(const HelpFile& file, const QString& ui);

// A title in the languages shown (in their order, joined by " / "); all of
// it when none of them has a part.
QString TitleIn(const std::vector<TitleText>& titles, const QStringList& shown);

}  // namespace win::helpviewer
