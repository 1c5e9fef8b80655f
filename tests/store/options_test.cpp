// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The options table against the entries Windows 95 knows, written out here
// as the file holds them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bootopts/options.h"

namespace {

using bootopts::Encoding;
using bootopts::Numbering;

// Holds a second, hand-written copy of the options table and of the write order, and compares both
// with bootopts entry by entry, so a changed key, default or encoding fails here. The load test
// walks kOptions by index beside kExpected; the save test turns each place in kWriteOrder into its
// option through OptionOf and compares the key that is written. The numbering tests run
// MenuEntryOf and MenuNumberOf in opposite directions, with 0 standing for no entry or no number.
struct Row {
  const char* read;
  const char* write;  // nullptr: never written
  int missing;
  Encoding encoding;
};

// In the order of a load.
constexpr Row kExpected[] = {
    {"BootWin", "BootWin", 1, Encoding::Flag},
    {"BootMulti", nullptr, 0, Encoding::Number},
    {"BootGUI", "BootGUI", 1, Encoding::Flag},
    {"BootMenu", "BootMenu", 1, Encoding::Flag},
    {"Network", "NetWork", 0, Encoding::Flag},
    {"BootMenuDefault", "BootMenuDefault", 1, Encoding::MenuNumber},
    {"BootMenuDelay", "BootMenuDelay", 30, Encoding::Seconds},
    {"BootKeys", "BootKeys", 1, Encoding::Flag},
    {"BootDelay", "BootDelay", 2, Encoding::Seconds},
    {"Logo", "Logo", 1, Encoding::Flag},
    {"DrvSpace", "DrvSpace", 1, Encoding::Flag},
    {"DblSpace", "DblSpace", 1, Encoding::Flag},
    {"DoubleBuffer", "DoubleBuffer", 0, Encoding::Flag},
    {"BootWarn", "BootWarn", 1, Encoding::Flag},
    {"LoadTop", "LoadTop", 1, Encoding::Flag},
};

// Differs from the load order in three ways: BootMulti is absent because it has no write key,
// NetWork moves behind DoubleBuffer, and BootMenuDefault comes last.
constexpr const char* kWrites[] = {"BootWin",  "BootGUI",  "BootMenu",     "BootMenuDelay", "BootKeys",
                                   "BootDelay", "Logo",    "DrvSpace",     "DblSpace",      "DoubleBuffer",
                                   "NetWork",   "BootWarn", "LoadTop",     "BootMenuDefault"};

TEST(OptionsTable, KeysDefaultsAndEncodingsInTheOrderOfALoad) {
  // Must stop the test on a mismatch: the loop takes its bound from kExpected and would index past
  // the end of a shorter kOptions.
  ASSERT_EQ(bootopts::kOptions.size(), std::size(kExpected));
  for (size_t i = 0; i < std::size(kExpected); ++i) {
    const bootopts::Option& o = bootopts::kOptions[i];
    const Row& e = kExpected[i];
    SCOPED_TRACE(e.read);
    EXPECT_STREQ(o.readKey, e.read);
    if (e.write) {
      EXPECT_STREQ(o.writeKey, e.write);
    } else {
      EXPECT_EQ(o.writeKey, nullptr);
    }
    EXPECT_EQ(o.missing, e.missing);
    EXPECT_EQ(o.encoding, e.encoding);
  }
  EXPECT_STREQ(bootopts::kOptionsSection, "Options");
}

TEST(OptionsTable, FourteenWritesInTheOrderOfASave) {
  ASSERT_EQ(bootopts::kWriteOrder.size(), std::size(kWrites));
  for (size_t i = 0; i < std::size(kWrites); ++i) {
    EXPECT_STREQ(bootopts::OptionOf(bootopts::kWriteOrder[i]).writeKey, kWrites[i]) << "write " << i + 1;
  }
}

// number -> entry under each numbering, and back.
struct MenuCase {
  int number;
  int fullEntry;   // 0: names none
  int shortEntry;
};

class MenuNumbering : public testing::TestWithParam<MenuCase> {};

TEST_P(MenuNumbering, NumberNamesTheEntry) {
  const MenuCase c = GetParam();
  EXPECT_EQ(bootopts::MenuEntryOf(c.number, Numbering::Full), c.fullEntry);
  EXPECT_EQ(bootopts::MenuEntryOf(c.number, Numbering::Short), c.shortEntry);
}

// Short numbering leaves out entry 4, so from 4 on a number names the entry one higher: 4 gives 5
// and 7 gives 8. The number 8 still names entry 8, so two short numbers lead there. 0, 9 and 65535
// lie outside the menu and name none.
INSTANTIATE_TEST_SUITE_P(Numbers, MenuNumbering,
                         testing::Values(MenuCase{0, 0, 0}, MenuCase{1, 1, 1}, MenuCase{3, 3, 3},
                                         MenuCase{4, 4, 5}, MenuCase{5, 5, 6}, MenuCase{6, 6, 7},
                                         MenuCase{7, 7, 8}, MenuCase{8, 8, 8}, MenuCase{9, 0, 0},
                                         MenuCase{65535, 0, 0}));

TEST(MenuNumbering, EntryGivesItsNumber) {
  const int full[] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Not a plain inverse of the cases above: entry 4 has no short number and gives 0, and entry 8
  // gives 7, although 8 is accepted for it as well.
  const int shortened[] = {1, 2, 3, 0, 4, 5, 6, 7};
  for (int entry = 1; entry <= 8; ++entry) {
    EXPECT_EQ(bootopts::MenuNumberOf(entry, Numbering::Full), full[entry - 1]) << "BM" << entry;
    EXPECT_EQ(bootopts::MenuNumberOf(entry, Numbering::Short), shortened[entry - 1]) << "BM" << entry;
  }
  EXPECT_EQ(bootopts::MenuNumberOf(0, Numbering::Full), 0);
  EXPECT_EQ(bootopts::MenuNumberOf(9, Numbering::Short), 0);
}

}  // namespace
