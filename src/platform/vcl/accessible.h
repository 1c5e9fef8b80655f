// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The accessible interfaces of our controls (see accessible.cpp).
#pragma once

#include <QString>

class QWidget;

namespace vcl {

class TSpinEdit;

// Puts our interfaces in place of Qt's for forms, radio buttons and spin
// edits; once, whenever the first control is made.
void InstallAccessibility();

// Tells a screen reader text at once, wherever the focus is, through a
// notification of window's that takes no room and draws nothing: for a
// change the focus does not follow (a page turned while a button keeps it).
void Announce(QWidget* window, const QString& text);

// The name a spin edit is known by: its own accessible name if set, else
// the caption of the group box it sits in, else the text of the label that
// stands right above it.
QString SpinEditName(const TSpinEdit* spin);

// The unit a spin edit's number is in: the text of the label that stands
// right below it, overlapping it sideways ("(sec)"); empty when none.
QString SpinEditUnit(const TSpinEdit* spin);

}  // namespace vcl
