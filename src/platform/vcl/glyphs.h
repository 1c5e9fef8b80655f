// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The glyphs of the bitmap buttons, drawn once and kept.
#pragma once

#include <QPixmap>

namespace vcl {

enum class TBitBtnKind;

// The glyph of a kind, 18 x 18 layout pixels (empty for bkCustom), or its
// greyed copy shown while the button is disabled; drawn size x size pixels.
QPixmap KindGlyph(TBitBtnKind kind, bool disabled = false, int size = 18);

}  // namespace vcl
