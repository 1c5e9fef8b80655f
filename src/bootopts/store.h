// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Which file holds the boot options, and the attribute guard around every
// access to it.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "history.h"

namespace bootopts {

// Full path of the options file, zero-terminated; all zero until located.
extern char OptionsFileName[17];
// Attribute word read at the start of the latest access, or the negated DOS
// error code of that read.
extern int16_t SavedAttributes;
extern uint32_t WinVersion;
extern int32_t WinMajor;
extern int32_t WinMinor;

// True exactly when C:\IBMDOS.COM and C:\IBMBIO.COM both exist.
bool DetectIbmDos();
// Records the Windows version and chooses OptionsFileName as
// OptionsFileFor (options_file.h) says for the boot drive.
void LocateOptionsFile(bool ibm);

// Records the file's attributes and leaves it archive only.
void BeginOptionsAccess();
// Writes what the access changed (one replace of the file), then puts the
// recorded attributes back. Throws OptionsWriteError, after the attributes
// are back, when the changes could not be written; the file is then as it
// was before the access. Before a write that changes the file's bytes, the
// bytes it replaces and their attributes are kept in the drive's history
// (history.h); when they cannot be, the write still goes on and
// CopyNotKept() says so.
void EndOptionsAccess();

// After an access: the one sentence for the user when it wrote the file
// but could not keep the file it replaced, saying why; else nullopt.
const std::optional<std::string>& CopyNotKept();

// Inside an access: the options file becomes bytes, whole, and takes the
// attributes attr once the access has written it (a kept copy put back,
// whether the file is there or not). False, with win::ProfileErrorReason(),
// when the file is there but cannot be read; nothing is then written.
bool ReplaceOptionsFile(const std::string& bytes, uint16_t attr);

// What the history keeps of the options file on its drive, newest first;
// nullopt, with reason for the user, when it cannot be read.
std::optional<std::vector<HistoryEntry>> OptionsFileHistory(std::string& reason);

// OptionsFileName for the user, with where it is on the host
// ("C:\MSDOS.SYS (/srv/win95/MSDOS.SYS)").
std::string DescribeOptionsFile();

class OptionsWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A save must not silently undo what another program wrote into the file
// while the dialog showed it. Once RememberOptionsAsRead() has run (inside
// the dialog's load access), an access that would write the file ends
// instead with OptionsChangedError, nothing written, when the file it found
// is not the one remembered; a write that succeeds is remembered in its
// turn. OverwriteOptionsChange() takes the file that access found as the
// one to overwrite. Without RememberOptionsAsRead() (a script's single
// access) nothing is compared.
class OptionsChangedError : public OptionsWriteError {
 public:
  using OptionsWriteError::OptionsWriteError;
};
void RememberOptionsAsRead();
void OverwriteOptionsChange();

// One access as a scope, like a save-file object: End() writes what the
// access changed and ends it (and throws OptionsWriteError as
// EndOptionsAccess does); leaving the scope without End(), by an exception
// or an early return, drops the unwritten changes and still puts the
// attributes back, so a half-done save is never written.
class OptionsAccess {
 public:
  OptionsAccess();
  ~OptionsAccess();
  void End();  // EndOptionsAccess, once
  OptionsAccess(const OptionsAccess&) = delete;
  OptionsAccess& operator=(const OptionsAccess&) = delete;

 private:
  bool ended_ = false;
};

// After an access: whether it found no options file at all (neither the
// file nor, on a drive that lacks it, the folder).
bool OptionsFileMissing();

}  // namespace bootopts
