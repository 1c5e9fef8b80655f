// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The steps of start-up beyond naming the application and creating its
// dialog, each a call of main().
#pragma once

namespace app {

struct CommandLine;

// Gives every window of the program (the dialog, its boxes, the help
// window) the program's icon: tovaki.svg, looked for as the help file is,
// next to the program, then in the icon folder of the installation beside
// it, then in the one the build was configured for. Drawing it needs Qt's
// SVG image plugin at run time. It is loaded once the first window is
// mapped and drawn.
void SetProgramIcon();

// Before the application object: true when the window system Qt is to use
// (-platform as the command line read it, QT_QPA_PLATFORM, else X or
// Wayland) has a display named (-display among them) to show the dialog
// on; otherwise false, after one line on standard error saying that the
// dialog needs a graphical session and --print and --set need none. Platforms without a display (offscreen, vnc) pass.
bool HaveDisplay(const CommandLine& line);

// Around the construction of the application object: a display that is
// named but cannot be opened ends the program with exit code 1 and the one
// line of HaveDisplay, instead of Qt's abort; what Qt says meanwhile is
// held back and passed on once the window system is up.
void WatchDisplayOpening();
void DisplayOpened();

// After the dialog is created and before the run: when the options file
// exists but could not be read, a warning box (caption the application's
// title) names the drive, the file and the reason, and says that the
// defaults are shown and Save is off; an image in use says what to do
// about it. A missing file says nothing, unless missingToo (a drive a file
// manager handed over: the user expects one): then the box says that the
// drive has no options file. A file read from an image the user cannot
// write is named too, before any editing that Save could not keep.
void ReportUnreadOptions(bool missingToo = false);

// After the dialog is created and before the run: what the user is told
// before anything is written (host::MachineNotices: a machine's disk
// outside its folder), in one information box; nothing when there is none.
void ReportMachineNotices();

}  // namespace app
