// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The look of Windows 95: Qt's built-in "Windows" style in the standard
// colours of that system.
#pragma once

#include <QPalette>

class QPainter;
class QRect;

namespace vcl {

// Whether the user names a style: on the command line (onCommandLine, as
// its reading found -style NAME) or with QT_STYLE_OVERRIDE.
bool StyleNamedByUser(bool onCommandLine);

// The colours of Windows 95 in Qt's palette roles.
QPalette ClassicPalette();
// Qt's built-in "Windows" style in those colours, for all our windows.
void UseClassicLook();
// A push button's bevel as Windows 95 draws it, one pixel a line: white and
// black outside, the face and dark grey inside; a default button has a
// black frame around that, and pressed it is that frame around a dark grey
// line.
void DrawButtonBevel(QPainter& p, QRect r, const QPalette& pal, bool isDefault, bool down);

// Whether UseClassicLook ran: our controls then draw their parts as
// Windows 95 does, else in the style the user chose.
bool ClassicLookInUse();

}  // namespace vcl
