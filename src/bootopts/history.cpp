// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "history.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "options.h"
#include "platform/dos/dos.h"
#include "platform/dos/fd.h"
#include "platform/dos/reason.h"
#include "platform/win/ini/document.h"
#include "platform/win/text.h"

namespace bootopts {

namespace {

constexpr std::string_view kMagic = "tovaki-history 1";
constexpr const char* kDriveFile = "drive";
constexpr std::string_view kEntryPrefix = "entry-";
// The header and the file it keeps; anything larger is not an entry of ours.
constexpr uint64_t kMaxEntrySize = dos::kMaxWholeFileSize + (uint64_t{1} << 16);

// The reasons a copy was not kept, in the user's language at once: they
// end a sentence of the store's own.
constexpr const char* kReasonNotOurs =
    QT_TRANSLATE_NOOP("bootopts", "%1: not this user's own folder or file (a link, or another user's)");
constexpr const char* kReasonNoHome = QT_TRANSLATE_NOOP("bootopts", "there is no home folder to keep it in");
constexpr const char* kReasonTooMany = QT_TRANSLATE_NOOP("bootopts", "%1: too many drives share one name");

std::string NotOurs(const std::string& place) {
  return dos::ReasonWith(win::TranslatedText("bootopts", kReasonNotOurs), {place});
}

std::string Failed(const std::string& place, int err) { return place + ": " + std::strerror(err); }

bool OursAs(const struct stat& st, mode_t type) { return (st.st_mode & S_IFMT) == type && st.st_uid == ::geteuid(); }

// The folder name in parent, when it is a folder of this user (made, 0700,
// when missing and create is set); its mode is narrowed to 0700 if wider.
// Not ok, with reason, otherwise.
dos::Fd OpenOwnFolder(int parent, const std::string& name, const std::string& place, bool create, std::string& reason) {
  if (create) {
    if (::mkdirat(parent, name.c_str(), 0700) == 0) {
      // The new folder's name is on the disk before anything is put in it.
      ::fsync(parent);
    } else if (errno != EEXIST) {
      reason = Failed(place, errno);
      return dos::Fd();
    }
  }
  dos::Fd dir(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dir.ok() && errno == ENOENT && !create) return dos::Fd();
  if (!dir.ok()) {
    reason = errno == ELOOP || errno == ENOTDIR ? NotOurs(place) : Failed(place, errno);
    return dos::Fd();
  }
  struct stat st {};
  if (::fstat(dir.get(), &st) != 0 || !OursAs(st, S_IFDIR)) {
    reason = NotOurs(place);
    return dos::Fd();
  }
  if ((st.st_mode & 07777) != 0700 && ::fchmod(dir.get(), 0700) != 0) {
    reason = Failed(place, errno);
    return dos::Fd();
  }
  return dir;
}

// The bytes of the regular file name in dir, this user's, up to limit;
// nullopt (errno ENOENT when it is missing) otherwise.
std::optional<std::string> ReadOwnFile(int dir, const char* name, uint64_t limit) {
  // O_PATH opens nothing for reading, so a FIFO cannot block here.
  dos::Fd held(::openat(dir, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (!held.ok()) return std::nullopt;
  struct stat st {};
  if (::fstat(held.get(), &st) != 0 || !OursAs(st, S_IFREG) || static_cast<uint64_t>(st.st_size) > limit) {
    errno = EPERM;
    return std::nullopt;
  }
  dos::Fd fd(::open(dos::FdPath(held.get()).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.ok()) return std::nullopt;
  std::string bytes;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return bytes;
    bytes.append(buf, static_cast<size_t>(n));
    if (bytes.size() > limit) {
      errno = EFBIG;
      return std::nullopt;
    }
  }
}

// Writes bytes as the new file name in dir: a file of its own (0600),
// synced, renamed into place, the folder synced. 0, or the errno.
int WriteOwnFile(int dir, const std::string& name, std::string_view bytes) {
  std::string temp;
  dos::Fd fd;
  for (int tries = 0; tries < 100 && !fd.ok(); ++tries) {
    temp = "." + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(tries);
    fd.reset(::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.ok() && errno != EEXIST) return errno;
  }
  if (!fd.ok()) return EEXIST;
  int err = 0;
  size_t done = 0;
  while (done < bytes.size() && err == 0) {
    const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      err = n < 0 ? errno : ENOSPC;
    else
      done += static_cast<size_t>(n);
  }
  if (err == 0 && ::fsync(fd.get()) != 0) err = errno;
  if (fd.close() != 0 && err == 0) err = errno;
  if (err == 0 && ::renameat(dir, temp.c_str(), dir, name.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlinkat(dir, temp.c_str(), 0);
    return err;
  }
  return ::fsync(dir) == 0 ? 0 : errno;
}

// 64-bit FNV-1a: a short, stable name for a drive's folder.
uint64_t Fnv1a(std::string_view s) {
  uint64_t h = 1469598103934665603ULL;
  for (const char c : s) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  return h;
}

// A drive folder's name: the last part of the drive's path, for a person
// looking in, and a hash of all of it.
std::string FolderBaseName(const std::string& drive) {
  std::string tail = drive.substr(drive.find_last_of('/') + 1);
  std::string out;
  for (const char c : tail.substr(0, 40)) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '_' || c == '-' || c == '@';
    out += plain ? c : '_';
  }
  if (out.empty() || out[0] == '.') out.insert(0, "drive");
  static const char kHex[] = "0123456789abcdef";
  const uint64_t h = Fnv1a(drive);
  out += '-';
  for (int shift = 60; shift >= 0; shift -= 4) out += kHex[(h >> shift) & 0xF];
  return out;
}

std::string StateHome() {
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/') return state;
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') {
    const struct passwd* pw = ::getpwuid(::geteuid());
    home = pw ? pw->pw_dir : nullptr;
  }
  if (!home || home[0] != '/') return {};
  return std::string(home) + "/.local/state";
}

// mkdir -p, the folders it makes 0700 as the base directories are.
bool MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

// The folder of drive's history: found again by the drive's name kept in
// it, a drive whose hash is taken by another going on to the next name.
// With create, made when missing.
dos::Fd OpenDriveFolder(const std::string& drive, bool create, std::string& reason) {
  const std::string state = StateHome();
  if (state.empty()) {
    reason = win::TranslatedText("bootopts", kReasonNoHome);
    return dos::Fd();
  }
  if (create && !MakeFolders(state)) {
    reason = Failed(state, errno);
    return dos::Fd();
  }
  dos::Fd top(::open(state.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!top.ok() && errno == ENOENT && !create) return dos::Fd();
  if (!top.ok()) {
    reason = Failed(state, errno);
    return dos::Fd();
  }
  const std::string own = state + "/tovaki";
  // A folder missing while only reading leaves reason empty: nothing kept.
  const dos::Fd tovaki = OpenOwnFolder(top.get(), "tovaki", own, create, reason);
  if (!tovaki.ok()) return dos::Fd();
  const std::string all = own + "/history";
  const dos::Fd history = OpenOwnFolder(tovaki.get(), "history", all, create, reason);
  if (!history.ok()) return dos::Fd();
  const std::string base = FolderBaseName(drive);
  for (int k = 0; k < 100; ++k) {
    const std::string name = k == 0 ? base : base + "-" + std::to_string(k);
    const std::string place = all + "/" + name;
    struct stat st {};
    const bool exists = ::fstatat(history.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) {
      reason = Failed(place, errno);
      return dos::Fd();
    }
    if (!exists && !create) return dos::Fd();
    dos::Fd dir = OpenOwnFolder(history.get(), name, place, create, reason);
    if (!dir.ok()) return dos::Fd();
    const std::optional<std::string> owner = ReadOwnFile(dir.get(), kDriveFile, 1 << 16);
    if (owner && *owner == drive + "\n") return dir;
    if (!owner && errno == ENOENT) {
      if (!create) return dos::Fd();
      // A folder of ours without its name: a new one, or one whose making
      // was cut short.
      if (const int err = WriteOwnFile(dir.get(), kDriveFile, drive + "\n"); err != 0) {
        reason = Failed(place + "/" + kDriveFile, err);
        return dos::Fd();
      }
      return dir;
    }
    if (!owner && errno != ENOENT) {
      reason = NotOurs(place + "/" + kDriveFile);
      return dos::Fd();
    }
  }
  reason = dos::ReasonWith(win::TranslatedText("bootopts", kReasonTooMany), {all});
  return dos::Fd();
}

// The entries' numbers in dir, oldest first.
std::vector<uint64_t> EntryNumbers(int dir) {
  std::vector<uint64_t> out;
  const int copy = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (copy < 0) return out;
  DIR* d = ::fdopendir(copy);
  if (!d) {
    ::close(copy);
    return out;
  }
  while (const struct dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name.substr(0, kEntryPrefix.size()) != kEntryPrefix) continue;
    const std::string_view digits = name.substr(kEntryPrefix.size());
    if (digits.empty() || digits.size() > 18 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    out.push_back(std::stoull(std::string(digits)));
  }
  ::closedir(d);
  std::sort(out.begin(), out.end());
  return out;
}

std::string EntryName(uint64_t n) {
  std::string digits = std::to_string(n);
  return std::string(kEntryPrefix) + std::string(digits.size() < 10 ? 10 - digits.size() : 0, '0') + digits;
}

// A header value stays on its line.
std::string OneLine(std::string s) {
  for (char& c : s) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  return s;
}

std::string Serialise(const HistoryEntry& e) {
  std::string out(kMagic);
  out += "\ntime\t" + std::to_string(e.time);
  out += "\nfile\t" + OneLine(e.file);
  out += "\nshown\t" + OneLine(e.shown);
  out += "\nattributes\t" + std::to_string(e.attributes);
  for (const auto& c : e.changes)
    out += "\nchange\t" + OneLine(c.key) + "\t" + OneLine(c.before) + "\t" + OneLine(c.after);
  out += "\n\n";
  return out + e.bytes;
}

bool ParseNumber(std::string_view s, int64_t& out) {
  if (s.empty() || s.size() > 18) return false;
  out = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

// An entry's file, read as hostile: nullopt unless it is one of ours whole.
std::optional<HistoryEntry> Parse(std::string_view text) {
  HistoryEntry e;
  size_t pos = 0;
  bool first = true, haveTime = false, haveAttr = false;
  for (;;) {
    const size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (first) {
      if (line != kMagic) return std::nullopt;
      first = false;
      continue;
    }
    if (line.empty()) break;
    std::vector<std::string_view> fields;
    for (size_t at = 0;;) {
      const size_t tab = line.find('\t', at);
      fields.push_back(line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
      if (tab == std::string_view::npos) break;
      at = tab + 1;
    }
    int64_t n = 0;
    if (fields[0] == "time" && fields.size() == 2 && ParseNumber(fields[1], n)) {
      e.time = n;
      haveTime = true;
    } else if (fields[0] == "file" && fields.size() == 2) {
      e.file = fields[1];
    } else if (fields[0] == "shown" && fields.size() == 2) {
      e.shown = fields[1];
    } else if (fields[0] == "attributes" && fields.size() == 2 && ParseNumber(fields[1], n) && n <= 0xFF) {
      e.attributes = static_cast<uint16_t>(n);
      haveAttr = true;
    } else if (fields[0] == "change" && fields.size() == 4) {
      e.changes.push_back({std::string(fields[1]), std::string(fields[2]), std::string(fields[3])});
    } else {
      return std::nullopt;
    }
  }
  if (!haveTime || !haveAttr || e.file.empty()) return std::nullopt;
  e.bytes = text.substr(pos);
  return e;
}

}  // namespace

std::vector<HistoryChange> ChangedOptions(const std::string& before, const std::string& after) {
  const auto a = win::ini::Document::Parse(before);
  const auto b = win::ini::Document::Parse(after);
  std::vector<HistoryChange> out;
  for (const Option& o : kOptions) {
    const auto was = a.Value(kOptionsSection, o.readKey);
    const auto now = b.Value(kOptionsSection, o.readKey);
    if (was != now) out.push_back({o.readKey, std::string(was.value_or("")), std::string(now.value_or(""))});
  }
  return out;
}

std::string HistoryFolder() {
  const std::string state = StateHome();
  return state.empty() ? state : state + "/tovaki/history";
}

std::string KeepHistoryEntry(const std::string& drive, HistoryEntry& entry) {
  std::string reason;
  const dos::Fd dir = OpenDriveFolder(drive, true, reason);
  if (!dir.ok()) return reason;
  const std::vector<uint64_t> numbers = EntryNumbers(dir.get());
  entry.name = EntryName(numbers.empty() ? 1 : numbers.back() + 1);
  if (const int err = WriteOwnFile(dir.get(), entry.name, Serialise(entry)); err != 0) {
    return Failed(HistoryFolder() + "/" + FolderBaseName(drive), err);
  }
  // The oldest go, so that the drive keeps the latest ones.
  const size_t kept = numbers.size() + 1;
  for (size_t i = 0; kept > kHistoryEntries && i < kept - kHistoryEntries; ++i) {
    ::unlinkat(dir.get(), EntryName(numbers[i]).c_str(), 0);
  }
  return {};
}

void ForgetHistoryEntry(const std::string& drive, const std::string& name) {
  std::string reason;
  const dos::Fd dir = OpenDriveFolder(drive, false, reason);
  if (dir.ok()) ::unlinkat(dir.get(), name.c_str(), 0);
}

std::optional<std::vector<HistoryEntry>> ReadHistory(const std::string& drive, const std::string& file,
                                                     std::string& reason) {
  std::vector<HistoryEntry> out;
  reason.clear();
  const dos::Fd dir = OpenDriveFolder(drive, false, reason);
  if (!dir.ok()) {
    // Nothing kept yet: no folder at all.
    if (reason.empty()) return out;
    return std::nullopt;
  }
  const std::vector<uint64_t> numbers = EntryNumbers(dir.get());
  for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) {
    const std::string name = EntryName(*it);
    const std::optional<std::string> text = ReadOwnFile(dir.get(), name.c_str(), kMaxEntrySize);
    if (!text) continue;
    std::optional<HistoryEntry> e = Parse(*text);
    if (!e || e->file != file) continue;
    e->name = name;
    out.push_back(std::move(*e));
  }
  return out;
}

}  // namespace bootopts
