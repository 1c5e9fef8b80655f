// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// How an entry's value text reads as a number from 0 to 65535.
#pragma once

#include <cstdint>
#include <string_view>

namespace win::ini {

// The rule, chosen so that a hand-edited file reads as its editor meant it:
// - blanks around the text don't count;
// - an optional "+" or "-", then decimal digits; reading stops at the first
//   other character, so "30 seconds", "3.5" and "0x10" read 30, 3, 0;
// - no digit there (an empty value, "-", "yes") means the value says
//   nothing: def, as if the entry were missing;
// - a negative number reads 0 (a delay stepped below zero is no delay);
// - a number above 65535 reads 65535, however many digits it has.
uint16_t ReadNumber(std::string_view value, uint16_t def);

}  // namespace win::ini
