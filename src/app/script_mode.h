// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The options from a script: --print and --set KEY=VALUE, on the same
// store and drives as the dialog, with no window and no display.
#pragma once

#include "app/command_line.h"

namespace app {

// Runs request on the configured machine and returns the exit code: 0 when
// every --set was written and --print printed; 1, with one line on
// standard error, when the options file is missing (--set), the drive is
// not ready, the write failed or the output could not be written.
int RunScript(const ScriptRequest& request);

}  // namespace app
