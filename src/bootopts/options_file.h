// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Which file holds the options, by the Windows version and the DOS.
#pragma once

#include <cstdint>
#include <string>

namespace bootopts {

// The Windows version as 16-bit programs are told it: Windows 95 says 3.95.
struct WindowsVersion {
  int major = 0;
  int minor = 0;

  // From the word that GetVersion returns: lowest byte major, next minor.
  static constexpr WindowsVersion FromWord(uint32_t word) {
    return {static_cast<int>(word & 0xFF), static_cast<int>((word >> 8) & 0xFF)};
  }
  // An older Windows, that keeps MSDOS.SYS for itself.
  constexpr bool BeforeWindows95() const { return major * 100 + minor < 395; }
};

// The options file's DOS path: MSDOS.SYS in the root of the boot drive, or
// MSDOS.W40 there under an older Windows; on IBM PC DOS C:\MSDOS.SYS,
// whatever the boot drive and version.
inline std::string OptionsFileFor(WindowsVersion version, char bootLetter, bool ibm) {
  if (ibm) return "C:\\MSDOS.SYS";
  return std::string(1, bootLetter) + (version.BeforeWindows95() ? ":\\MSDOS.W40" : ":\\MSDOS.SYS");
}

}  // namespace bootopts
