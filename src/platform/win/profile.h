// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Profile functions over DOS paths: the sections and entries of an
// initialisation file such as MSDOS.SYS.
//
// Reads and writes are buffered per file: the first call for a file reads it
// once; writes change the buffered copy; FlushPrivateProfile writes it back
// in one replace and forgets the copy, so the next call reads the disk again.
// A file that exists but cannot be read (drive not ready, no such drive)
// reads every key as its default and takes no write, so that it is never
// replaced by a copy that lacks its content. The file format and how values
// read as numbers: ini/document.h, ini/number.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"

class QString;

namespace win {

// The number that the entry key of section holds, or def when the file,
// section or entry is missing or the value is empty (ini/number.h).
// 16-bit unsigned, as the program sees it; def is returned as its low 16 bits.
uint16_t GetPrivateProfileInt(const char* section, const char* key, int def, const char* file);

// Sets entry key of section to value (a missing entry, section or file is
// added). The value is cut at its first line break, so that it stays one
// line; it is written whole however long it is. true when the buffered copy
// took the change; false, with ProfileErrorReason(), when the file could not
// be read, or section or key is null or a name that would not read back as
// itself (a line break, "=" in a key, "]" in a section). Deleting (a null
// value or key) is not offered.
// WritePrivateProfileString(nullptr, nullptr, nullptr, file) flushes, as
// FlushPrivateProfile does.
bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file);

// The buffered copy of file becomes bytes, whole (a kept copy put back);
// the flush writes them unless the file already holds them. false, with
// ProfileErrorReason(), when the file could not be read, as for a write.
bool ReplacePrivateProfile(const char* file, std::string_view bytes);

// Writes the buffered changes of file (if any) and drops the buffered copy.
// A failure (the write failed, or a write was refused because the file could
// not be read) carries its reason; the file is then as it was.
dos::Result FlushPrivateProfile(const char* file);
// Drops the buffered copy of file without writing it.
void DiscardPrivateProfile(const char* file);

// A value's text in the Japanese Windows code page 932, the code page of
// the files the profile functions write (the machine that boots from them
// reads them so). Throws std::runtime_error, naming the text, when this
// system has no converter for it or the text holds a character it lacks:
// a value is never written in another encoding.
std::string ToProfileText(const QString& text);

// A file's content as the profile functions met it on its drive.
struct ProfileFile {
  enum class State { Missing, Read, Unread };
  State state = State::Missing;
  std::string bytes;  // the whole file, when Read
  bool operator==(const ProfileFile&) const = default;
};
// The buffered copy of file (read now when there is none): the file as the
// copy found it, and what a flush would leave there.
struct ProfileSnapshot {
  ProfileFile found;
  ProfileFile flushed;
  bool changed = false;  // a flush would write
};
ProfileSnapshot SnapshotPrivateProfile(const char* file);

// Why the latest call failed, for the user ("Access denied"), as
// GetLastError would say it; empty after a call that succeeded.
const dos::Reason& ProfileErrorReason();

// A file that exists but could not be read, and why.
struct UnreadFile {
  std::string file;    // as the caller named it ("C:\MSDOS.SYS")
  dos::Reason reason;  // "the disk image is in use by another program"
};
// The outcome of the latest reading of a file from its drive: the file and
// the reason when it exists but could not be read; nullopt after a read
// that succeeded or found no file. Kept so that start-up can tell the user
// why every value shows its default.
const std::optional<UnreadFile>& LastUnreadFile();

}  // namespace win
