// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "image_io.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace dos::fat {

FileImageIo::FileImageIo(int fd, bool writable) : fd_(fd), writable_(writable) {}

int FileImageIo::read(uint64_t offset, std::span<uint8_t> out) {
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;  // past the end: the image was cut short
    done += static_cast<size_t>(n);
  }
  return 0;
}

int FileImageIo::write(uint64_t offset, std::span<const uint8_t> in) {
  if (!writable_) return EBADF;
  size_t done = 0;
  while (done < in.size()) {
    const ssize_t n = ::pwrite(fd_, in.data() + done, in.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += static_cast<size_t>(n);
  }
  return 0;
}

int FileImageIo::reserve(uint64_t offset, uint64_t length) {
  if (!writable_) return EBADF;
  // Allocates the holes of a sparse image inside its size; existing data
  // stays as it is.
  if (::fallocate(fd_, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(offset), static_cast<off_t>(length)) == 0) return 0;
  const int err = errno;
  return (err == EOPNOTSUPP || err == ENOSYS) ? 0 : err;
}

int FileImageIo::sync() {
  if (::fdatasync(fd_) == 0) return 0;
  return errno == EINVAL ? 0 : errno;  // no syncing on this file: nothing to wait for
}

uint64_t FileImageIo::size() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return 0;
  // A block device's size is the device's, not its node's.
  if (S_ISBLK(st.st_mode)) {
    uint64_t bytes = 0;
    return ::ioctl(fd_, BLKGETSIZE64, &bytes) == 0 ? bytes : 0;
  }
  return static_cast<uint64_t>(st.st_size);
}

int WindowImageIo::read(uint64_t offset, std::span<uint8_t> out) {
  return inside(offset, out.size()) ? inner_.read(base_ + offset, out) : EIO;
}

int WindowImageIo::write(uint64_t offset, std::span<const uint8_t> in) {
  return inside(offset, in.size()) ? inner_.write(base_ + offset, in) : EIO;
}

int WindowImageIo::reserve(uint64_t offset, uint64_t length) {
  return inside(offset, length) ? inner_.reserve(base_ + offset, length) : EIO;
}

}  // namespace dos::fat
