// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The steps of start-up beyond naming the application and creating its
// dialog, each a call of main().
#pragma once

namespace app {

// After the dialog is created and before the run: when the options file
// exists but could not be read, a warning box (caption the application's
// title) names the drive, the file and the reason, and says that the
// defaults are shown and Save is off. A missing file says nothing.
void ReportUnreadOptions();

}  // namespace app
