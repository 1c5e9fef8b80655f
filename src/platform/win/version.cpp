// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "version.h"

namespace win {

namespace {
// Windows 95 as 16-bit programs see it, unless the host says otherwise.
uint32_t g_version = 3u | (95u << 8);
}  // namespace

uint32_t GetVersion() { return g_version; }

void SetReportedVersion(uint8_t major, uint8_t minor) {
  g_version = static_cast<uint32_t>(major) | (static_cast<uint32_t>(minor) << 8);
}

}  // namespace win
