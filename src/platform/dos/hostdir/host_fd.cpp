// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
#include "host_fd.h"

#include <cerrno>
#include <cstring>

namespace dos {

// Sorts a host errno into one of a few DOS codes and attaches the strerror text; an errno without
// a case, such as EIO, stays kGeneralFailure.
Result HostFail(int err, int16_t notFound) {
  int16_t code = kGeneralFailure;
  switch (err) {
    case ENOENT: code = notFound; break;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: code = kPathNotFound; break;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: code = kAccessDenied; break;
    case ENOSPC:
    case EDQUOT: code = kDiskFull; break;
    default: break;
  }
  return Failure(code, std::strerror(err));
}

}  // namespace dos
