// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The start-up menu's numbering: which entry a number names under each
// numbering, and back.
#include <gtest/gtest.h>

#include "bootopts/options.h"

namespace {

using bootopts::Numbering;

// number -> entry under each numbering, and back.
struct MenuCase {
  int number;
  int fullEntry;  // 0: names none
  int shortEntry;
};

class MenuNumbering : public testing::TestWithParam<MenuCase> {};

TEST_P(MenuNumbering, NumberNamesTheEntry) {
  const MenuCase c = GetParam();
  EXPECT_EQ(bootopts::MenuEntryOf(c.number, Numbering::Full), c.fullEntry);
  EXPECT_EQ(bootopts::MenuEntryOf(c.number, Numbering::Short), c.shortEntry);
}

INSTANTIATE_TEST_SUITE_P(Numbers, MenuNumbering,
                         testing::Values(MenuCase{0, 0, 0}, MenuCase{1, 1, 1}, MenuCase{3, 3, 3}, MenuCase{4, 4, 5},
                                         MenuCase{5, 5, 6}, MenuCase{6, 6, 7}, MenuCase{7, 7, 8}, MenuCase{8, 8, 8},
                                         MenuCase{9, 0, 0}, MenuCase{65535, 0, 0}));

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
