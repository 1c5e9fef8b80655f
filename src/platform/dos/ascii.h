// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The two character helpers that DOS names, drive letters and profile keys
// share. Only the ASCII letters fold: DOS and the profile functions leave
// every other byte (code page 932 characters among them) as it is.
#pragma once

namespace dos {

constexpr bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

constexpr char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace dos
