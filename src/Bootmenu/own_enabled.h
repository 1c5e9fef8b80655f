// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Whether a control itself is enabled, whatever its parents are: the state
// that the rules set and that saving and Reboot read.
#pragma once

#include <QWidget>

inline bool OwnEnabled(const QWidget* w) { return w->isEnabledTo(w->parentWidget()); }
