// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The steps of start-up beyond naming the application and creating its
// dialog, each a call of main().
#pragma once

namespace app {

// Gives every window of the program (the dialog, its boxes, the help
// window) the program's icon: tovaki.svg, looked for as the help file is,
// next to the program, then in the icon folder of the installation beside
// it, then in the one the build was configured for. Drawing it needs Qt's
// SVG image plugin at run time.
void SetProgramIcon();

// After the dialog is created and before the run: when the options file
// exists but could not be read, a warning box (caption the application's
// title) names the drive, the file and the reason, and says that the
// defaults are shown and Save is off. A missing file says nothing.
void ReportUnreadOptions();

}  // namespace app
