// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The help viewer, reached as WinHelp.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace win {

namespace helpviewer {
class HelpWindow;
}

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

// Every WinHelp call is reported here before the viewer acts (tests and
// diagnostics watch the requests; the viewer still does its work).
struct WinHelpCall {
  QWidget* owner;
  std::string file;
  unsigned command;
  unsigned long data;
};
void SetWinHelpListener(std::function<void(const WinHelpCall&)> listener);

// The viewer's window once a request has opened it (nullptr before, or
// after its owner has gone).
helpviewer::HelpWindow* HelpViewerWindow();

// The folders WinHelp looks in, in order; empty restores the usual ones
// (next to the executable, then the data folders).
void SetHelpSearchDirs(std::vector<std::string> dirs);

}  // namespace win
