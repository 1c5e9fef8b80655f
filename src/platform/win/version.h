// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The Windows version as reported to 16-bit programs.
#pragma once

#include <cstdint>

namespace win {

// Lowest byte major, second byte minor (Windows 95: 3 and 95).
uint32_t GetVersion();
// Set by the platform host before the program starts.
void SetReportedVersion(uint8_t major, uint8_t minor);

}  // namespace win
