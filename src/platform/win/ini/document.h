// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// An initialisation file as a list of lines, each kept with its own bytes,
// so that writing it back reproduces every line a change did not touch.
//
// Parse(bytes).Serialise() == bytes for any input. The file's format:
// - lines end at LF; a CR before the LF belongs to the line break, and the
//   last line may have no break at all;
// - blanks are space, tab and a stray CR; names are compared trimmed of
//   blanks and without regard to the case of ASCII letters;
// - a line whose first non-blank is "[" starts a section, named by what lies
//   up to the first "]" (anything after it is ignored); a "[" that is never
//   closed still ends the section before it but names nothing;
// - a line whose first non-blank is ";" is a comment;
// - any other line with "=" is an entry: the key before the first "=", the
//   value after it, up to a ";" (a comment, as the boot loader reads it);
// - every other line (blank, unknown, before the first section) is kept as
//   it is and means nothing.
// Text is in code page 932: the second byte of a double-byte character is
// never taken for "]" and never case-folded.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win::ini {

class Document {
 public:
  static Document Parse(std::string_view bytes);
  std::string Serialise() const;

  // The value text of the first entry key in the first section named section
  // (trimmed of blanks, without a trailing comment); nullopt when the
  // section or the entry is missing.
  std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;

  // Gives the first matching entry the value (only its value bytes change:
  // key text, blanks around "=", a trailing comment stay). A missing entry is
  // added after the last entry of the section, a missing section at the end
  // of the file; new lines take the file's line break. The value is cut at
  // its first line break, so that it stays one line.
  // Returns false when the bytes did not change: the entry already held the
  // value, or section or key cannot be written (see below).
  bool Set(std::string_view section, std::string_view key, std::string_view value);

  // Whether a name can be written so that it reads back as itself: not
  // blank, no line break; a key holds no "=" and starts with no "[" or ";";
  // a section holds no "]" and does not end in half a double-byte character.
  static bool IsWritableSection(std::string_view name);
  static bool IsWritableKey(std::string_view name);

  // "\r\n" when the file's first line break is CRLF or the file has none,
  // else "\n".
  std::string_view LineBreak() const { return lineBreak_ == Break::Lf ? "\n" : "\r\n"; }

 private:
  enum class Break : unsigned char { None, Lf, CrLf };
  enum class Kind : unsigned char { Other, Comment, Section, Entry };
  // Offsets into text. Section: name (trimmed). Entry: key (trimmed), the
  // "=", the value (trimmed, before any comment), the comment's ";" (or the
  // end of the line).
  struct Line {
    std::string text;  // the line's bytes without its break
    Break brk = Break::None;
    Kind kind = Kind::Other;
    bool named = false;  // Section: closed by "]", so it has a name
    size_t nameBegin = 0, nameEnd = 0;
    size_t equals = 0, valueBegin = 0, valueEnd = 0, comment = 0;
  };

  static void Classify(Line& line);
  // Index of the first section header named section, or npos.
  size_t FindSection(std::string_view section) const;
  // Inserts a line before index at; a file that ended without a line break
  // still does.
  void Insert(size_t at, std::string text);
  static bool SetEntryValue(Line& line, std::string_view value);

  std::vector<Line> lines_;
  Break lineBreak_ = Break::CrLf;
};

}  // namespace win::ini
