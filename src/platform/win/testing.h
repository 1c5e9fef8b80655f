// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// What only the tests and the benchmarks do to the Windows services: the one door to
// its state from outside, which the programs never open.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace win {

namespace helpviewer {
class HelpWindow;
}

// Every WinHelp call is reported here before the viewer acts (the tests
// watch the requests; the viewer still does its work).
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
