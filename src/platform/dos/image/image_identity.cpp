// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
#include "image_identity.h"
#include "platform/dos/reason.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace dos {

// The descriptor is borrowed, never closed here: it must stay open for as long as stillThere() is
// called.
HostFileIdentity::HostFileIdentity(std::string path, int fd) : path_(std::move(path)), fd_(fd) {
  struct stat st {};
  if (::fstat(fd_, &st) == 0) {
    dev_ = st.st_dev;
    ino_ = st.st_ino;
  }
}

Result HostFileIdentity::stillThere() const {
  struct stat open {
  }, named{};
  // An open descriptor outlives deletion of its file, so a link count of 0 is what reveals it.
  if (::fstat(fd_, &open) != 0 || open.st_nlink == 0 || open.st_dev != dev_ || open.st_ino != ino_) {
    return Failure(kNotReady, kImageReplacedReason);
  }
  if (::stat(path_.c_str(), &named) != 0) {
    // Other errors, such as EACCES, do not prove the file gone, so their own text is given.
    return Failure(kNotReady, errno == ENOENT || errno == ENOTDIR
                                  ? std::string(kImageReplacedReason)
                                  : ReasonWith(kReasonCannotReachImage, {std::strerror(errno)}));
  }
  // A file renamed over path has another inode.
  if (named.st_dev != dev_ || named.st_ino != ino_) return Failure(kNotReady, kImageReplacedReason);
  return {};
}

}  // namespace dos
