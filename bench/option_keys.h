// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The keys of one full load and one full save, in the dialog's order, as
// the options table gives them.
#pragma once

#include <array>

#include "bootopts/options.h"

namespace benchkeys {

inline constexpr auto kReadKeys = [] {
  std::array<const char*, bootopts::kOptions.size()> keys{};
  for (size_t i = 0; i < keys.size(); ++i) keys[i] = bootopts::kOptions[i].readKey;
  return keys;
}();

inline constexpr auto kWriteKeys = [] {
  std::array<const char*, bootopts::kWriteOrder.size()> keys{};
  for (size_t i = 0; i < keys.size(); ++i) keys[i] = bootopts::OptionOf(bootopts::kWriteOrder[i]).writeKey;
  return keys;
}();

}  // namespace benchkeys
