// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "store.h"

#include <cstring>
#include <ctime>
#include <optional>

#include "bootopts/testing.h"
#include "options_file.h"
#include "platform/dos/dos.h"
#include "platform/dos/reason.h"
#include "platform/win/profile.h"
#include "platform/win/text.h"
#include "platform/win/version.h"

namespace bootopts {

char OptionsFileName[17] = {};
int16_t SavedAttributes = 0;
uint32_t WinVersion = 0;
int32_t WinMajor = 0;
int32_t WinMinor = 0;

namespace {

// The file as the dialog last read or wrote it, once it has; and the file
// as the latest refused write found it.
std::optional<win::ProfileFile> g_asRead;
std::optional<win::ProfileFile> g_foundChanged;
// The attributes a replace of the whole file puts on it, instead of the
// recorded ones, once written.
std::optional<uint16_t> g_replacedAttributes;
std::optional<std::string> g_copyNotKept;

void CopyPath(const char* path) {
  std::memset(OptionsFileName, 0, sizeof OptionsFileName);
  std::strncpy(OptionsFileName, path, sizeof OptionsFileName - 1);
}

std::string WriteErrorMessage(const dos::Reason& reason) {
  const std::string file = DescribeOptionsFile();
  // The path goes in as bytes: a host path need not be UTF-8.
  if (reason.empty()) return dos::ReasonWith(win::TranslatedText("bootopts", "Could not save %1"), {file});
  return dos::ReasonWith(win::TranslatedText("bootopts", "Could not save %1: %2"), {file, win::ReasonText(reason)});
}

}  // namespace

std::string DescribeOptionsFile() {
  std::string file = OptionsFileName;
  const std::string place = dos::HostPlace(OptionsFileName);
  if (!place.empty()) file += " (" + place + ")";
  return file;
}

bool DetectIbmDos() {
  dos::SearchRec rec;
  const int16_t a = dos::FindFile("c:\\ibmdos.com", 63, rec);
  const int16_t b = dos::FindFile("c:\\ibmbio.com", 63, rec);
  return static_cast<int16_t>(a + b) == 0;
}

void LocateOptionsFile(bool ibm) {
  WinVersion = win::GetVersion();
  const WindowsVersion version = WindowsVersion::FromWord(WinVersion);
  WinMajor = version.major;
  WinMinor = version.minor;
  // The boot drive is asked only where it counts.
  const char letter = ibm ? 'C' : static_cast<char>(dos::GetBootDrive() + 64);
  CopyPath(OptionsFileFor(version, letter, ibm).c_str());
}

void BeginOptionsAccess() {
  // Each access reads the file as it is on the disk now, whatever another
  // program did to it since the last one.
  win::DiscardPrivateProfile(OptionsFileName);
  dos::BeginDriveAccess(OptionsFileName);
  SavedAttributes = dos::GetFileAttr(OptionsFileName);
  dos::SetFileAttr(OptionsFileName, dos::faArchive);
}

namespace {

// The attributes recorded at the start come back (those of a replaced
// file, once it is written), and the access ends.
void RestoreAfterAccess(bool written = false) {
  // A failed query left an error code, not attributes: the file (perhaps
  // made by this access) stays archive only.
  if (written && g_replacedAttributes) {
    dos::SetFileAttr(OptionsFileName, *g_replacedAttributes);
  } else if (SavedAttributes >= 0) {
    dos::SetFileAttr(OptionsFileName, static_cast<uint16_t>(SavedAttributes));
  }
  g_replacedAttributes.reset();
  dos::EndDriveAccess(OptionsFileName);
}

// Keeps the file that the write snapshot tells of is about to replace, on
// the host, before it does. The entry's name, to drop it should the write
// fail; empty when nothing was kept.
std::string KeepReplacedFile(const win::ProfileSnapshot& snapshot, std::string& drive) {
  if (!snapshot.changed || snapshot.found.state != win::ProfileFile::State::Read ||
      snapshot.flushed.bytes == snapshot.found.bytes)
    return {};
  drive = dos::HostDrive(OptionsFileName);
  HistoryEntry entry;
  entry.time = static_cast<int64_t>(std::time(nullptr));
  entry.file = OptionsFileName;
  entry.shown = DescribeOptionsFile();
  entry.attributes = SavedAttributes >= 0 ? static_cast<uint16_t>(SavedAttributes) : dos::faArchive;
  entry.changes = ChangedOptions(snapshot.found.bytes, snapshot.flushed.bytes);
  entry.bytes = snapshot.found.bytes;
  const std::string why = KeepHistoryEntry(drive, entry);
  if (why.empty()) return entry.name;
  g_copyNotKept =
      dos::ReasonWith(win::TranslatedText("bootopts", "%1 is saved, but no copy of the file it replaced was kept: %2"),
                      {entry.shown, why});
  return {};
}

}  // namespace

void EndOptionsAccess() {
  g_copyNotKept.reset();
  const win::ProfileSnapshot snapshot = win::SnapshotPrivateProfile(OptionsFileName);
  if (g_asRead && snapshot.changed && snapshot.found != *g_asRead) {
    g_foundChanged = snapshot.found;
    win::DiscardPrivateProfile(OptionsFileName);
    RestoreAfterAccess();
    throw OptionsChangedError(
        WriteErrorMessage(QT_TRANSLATE_NOOP("reason", "another program changed it since it was read")));
  }
  std::string drive;
  const std::string kept = KeepReplacedFile(snapshot, drive);
  // The buffered profile writes reach the file while it is still archive
  // only, and before its own attributes come back.
  const dos::Result flushed = win::FlushPrivateProfile(OptionsFileName);
  RestoreAfterAccess(flushed.ok());
  if (!flushed.ok()) {
    // The file is as it was: there is nothing to go back from.
    if (!kept.empty()) ForgetHistoryEntry(drive, kept);
    g_copyNotKept.reset();
    throw OptionsWriteError(WriteErrorMessage(flushed.reason));
  }
  if (g_asRead && snapshot.changed) g_asRead = snapshot.flushed;
}

const std::optional<std::string>& CopyNotKept() { return g_copyNotKept; }

bool ReplaceOptionsFile(const std::string& bytes, uint16_t attr) {
  if (!win::ReplacePrivateProfile(OptionsFileName, bytes)) return false;
  g_replacedAttributes = attr;
  return true;
}

std::optional<std::vector<HistoryEntry>> OptionsFileHistory(std::string& reason) {
  const std::string drive = dos::HostDrive(OptionsFileName);
  if (drive.empty()) return std::vector<HistoryEntry>();
  return ReadHistory(drive, OptionsFileName, reason);
}

void RememberOptionsAsRead() { g_asRead = win::SnapshotPrivateProfile(OptionsFileName).found; }

void OverwriteOptionsChange() {
  if (g_foundChanged) g_asRead = std::move(g_foundChanged);
  g_foundChanged.reset();
}

OptionsAccess::OptionsAccess() { BeginOptionsAccess(); }

OptionsAccess::~OptionsAccess() {
  if (ended_) return;
  // Not committed: what this access wrote so far stays unwritten.
  win::DiscardPrivateProfile(OptionsFileName);
  RestoreAfterAccess();
}

void OptionsAccess::End() {
  if (ended_) return;
  ended_ = true;
  EndOptionsAccess();
}

bool OptionsFileMissing() { return SavedAttributes == -dos::kFileNotFound || SavedAttributes == -dos::kPathNotFound; }

void ResetStoreState() {
  std::memset(OptionsFileName, 0, sizeof OptionsFileName);
  SavedAttributes = 0;
  WinVersion = 0;
  WinMajor = 0;
  WinMinor = 0;
  g_asRead.reset();
  g_foundChanged.reset();
  g_replacedAttributes.reset();
  g_copyNotKept.reset();
}

}  // namespace bootopts
