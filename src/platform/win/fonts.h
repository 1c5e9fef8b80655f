// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The face that the name "System" stands for, by language.
#pragma once

#include <QString>

namespace win {

// Our windows' layout numbers are pixels at this many pixels per inch.
inline constexpr int kDesignPixelsPerInch = 120;

// The desktop's text resolution in device pixels per inch (Xft.dpi, the
// scale setting) on the primary screen; 96 without one.
int DesktopPixelsPerInch();

// Wine's free look-alikes of the Windows faces (Debian's fonts-wine).
inline constexpr char kWineFontFolder[] = "/usr/share/wine/fonts";

// The face of the System font in a language: under Japanese the Gothic
// whose glyphs are those of the Japanese System font (full-width kanji,
// half-width katakana, and the yen sign where ASCII has the backslash, as
// code page 932 shows it); under any other the look-alike of MS Sans Serif,
// the face of Windows 95's dialogs, in its bitmap sizes (DejaVu Sans where
// fonts-wine is missing).
QString SystemFace(const QString& language);

// Makes "System" that face and it the application's font, drawn in whole
// pixels: no smoothing, full hinting. Does nothing without a GUI.
void UseSystemFace(const QString& language);

}  // namespace win
