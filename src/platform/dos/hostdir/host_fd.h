// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Small pieces shared by the code that calls the host for a host folder:
// the descriptor that closes itself (fd.h), the name of an entry held by a
// descriptor, and the DOS error for an errno.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/fd.h"

namespace dos {

// "/proc/self/fd/N": reaches the entry behind fd and nothing else, for the
// calls (extended attributes, chmod, reopening) that take no O_PATH
// descriptor.
std::string FdPath(int fd);

// The failure for err, with the host's own words as its reason; a missing
// entry gives notFound.
Result HostFail(int err, int16_t notFound = kFileNotFound);

}  // namespace dos
