// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Keyboard navigation of a form. A control's place among the children of
// its parent is its dynamic property "tabOrder" (0 first); children without
// one (labels) are not in the order. A notebook's pages follow their page
// index. A widget that can take the focus is a control; any other widget in
// the order (panel, group box, notebook, page) is a container whose
// controls come, in their own order, before the container's next sibling.
#pragma once

#include <QList>

class QWidget;

namespace vcl {

// Children of parent that are in the tab order, in that order.
QList<QWidget*> TabOrderChildren(const QWidget* parent);

// The controls under container that can take the focus now (visible as
// seen from root, enabled), in tab order.
QList<QWidget*> FocusableControls(QWidget* container, const QWidget* root);

// A control that Tab stops at: focusable and Qt::TabFocus in its policy
// (radio buttons only while checked).
bool IsTabStop(const QWidget* control);

// The control that holds w (w itself, or the composite control it is part
// of, such as the spin edit around its text field).
QWidget* ControlOf(QWidget* w, const QWidget* root);

// Tab and Shift+Tab from current (may be null) through the tab stops under
// root, wrapping around; null when there is none.
QWidget* NextTabStop(QWidget* root, QWidget* current, bool forward);

// The arrow keys: previous or next focusable control of the same parent,
// wrapping around, tab stop or not; null when there is no other.
QWidget* NextSibling(QWidget* current, const QWidget* root, bool forward);

// The first tab stop under container, else its first focusable control.
QWidget* FirstControl(QWidget* container, const QWidget* root);

}  // namespace vcl
