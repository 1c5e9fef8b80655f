// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "profile.h"

#include <map>
#include <optional>
#include <utility>

#include "ini/document.h"
#include "ini/number.h"
#include "platform/dos/dos.h"

namespace win {

namespace {

// The buffered copy of one file, from its first read or write to its flush.
struct Buffered {
  ini::Document doc;
  // 0, or the DOS error that kept an existing file from being read. Such a
  // file reads as empty, and must never be replaced by what was written into
  // that empty copy.
  int16_t readError = 0;
  std::string readReason;
  bool dirty = false;       // doc differs from the file
  bool lostWrite = false;   // a write was refused because of readError
};

std::map<std::string, Buffered> g_files;
std::string g_reason;
std::optional<UnreadFile> g_unread;

// One key per file however the caller spells its path.
std::string Normalise(const char* file) {
  std::string key(file);
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '/') c = '\\';
  }
  return key;
}

std::string Reason(int16_t rc) {
  if (!dos::LastErrorReason().empty()) return dos::LastErrorReason();
  switch (-rc) {
    case dos::kFileNotFound: return "File not found";
    case dos::kPathNotFound: return "Path not found";
    case dos::kAccessDenied: return "Access denied";
    case dos::kInvalidDrive: return "Invalid drive";
    case dos::kNotReady: return "Drive not ready";
    case dos::kWriteFault: return "Write fault";
    case dos::kGeneralFailure: return "General failure";
    case dos::kDiskFull: return "Disk full";
    default: return "DOS error " + std::to_string(-rc);
  }
}

Buffered& Load(const char* file) {
  std::string key = Normalise(file);
  auto it = g_files.find(key);
  if (it != g_files.end()) return it->second;
  Buffered b;
  std::string bytes;
  const int16_t rc = dos::ReadWholeFile(file, bytes);
  if (rc == 0) {
    b.doc = ini::Document::Parse(bytes);
    g_unread.reset();
  } else if (rc != -dos::kFileNotFound) {
    b.readError = rc;
    b.readReason = Reason(rc);
    g_unread = UnreadFile{file, b.readReason};
  } else {
    g_unread.reset();
  }
  return g_files.emplace(std::move(key), std::move(b)).first->second;
}

}  // namespace

uint16_t GetPrivateProfileInt(const char* section, const char* key, int def, const char* file) {
  g_reason.clear();
  const auto fallback = static_cast<uint16_t>(def);
  if (!section || !key || !file) return fallback;
  const Buffered& b = Load(file);
  if (b.readError) {
    g_reason = b.readReason;
    return fallback;
  }
  const auto value = b.doc.Value(section, key);
  return value ? ini::ReadNumber(*value, fallback) : fallback;
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file) {
  g_reason.clear();
  if (!file) {
    g_reason = "No file named";
    return false;
  }
  if (!section && !key && !value) return FlushPrivateProfile(file);
  if (!section || !key || !value) {
    g_reason = "Deleting entries or sections is not supported";
    return false;
  }
  if (!ini::Document::IsWritableSection(section) || !ini::Document::IsWritableKey(key)) {
    g_reason = "The section or key name cannot be written to a profile file";
    return false;
  }
  Buffered& b = Load(file);
  if (b.readError) {
    b.lostWrite = true;
    g_reason = b.readReason;
    return false;
  }
  if (b.doc.Set(section, key, value)) b.dirty = true;
  return true;
}

bool FlushPrivateProfile(const char* file) {
  g_reason.clear();
  if (!file) return true;
  const auto it = g_files.find(Normalise(file));
  if (it == g_files.end()) return true;
  const Buffered b = std::move(it->second);
  g_files.erase(it);
  if (b.lostWrite) {
    g_reason = b.readReason;
    return false;
  }
  if (!b.dirty) return true;
  const int16_t rc = dos::ReplaceWholeFile(file, b.doc.Serialise());
  if (rc != 0) {
    g_reason = Reason(rc);
    return false;
  }
  return true;
}

void DiscardPrivateProfile(const char* file) {
  if (file) g_files.erase(Normalise(file));
}

const std::string& ProfileErrorReason() { return g_reason; }

const std::optional<UnreadFile>& LastUnreadFile() { return g_unread; }

}  // namespace win
