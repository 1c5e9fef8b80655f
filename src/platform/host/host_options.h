// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Options of the platform host, taken before the program starts: which
// host directory or disk image each drive letter is, the boot drive, the
// Windows version reported, the restart command.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Reads and removes the host's options from argv (Qt's own options stay); a
// lone PATH is drive C:.
// Sets up the machine and returns nullopt to go on; returns the exit code
// when the program is to end now (0 after -h, --help or --version, 1 when
// their text could not be written, 2 after a bad option, with one line on
// standard error).
std::optional<int> ConfigureMachine(int& argc, char** argv);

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
  std::string reason;
};
const std::optional<RefusedDrive>& RefusedBootDrive();
// After ConfigureMachine with --ask-drive and the boot drive given: its
// PATH, resolved (FILE@N for a partition), to be remembered as opened.
std::optional<std::string> AskedDrivePath();

// Maps drive letter to PATH as "--drive X=PATH" does (a folder, an image
// file, FILE@N). False, with reason for the user, when PATH is not usable.
bool MapDrive(char letter, const std::string& path, std::string& reason);

// PATH as MapDrive takes it: links and ".." resolved as the kernel
// resolves them (FILE@N for a partition); empty when PATH is not usable.
std::string ResolvedDrivePath(const std::string& path);

// Splits text into words as a POSIX shell does (blanks separate; single
// quotes, double quotes and backslashes quote), without any expansion.
// False with reason when a quote is left open or text ends in a backslash.
bool SplitCommandWords(std::string_view text, std::vector<std::string>& words, std::string& reason);

// "tovaki: write error: REASON" on standard error, in the user's language:
// writing the output that was asked for failed with errno `error` (0: no
// reason known).
void PrintWriteError(int error);

// The machine as it is before any option: no drives, boot drive C,
// Windows 95, no restart command (tests configure many machines).
void ResetMachine();

}  // namespace host
