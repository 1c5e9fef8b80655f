// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The system message box.
#pragma once

#include <QMessageBox>
#include <QPixmap>

class QAccessibleInterface;
class QLabel;
class QWidget;

namespace win {

inline constexpr unsigned MB_OK = 0x00;
inline constexpr unsigned MB_ICONSTOP = 0x10;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr int IDOK = 1;

// Modal message box owned by owner (its other windows disabled meanwhile);
// text and caption are UTF-8. Returns the button pressed (IDOK).
int MessageBox(QWidget* owner, const char* text, const char* caption, unsigned style);

// The icon of a box as Windows 95 draws it, in its 16 colours, 32 x 32
// pixels at any resolution: the stop sign, the warning triangle, the
// question and the information balloons; null for NoIcon.
QPixmap MessageIcon(QMessageBox::Icon icon);

// A box as a screen reader meets it: an alert named by its caption and its
// text together, so that the two are read at once as it comes up; the
// label that shows the text is the box's label, no second item to read.
QAccessibleInterface* NewBoxAccessible(QWidget* box, const QLabel* text);
QAccessibleInterface* NewBoxTextAccessible(QLabel* text, QWidget* box);

}  // namespace win
