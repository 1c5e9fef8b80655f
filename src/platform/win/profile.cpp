// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "profile.h"

#include <map>
#include <stdexcept>
#include <optional>
#include <utility>

#include "ini/document.h"
#include "ini/number.h"
#include "platform/dos/ascii.h"
#include "platform/dos/dos.h"
#include "platform/dos/reason.h"

namespace win {

namespace {

// The buffered copy of one file, from its first read or write to its flush.
struct Buffered {
  ini::Document doc;
  // 0, or the DOS error that kept an existing file from being read. Such a
  // file reads as empty, and must never be replaced by what was written into
  // that empty copy.
  dos::Result readError;
  bool dirty = false;      // doc differs from the file
  bool lostWrite = false;  // a write was refused because of readError
  ProfileFile found;       // the file as it was read
};

std::map<std::string, Buffered> g_files;
dos::Reason g_reason;
std::optional<UnreadFile> g_unread;

// One key per file however the caller spells its path.
std::string Normalise(const char* file) {
  std::string key(file);
  for (char& c : key) {
    c = dos::UpperAscii(c);
    if (c == '/') c = '\\';
  }
  return key;
}

// A failure's reason; a drive that gave none is described by its code.
dos::Reason ReasonOf(const dos::Result& r) {
  if (!r.reason.empty()) return r.reason;
  switch (-r.code) {
    case dos::kFileNotFound: return QT_TRANSLATE_NOOP("reason", "File not found");
    case dos::kPathNotFound: return QT_TRANSLATE_NOOP("reason", "Path not found");
    case dos::kAccessDenied: return QT_TRANSLATE_NOOP("reason", "Access denied");
    case dos::kInvalidDrive: return QT_TRANSLATE_NOOP("reason", "Invalid drive");
    case dos::kNotReady: return QT_TRANSLATE_NOOP("reason", "Drive not ready");
    case dos::kWriteFault: return QT_TRANSLATE_NOOP("reason", "Write fault");
    case dos::kGeneralFailure: return QT_TRANSLATE_NOOP("reason", "General failure");
    case dos::kDiskFull: return QT_TRANSLATE_NOOP("reason", "Disk full");
    default: return dos::ReasonWith(dos::kReasonDosError, {std::to_string(-r.code)});
  }
}

Buffered& Load(const char* file) {
  std::string key = Normalise(file);
  auto it = g_files.find(key);
  if (it != g_files.end()) return it->second;
  Buffered b;
  std::string bytes;
  const dos::Result r = dos::ReadWholeFile(file, bytes);
  if (r.ok()) {
    b.doc = ini::Document::Parse(bytes);
    b.found = ProfileFile{ProfileFile::State::Read, std::move(bytes)};
    g_unread.reset();
  } else if (r.code != -dos::kFileNotFound) {
    b.readError = dos::Result{r.code, ReasonOf(r)};
    b.found.state = ProfileFile::State::Unread;
    g_unread = UnreadFile{file, b.readError.reason};
  } else {
    g_unread.reset();
  }
  return g_files.emplace(std::move(key), std::move(b)).first->second;
}

// The buffered copy that a write changes; nullptr, the write lost and its
// reason kept, when the file could not be read.
Buffered* ToWrite(const char* file) {
  Buffered& b = Load(file);
  if (b.readError.ok()) return &b;
  b.lostWrite = true;
  g_reason = b.readError.reason;
  return nullptr;
}

}  // namespace

uint16_t GetPrivateProfileInt(const char* section, const char* key, int def, const char* file) {
  g_reason = {};
  const auto fallback = static_cast<uint16_t>(def);
  if (!section || !key || !file) return fallback;
  const Buffered& b = Load(file);
  if (!b.readError.ok()) {
    g_reason = b.readError.reason;
    return fallback;
  }
  const auto value = b.doc.Value(section, key);
  return value ? ini::ReadNumber(*value, fallback) : fallback;
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file) {
  g_reason = {};
  if (!file) {
    g_reason = QT_TRANSLATE_NOOP("reason", "No file named");
    return false;
  }
  if (!section && !key && !value) return FlushPrivateProfile(file).ok();
  if (!section || !key || !value) {
    g_reason = QT_TRANSLATE_NOOP("reason", "Deleting entries or sections is not supported");
    return false;
  }
  if (!ini::Document::IsWritableSection(section) || !ini::Document::IsWritableKey(key)) {
    g_reason = QT_TRANSLATE_NOOP("reason", "The section or key name cannot be written to a profile file");
    return false;
  }
  Buffered* b = ToWrite(file);
  if (!b) return false;
  if (b->doc.Set(section, key, value)) b->dirty = true;
  return true;
}

bool ReplacePrivateProfile(const char* file, std::string_view bytes) {
  g_reason = {};
  if (!file) {
    g_reason = QT_TRANSLATE_NOOP("reason", "No file named");
    return false;
  }
  Buffered* found = ToWrite(file);
  if (!found) return false;
  Buffered& b = *found;
  // Parse and Serialise give back the same bytes, whatever they are.
  b.doc = ini::Document::Parse(bytes);
  b.dirty = b.found.state != ProfileFile::State::Read || b.found.bytes != bytes;
  return true;
}

dos::Result FlushPrivateProfile(const char* file) {
  g_reason = {};
  if (!file) return {};
  const auto it = g_files.find(Normalise(file));
  if (it == g_files.end()) return {};
  const Buffered b = std::move(it->second);
  g_files.erase(it);
  dos::Result r;
  if (b.lostWrite) {
    r = b.readError;
  } else if (b.dirty) {
    r = dos::ReplaceWholeFile(file, b.doc.Serialise());
    if (!r.ok()) r.reason = ReasonOf(r);
  }
  g_reason = r.reason;
  return r;
}

void DiscardPrivateProfile(const char* file) {
  if (file) g_files.erase(Normalise(file));
}

ProfileSnapshot SnapshotPrivateProfile(const char* file) {
  const Buffered& b = Load(file);
  const bool changed = b.dirty && !b.lostWrite;
  return ProfileSnapshot{b.found, changed ? ProfileFile{ProfileFile::State::Read, b.doc.Serialise()} : b.found,
                         changed};
}

const dos::Reason& ProfileErrorReason() { return g_reason; }

const std::optional<UnreadFile>& LastUnreadFile() { return g_unread; }

}  // namespace win
