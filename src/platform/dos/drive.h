// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// One medium behind a drive letter. Each kind of medium (host directory,
// mounted FAT volume, disk image) is a Drive of its own; dos.cpp resolves
// the letter and hands the rest of the path on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dos.h"

namespace dos {

class Drive {
 public:
  virtual ~Drive() = default;

  // `path` is the part after "X:", normalised once at the door: upper case,
  // backslashes only, starting with "\" (e.g. "\MSDOS.SYS").
  // Codes as in dos.h; a failure says why in its reason.
  virtual Result findFirst(std::string_view path, uint16_t attrMask, SearchRec& rec) = 0;
  virtual Result getAttr(std::string_view path) = 0;
  virtual Result setAttr(std::string_view path, uint16_t attr) = 0;
  virtual Result readFile(std::string_view path, std::string& bytes) = 0;
  virtual Result replaceFile(std::string_view path, std::string_view bytes) = 0;

  virtual Result beginAccess() { return {}; }
  virtual void endAccess() {}

  // For messages: what the drive is on the host ("/home/u/win95", "win95.img").
  virtual std::string describe() const = 0;
  // For messages: where `path` (as above) lies on the host. A drive whose
  // files have no host path of their own names the drive.
  virtual std::string hostPlace(std::string_view path) const {
    (void)path;
    return describe();
  }
};

// Drive table of the machine.
void MountDrive(char letter, std::unique_ptr<Drive> drive);
void UnmountAllDrives();
Drive* DriveAt(char letter);  // nullptr when not mapped
void SetBootDrive(char letter);

// What a drive's readFile returns for a file of size bytes above
// kMaxWholeFileSize, before reading any of it: -kInsufficientMemory, with
// the size in the reason.
Result RefuseTooLarge(uint64_t size);
// Used by drives each time they open a file for its bytes (IoCounters).
void NoteFileOpen();

// Splits "c:/foo\\bar" into its letter ('C') and normalised rest ("\FOO\BAR").
// False when path has no drive letter.
bool SplitDosPath(std::string_view path, char& letter, std::string& rest);

}  // namespace dos
