// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "dos.h"
#include "platform/dos/reason.h"

#include <array>
#include <utility>

#include "ascii.h"
#include "drive.h"
#include "platform/dos/testing.h"

namespace dos {

namespace {

std::array<std::unique_ptr<Drive>, 26> g_drives;
char g_bootLetter = 'C';
Reason g_lastReason;
IoCounters g_counters;

// Characters that no DOS or Windows 95 name may hold. Bytes from 0x80 up
// pass: they are lead or trail bytes of code page 932 names.
bool BadNameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u < 0x20) return true;
  switch (c) {
    case '"':
    case '*':
    case ':':
    case '<':
    case '>':
    case '?':
    case '|': return true;
    default: return false;
  }
}

// The drive of path and its normalised rest; nullptr with the failure to
// answer (no letter or an unmapped one: invalid drive; a malformed rest:
// path not found).
Drive* Resolve(const char* path, std::string& rest, Result& failure) {
  char letter = 0;
  const std::string_view p = path ? std::string_view(path) : std::string_view();
  if (p.size() < 2 || !IsDriveLetter(p[0]) || p[1] != ':') {
    failure = Failure(kInvalidDrive, QT_TRANSLATE_NOOP("reason", "the path names no drive"));
    return nullptr;
  }
  if (!SplitDosPath(p, letter, rest)) {
    failure = Failure(kPathNotFound, QT_TRANSLATE_NOOP("reason", "not a valid DOS path"));
    return nullptr;
  }
  Drive* drive = DriveAt(letter);
  if (!drive) failure = Failure(kInvalidDrive, ReasonWith(kReasonNotMapped, {std::string(1, letter)}));
  return drive;
}

// The one place where a call's reason becomes LastErrorReason().
Result Answer(Result r) {
  if (r.ok()) r.reason = {};
  g_lastReason = r.reason;
  return r;
}

// Resolves path and hands its rest to op(drive, rest); the result, whichever
// side failed, is answered.
template <typename Op>
Result OnDrive(const char* path, Op op) {
  std::string rest;
  Result failure;
  Drive* drive = Resolve(path, rest, failure);
  return Answer(drive ? op(*drive, rest) : std::move(failure));
}

}  // namespace

void MountDrive(char letter, std::unique_ptr<Drive> drive) {
  if (!IsDriveLetter(letter)) return;
  g_drives[static_cast<size_t>(UpperAscii(letter) - 'A')] = std::move(drive);
}

void UnmountAllDrives() {
  for (auto& d : g_drives) d.reset();
  g_bootLetter = 'C';
}

void LetGoOfAllDrives() {
  for (auto& d : g_drives) {
    if (d) d->letGo();
  }
}

Drive* DriveAt(char letter) {
  if (!IsDriveLetter(letter)) return nullptr;
  return g_drives[static_cast<size_t>(UpperAscii(letter) - 'A')].get();
}

void SetBootDrive(char letter) {
  if (IsDriveLetter(letter)) g_bootLetter = UpperAscii(letter);
}

Result RefuseTooLarge(uint64_t size) {
  return Failure(kInsufficientMemory,
                 ReasonWith(kReasonTooLarge, {std::to_string(size), std::to_string(kMaxWholeFileSize)}));
}

const Reason& LastErrorReason() { return g_lastReason; }

void NoteFileOpen() { ++g_counters.opens; }
const IoCounters& GetIoCounters() { return g_counters; }
void ResetIoCounters() { g_counters = IoCounters{}; }

bool SplitDosPath(std::string_view path, char& letter, std::string& rest) {
  if (path.size() < 2 || !IsDriveLetter(path[0]) || path[1] != ':') return false;
  letter = UpperAscii(path[0]);
  // Components are collected so that "." and ".." are resolved here, once:
  // no drive ever sees a path that climbs above its root.
  std::string out;
  std::string comp;
  auto flush = [&](bool last) -> bool {
    if (comp.empty()) {
      // "C:\" is the root; "C:\A\\B" and a trailing "\" after a name are not paths.
      return last && out.empty();
    }
    if (comp == ".") {
      comp.clear();
      return true;
    }
    if (comp == "..") {
      if (out.empty()) return false;
      out.erase(out.rfind('\\'));
      comp.clear();
      return true;
    }
    // Windows drops trailing dots and blanks of a name; DOS has no such names.
    if (comp.back() == '.' || comp.back() == ' ') return false;
    out += '\\';
    out += comp;
    comp.clear();
    return true;
  };
  const std::string_view tail = path.substr(2);
  for (size_t i = 0; i < tail.size(); ++i) {
    const char c = tail[i] == '/' ? '\\' : tail[i];
    if (c == '\\') {
      // A leading "\" opens the root; "X:NAME" is taken from the root too,
      // as the current directory of every drive is its root.
      if (i == 0) continue;
      if (!flush(false)) return false;
      continue;
    }
    if (BadNameChar(c)) return false;
    comp += UpperAscii(c);
  }
  if (!flush(true)) return false;
  rest = out.empty() ? "\\" : out;
  return true;
}

int16_t GetBootDrive() {
  g_lastReason = {};
  return static_cast<int16_t>(g_bootLetter - 'A' + 1);
}

int16_t FindFile(const char* path, uint16_t attrMask, SearchRec& rec) {
  return OnDrive(path, [&](Drive& d, const std::string& rest) { return d.findFirst(rest, attrMask, rec); }).code;
}

int16_t GetFileAttr(const char* path) {
  return OnDrive(path, [](Drive& d, const std::string& rest) { return d.getAttr(rest); }).code;
}

int16_t SetFileAttr(const char* path, uint16_t attr) {
  return OnDrive(path, [&](Drive& d, const std::string& rest) { return d.setAttr(rest, attr); }).code;
}

Result ReadWholeFile(const char* path, std::string& bytes) {
  return OnDrive(path, [&](Drive& d, const std::string& rest) {
    ++g_counters.reads;
    Result r = d.readFile(rest, bytes);
    // Every drive refuses before reading; this keeps one that does not from
    // handing on what it read.
    if (r.ok() && bytes.size() > kMaxWholeFileSize) {
      const uint64_t size = bytes.size();
      std::string().swap(bytes);
      return RefuseTooLarge(size);
    }
    return r;
  });
}

Result ReplaceWholeFile(const char* path, std::string_view bytes) {
  return OnDrive(path, [&](Drive& d, const std::string& rest) {
    ++g_counters.writes;
    return d.replaceFile(rest, bytes);
  });
}

int16_t BeginDriveAccess(const char* path) {
  return OnDrive(path, [](Drive& d, const std::string&) { return d.beginAccess(); }).code;
}

void EndDriveAccess(const char* path) {
  std::string rest;
  Result failure;
  if (Drive* drive = Resolve(path, rest, failure)) drive->endAccess();
}

std::string HostPlace(const char* path) {
  std::string rest;
  Result failure;
  Drive* drive = Resolve(path, rest, failure);
  return drive ? drive->hostPlace(rest) : std::string();
}

std::string HostDrive(const char* path) {
  std::string rest;
  Result failure;
  Drive* drive = Resolve(path, rest, failure);
  return drive ? drive->describe() : std::string();
}

}  // namespace dos
