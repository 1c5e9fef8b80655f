// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// How value texts read as numbers: one row per kind of text a hand-edited
// file can hold, read as the platform's own profile read takes them.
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
      *os << "\\x"
          << "0123456789ABCDEF"[b >> 4] << "0123456789ABCDEF"[b & 15];
    }
  }
  *os << '"';
}

class ReadNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumberTest, ReadsAsTheRuleSays) {
  EXPECT_EQ(win::ini::ReadNumber(GetParam().value, kDef), GetParam().expected)
      << "value \"" << GetParam().value << "\"";
}

INSTANTIATE_TEST_SUITE_P(Table, ReadNumberTest,
                         ::testing::Values(
                             // The cases that Wine's tests of the 32-bit profile read record as
                             // Windows' behaviour, cut to 16 bits.
                             NumberCase{"1", 1}, NumberCase{"-1", 65535}, NumberCase{"+1", 1},
                             NumberCase{"4294967296", 0}, NumberCase{"4294967297", 1}, NumberCase{"-4294967297", 65535},
                             NumberCase{"42A94967297", 42}, NumberCase{"B4294967297", 0},
                             // Plain decimal numbers.
                             NumberCase{"0", 0}, NumberCase{"30", 30}, NumberCase{"007", 7}, NumberCase{"65535", 65535},
                             // Blanks before the number don't count.
                             NumberCase{" 12 ", 12}, NumberCase{"\t7", 7},
                             // Only an empty value is as good as a missing one: the default.
                             NumberCase{"", kDef}, NumberCase{"   ", kDef},
                             // Text without a digit reads 0, not the default ("Logo=no" is off).
                             NumberCase{"no", 0}, NumberCase{"yes", 0}, NumberCase{"+", 0}, NumberCase{"-", 0},
                             NumberCase{"--1", 0}, NumberCase{"+-1", 0}, NumberCase{"- 1", 0}, NumberCase{".5", 0},
                             NumberCase{"\x82\x50", 0},  // a full-width digit is not a decimal digit
                             // Digits followed by other text: the leading number.
                             NumberCase{"30s", 30}, NumberCase{"3.5", 3}, NumberCase{"0x10", 0}, NumberCase{"1e3", 1},
                             NumberCase{"1 2", 1},
                             // Beyond 16 bits the number wraps round, in 32 bits as it is read.
                             NumberCase{"65536", 0}, NumberCase{"65537", 1}, NumberCase{"70000", 4464},
                             NumberCase{"-0", 0}, NumberCase{"-65536", 0}, NumberCase{"-65535", 1},
                             NumberCase{"4294967295", 65535}, NumberCase{"99999999999999999999", 65535}));

}  // namespace
