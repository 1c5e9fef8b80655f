// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The command line, read once: every option of ours (the machine, the
// script requests, help and version) from one table, Qt's own options set
// aside for Qt. Reading changes nothing; ApplyMachine (host_options.h) then
// sets up the machine and RunScript (script_mode.h) runs a script request.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/dos/reason.h"

namespace app {

// "X=PATH" as the command line gave it and what PATH is on the host.
struct DriveMapping {
  char letter = 0;
  std::string path;   // as the kernel resolves it
  int partition = 0;  // image files only; 0 none given
  bool image = false;
  std::string shown;      // "--drive C=..." as written
  std::string given;      // PATH as written
  dos::Reason refused;    // why PATH cannot be the drive; empty when it can
  bool lonePath = false;  // given as the lone PATH, not with --drive
  std::string format;     // the format the machine gives the disk ("raw", "qcow2"); "" when any will do
  // PATH was a machine's file (.vbox, .vmx, 86box.cfg) naming the disk:
  // how its own program starts it, and whether the disk lies outside the
  // machine's folder.
  std::vector<std::string> start;
  bool outside = false;
  std::string machineFile;  // that file, resolved: what is remembered among the recent drives
};

// --print, --set KEY=VALUE, --history and --restore [N].
struct ScriptRequest {
  bool print = false;
  // KEY=VALUE pairs, checked: the table's write spelling and the value as
  // decimal text.
  std::vector<std::pair<std::string, std::string>> sets;
  bool history = false;
  int restore = 0;  // the kept copy to put back, 1 the latest; 0 none
  bool any() const { return print || !sets.empty() || history || restore > 0; }
};

struct CommandLine {
  std::vector<DriveMapping> drives;
  bool askDrive = false;
  char bootLetter = 'C';
  bool bootGiven = false;
  uint8_t major = 3;
  uint8_t minor = 95;
  bool restartGiven = false;
  std::vector<std::string> restart;
  ScriptRequest script;
  // --domain NAME and --connect URI: a libvirt domain's boot disk is the
  // boot drive ("" URI: libvirt's default).
  std::string domain;
  std::string domainShown;  // "--domain NAME" as written
  std::string connect;
  // What goes on to Qt: the program's name, then Qt's own options.
  std::vector<char*> qtArguments;
  // A style named with -style (the classic look then stands back).
  bool styleNamed = false;
  // Qt's -platform (the last one given; empty: none) and whether -display
  // is given, for the look for a display before Qt starts.
  std::string platform;
  bool displayGiven = false;
};

// The program is to end now: what goes to standard output (help, version)
// or the one line for standard error, and the exit code.
struct CommandLineEnd {
  int code = 0;
  std::string out;
  std::string err;
};

// Reads argv. The end, with exit code 0 for -h, --help and --version and 2
// with one line naming the argument for a bad one; a bad --print or --set
// is named before any other fault, then the first fault in the order
// given, a drive whose PATH cannot be used counting from where it stood.
// A lone PATH is drive C:.
std::variant<CommandLine, CommandLineEnd> ParseCommandLine(int argc, char** argv);

// Writes the end's text out and returns its exit code: 1 instead of 0 when
// the text could not be written.
int Finish(const CommandLineEnd& end);

// "tovaki: SHOWN: REASON" on standard error, the reason in the user's
// language; returns 2, the exit code of a bad argument.
int SayBad(const std::string& shown, const dos::Reason& reason);

// Writes text to standard output: 0 when all of it got out, else 1 after
// "tovaki: write error: REASON" on standard error (a full disk or a pipe
// nobody reads is a failure the caller must see, not silence).
int WriteOutput(const std::string& text);

}  // namespace app
