// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "block_device.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/dos/reason.h"

namespace dos {

namespace {

std::string DeviceNumber(dev_t d) { return std::to_string(major(d)) + ":" + std::to_string(minor(d)); }

// The whole disk a partition numbered "M:N" belongs to, as "M:N" again;
// "" for a device that is no partition.
std::string WholeDiskOf(const std::string& number) {
  const std::string sys = "/sys/dev/block/" + number;
  if (::access((sys + "/partition").c_str(), F_OK) != 0) return {};
  std::ifstream dev(sys + "/../dev");
  std::string whole;
  std::getline(dev, whole);
  return whole;
}

// A mount point as /proc/self/mountinfo writes it: blanks and backslashes
// as three octal digits after a backslash.
std::string Unescaped(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3') {
      out += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

}  // namespace

std::string MountPointOf(dev_t rdev) {
  const std::string wanted = DeviceNumber(rdev);
  std::ifstream info("/proc/self/mountinfo");
  std::string line;
  while (std::getline(info, line)) {
    std::istringstream fields(line);
    std::string id, parent, number, root, point;
    if (!(fields >> id >> parent >> number >> root >> point)) continue;
    if (number == wanted || WholeDiskOf(number) == wanted) return Unescaped(point);
  }
  return {};
}

Opened<Fd> OpenDiskFile(const std::string& path, bool& writable) {
  struct stat named {};
  const bool block = ::stat(path.c_str(), &named) == 0 && S_ISBLK(named.st_mode);
  // O_EXCL on a block device: refused while the kernel has it mounted, or
  // another program opened it so.
  const int exclusive = block ? O_EXCL : 0;
  writable = true;
  Fd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC | exclusive));
  if (!fd.ok() && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    writable = false;
    fd.reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC | exclusive));
  }
  if (!fd.ok()) {
    const int err = errno;
    if (block && err == EBUSY) {
      const std::string point = MountPointOf(named.st_rdev);
      if (!point.empty()) return Failure(kGeneralFailure, ReasonWith(kReasonDeviceMounted, {point}));
      return Failure(kGeneralFailure, QT_TRANSLATE_NOOP("reason", "the device is in use by another program"));
    }
    if (block && (err == EACCES || err == EPERM)) {
      return Failure(kGeneralFailure, ReasonWith(kReasonDeviceDenied, {std::strerror(err)}));
    }
    return Failure(kGeneralFailure, ReasonWith(kReasonCannotOpenImage, {std::strerror(err)}));
  }
  struct stat opened {};
  // What was opened is what was looked at: a device put in a file's place
  // meanwhile would have been opened without O_EXCL.
  if (::fstat(fd.get(), &opened) != 0 || S_ISBLK(opened.st_mode) != block ||
      (!S_ISREG(opened.st_mode) && !S_ISBLK(opened.st_mode))) {
    return Failure(kGeneralFailure, QT_TRANSLATE_NOOP("reason", "not a regular file or a block device"));
  }
  return {std::move(fd)};
}

}  // namespace dos
