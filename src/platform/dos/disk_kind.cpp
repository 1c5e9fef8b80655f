// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "disk_kind.h"

namespace dos::fat {

// Proves at compile time that RowOf can index the table by kind, and joins the rows' file patterns
// into one string.
static_assert(
    [] {
      for (std::size_t i = 0; i < kDiskKinds.size(); ++i) {
        if (static_cast<std::size_t>(kDiskKinds[i].kind) != i) return false;
      }
      return true;
    }(),
    "kDiskKinds is in the order of DiskKind");

std::string DiskImageGlobs() {
  std::string globs;
  for (const DiskKindRow& row : kDiskKinds) {
    // Still empty at the first row, so no blank leads.
    if (!globs.empty()) globs += ' ';
    globs += row.globs;
  }
  return globs;
}

}  // namespace dos::fat
