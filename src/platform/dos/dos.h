// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// DOS services of the machine whose drives Tovaki edits.
//
// Every call takes a DOS path ("C:\MSDOS.SYS": drive letter, colon,
// backslashes, any letter case) and answers as DOS does: 0 or a value on
// success, the negated DOS error code on failure. The drives themselves are
// host directories or disk images mapped by the platform host (drive.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "reason.h"

namespace dos {

// DOS error codes that these services return (negated).
inline constexpr int16_t kFileNotFound = 2;
inline constexpr int16_t kPathNotFound = 3;
inline constexpr int16_t kAccessDenied = 5;
inline constexpr int16_t kInsufficientMemory = 8;
inline constexpr int16_t kInvalidDrive = 15;
inline constexpr int16_t kNotReady = 21;
inline constexpr int16_t kWriteFault = 29;
inline constexpr int16_t kGeneralFailure = 31;
inline constexpr int16_t kDiskFull = 39;

// Attribute bits of a directory entry.
inline constexpr uint16_t faReadOnly = 0x01;
inline constexpr uint16_t faHidden = 0x02;
inline constexpr uint16_t faSysFile = 0x04;
inline constexpr uint16_t faVolumeID = 0x08;
inline constexpr uint16_t faDirectory = 0x10;
inline constexpr uint16_t faArchive = 0x20;
inline constexpr uint16_t faAnyFile = 0x3F;

// What a drive call gives back: its value (0, an attribute word) or the
// negated DOS error code, and on failure a sentence for the user saying why
// ("Permission denied", "the disk image is in use by another program").
struct Result {
  int16_t code = 0;
  Reason reason;
  bool ok() const { return code >= 0; }
};
inline Result Failure(int16_t dosError, Reason reason) {
  return Result{static_cast<int16_t>(-dosError), std::move(reason)};
}

// What opening a drive, a volume or a place in an image gives back: the
// thing opened, or on failure an empty value and the result saying why.
// A failed open reads as kGeneralFailure unless the cause has its own code.
template <class T>
struct Opened {
  Opened(T opened) : value(std::move(opened)) {}
  Opened(Result failed) : result(std::move(failed)) {}
  T value{};
  Result result;
  bool ok() const { return result.ok(); }
};

// What a successful find-first leaves in the caller's search record.
struct SearchRec {
  uint8_t attr = 0;
  uint32_t size = 0;
  std::string name;  // 8.3 name as stored, upper case
};

// Function 33h/05h: 1 for A:, 2 for B:, 3 for C: ...
int16_t GetBootDrive();
// Function 4Eh: 0 when an entry matches path under attrMask, else -error.
// Hidden, system and directory entries match only when the mask admits them.
int16_t FindFile(const char* path, uint16_t attrMask, SearchRec& rec);
// Function 43h/00h: the attribute word, or -error.
int16_t GetFileAttr(const char* path);
// Function 43h/01h: 0, or -error.
int16_t SetFileAttr(const char* path, uint16_t attr);

// Not DOS services: whole-file transfer for the profile functions, so one
// access reads the file once and writes it once. The result carries its
// reason, so the caller needs no LastErrorReason().
// 0 with the file's bytes, or -error (-kFileNotFound for a missing file).
// A file larger than kMaxWholeFileSize is refused unread with
// -kInsufficientMemory: no options file comes near it (the stock MSDOS.SYS
// is under 2 KB), and reading a huge one would take seconds and gigabytes.
inline constexpr uint64_t kMaxWholeFileSize = uint64_t{1} << 20;
Result ReadWholeFile(const char* path, std::string& bytes);
// Replaces the file's content (a new file is created with archive only).
// Where the medium can, as one step: either the new bytes are all there or
// the old file is untouched. A host file that a replace could not keep as
// it is (a folder this user may not write, someone else's file, more than
// one hard link) is written in place, flushed. 0, or -error and why.
Result ReplaceWholeFile(const char* path, std::string_view bytes);

// Frames one access to the drive of path. A disk image is locked against a
// running virtual machine, a host folder against another instance, for the
// whole access; when it cannot be, every call on that drive fails with
// -kNotReady until EndDriveAccess.
int16_t BeginDriveAccess(const char* path);
void EndDriveAccess(const char* path);

// The reason of the latest failure of the calls above, as GetLastError
// would give it; empty when the latest call succeeded.
const Reason& LastErrorReason();

// Where path lies on the host, for messages ("/home/u/win95/MSDOS.SYS",
// "win95.img"); empty when its drive is not mapped. Leaves LastErrorReason()
// as it was.
std::string HostPlace(const char* path);
// What path's drive is on the host, as Drive::describe says it (the folder,
// the image file with its partition); empty when its drive is not mapped.
std::string HostDrive(const char* path);

}  // namespace dos
