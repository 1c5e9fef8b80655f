// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The entries of the section "Options" that Tovaki knows: the one place
// where their keys, the values of missing entries, how each value is
// encoded and how the start-up menu is numbered are written down. The
// dialog, the command line and the benchmarks take them from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace bootopts {

inline constexpr const char* kOptionsSection = "Options";

enum class Encoding {
  Flag,        // "1" on, "0" off; read: on exactly for 1
  Number,      // only tested for 0 (BootMulti)
  Seconds,     // a whole number of seconds, as decimal text
  MenuNumber,  // a menu entry through the numbering below
};

// The start-up menu's entries 1 to 8 (BM1 to BM8).
inline constexpr int kMenuEntries = 8;

struct Option {
  const char* readKey;
  const char* writeKey;  // nullptr: read, never written
  int missing;           // what a missing entry reads as
  Encoding encoding;
  int lowest;  // the values a write may give it (--set)
  int highest;
};

// Rows of kOptions, in the order of the table (the order of a load).
enum class Key : std::size_t {
  BootWin,
  BootMulti,
  BootGUI,
  BootMenu,
  Network,
  BootMenuDefault,
  BootMenuDelay,
  BootKeys,
  BootDelay,
  Logo,
  DrvSpace,
  DblSpace,
  DoubleBuffer,
  BootWarn,
  LoadTop,
};

// The network option is read as "Network" and written as "NetWork"; the
// profile functions match keys without regard to case, so both reach the
// same entry. BootMulti is a switch of Windows 95 like the flags; the
// delays are seconds as Windows 95 counts them, up to 65535.
inline constexpr std::array<Option, 15> kOptions{{
    {"BootWin", "BootWin", 1, Encoding::Flag, 0, 1},
    {"BootMulti", nullptr, 0, Encoding::Number, 0, 1},
    {"BootGUI", "BootGUI", 1, Encoding::Flag, 0, 1},
    {"BootMenu", "BootMenu", 1, Encoding::Flag, 0, 1},
    {"Network", "NetWork", 0, Encoding::Flag, 0, 1},
    {"BootMenuDefault", "BootMenuDefault", 1, Encoding::MenuNumber, 1, kMenuEntries},
    {"BootMenuDelay", "BootMenuDelay", 30, Encoding::Seconds, 0, 65535},
    {"BootKeys", "BootKeys", 1, Encoding::Flag, 0, 1},
    {"BootDelay", "BootDelay", 2, Encoding::Seconds, 0, 65535},
    {"Logo", "Logo", 1, Encoding::Flag, 0, 1},
    {"DrvSpace", "DrvSpace", 1, Encoding::Flag, 0, 1},
    {"DblSpace", "DblSpace", 1, Encoding::Flag, 0, 1},
    {"DoubleBuffer", "DoubleBuffer", 0, Encoding::Flag, 0, 1},
    {"BootWarn", "BootWarn", 1, Encoding::Flag, 0, 1},
    {"LoadTop", "LoadTop", 1, Encoding::Flag, 0, 1},
}};

constexpr const Option& OptionOf(Key key) { return kOptions[static_cast<std::size_t>(key)]; }

// The order of the fourteen writes of a save.
inline constexpr std::array<Key, 14> kWriteOrder{
    Key::BootWin,   Key::BootGUI,  Key::BootMenu, Key::BootMenuDelay,   Key::BootKeys,
    Key::BootDelay, Key::Logo,     Key::DrvSpace, Key::DblSpace,        Key::DoubleBuffer,
    Key::Network,   Key::BootWarn, Key::LoadTop,  Key::BootMenuDefault,
};

// The start-up menu's entries and their numbers: all eight while the
// network entry 4 is offered, without it entry 4 has none and every later
// entry is one lower.
enum class Numbering { Full, Short };
inline constexpr std::array<std::array<uint8_t, kMenuEntries>, 2> kMenuNumbers{{
    {1, 2, 3, 4, 5, 6, 7, 8},
    {1, 2, 3, 0, 4, 5, 6, 7},
}};

// The number of entry (1 to 8); 0 for an entry without one.
constexpr int MenuNumberOf(int entry, Numbering numbering) {
  if (entry < 1 || entry > kMenuEntries) return 0;
  return kMenuNumbers[static_cast<std::size_t>(numbering)][static_cast<std::size_t>(entry - 1)];
}

// The entry (1 to 8) that number names; 0 for none. Under the short
// numbering 8 still names the last entry.
constexpr int MenuEntryOf(int number, Numbering numbering) {
  if (number < 1) return 0;
  for (int entry = 1; entry <= kMenuEntries; ++entry) {
    if (MenuNumberOf(entry, numbering) == number) return entry;
  }
  return number == kMenuEntries ? kMenuEntries : 0;
}

}  // namespace bootopts
