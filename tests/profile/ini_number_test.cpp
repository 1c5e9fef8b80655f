// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// How value texts read as numbers: one row per kind of text a hand-edited
// file can hold.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/win/ini/number.h"

namespace {

constexpr uint16_t kDef = 77;

struct NumberCase {
  std::string value;
  uint16_t expected;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << '"';
  for (const char ch : c.value) {
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 0x20 && b < 0x7F) {
      *os << ch;
    } else {
      *os << "\\x" << "0123456789ABCDEF"[b >> 4] << "0123456789ABCDEF"[b & 15];
    }
  }
  *os << '"';
}

class ReadNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumberTest, ReadsAsTheRuleSays) {
  EXPECT_EQ(win::ini::ReadNumber(GetParam().value, kDef), GetParam().expected)
      << "value \"" << GetParam().value << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadNumberTest,
    ::testing::Values(
        // Plain decimal numbers.
        NumberCase{"0", 0}, NumberCase{"1", 1}, NumberCase{"30", 30}, NumberCase{"007", 7},
        NumberCase{"65535", 65535},
        // Blanks around the number don't count.
        NumberCase{" 12 ", 12}, NumberCase{"\t7", 7},
        // Saying nothing is as good as missing: the default.
        NumberCase{"", kDef}, NumberCase{"   ", kDef}, NumberCase{"yes", kDef},
        NumberCase{"+", kDef}, NumberCase{"-", kDef}, NumberCase{"--1", kDef},
        NumberCase{"+-1", kDef}, NumberCase{"- 1", kDef}, NumberCase{".5", kDef},
        NumberCase{"\x82\x50", kDef},  // a full-width digit is not a decimal digit
        // A sign.
        NumberCase{"+5", 5}, NumberCase{"-1", 0}, NumberCase{"-0", 0}, NumberCase{"-65536", 0},
        NumberCase{"-99999999999999999999", 0},
        // Digits followed by other text: the leading number.
        NumberCase{"30s", 30}, NumberCase{"3.5", 3}, NumberCase{"0x10", 0}, NumberCase{"1e3", 1},
        NumberCase{"1 2", 1},
        // Too large for 16 bits: the largest, never a wrapped-round small number.
        NumberCase{"65536", 65535}, NumberCase{"70000", 65535}, NumberCase{"131072", 65535},
        NumberCase{"99999999999999999999999999", 65535}));

}  // namespace
