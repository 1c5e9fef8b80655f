// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Scaling forms from the design screen to this one.
#pragma once

#include "platform/win/fonts.h"

class QWidget;

namespace vcl {

// Layout numbers are pixels at this many pixels per inch.
using win::kDesignPixelsPerInch;

// The screen's pixels per inch that forms scale to, in device pixels: by
// default the primary screen's logical dots per inch times its device pixel
// ratio (the desktop's text resolution); tests set another (testing.h).
// Layout numbers are device pixels; where Qt scales by a fractional device
// pixel ratio, fonts get fractional point sizes to keep their pixel height.
int ScreenPixelsPerInch();

// Turns Qt's own scaling of the windows off, before the application object
// is made, unless the environment decides it: forms scale themselves by
// their font, in device pixels, so that every line of a bevel stays one
// device pixel wide, as Windows 95 kept it at "large fonts". Fractional
// ratios (1.25 at 120 pixels per inch) drop or double such lines.
void UseDevicePixels();

// The DesignScale and LayoutUnit of w's form, 1 outside a form.
double DesignScaleOf(const QWidget* w);
double LayoutUnitOf(const QWidget* w);

}  // namespace vcl
