// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Small pieces shared by the code that calls the host for a host folder:
// a descriptor that closes itself, the name of an entry held by a
// descriptor, and the DOS error for an errno.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <string>

#include "platform/dos/dos.h"

namespace dos {

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  // Closes now and reports the result (a delayed write error shows here).
  int close() {
    const int r = ::close(fd_);
    fd_ = -1;
    return r;
  }

 private:
  int fd_;
};

// "/proc/self/fd/N": reaches the entry behind fd and nothing else, for the
// calls (extended attributes, chmod, reopening) that take no O_PATH
// descriptor.
std::string FdPath(int fd);

// The failure for err, with the host's own words as its reason; a missing
// entry gives notFound.
Result HostFail(int err, int16_t notFound = kFileNotFound);

}  // namespace dos
