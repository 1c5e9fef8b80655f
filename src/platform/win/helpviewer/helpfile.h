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
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace win::helpviewer {

struct Span {
  enum class Kind { Text, Code, Link };
  Kind kind = Kind::Text;
  QString text;                    // Link: the label, empty for the target's title
  std::optional<uint32_t> target;  // Link: the topic, none for the contents
};

struct Block {
  enum class Kind { Paragraph, Heading, Item, Preformatted };
  Kind kind = Kind::Paragraph;
  std::vector<Span> spans;  // Preformatted: one Text span, lines joined by '\n'
};

struct Topic {
  std::optional<uint32_t> context;  // none for the contents
  QString title;
  std::vector<Block> blocks;
};

struct HelpFile {
  QString title;
  Topic contents;
  std::vector<Topic> topics;  // in file order, the contents not among them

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

}  // namespace win::helpviewer
