// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The translation module's interface (text.h loads it): plain C, as the
// module and the program need not share a C++ runtime. Each function
// returns a malloc'd UTF-8 string the caller frees, or null.
#pragma once

extern "C" {
// The text in the user's language (win::Translate).
using TovakiTranslateFn = char* (*)(const char* context, const char* text);
}

inline constexpr const char* kTovakiTranslate = "tovaki_translate";
inline constexpr const char* kTovakiTextModule = "libtovaki-text.so";
