// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The command line's reading: what it sets aside for Qt, and which fault it
// names when there are several.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/command_line.h"
#include "platform/dos/reason.h"
#include "platform/win/text.h"

namespace {

std::variant<app::CommandLine, app::CommandLineEnd> Read(std::vector<std::string> args) {
  static std::vector<std::string> kept;  // argv's strings outlive the reading
  kept = std::move(args);
  std::vector<char*> argv;
  for (auto& a : kept) argv.push_back(a.data());
  argv.push_back(nullptr);
  return app::ParseCommandLine(static_cast<int>(kept.size()), argv.data());
}

// The command lines on which the user names a style, so that the classic
// look stands back.
TEST(CommandLine, StyleNamedByUser) {
  struct Case {
    std::vector<std::string> args;
    bool named;
  };
  const Case cases[] = {
      {{"tovaki"}, false},
      {{"tovaki", "-style", "fusion"}, true},
      {{"tovaki", "--style", "fusion"}, true},
      {{"tovaki", "-style=fusion"}, true},
      {{"tovaki", "--drive", "C=/tmp", "-style", "windows"}, true},
      {{"tovaki", "-stylesheet", "x.qss"}, false},
      {{"tovaki", "--restart-command", "-style"}, false},
  };
  for (const Case& c : cases) {
    const auto read = Read(c.args);
    ASSERT_TRUE(std::holds_alternative<app::CommandLine>(read)) << c.args.back();
    EXPECT_EQ(std::get<app::CommandLine>(read).styleNamed, c.named) << c.args.back();
  }
  // A -style without its name names none: the reading ends.
  const auto bare = Read({"tovaki", "-style"});
  ASSERT_TRUE(std::holds_alternative<app::CommandLineEnd>(bare));
  EXPECT_EQ(std::get<app::CommandLineEnd>(bare).code, 2);
}

// A bad --print or --set is named before any other fault, wherever it
// stands; otherwise the first fault is named, and help or version ends the
// reading without looking at what follows.
TEST(CommandLine, WhichFaultIsNamed) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err;  // the line's start
    bool out;         // help or version text
  };
  const Case cases[] = {
      {{"tovaki", "--bogus", "--set", "Foo=1"}, 2, "tovaki: --set Foo=1: unknown key", false},
      {{"tovaki", "--help", "--print=1"}, 2, "tovaki: --print=1: takes no value", false},
      {{"tovaki", "--bogus", "--boot-drive", "7"}, 2, "tovaki: --bogus: unknown option", false},
      {{"tovaki", "--boot-drive", "7", "--bogus"}, 2, "tovaki: --boot-drive 7: the drive must be", false},
      {{"tovaki", "--drive", "C=/nonexistent/c", "--bogus"}, 2, "tovaki: --drive C=/nonexistent/c: ", false},
      {{"tovaki", "--help", "--bogus"}, 0, "", true},
      {{"tovaki", "--version", "--set"}, 2, "tovaki: --set: missing value", false},
      {{"tovaki", "--drive", "--print"}, 2, "tovaki: --drive --print: expected X=PATH", false},
      {{"tovaki", "--bogus", "--restore", "51"}, 2, "tovaki: --restore 51: takes a copy's number 1 to 50", false},
  };
  for (const Case& c : cases) {
    const auto read = Read(c.args);
    ASSERT_TRUE(std::holds_alternative<app::CommandLineEnd>(read)) << c.args[1];
    const auto& end = std::get<app::CommandLineEnd>(read);
    EXPECT_EQ(end.code, c.code) << c.args[1];
    EXPECT_EQ(end.err.substr(0, c.err.size()), c.err) << end.err;
    EXPECT_EQ(!end.out.empty(), c.out) << c.args[1];
  }
}

// What Qt is to see: its own options with their values, nothing of ours.
TEST(CommandLine, QtOptionsSetAside) {
  const auto read = Read({"tovaki", "-platform", "offscreen", "--print", "--drive=C=/tmp", "--reverse",
                          "-geometry=10x10", "--set", "BootGUI=0"});
  ASSERT_TRUE(std::holds_alternative<app::CommandLine>(read));
  const auto& options = std::get<app::CommandLine>(read);
  std::vector<std::string> qt(options.qtArguments.begin(), options.qtArguments.end());
  EXPECT_EQ(qt, (std::vector<std::string>{"tovaki", "-platform", "offscreen", "--reverse", "-geometry=10x10"}));
  EXPECT_TRUE(options.script.print);
  ASSERT_EQ(options.script.sets.size(), 1u);
  EXPECT_EQ(options.script.sets[0], (std::pair<std::string, std::string>{"BootGUI", "0"}));
  ASSERT_EQ(options.drives.size(), 1u);
  EXPECT_EQ(options.drives[0].letter, 'C');
}

// Each option's values through --set, as Windows 95 takes them: its lowest
// and highest are written (under the key a save writes), one below and one
// above are refused with a line that names the key and the range.
TEST(CommandLine, SetTakesEachOptionsRange) {
  struct Case {
    const char* key;
    const char* written;  // the key written; nullptr: as given
    int lowest;
    int highest;
    const char* says;  // the refusal, after "KEY takes "
  };
  const Case cases[] = {
      {"BootWin", nullptr, 0, 1, "0 or 1"},
      {"BootMulti", nullptr, 0, 1, "0 or 1"},
      {"BootGUI", nullptr, 0, 1, "0 or 1"},
      {"BootMenu", nullptr, 0, 1, "0 or 1"},
      {"Network", "NetWork", 0, 1, "0 or 1"},
      {"BootMenuDefault", nullptr, 1, 8, "1 to 8"},
      {"BootMenuDelay", nullptr, 0, 65535, "a whole number of seconds 0 to 65535"},
      {"BootKeys", nullptr, 0, 1, "0 or 1"},
      {"BootDelay", nullptr, 0, 65535, "a whole number of seconds 0 to 65535"},
      {"Logo", nullptr, 0, 1, "0 or 1"},
      {"DrvSpace", nullptr, 0, 1, "0 or 1"},
      {"DblSpace", nullptr, 0, 1, "0 or 1"},
      {"DoubleBuffer", nullptr, 0, 1, "0 or 1"},
      {"BootWarn", nullptr, 0, 1, "0 or 1"},
      {"LoadTop", nullptr, 0, 1, "0 or 1"},
  };
  for (const Case& c : cases) {
    const std::string key = c.key;
    for (const int value : {c.lowest, c.highest}) {
      const std::string arg = key + "=" + std::to_string(value);
      const auto read = Read({"tovaki", "--set", arg});
      ASSERT_TRUE(std::holds_alternative<app::CommandLine>(read)) << arg;
      const auto& sets = std::get<app::CommandLine>(read).script.sets;
      ASSERT_EQ(sets.size(), 1u) << arg;
      EXPECT_EQ(sets[0], (std::pair<std::string, std::string>{c.written ? c.written : key, std::to_string(value)}));
    }
    for (const int value : {c.lowest - 1, c.highest + 1}) {
      const std::string arg = key + "=" + std::to_string(value);
      const auto read = Read({"tovaki", "--set", arg});
      ASSERT_TRUE(std::holds_alternative<app::CommandLineEnd>(read)) << arg;
      const auto& end = std::get<app::CommandLineEnd>(read);
      EXPECT_EQ(end.code, 2) << arg;
      EXPECT_EQ(end.err, "tovaki: --set " + arg + ": " + key + " takes " + c.says + "\n");
    }
  }
}

// --restore's N is optional: the next argument is N only when it is a
// number, else it stays what it is (here the lone PATH).
TEST(CommandLine, RestoreTakesTheNextArgumentOnlyWhenItIsANumber) {
  struct Case {
    std::vector<std::string> args;
    int restore;
    std::string drive;  // the drive C: given, if any
    bool history;
  };
  const Case cases[] = {
      {{"tovaki", "--restore"}, 1, "", false},
      {{"tovaki", "--restore", "2"}, 2, "", false},
      {{"tovaki", "--restore=3"}, 3, "", false},
      {{"tovaki", "/tmp", "--restore"}, 1, "/tmp", false},
      {{"tovaki", "--restore", "/tmp"}, 1, "/tmp", false},
      {{"tovaki", "--history", "--restore", "50", "/tmp"}, 50, "/tmp", true},
      {{"tovaki", "--history"}, 0, "", true},
  };
  for (const Case& c : cases) {
    const auto read = Read(c.args);
    ASSERT_TRUE(std::holds_alternative<app::CommandLine>(read)) << std::get<app::CommandLineEnd>(read).err;
    const auto& options = std::get<app::CommandLine>(read);
    EXPECT_EQ(options.script.restore, c.restore) << c.args[1];
    EXPECT_EQ(options.script.history, c.history) << c.args[1];
    EXPECT_TRUE(options.script.any());
    ASSERT_EQ(options.drives.size(), c.drive.empty() ? 0u : 1u) << c.args[1];
    if (!c.drive.empty()) {
      EXPECT_EQ(options.drives[0].path, c.drive);
    }
  }
}

// When the command's lines need no translation module: the texts are
// English, so only a locale and a LANGUAGE list that leave English alone
// (or the C locale, whatever LANGUAGE says) do without it.
TEST(CommandLine, TextsAsWrittenSufficeForEnglishAlone) {
  struct Case {
    const char* locale;
    const char* languages;
    bool suffice;
  };
  const Case cases[] = {
      {"", nullptr, true},
      {"C", "ja", true},
      {"C.UTF-8", "ja:en", true},
      {"POSIX", nullptr, true},
      {"en_US.UTF-8", nullptr, true},
      {"en_GB.UTF-8", "en_GB:en", true},
      {"en_US.UTF-8", "ja:en", false},
      {"en_US.UTF-8", "de", false},
      {"ja_JP.UTF-8", nullptr, false},
      {"ja_JP.UTF-8", "en", false},
      {"de_DE.UTF-8", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(win::TextsAsWrittenSuffice(c.locale, c.languages), c.suffice)
        << c.locale << " " << (c.languages ? c.languages : "(none)");
  }
}

// The one filler of the texts: %1 filled as Qt's arg fills a text with %1
// alone, every one, in one pass, the argument's bytes as they are; a %N
// without its part stays.
TEST(CommandLine, FillerFillsEveryPercentN) {
  EXPECT_EQ(dos::ReasonWith("%1: no such file", {"C:\\MSDOS.SYS"}), "C:\\MSDOS.SYS: no such file");
  EXPECT_EQ(dos::ReasonWith("%1 and %1", {"a%1"}), "a%1 and a%1");
  EXPECT_EQ(dos::ReasonWith("100%", {"x"}), "100%");
  EXPECT_EQ(dos::ReasonWith("%2 %1", {"\xff"}), "%2 \xff");
  EXPECT_EQ(dos::ReasonWith("%2 before %1", {"a%2", "b"}), "b before a%2");
}

}  // namespace
