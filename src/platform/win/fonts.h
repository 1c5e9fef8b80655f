// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The face that the name "System" stands for, by language.
#pragma once

#include <QFont>
#include <QString>

namespace win {

// Our windows' layout numbers are pixels at this many pixels per inch.
inline constexpr int kDesignPixelsPerInch = 120;

// The System face as our layouts were designed with it, at that resolution:
// the text "0" 22 pixels high at a character height of 16. The 6 between
// are its internal leading, which a text's cell holds above the characters.
inline constexpr int kDesignCellHeight = 22;
inline constexpr int kDesignCharacterHeight = 16;

// How far below the top of its cell a text in f is to be drawn to stand
// where the design face's characters of the same height stand: that face's
// internal leading at f's character height less f's own, 0 where f holds
// as much.
int LeadingToDesign(const QFont& f);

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
