// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Small pieces shared by the code that calls the host for a host folder:
// the descriptor that closes itself and the name of an entry held by a
// descriptor (fd.h), and the DOS error for an errno.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/fd.h"

namespace dos {

// The failure for err, with the host's own words as its reason; a missing
// entry gives notFound.
Result HostFail(int err, int16_t notFound = kFileNotFound);

}  // namespace dos
