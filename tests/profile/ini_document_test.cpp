// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The INI model in memory: what reads find, and the whole file, byte for
// byte, after each write.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>

#include "platform/win/ini/document.h"
#include "support/testutil.h"

using win::ini::Document;

namespace {

// "blanks around names" -> "blanks_around_names", for the test's name.
std::string CaseName(const char* what) {
  std::string name;
  // Googletest accepts letters, digits and underscores in a parameter's name and refuses
  // duplicates, so two labels in one table must still differ after this step: "] and = inside"
  // becomes "__and___inside". The cast keeps a byte above 0x7F from reaching isalnum as a negative
  // number, which is undefined.
  for (const char* p = what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

// Reads the file afresh on each call and returns its own copy, so a test may edit one copy and
// still compare with the untouched bytes of another.
std::string StockFile() { return testutil::ReadBytes(TOVAKI_SAMPLE_MSDOS_SYS); }

// ---------------------------------------------------------------- reading

struct ReadCase {
  // Through CaseName this also becomes part of the test's name, so it has to be unique within the
  // table.
  const char* what;
  std::string file;
  std::string section;
  std::string key;
  // nullopt means that no entry is found, while an empty string means an entry with nothing after
  // its "=". The two must not be mixed up: "Logo=" gives the empty string, a line "Logo" without
  // "=" gives nullopt.
  std::optional<std::string> expected;
};

// Googletest finds this through argument-dependent lookup, so it has to stay in the namespace of
// ReadCase. Without it a failing row would be printed as a dump of its raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

class ValueTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ValueTest, FindsTheFirstMatchingEntry) {
  const ReadCase& c = GetParam();
  const Document doc = Document::Parse(c.file);
  const auto value = doc.Value(c.section, c.key);
  // Presence is settled first, and fatally, so that the comparison below does not read an expected
  // value that is not there. When both are absent the row has passed.
  ASSERT_EQ(value.has_value(), c.expected.has_value()) << c.what;
  if (value) {
    EXPECT_EQ(std::string(*value), *c.expected) << c.what;
  }
}

const std::string kOptions = "[Options]\r\n";

// Just the first section of a name is searched: with Logo in the first [Options] and BootGUI in a
// second one, BootGUI is not found. An unclosed header such as "[Paths" ends the section before it
// but opens none, so the Logo after it belongs nowhere. A header's name stops at its first "]",
// which makes "[a=b]c]" the section a=b, and an entry splits at its first "=", so "Logo==1" holds
// "=1". The NUL row passes its length of 9 because a plain literal would be cut at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueTest,
    ::testing::Values(
        ReadCase{"plain", kOptions + "Logo=0\r\n", "Options", "Logo", "0"},
        ReadCase{"key in another letter case", kOptions + "NetWork=1\r\n", "Options", "network", "1"},
        ReadCase{"section in another letter case", "[OPTIONS]\r\nLogo=0\r\n", "options", "Logo", "0"},
        ReadCase{"blanks around names and =", "  [ Options ]  \r\n\t Network \t=  1  \r\n", "Options", "Network", "1"},
        ReadCase{"blanks around the asked names", kOptions + "Logo=0\r\n", " Options ", " Logo ", "0"},
        ReadCase{"header with a comment after it", "[Options] ; boot [x]\r\nLogo=0\r\n", "Options", "Logo", "0"},
        ReadCase{"first of duplicate keys", kOptions + "Logo=0\r\nlogo=1\r\n", "Options", "Logo", "0"},
        ReadCase{"first of duplicate sections counts",
                 kOptions + "Logo=0\r\n[Paths]\r\n[Options]\r\nLogo=1\r\nBootGUI=0\r\n", "Options", "Logo", "0"},
        ReadCase{"entry only in a later duplicate section", kOptions + "Logo=0\r\n[options]\r\nBootGUI=0\r\n",
                 "Options", "BootGUI", std::nullopt},
        ReadCase{"key of another section", "[Paths]\r\nLogo=0\r\n" + kOptions, "Options", "Logo", std::nullopt},
        ReadCase{"entry before any section", "Logo=0\r\n" + kOptions, "Options", "Logo", std::nullopt},
        ReadCase{"commented out", kOptions + ";Logo=0\r\n  ; Logo=0\r\n", "Options", "Logo", std::nullopt},
        ReadCase{"comment after the value", kOptions + "Logo=0 ; no logo\r\n", "Options", "Logo", "0"},
        ReadCase{"comment right after =", kOptions + "Logo=;0\r\n", "Options", "Logo", ""},
        ReadCase{"line without =", kOptions + "Logo\r\nLogo 0\r\n", "Options", "Logo", std::nullopt},
        ReadCase{"empty value", kOptions + "Logo=\r\n", "Options", "Logo", ""},
        ReadCase{"value holding =", kOptions + "Logo==1\r\n", "Options", "Logo", "=1"},
        ReadCase{"an unclosed header ends the section", kOptions + "[Paths\r\nLogo=0\r\n", "Options", "Logo",
                 std::nullopt},
        ReadCase{"an unclosed header is no section", "[Options\r\nLogo=0\r\n", "Options", "Logo", std::nullopt},
        ReadCase{"] and = inside a section name", "[a=b]c]\r\nX=1\r\n", "a=b", "X", "1"},
        ReadCase{"] inside a key", kOptions + "a]b=1\r\n", "Options", "a]b", "1"},
        ReadCase{"LF only, stray CR", "[Options]\nLogo=0\r\r\n", "Options", "Logo", "0"},
        ReadCase{"no final line break", kOptions + "Logo=0", "Options", "Logo", "0"},
        ReadCase{"NUL bytes in other lines", kOptions + std::string("Lo\0go=0\r\n", 9) + "Logo=1\r\n", "Options",
                 "Logo", "1"},
        // Code page 932: 0x83 0x5D is one character whose second byte is "]".
        ReadCase{"double-byte section name with ] as second byte", "[\x83\x5D]\r\nA=1\r\n", "\x83\x5D", "A", "1"},
        // 0x83 0x41 and 0x83 0x61 are two different characters; folding the
        // second byte as an ASCII letter would confuse them.
        ReadCase{"second bytes are not case-folded", "[\x83\x61]\r\nA=1\r\n", "\x83\x41", "A", std::nullopt},
        ReadCase{"double-byte value", kOptions + "Name=\x83\x5C\x83\x74\x83\x67\r\n", "Options", "Name",
                 "\x83\x5C\x83\x74\x83\x67"},
        ReadCase{"missing section", "[Paths]\r\nWinDir=C:\\WINDOWS\r\n", "Options", "Logo", std::nullopt},
        ReadCase{"empty file", "", "Options", "Logo", std::nullopt}),
    [](const auto& row) { return CaseName(row.param.what); });

TEST(IniDocument, ReadsTheStockFile) {
  const Document doc = Document::Parse(StockFile());
  EXPECT_EQ(doc.Value("Paths", "WinDir"), std::optional<std::string_view>("C:\\WINDOWS"));
  EXPECT_EQ(doc.Value("Options", "BootMulti"), std::optional<std::string_view>("1"));
  EXPECT_EQ(doc.Value("Options", "Network"), std::optional<std::string_view>("1"));
  // The save test below counts on this absence too: there Logo is added as a new entry, not
  // replaced.
  EXPECT_EQ(doc.Value("Options", "Logo"), std::nullopt);
  // Parsing and writing back without a change has to return the same bytes, comments and line
  // breaks included.
  EXPECT_EQ(doc.Serialise(), StockFile());
}

// ---------------------------------------------------------------- writing

struct WriteCase {
  const char* what;
  std::string before;
  std::string key;
  std::string value;
  // The whole file expected after the write to [Options]. A row where it equals before says that
  // the write changes nothing, and Set then has to return false.
  std::string after;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.what; }

class SetTest : public ::testing::TestWithParam<WriteCase> {};

// What is read back is compared with a fresh parse of the expected file and not with the value
// handed in, because the two can differ: "0;x" is written whole but reads back as "0", the rest
// being a comment.
TEST_P(SetTest, ChangesOnlyWhatItMust) {
  const WriteCase& c = GetParam();
  Document doc = Document::Parse(c.before);
  EXPECT_EQ(doc.Set("Options", c.key, c.value), c.before != c.after) << c.what;
  EXPECT_EQ(doc.Serialise(), c.after) << c.what;
  // The model agrees with its bytes, and the same write again is no change.
  EXPECT_EQ(doc.Value("Options", c.key), Document::Parse(c.after).Value("Options", c.key)) << c.what;
  // Repeating the write catches blanks that pile up. Writing "0 " over "Logo=1   ; on" gives
  // "Logo=0 ; on"; a second write that replaced the "0" alone and kept the blank after it would
  // give two blanks before the comment.
  EXPECT_FALSE(doc.Set("Options", c.key, c.value)) << c.what;
  EXPECT_EQ(doc.Serialise(), c.after) << c.what;
}

// Three comment lines and no entry, so a new entry in a section that ends with this block has to
// land above it.
const std::string kPad = ";\r\n;The following lines are required for compatibility with other programs.\r\n;xxa\r\n";

// A new entry goes into the first [Options] even when a later duplicate already holds the key,
// since reads look no further than the first. Its line break copies the file's first one: after
// "[Options]\n" and "A=1\r\n" the new line ends in LF. A file without a final break stays without
// one: "A=1" at the end gains a CRLF, and "Logo=0" follows it bare. When the insertion is
// mid-file, the new line gets its break and the last line is left alone. A missing section is
// added at the end of the file.
INSTANTIATE_TEST_SUITE_P(
    Table, SetTest,
    ::testing::Values(
        // Replacing: only the value bytes change.
        WriteCase{"replace", kOptions + "Logo=1\r\n", "Logo", "0", kOptions + "Logo=0\r\n"},
        WriteCase{"same value", kOptions + "Logo=0\r\n", "Logo", "0", kOptions + "Logo=0\r\n"},
        WriteCase{"key keeps its text and blanks", kOptions + "network = 1\r\n", "NetWork", "0",
                  kOptions + "network = 0\r\n"},
        WriteCase{"blanks everywhere stay", "[ options ]\r\n\t Logo \t=\t 1 \t\r\n", "Logo", "0",
                  "[ options ]\r\n\t Logo \t=\t 0 \t\r\n"},
        WriteCase{"trailing comment stays", kOptions + "Logo=1 ; on\r\n", "Logo", "0", kOptions + "Logo=0 ; on\r\n"},
        WriteCase{"empty value written", kOptions + "BootMenuDelay=30 ; s\r\n", "BootMenuDelay", "",
                  kOptions + "BootMenuDelay= ; s\r\n"},
        WriteCase{"into an empty value", kOptions + "network = \r\n", "NetWork", "1", kOptions + "network = 1\r\n"},
        WriteCase{"longer value", kOptions + "BootMenuDelay=5\r\nLogo=1\r\n", "BootMenuDelay", "-1",
                  kOptions + "BootMenuDelay=-1\r\nLogo=1\r\n"},
        WriteCase{"first of duplicate keys", kOptions + "Logo=1\r\nLogo=1\r\n", "logo", "0",
                  kOptions + "Logo=0\r\nLogo=1\r\n"},
        WriteCase{"first of duplicate sections", kOptions + "A=1\r\n[Options]\r\nLogo=1\r\n", "Logo", "0",
                  kOptions + "A=1\r\nLogo=0\r\n[Options]\r\nLogo=1\r\n"},
        WriteCase{"LF file", "[Options]\nLogo=1\n", "Logo", "0", "[Options]\nLogo=0\n"},
        WriteCase{"no final break", kOptions + "Logo=1", "Logo", "0", kOptions + "Logo=0"},
        WriteCase{"double-byte text around", "[Paths]\r\nX=\x83\x5C\x8E\x9A\r\n" + kOptions + "Logo=1 ;\x93\xFA\r\n",
                  "Logo", "0", "[Paths]\r\nX=\x83\x5C\x8E\x9A\r\n" + kOptions + "Logo=0 ;\x93\xFA\r\n"},
        // Values that bring their own blanks or ";" still write the same
        // way twice (no blanks or comments piling up save after save).
        WriteCase{"value with its own comment", kOptions + "Logo=1 ; on\r\n", "Logo", "0;x", kOptions + "Logo=0;x\r\n"},
        WriteCase{"value with leading blank", kOptions + "Logo=1\r\n", "Logo", " 0", kOptions + "Logo= 0\r\n"},
        WriteCase{"value with trailing blank", kOptions + "Logo=1   ; on\r\n", "Logo", "0 ",
                  kOptions + "Logo=0 ; on\r\n"},
        WriteCase{"value of blanks", kOptions + "Logo=1\r\n", "Logo", "  ", kOptions + "Logo=  \r\n"},
        // A value never adds a line or a section: cut at its first break.
        WriteCase{"value with CRLF and a section", kOptions + "Logo=1\r\n", "Logo", "0\r\n[Evil]\r\nX=1",
                  kOptions + "Logo=0\r\n"},
        WriteCase{"value with LF", kOptions, "Logo", "0\nBootGUI=0", kOptions + "Logo=0\r\n"},
        WriteCase{"value with CR", kOptions, "Logo", "0\rjunk", kOptions + "Logo=0\r\n"},
        WriteCase{"value starting with a break", kOptions + "Logo=1\r\n", "Logo", "\n0", kOptions + "Logo=\r\n"},
        WriteCase{"long value written whole", kOptions, "BootMenuDelay", std::string(300, '9'),
                  kOptions + "BootMenuDelay=" + std::string(300, '9') + "\r\n"},
        // New entries: after the last entry of the section.
        WriteCase{"new entry before the padding", kOptions + "BootGUI=1\r\n" + kPad, "Logo", "0",
                  kOptions + "BootGUI=1\r\nLogo=0\r\n" + kPad},
        WriteCase{"new entry before a blank line and the next section", kOptions + "A=1\r\n\r\n[Paths]\r\nX=1\r\n",
                  "Logo", "0", kOptions + "A=1\r\nLogo=0\r\n\r\n[Paths]\r\nX=1\r\n"},
        WriteCase{"new entry in a section without entries", kOptions + kPad + "[Paths]\r\n", "Logo", "0",
                  kOptions + "Logo=0\r\n" + kPad + "[Paths]\r\n"},
        WriteCase{"new entry after commented-out key", kOptions + "A=1\r\n;Logo=1\r\n", "Logo", "0",
                  kOptions + "A=1\r\nLogo=0\r\n;Logo=1\r\n"},
        WriteCase{"new entry in an LF file", "[Options]\nA=1\n", "Logo", "0", "[Options]\nA=1\nLogo=0\n"},
        WriteCase{"the first break sets the style", "[Options]\nA=1\r\n", "Logo", "0", "[Options]\nA=1\r\nLogo=0\n"},
        WriteCase{"new entry after a last line without break", kOptions + "A=1", "Logo", "0",
                  kOptions + "A=1\r\nLogo=0"},
        WriteCase{"new entry after a header without break", "[Options]", "Logo", "0", "[Options]\r\nLogo=0"},
        WriteCase{"new entry mid-file, no final break", kOptions + "A=1\r\n[Paths]\r\nX=1", "Logo", "0",
                  kOptions + "A=1\r\nLogo=0\r\n[Paths]\r\nX=1"},
        // Missing section or file.
        WriteCase{"missing section", "[Paths]\r\nX=1\r\n", "Logo", "0", "[Paths]\r\nX=1\r\n[Options]\r\nLogo=0\r\n"},
        WriteCase{"missing section, LF file", "[Paths]\nX=1\n", "Logo", "0", "[Paths]\nX=1\n[Options]\nLogo=0\n"},
        WriteCase{"missing section, no final break", "[Paths]\r\nX=1", "Logo", "0",
                  "[Paths]\r\nX=1\r\n[Options]\r\nLogo=0"},
        WriteCase{"only an unclosed header", "[Options\r\nLogo=1\r\n", "Logo", "0",
                  "[Options\r\nLogo=1\r\n[Options]\r\nLogo=0\r\n"},
        WriteCase{"empty file", "", "NetWork", "1", "[Options]\r\nNetWork=1\r\n"}),
    [](const auto& row) { return CaseName(row.param.what); });

TEST(IniDocument, SaveOfTheStockFileChangesOnlyItsEntries) {
  Document doc = Document::Parse(StockFile());
  // Of these fourteen keys twelve are new to the file and are appended in this order. BootGUI is
  // not among the additions below, as the stock file has to hold it with the value 1 already.
  // NetWork matches the existing Network in another letter case, so that entry changes in place
  // and keeps its spelling.
  const char* const keys[][2] = {{"BootWin", "1"},  {"BootGUI", "1"},        {"BootMenu", "1"}, {"BootMenuDelay", "30"},
                                 {"BootKeys", "1"}, {"BootDelay", "2"},      {"Logo", "1"},     {"DrvSpace", "1"},
                                 {"DblSpace", "1"}, {"DoubleBuffer", "0"},   {"NetWork", "0"},  {"BootWarn", "1"},
                                 {"LoadTop", "1"},  {"BootMenuDefault", "5"}};
  // The results are not checked, because a key that already has its value returns false without
  // being a failure.
  for (const auto& kv : keys) doc.Set("Options", kv[0], kv[1]);

  std::string expected = StockFile();
  const std::string added =
      "BootWin=1\r\nBootMenu=1\r\nBootMenuDelay=30\r\nBootKeys=1\r\nBootDelay=2\r\nLogo=1\r\n"
      "DrvSpace=1\r\nDblSpace=1\r\nDoubleBuffer=0\r\nBootWarn=1\r\nLoadTop=1\r\nBootMenuDefault=5\r\n";
  // 11 is the length of "Network=1" with its CRLF. Placing the additions right behind it relies on
  // Network being the last entry of [Options] in the stock file. Should the line be missing, find
  // gives npos and replace throws instead of comparing wrong text.
  expected.replace(expected.find("Network=1\r\n"), 11, "Network=0\r\n" + added);
  EXPECT_EQ(doc.Serialise(), expected);
  EXPECT_EQ(Document::Parse(doc.Serialise()).Value("Options", "network"), std::optional<std::string_view>("0"));
}

TEST(IniDocument, RefusesNamesThatWouldNotReadBack) {
  const std::string file = "[Options]\r\nLogo=1\r\n";
  // Written out, these names would come back as something else. "A=B" would read as the key A,
  // "[X" as a header, " ;X" as a comment, and "Opt]ions" would end at its "]". In "Options\x83"
  // the last byte is the first half of a double-byte character and would swallow the closing "]",
  // leaving the header unclosed.
  const struct {
    std::string section, key;
  } refused[] = {{"Options", "Lo\r\ngo"}, {"Options", "Lo\ngo"}, {"Options", "A=B"},     {"Options", "[X"},
                 {"Options", " ;X"},      {"Options", ""},       {"Options", "  "},      {"Opt]ions", "Logo"},
                 {"Opt\nions", "Logo"},   {"", "Logo"},          {"Options\x83", "Logo"}};
  for (const auto& r : refused) {
    // A fresh document for each row keeps a name that was wrongly accepted from spoiling the rows
    // after it.
    Document doc = Document::Parse(file);
    // false is also what an unchanged value returns, but the file holds Logo=1 and 0 is written,
    // so here it can only mean a refusal.
    EXPECT_FALSE(doc.Set(r.section, r.key, "0")) << r.section << " / " << r.key;
    EXPECT_EQ(doc.Serialise(), file) << r.section << " / " << r.key;
  }
  // A double-byte character whose second byte is "]" is not a "]".
  Document doc = Document::Parse(file);
  ASSERT_TRUE(Document::IsWritableSection("\x83\x5D"));
  // The file has no such section, so this write also has to add the header, and the parse below
  // shows that the header closes where it should.
  EXPECT_TRUE(doc.Set("\x83\x5D", "A", "1"));
  EXPECT_EQ(Document::Parse(doc.Serialise()).Value("\x83\x5D", "A"), std::optional<std::string_view>("1"));
}

TEST(IniDocument, LineBreakStyle) {
  // With no break to copy, CRLF is the default, both for an empty file and for a single line
  // without an end.
  EXPECT_EQ(Document::Parse("").LineBreak(), "\r\n");
  EXPECT_EQ(Document::Parse("[Options]").LineBreak(), "\r\n");
  // In a mixed file the first break decides and the later ones do not count, in either direction.
  EXPECT_EQ(Document::Parse("[Options]\r\nA=1\n").LineBreak(), "\r\n");
  EXPECT_EQ(Document::Parse("[Options]\nA=1\r\n").LineBreak(), "\n");
}

}  // namespace
