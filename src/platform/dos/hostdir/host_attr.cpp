// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
#include "host_attr.h"
#include "platform/dos/reason.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/statfs.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "host_fd.h"
#include "platform/dos/bytes.h"

namespace dos {

namespace {

constexpr const char* kDosAttribXattr = "user.DOSATTRIB";
constexpr uint16_t kKeptInXattr = faHidden | faSysFile | faArchive;
constexpr uint16_t kSettable = faReadOnly | faHidden | faSysFile | faArchive;
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// A user.DOSATTRIB value as found. Wine writes the bare text "0x27"; some
// writers end the text with a zero; Samba writes the text (empty since
// Samba 4.11), a zero and then a binary record (see SambaRecord).
struct DosAttribValue {
  bool present = false;
  bool parsed = false;
  uint32_t attr = 0;
  std::string raw;
};

size_t TextLength(const std::string& raw) {
  const size_t nul = raw.find('\0');
  return nul == std::string::npos ? raw.size() : nul;
}

// The hex number of the text part.
bool ParseDosAttrib(const std::string& raw, uint32_t& attr) {
  const size_t len = TextLength(raw);
  if (len < 3 || raw[0] != '0' || (raw[1] != 'x' && raw[1] != 'X')) return false;
  uint32_t v = 0;
  size_t i = 2;
  for (; i < len && i < 10; ++i) {
    const char c = raw[i];
    int digit = 0;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      break;
    v = v * 16 + static_cast<uint32_t>(digit);
  }
  if (i == 2) return false;
  attr = v;
  return true;
}

// Samba's record behind the text, as its NDR marshalling lays it out: the
// text's zero, padding to an even offset, the 16-bit version, the same
// again as the record's kind, padding to a multiple of four, then the
// version's fields, the attribute word first in version 1 and after a
// 32-bit flags word in versions 2 to 5. Samba reads the word from the
// record, not from the text.
struct SambaRecord {
  size_t kindAt = 0;    // the version and its copy
  size_t fieldsAt = 0;  // the version's fields
  size_t attrAt = 0;
};

std::optional<SambaRecord> FindSambaRecord(const std::string& raw) {
  const size_t len = TextLength(raw);
  if (len == raw.size()) return std::nullopt;
  SambaRecord r;
  r.kindAt = (len + 2) & ~size_t{1};
  if (r.kindAt + 4 > raw.size()) return std::nullopt;
  const unsigned version = Le16(BytesOf(raw), r.kindAt);
  if (version < 1 || version > 5 || Le16(BytesOf(raw), r.kindAt + 2) != version) return std::nullopt;
  r.fieldsAt = (r.kindAt + 4 + 3) & ~size_t{3};
  r.attrAt = r.fieldsAt + (version == 1 ? 0 : 4);
  if (r.attrAt + 4 > raw.size()) return std::nullopt;
  return r;
}

bool ParseValue(const std::string& raw, uint32_t& attr) {
  if (const auto record = FindSambaRecord(raw)) {
    attr = Le32(BytesOf(raw), record->attrAt);
    return true;
  }
  return ParseDosAttrib(raw, attr);
}

// The value in the form it was found, holding attr instead: text stays
// text (its prefix and letter case too, an empty one stays empty), a
// record keeps every byte but its attribute word (laid out again behind a
// text of another length), a trailing zero stays.
std::string Reform(const DosAttribValue& found, uint32_t attr) {
  const std::string& raw = found.raw;
  const size_t len = TextLength(raw);
  uint32_t textAttr = 0;
  std::string text = raw.substr(0, len);
  if (ParseDosAttrib(raw, textAttr)) {
    bool upper = false;
    for (size_t i = 2; i < len; ++i) upper = upper || (raw[i] >= 'A' && raw[i] <= 'F');
    char digits[16];
    std::snprintf(digits, sizeof digits, upper ? "%X" : "%x", static_cast<unsigned>(attr));
    text = raw.substr(0, 2) + digits;
  }
  const auto record = FindSambaRecord(raw);
  if (!record) return text + raw.substr(len);
  std::string out = text + '\0';
  out.resize((out.size() + 1) & ~size_t{1}, '\0');
  out += raw.substr(record->kindAt, 4);
  out.resize((out.size() + 3) & ~size_t{3}, '\0');
  std::string fields = raw.substr(record->fieldsAt);
  const size_t in = record->attrAt - record->fieldsAt;
  for (size_t i = 0; i < 4; ++i) fields[in + i] = static_cast<char>((attr >> (8 * i)) & 0xFF);
  return out + fields;
}

// What user.DOSATTRIB of the entry holds; false when the file system
// keeps no user attributes.
bool ReadDosAttribXattr(const std::string& path, DosAttribValue& out) {
  out = DosAttribValue{};
  std::vector<char> buf(256);
  ssize_t n = ::getxattr(path.c_str(), kDosAttribXattr, buf.data(), buf.size());
  if (n < 0 && errno == ERANGE) {
    const ssize_t size = ::getxattr(path.c_str(), kDosAttribXattr, nullptr, 0);
    if (size > 0) {
      buf.resize(static_cast<size_t>(size));
      n = ::getxattr(path.c_str(), kDosAttribXattr, buf.data(), buf.size());
    }
  }
  if (n < 0) return errno != ENOTSUP;
  out.present = true;
  out.raw.assign(buf.data(), static_cast<size_t>(n));
  out.parsed = ParseValue(out.raw, out.attr);
  return true;
}

mode_t CurrentUmask() {
  const mode_t m = ::umask(0);
  ::umask(m);
  return m;
}

// Hidden, system and archive in user.DOSATTRIB; read-only where Wine
// keeps it (no write permission) or where Samba does (the attribute's own
// bit, its default "map read only = no"), and set in both.
class XattrStore final : public HostAttrStore {
 public:
  Result get(int fd, const struct stat& st) const override {
    DosAttribValue v;
    ReadDosAttribXattr(FdPath(fd), v);
    return Result{static_cast<int16_t>(wordOf(st, v)), {}};
  }

  Result set(int fd, const struct stat& st, uint16_t attr) const override {
    const bool isDir = S_ISDIR(st.st_mode);
    const std::string path = FdPath(fd);
    DosAttribValue found;
    const bool keepsXattrs = ReadDosAttribXattr(path, found);
    const uint16_t current = wordOf(st, found);
    const uint16_t wanted = static_cast<uint16_t>(attr | (isDir ? faDirectory : 0));
    if (current == wanted) return {};

    const bool makeReadOnly = (attr & faReadOnly) && (st.st_mode & kWriteBits);
    const bool makeWritable = !(attr & faReadOnly) && !(st.st_mode & kWriteBits);
    // Write permission first when it is being given, last when it is being
    // taken: changing user.DOSATTRIB needs it.
    if (makeWritable && ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0) return HostFail(errno);

    // A value that was there takes the whole word in its own form; where
    // there was none, one is made only when the default (archive alone)
    // would read wrong.
    std::string value;
    if (found.parsed) {
      value = Reform(found, wanted);
    } else if ((wanted & kKeptInXattr) != (isDir ? 0 : faArchive)) {
      char text[16];
      const int len = std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(wanted));
      value.assign(text, static_cast<size_t>(len));
    }
    Result result;
    if (!value.empty() && value != found.raw) {
      if (!keepsXattrs || ::setxattr(path.c_str(), kDosAttribXattr, value.data(), value.size(), 0) != 0) {
        if (!keepsXattrs || errno == ENOTSUP) {
          // Such a file system reads as archive only; that much is no loss.
          if (attr & (faHidden | faSysFile)) {
            result = Failure(
                kAccessDenied,
                QT_TRANSLATE_NOOP("reason", "the host file system cannot keep the hidden and system attributes"));
          }
        } else {
          result = HostFail(errno);
        }
      }
    }
    if (makeReadOnly && ::chmod(path.c_str(), st.st_mode & 07777 & ~kWriteBits) != 0) return HostFail(errno);
    return result;
  }

  Result carryOver(int old, const struct stat& oldSt, int newFd) const override {
    // Every extended attribute goes (DOS attributes, ACLs, labels); what
    // cannot be copied is left behind. The mode comes last: a read-only
    // file takes no user attributes.
    const std::string from = FdPath(old);
    ssize_t len = ::listxattr(from.c_str(), nullptr, 0);
    std::vector<char> names(len > 0 ? static_cast<size_t>(len) : 0);
    if (len > 0) len = ::listxattr(from.c_str(), names.data(), names.size());
    std::vector<char> value;
    for (ssize_t i = 0; i < len;) {
      const char* name = names.data() + i;
      i += static_cast<ssize_t>(std::strlen(name)) + 1;
      const ssize_t vlen = ::getxattr(from.c_str(), name, nullptr, 0);
      if (vlen < 0) continue;
      value.resize(static_cast<size_t>(vlen) + 1);
      const ssize_t got = ::getxattr(from.c_str(), name, value.data(), value.size());
      if (got < 0) continue;
      ::fsetxattr(newFd, name, value.data(), static_cast<size_t>(got), 0);
    }
    if (::fchmod(newFd, oldSt.st_mode & 07777) != 0) return HostFail(errno);
    return {};
  }

  Result initNew(int newFd) const override {
    if (::fchmod(newFd, 0666 & ~CurrentUmask()) != 0) return HostFail(errno);
    return {};
  }

 private:
  static uint16_t wordOf(const struct stat& st, const DosAttribValue& v) {
    const bool isDir = S_ISDIR(st.st_mode);
    uint16_t attr = isDir ? faDirectory : 0;
    if ((st.st_mode & kWriteBits) == 0) attr |= faReadOnly;
    if (v.parsed) {
      attr |= static_cast<uint16_t>(v.attr & (kKeptInXattr | faReadOnly));
    } else if (!isDir) {
      // Nothing recorded: a file as every DOS copy leaves it.
      attr |= faArchive;
    }
    return attr;
  }
};

// The attribute byte of the FAT directory entry itself.
class VfatStore final : public HostAttrStore {
 public:
  Result get(int fd, const struct stat& st) const override {
    Fd open(reopen(fd, st));
    if (!open.ok()) return HostFail(errno);
    uint32_t attr = 0;
    if (::ioctl(open.get(), FAT_IOCTL_GET_ATTRIBUTES, &attr) != 0) return HostFail(errno);
    return Result{static_cast<int16_t>(attr & 0x3F), {}};
  }

  Result set(int fd, const struct stat& st, uint16_t attr) const override {
    Fd open(reopen(fd, st));
    if (!open.ok()) return HostFail(errno);
    uint32_t value = attr & kSettable;
    if (S_ISDIR(st.st_mode)) value |= ATTR_DIR;
    if (::ioctl(open.get(), FAT_IOCTL_SET_ATTRIBUTES, &value) != 0) return HostFail(errno);
    return {};
  }

  Result carryOver(int old, const struct stat& oldSt, int newFd) const override {
    // The mode of a vfat file follows from its attributes and the mount.
    const Result fat = get(old, oldSt);
    if (!fat.ok()) return fat;
    uint32_t value = static_cast<uint32_t>(fat.code) & kSettable;
    ::ioctl(newFd, FAT_IOCTL_SET_ATTRIBUTES, &value);
    return {};
  }

  Result initNew(int) const override { return {}; }

 private:
  // The ioctls want a descriptor opened for reading.
  static int reopen(int fd, const struct stat& st) {
    return ::open(FdPath(fd).c_str(),
                  O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (S_ISDIR(st.st_mode) ? O_DIRECTORY : 0));
  }
};

}  // namespace

std::unique_ptr<HostAttrStore> AttrStoreFor(int rootFd) {
  struct statfs sfs {};
  if (::fstatfs(rootFd, &sfs) == 0 && sfs.f_type == MSDOS_SUPER_MAGIC) return std::make_unique<VfatStore>();
  return std::make_unique<XattrStore>();
}

}  // namespace dos
