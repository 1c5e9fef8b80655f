// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Kill points: the driver (one full load and one full save, as the dialog
// makes them) run under the fault library, which kills it with SIGKILL at
// its Nth file call beneath a folder. A test counts the calls of an
// undisturbed run, then kills a run at each of them in turn and looks at
// what the medium holds afterwards.
#pragma once

#include <string>
#include <vector>

namespace killpoints {

struct Outcome {
  bool killed = false;  // died by SIGKILL
  int exitCode = -1;    // when it exited
  std::string output;   // standard output and error
};

// Runs the driver with args (the program's machine options, e.g.
// {"--drive", "C=/tmp/x/win95.img"}); killAt 0 counts without killing.
// Only file calls beneath `under` count.
Outcome RunDriver(const std::vector<std::string>& args, const std::string& under, long killAt);

// The counted calls of one undisturbed run, one "N call detail" line each.
std::vector<std::string> TraceDriver(const std::vector<std::string>& args, const std::string& under,
                                     Outcome* outcome = nullptr);

}  // namespace killpoints
