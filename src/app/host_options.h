// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The machine the command line describes: which host directory or disk
// image each drive letter is, the boot drive, the Windows version
// reported, the restart command.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/reason.h"

namespace app {
struct CommandLine;
struct DriveMapping;
}  // namespace app

namespace host {

// Mounts the drives options name and sets the boot drive, the version and
// the restart command. nullopt to go on; 2, with one line on standard
// error, when a drive cannot be opened (the boot drive under --ask-drive
// is then asked for instead: DriveToAsk, RefusedBootDrive).
std::optional<int> ApplyMachine(const app::CommandLine& options);

// ParseCommandLine, then ApplyMachine, with argv left holding Qt's own
// options: nullopt to go on, else the exit code (0 after -h, --help or
// --version, 1 when their text could not be written, 2 after a bad option,
// with one line on standard error).
std::optional<int> ConfigureMachine(int& argc, char** argv);

// "X=PATH" checked: the letter, and what PATH is on the host. False with
// reason when it cannot be a drive (mapping.given is set once the fault is
// PATH's own).
bool ParseDrive(std::string_view value, app::DriveMapping& mapping, dos::Reason& reason);

// "C" or "C:", either case, as the letter 'C'.
bool ParseDriveLetter(std::string_view value, char& letter);

// After ConfigureMachine: the boot drive's letter when --ask-drive was given
// and the boot drive was not, so that the user chooses it (drive_chooser.h);
// nullopt otherwise.
std::optional<char> DriveToAsk();
// After ConfigureMachine with --ask-drive and a boot drive given that could
// not be used (so that DriveToAsk asks for another): the option as written,
// its PATH, and why.
struct RefusedDrive {
  std::string shown;
  std::string path;
  dos::Reason reason;
};
const std::optional<RefusedDrive>& RefusedBootDrive();
// After ConfigureMachine with --ask-drive and the boot drive given: its
// PATH, resolved (FILE@N for a partition), to be remembered as opened.
std::optional<std::string> AskedDrivePath();

// Maps drive letter to PATH as "--drive X=PATH" does (a folder, an image
// file, FILE@N). False, with reason for the user, when PATH is not usable.
bool MapDrive(char letter, const std::string& path, dos::Reason& reason);

// PATH as MapDrive takes it: links and ".." resolved as the kernel
// resolves them (FILE@N for a partition); empty when PATH is not usable.
std::string ResolvedDrivePath(const std::string& path);

// Splits text into words as a POSIX shell does (blanks separate; single
// quotes, double quotes and backslashes quote), without any expansion.
// False with reason when a quote is left open or text ends in a backslash.
bool SplitCommandWords(std::string_view text, std::vector<std::string>& words, std::string& reason);

// After ApplyMachine: what the user is told before anything is written
// (a machine's disk outside its folder), each a reason (dos/reason.h).
const std::vector<dos::Reason>& MachineNotices();

}  // namespace host
