// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// What counts as a Japanese character: kana (full and half width), kanji,
// Japanese punctuation and the full-width forms ("＋", "？").
#pragma once

#include <QString>

namespace i18ntest {

inline bool IsJapanese(char32_t c) {
  return (c >= 0x3000 && c <= 0x30FF) ||  // punctuation, hiragana, katakana
         (c >= 0x31F0 && c <= 0x31FF) ||  // katakana extensions
         (c >= 0x3400 && c <= 0x4DBF) ||  // kanji, extension A
         (c >= 0x4E00 && c <= 0x9FFF) ||  // kanji
         (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility kanji
         (c >= 0xFF00 && c <= 0xFFEF) ||  // full- and half-width forms
         (c >= 0x20000 && c <= 0x2FFFF);  // kanji, further planes
}

inline bool HasJapanese(const QString& text) {
  for (const char32_t c : text.toUcs4())
    if (IsJapanese(c)) return true;
  return false;
}

}  // namespace i18ntest
