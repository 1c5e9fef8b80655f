// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "document.h"

#include "platform/dos/ascii.h"

namespace win::ini {

namespace {

constexpr size_t npos = std::string_view::npos;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Code page 932: a byte in these ranges starts a double-byte character whose
// second byte may look like "]", "\" or an ASCII letter.
bool IsLeadByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Same name without regard to the case of ASCII letters; double-byte
// characters must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (IsLeadByte(a[i])) {
      if (a[i] != b[i]) return false;
      if (i + 1 < a.size()) {
        ++i;
        if (a[i] != b[i]) return false;
      }
    } else if (dos::UpperAscii(a[i]) != dos::UpperAscii(b[i])) {
      return false;
    }
  }
  return true;
}

// The first "]" at or after from that is a character of its own.
size_t FindClosingBracket(std::string_view s, size_t from) {
  for (size_t i = from; i < s.size(); ++i) {
    if (IsLeadByte(s[i])) {
      ++i;
    } else if (s[i] == ']') {
      return i;
    }
  }
  return npos;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != npos; }

// Where the first non-blank of s is a character that would make a line
// something other than an entry.
bool StartsLikeNonEntry(std::string_view s) {
  const std::string_view t = Trim(s);
  return !t.empty() && (t.front() == '[' || t.front() == ';');
}

}  // namespace

void Document::Classify(Line& line) {
  const std::string_view t = line.text;
  line.kind = Kind::Other;
  size_t i = 0;
  while (i < t.size() && IsBlank(t[i])) ++i;
  if (i == t.size()) return;
  if (t[i] == ';') {
    line.kind = Kind::Comment;
    return;
  }
  if (t[i] == '[') {
    line.kind = Kind::Section;
    const size_t close = FindClosingBracket(t, i + 1);
    line.named = close != npos;
    if (line.named) {
      const std::string_view name = Trim(t.substr(i + 1, close - i - 1));
      line.nameBegin = static_cast<size_t>(name.data() - t.data());
      line.nameEnd = line.nameBegin + name.size();
    }
    return;
  }
  // "=" and ";" lie below the range of second bytes, so plain searches are
  // safe in double-byte text.
  const size_t eq = t.find('=', i);
  if (eq == npos) return;
  line.kind = Kind::Entry;
  const std::string_view key = Trim(t.substr(i, eq - i));
  line.nameBegin = static_cast<size_t>(key.data() - t.data());
  line.nameEnd = line.nameBegin + key.size();
  line.equals = eq;
  size_t vb = eq + 1;
  while (vb < t.size() && IsBlank(t[vb])) ++vb;
  const size_t semi = t.find(';', vb);
  line.comment = semi == npos ? t.size() : semi;
  size_t ve = line.comment;
  while (ve > vb && IsBlank(t[ve - 1])) --ve;
  line.valueBegin = vb;
  line.valueEnd = ve;
}

Document Document::Parse(std::string_view bytes) {
  Document doc;
  bool styleKnown = false;
  size_t pos = 0;
  while (pos < bytes.size()) {
    Line line;
    const size_t lf = bytes.find('\n', pos);
    size_t end = lf == npos ? bytes.size() : lf;
    if (lf != npos) {
      line.brk = Break::Lf;
      if (end > pos && bytes[end - 1] == '\r') {
        --end;
        line.brk = Break::CrLf;
      }
      if (!styleKnown) {
        doc.lineBreak_ = line.brk;
        styleKnown = true;
      }
    }
    line.text.assign(bytes.substr(pos, end - pos));
    Classify(line);
    doc.lines_.push_back(std::move(line));
    pos = lf == npos ? bytes.size() : lf + 1;
  }
  return doc;
}

std::string Document::Serialise() const {
  size_t size = 0;
  for (const Line& line : lines_) size += line.text.size() + 2;
  std::string out;
  out.reserve(size);
  for (const Line& line : lines_) {
    out += line.text;
    if (line.brk == Break::CrLf) out += "\r\n";
    if (line.brk == Break::Lf) out += '\n';
  }
  return out;
}

size_t Document::FindSection(std::string_view section) const {
  const std::string_view wanted = Trim(section);
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    if (line.kind == Kind::Section && line.named &&
        SameName(std::string_view(line.text).substr(line.nameBegin, line.nameEnd - line.nameBegin), wanted)) {
      return i;
    }
  }
  return npos;
}

std::optional<std::string_view> Document::Value(std::string_view section, std::string_view key) const {
  const size_t s = FindSection(section);
  if (s == npos) return std::nullopt;
  const std::string_view wanted = Trim(key);
  for (size_t i = s + 1; i < lines_.size() && lines_[i].kind != Kind::Section; ++i) {
    const Line& line = lines_[i];
    const std::string_view text = line.text;
    if (line.kind == Kind::Entry && SameName(text.substr(line.nameBegin, line.nameEnd - line.nameBegin), wanted)) {
      return text.substr(line.valueBegin, line.valueEnd - line.valueBegin);
    }
  }
  return std::nullopt;
}

void Document::Insert(size_t at, std::string text) {
  Line line;
  line.text = std::move(text);
  line.brk = lineBreak_;
  if (at > 0 && lines_[at - 1].brk == Break::None) {
    // Only the file's last line lacks a break: give it one, and let the new
    // last line end as the file did.
    lines_[at - 1].brk = lineBreak_;
    line.brk = Break::None;
  }
  Classify(line);
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

bool Document::SetEntryValue(Line& line, std::string_view value) {
  // Normally only the value bytes change, so "key = 1" stays "key = 0" and a
  // trailing comment stays. A value that brings its own blanks at an end,
  // or its own ";", takes the blanks (or the comment) it would otherwise run
  // into, so that writing the same value again changes nothing.
  size_t begin = line.valueBegin;
  size_t end = line.valueEnd;
  if (!value.empty() && IsBlank(value.front())) begin = line.equals + 1;
  if (value.find(';') != npos) {
    end = line.text.size();
  } else if (!value.empty() && IsBlank(value.back())) {
    end = line.comment;
  }
  if (std::string_view(line.text).substr(begin, end - begin) == value) return false;
  line.text.replace(begin, end - begin, value);
  Classify(line);
  return true;
}

bool Document::Set(std::string_view section, std::string_view key, std::string_view value) {
  if (!IsWritableSection(section) || !IsWritableKey(key)) return false;
  value = value.substr(0, value.find_first_of("\r\n"));
  const std::string_view sectionName = Trim(section);
  const std::string_view keyName = Trim(key);
  std::string entry;
  entry.reserve(keyName.size() + 1 + value.size());
  entry.append(keyName).append("=").append(value);

  const size_t s = FindSection(sectionName);
  if (s == npos) {
    std::string header;
    header.append("[").append(sectionName).append("]");
    Insert(lines_.size(), std::move(header));
    Insert(lines_.size(), std::move(entry));
    return true;
  }
  size_t lastEntry = s;
  for (size_t i = s + 1; i < lines_.size() && lines_[i].kind != Kind::Section; ++i) {
    Line& line = lines_[i];
    if (line.kind != Kind::Entry) continue;
    if (SameName(std::string_view(line.text).substr(line.nameBegin, line.nameEnd - line.nameBegin), keyName)) {
      return SetEntryValue(line, value);
    }
    lastEntry = i;
  }
  Insert(lastEntry + 1, std::move(entry));
  return true;
}

bool Document::IsWritableSection(std::string_view name) {
  const std::string_view t = Trim(name);
  if (t.empty() || HasLineBreak(name) || FindClosingBracket(t, 0) != npos) return false;
  // A first byte with no second one would take the closing "]" as its own.
  size_t i = 0;
  while (i < t.size()) i += IsLeadByte(t[i]) ? 2 : 1;
  return i == t.size();
}

bool Document::IsWritableKey(std::string_view name) {
  const std::string_view t = Trim(name);
  return !t.empty() && !HasLineBreak(name) && name.find('=') == npos && !StartsLikeNonEntry(name);
}

}  // namespace win::ini
