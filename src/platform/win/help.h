// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The help viewer, reached as WinHelp.
#pragma once

class QWidget;

namespace win {

inline constexpr unsigned HELP_CONTEXT = 1;
inline constexpr unsigned HELP_INDEX = 3;
inline constexpr unsigned HELP_CONTENTS = 3;

// Shows topic `data` (HELP_CONTEXT) or the contents (HELP_INDEX) of the
// help file `file` (a name resolved without regard to case next to the
// executable and in the installed data folder). false when the viewer
// refuses: no such file or topic, a malformed file, or a command it does
// not know; no window is shown then. The viewer is one window, reused and
// raised by later requests, not modal, owned by `owner` when one is given.
bool WinHelp(QWidget* owner, const char* file, unsigned command, unsigned long data);

}  // namespace win
