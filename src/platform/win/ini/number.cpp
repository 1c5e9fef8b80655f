// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "number.h"

namespace win::ini {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

uint16_t ReadNumber(std::string_view value, uint16_t def) {
  size_t i = 0;
  while (i < value.size() && IsBlank(value[i])) ++i;
  if (i == value.size()) return def;
  bool negative = false;
  if (value[i] == '+' || value[i] == '-') {
    negative = value[i] == '-';
    ++i;
  }
  // Unsigned arithmetic wraps round modulo 2^32 for any number of digits,
  // as the platform's conversion does, without overflowing.
  uint32_t n = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    n = n * 10u + static_cast<uint32_t>(value[i] - '0');
  }
  if (negative) n = 0u - n;
  return static_cast<uint16_t>(n & 0xFFFFu);
}

}  // namespace win::ini
