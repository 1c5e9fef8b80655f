// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// How an entry's value text reads as a number, the way the platform's own
// profile read turns it into one.
#pragma once

#include <cstdint>
#include <string_view>

namespace win::ini {

// The rule of the 32-bit profile read, cut to the 16 bits the program sees:
// - an empty value (nothing after "=" but blanks) means the value says
//   nothing: def, as if the entry were missing;
// - otherwise blanks, an optional "+" or "-", then decimal digits; reading
//   stops at the first other character, so "30 seconds", "3.5" and "0x10"
//   read 30, 3, 0, and text with no digit at all ("no", "-") reads 0;
// - the number wraps round in 32 bits as it is read, and its low 16 bits
//   are the result: "-1" reads 65535, "65537" reads 1, "4294967297" reads 1.
uint16_t ReadNumber(std::string_view value, uint16_t def);

}  // namespace win::ini
