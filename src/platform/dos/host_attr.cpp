// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
#include "host_attr.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/statfs.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host_fd.h"

namespace dos {

namespace {

constexpr const char* kDosAttribXattr = "user.DOSATTRIB";
constexpr uint16_t kKeptInXattr = faHidden | faSysFile | faArchive;
constexpr uint16_t kSettable = faReadOnly | faHidden | faSysFile | faArchive;
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// The hex number at the start of a user.DOSATTRIB value: Wine writes the
// bare text "0x27", Samba the same text followed by a zero and a binary
// part of its own.
bool ParseDosAttrib(const char* value, ssize_t len, uint32_t& attr) {
  if (len < 3 || value[0] != '0' || (value[1] != 'x' && value[1] != 'X')) return false;
  uint32_t v = 0;
  ssize_t i = 2;
  for (; i < len && i < 10; ++i) {
    const char c = value[i];
    int digit = 0;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else break;
    v = v * 16 + static_cast<uint32_t>(digit);
  }
  if (i == 2) return false;
  attr = v;
  return true;
}

// What user.DOSATTRIB of the entry says: 1 found (attr set), 0 absent or
// unreadable as attributes, -1 the file system keeps no user attributes.
int ReadDosAttribXattr(const std::string& path, uint32_t& attr) {
  std::vector<char> buf(256);
  ssize_t n = ::getxattr(path.c_str(), kDosAttribXattr, buf.data(), buf.size());
  if (n < 0 && errno == ERANGE) {
    // A longer blob than Samba writes today; only its start matters.
    const ssize_t size = ::getxattr(path.c_str(), kDosAttribXattr, nullptr, 0);
    if (size > 0) {
      buf.resize(static_cast<size_t>(size));
      n = ::getxattr(path.c_str(), kDosAttribXattr, buf.data(), buf.size());
    }
  }
  if (n >= 0) return ParseDosAttrib(buf.data(), n, attr) ? 1 : 0;
  if (errno == ENOTSUP) return -1;
  return 0;
}

mode_t CurrentUmask() {
  const mode_t m = ::umask(0);
  ::umask(m);
  return m;
}

// Read-only in the write bits, the rest in user.DOSATTRIB.
class XattrStore final : public HostAttrStore {
 public:
  Result get(int fd, const struct stat& st) const override {
    const bool isDir = S_ISDIR(st.st_mode);
    uint16_t attr = isDir ? faDirectory : 0;
    if ((st.st_mode & kWriteBits) == 0) attr |= faReadOnly;
    uint32_t stored = 0;
    if (ReadDosAttribXattr(FdPath(fd), stored) == 1) {
      attr |= static_cast<uint16_t>(stored & kKeptInXattr);
    } else if (!isDir) {
      // Nothing recorded: a file as every DOS copy leaves it.
      attr |= faArchive;
    }
    return Result{static_cast<int16_t>(attr), {}};
  }

  Result set(int fd, const struct stat& st, uint16_t attr) const override {
    const bool isDir = S_ISDIR(st.st_mode);
    const Result got = get(fd, st);
    if (!got.ok()) return got;
    const auto current = static_cast<uint16_t>(got.code);
    const uint16_t wanted = static_cast<uint16_t>(attr | (isDir ? faDirectory : 0));
    if (current == wanted) return {};

    const std::string path = FdPath(fd);
    const bool makeReadOnly = (attr & faReadOnly) && (st.st_mode & kWriteBits);
    const bool makeWritable = !(attr & faReadOnly) && !(st.st_mode & kWriteBits);
    // Write permission first when it is being given, last when it is being
    // taken: changing user.DOSATTRIB needs it.
    if (makeWritable && ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0) return HostFail(errno);

    Result result;
    if ((current & kKeptInXattr) != (attr & kKeptInXattr)) {
      char text[16];
      const int len = std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(wanted));
      if (::setxattr(path.c_str(), kDosAttribXattr, text, static_cast<size_t>(len), 0) != 0) {
        if (errno == ENOTSUP) {
          // Such a file system reads as archive only; that much is no loss.
          if (attr & (faHidden | faSysFile)) {
            result = HostFailWith(kAccessDenied,
                                  "the host file system cannot keep the hidden and system attributes");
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
    return ::open(FdPath(fd).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK |
                                          (S_ISDIR(st.st_mode) ? O_DIRECTORY : 0));
  }
};

}  // namespace

std::unique_ptr<HostAttrStore> AttrStoreFor(int rootFd) {
  struct statfs sfs {};
  if (::fstatfs(rootFd, &sfs) == 0 && sfs.f_type == MSDOS_SUPER_MAGIC) return std::make_unique<VfatStore>();
  return std::make_unique<XattrStore>();
}

}  // namespace dos
