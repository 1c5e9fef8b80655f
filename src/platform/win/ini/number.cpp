// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "number.h"

namespace win::ini {

uint16_t ReadNumber(std::string_view value, uint16_t def) {
  constexpr uint32_t kMax = 65535;
  size_t i = 0;
  while (i < value.size() && (value[i] == ' ' || value[i] == '\t' || value[i] == '\r')) ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
    negative = value[i] == '-';
    ++i;
  }
  const size_t firstDigit = i;
  uint32_t n = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    // Saturates instead of overflowing, for any number of digits.
    if (n <= kMax) n = n * 10 + static_cast<uint32_t>(value[i] - '0');
  }
  if (i == firstDigit) return def;
  if (negative) return 0;
  return static_cast<uint16_t>(n > kMax ? kMax : n);
}

}  // namespace win::ini
