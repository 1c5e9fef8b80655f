// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Help context and hint, shared by every control of the class library.
// A control's hint is its tool tip and its accessible description; its
// caption is its accessible name.
#pragma once

#include <QString>

class QWidget;

namespace vcl {

// The help context of w if it is one of our controls (0 otherwise).
int HelpContextOf(const QWidget* w);
// Walks from w up through its parents to the first nonzero help context.
int FindHelpContext(const QWidget* w);

// Applies a hint to w: tool tip and accessible description.
void ApplyHint(QWidget* w, const QString& hint);

// Common set-up of every control: a control without a hint shows no tool
// tip, not even its parent's.
void InitControl(QWidget* w);

// The refusal beep of the controls (QApplication::beep). The count lets
// tests see a beep that offscreen makes no sound for.
void Beep();
int BeepCount();

}  // namespace vcl
