// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The options from a script: --print and --set KEY=VALUE, on the same
// store and drives as the dialog, with no window and no display.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct ScriptRequest {
  bool print = false;
  // KEY=VALUE pairs, checked: the table's write spelling and the value as
  // decimal text.
  std::vector<std::pair<std::string, std::string>> sets;
  bool any() const { return print || !sets.empty(); }
};

// Takes --print and --set from argv (what remains goes to the host's
// options and to Qt). Returns the exit code when the program is to end now:
// 2, with one line on standard error naming the argument, for an unknown
// key, a value that is not allowed or --set without "=".
std::optional<int> TakeScriptRequest(int& argc, char** argv, ScriptRequest& request);

// Runs request on the configured machine and returns the exit code: 0 when
// every --set was written and --print printed; 1, with one line on
// standard error, when the options file is missing (--set), the drive is
// not ready, the write failed or the output could not be written.
int RunScript(const ScriptRequest& request);

}  // namespace app
