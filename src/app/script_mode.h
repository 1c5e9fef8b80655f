// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The options from a script: --print, --set KEY=VALUE, --history and
// --restore [N], on the same store and drives as the dialog, with no window
// and no display.
#pragma once

#include "app/command_line.h"

namespace app {

// Runs request on the configured machine (the restore, the sets, the
// print, the history, in that order) and returns the exit code: 0 when
// every write went through and every list was printed (a write that kept
// no copy of the file it replaced says so in one line); 1, with one line
// on standard error, when the options file is missing (--set), the copy to
// restore is not kept, the drive is not ready, the write failed or the
// output could not be written.
int RunScript(const ScriptRequest& request);

}  // namespace app
