// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// A descriptor that closes itself: the one owner of every descriptor the
// DOS layer opens, whichever way the code leaves; and a lock on one that is
// waited for a bounded time.
#pragma once

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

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
inline std::string FdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A lock taken by tryOnce() (0, or the errno; EWOULDBLOCK, EAGAIN or EACCES
// while another holds it), tried again until `wait` has passed: 0, or the
// errno (EWOULDBLOCK when the time ran out).
template <typename Try>
int LockWithin(Try tryOnce, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (true) {
    const int err = tryOnce();
    if (err == 0 || err == EINTR) {
      if (err == 0) return 0;
      continue;
    }
    if (err != EWOULDBLOCK && err != EAGAIN && err != EACCES) return err;
    if (std::chrono::steady_clock::now() >= deadline) return EWOULDBLOCK;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// flock(LOCK_EX) on fd, waited for as above.
inline int LockExclusiveWithin(int fd, std::chrono::milliseconds wait) {
  return LockWithin([fd] { return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno; }, wait);
}

}  // namespace dos
