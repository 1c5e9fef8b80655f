// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
#include "host_fd.h"

#include <cerrno>
#include <cstring>

#include "drive.h"

namespace dos {

// Gives a path through /proc for a descriptor, and turns host errors into negated DOS error codes,
// leaving the reason text with SetLastErrorReason.
std::string FdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

int16_t HostFail(int err, int16_t notFound) {
  SetLastErrorReason(std::strerror(err));
  switch (err) {
    case ENOENT:
      // The caller chooses the code for a missing entry; notFound comes in positive and leaves
      // negated.
      return static_cast<int16_t>(-notFound);
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return -kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return -kAccessDenied;
    case ENOSPC:
    case EDQUOT:
      return -kDiskFull;
    default:
      return -kGeneralFailure;
  }
}

int16_t HostFailWith(int16_t code, const char* reason) {
  SetLastErrorReason(reason);
  return static_cast<int16_t>(-code);
}

}  // namespace dos
