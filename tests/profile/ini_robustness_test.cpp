// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Random and hostile input: parsing never loses a byte, and a write changes
// one place of the file only.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/win/ini/document.h"

using win::ini::Document;

namespace {

// Bytes that matter to the format, often enough to form lines, sections,
// entries and double-byte characters, plus anything at all.
std::string RandomFile(std::mt19937& rng, size_t maxSize) {
  static const std::string kAlphabet =
      "[]=;\r\n \t\x83\x5D\x5C"
      "AaOoptinsLgNW01-";
  std::uniform_int_distribution<size_t> size(0, maxSize);
  std::uniform_int_distribution<int> pick(0, 3);
  std::uniform_int_distribution<size_t> letter(0, kAlphabet.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string s(size(rng), '\0');
  for (char& c : s) c = pick(rng) == 0 ? static_cast<char>(byte(rng)) : kAlphabet[letter(rng)];
  return s;
}

// A file made of lines that look like a real file's, some damaged, joined
// by mixed line breaks.
std::string RandomLinesFile(std::mt19937& rng) {
  static const std::vector<std::string> kLines = {
      "[Options]", "[ options ]", "[Paths]", "[O]",  "[\x83\x5D]", "[Options",      "Logo=1", " logo = 0 ; c",
      "NetWork=1", "network",     "A=1",     "a = ", ";",          ";pad xxxxxxxx", "",       "  ",
      "Logo==",    "=1",          "[]",      "\x83"};
  static const std::vector<std::string> kBreaks = {"\r\n", "\n", "\r\n", "\r\r\n"};
  std::uniform_int_distribution<size_t> count(0, 12), line(0, kLines.size() - 1), brk(0, kBreaks.size() - 1);
  std::uniform_int_distribution<int> junk(0, 9);
  std::string s;
  const size_t n = count(rng);
  for (size_t i = 0; i < n; ++i) {
    s += junk(rng) == 0 ? RandomFile(rng, 20) : kLines[line(rng)];
    if (i + 1 < n || junk(rng) < 7) s += kBreaks[brk(rng)];
  }
  return s;
}

std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < s.size()) {
    const size_t lf = s.find('\n', pos);
    const size_t end = lf == std::string::npos ? s.size() : lf + 1;
    lines.push_back(s.substr(pos, end - pos));
    pos = end;
  }
  return lines;
}

// Lines that before and after share at both ends; what lies between them
// is the changed place.
void ChangedPlace(const std::vector<std::string>& before, const std::vector<std::string>& after, size_t& removed,
                  size_t& added) {
  size_t prefix = 0;
  while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) ++prefix;
  size_t suffix = 0;
  while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
    ++suffix;
  }
  removed = before.size() - prefix - suffix;
  added = after.size() - prefix - suffix;
}

TEST(IniRobustness, RandomBytesSurviveParseAndSerialise) {
  std::mt19937 rng(20261220);
  for (int round = 0; round < 3000; ++round) {
    const std::string file = RandomFile(rng, 400);
    ASSERT_EQ(Document::Parse(file).Serialise(), file) << "round " << round;
  }
}

TEST(IniRobustness, WholeBinaryRangeSurvives) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  for (const std::string& file : {all, all + all, std::string(1000, '\0'), std::string(1000, '\r'),
                                  std::string(1000, '\n'), std::string("\r\n\r\n\n\r"), std::string("\x83")}) {
    EXPECT_EQ(Document::Parse(file).Serialise(), file);
  }
}

TEST(IniRobustness, HostileLinesParseAndTakeWrites) {
  const std::vector<std::string> lines = {
      "[",   "]",        "=",        ";",    "[]",     "[=]",           "==",         "[;]", "]Options[", "[[Options]]",
      "= 1", "[Options", "Options]", "\x83", "[\x83]", "[Options]\x83", "Logo\x83=1", "\t",  "\r",        "[\x83\x5D"};
  for (const std::string& line : lines) {
    for (const std::string& file : {line, line + "\r\n", "[Options]\r\n" + line + "\r\nLogo=1\r\n"}) {
      Document doc = Document::Parse(file);
      ASSERT_EQ(doc.Serialise(), file);
      doc.Set("Options", "Logo", "0");
      EXPECT_EQ(Document::Parse(doc.Serialise()).Value("Options", "Logo"), std::optional<std::string_view>("0"))
          << "line \"" << line << "\"";
    }
  }
}

TEST(IniRobustness, RandomWritesChangeOnePlaceAndReadBack) {
  std::mt19937 rng(1995);
  const std::vector<std::string> sections = {"Options", "options", " Options ", "O", "\x83\x5D"};
  const std::vector<std::string> keys = {"Logo", "LOGO", "NetWork", "A", " Logo"};
  const std::vector<std::string> values = {"0", "1", "", " 5", "5 ", "5;x", ";", "30 s", "\x83\x5D", "1\r\n[x]"};
  std::uniform_int_distribution<size_t> s(0, sections.size() - 1), k(0, keys.size() - 1), v(0, values.size() - 1);

  for (int round = 0; round < 1500; ++round) {
    Document doc = Document::Parse(round % 2 ? RandomFile(rng, 300) : RandomLinesFile(rng));
    for (int write = 0; write < 6; ++write) {
      const std::string& section = sections[s(rng)];
      const std::string& key = keys[k(rng)];
      const std::string& value = values[v(rng)];
      const std::string before = doc.Serialise();
      const bool changed = doc.Set(section, key, value);
      const std::string after = doc.Serialise();
      ASSERT_EQ(changed, before != after);

      size_t removed = 0, added = 0;
      ChangedPlace(Lines(before), Lines(after), removed, added);
      // One entry replaced, or up to two lines added (a section and its
      // entry) next to a last line that gained its break.
      ASSERT_LE(removed, 1u) << "round " << round;
      ASSERT_LE(added, 3u) << "round " << round;

      // The model matches its own bytes, and the value reads back as the
      // loader would see it: up to a line break or ";", trimmed.
      const Document reparsed = Document::Parse(after);
      ASSERT_EQ(reparsed.Serialise(), after);
      const auto read = reparsed.Value(section, key);
      ASSERT_EQ(doc.Value(section, key), read);
      std::string expected = value.substr(0, value.find_first_of("\r\n"));
      expected = expected.substr(0, expected.find(';'));
      while (!expected.empty() && expected.back() == ' ') expected.pop_back();
      while (!expected.empty() && expected.front() == ' ') expected.erase(0, 1);
      ASSERT_TRUE(read.has_value()) << "round " << round;
      ASSERT_EQ(std::string(*read), expected) << "round " << round;
      ASSERT_FALSE(doc.Set(section, key, value)) << "round " << round;
    }
  }
}

}  // namespace
