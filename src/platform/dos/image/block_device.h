// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// A real machine's disk or card in a reader, as a block device (/dev/sdb,
// /dev/sdb1): opened as a raw disk image is, but exclusively, so that a
// device the kernel has mounted, or another program holds, is never
// written under it; with the user's own rights, never more.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/fd.h"

namespace dos {

// Opens the disk image file or block device at path for reading and
// writing, else (no right to write, a read-only medium) for reading only:
// the descriptor (its owner), with writable saying which. A block device is opened
// with O_EXCL; a refusal says where it is mounted, or that another
// program has it, or which rights a user needs for it.
Opened<Fd> OpenDiskFile(const std::string& path, bool& writable);

// Where the device numbered rdev, or a partition of it, is mounted (the
// first such mount point); "" when it is not mounted.
std::string MountPointOf(dev_t rdev);

}  // namespace dos
