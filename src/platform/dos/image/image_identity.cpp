// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
#include "image_identity.h"
#include "platform/dos/reason.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace dos {

HostFileIdentity::HostFileIdentity(std::string path, int fd) : path_(std::move(path)), fd_(fd) {
  struct stat st {};
  if (::fstat(fd_, &st) == 0) {
    dev_ = st.st_dev;
    ino_ = st.st_ino;
  }
}

bool HostFileIdentity::stillThere(std::string& reason) const {
  struct stat open {}, named {};
  if (::fstat(fd_, &open) != 0 || open.st_nlink == 0 || open.st_dev != dev_ || open.st_ino != ino_) {
    reason = kImageReplacedReason;
    return false;
  }
  if (::stat(path_.c_str(), &named) != 0) {
    reason = errno == ENOENT || errno == ENOTDIR ? std::string(kImageReplacedReason)
                                                 : ReasonWith(kReasonCannotReachImage, {std::strerror(errno)});
    return false;
  }
  if (named.st_dev != dev_ || named.st_ino != ino_) {
    reason = kImageReplacedReason;
    return false;
  }
  return true;
}

}  // namespace dos
