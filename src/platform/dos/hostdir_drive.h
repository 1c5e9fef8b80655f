// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// A drive that is a directory of the host: a copied Windows 95 drive, or a
// FAT volume that Linux has mounted.
#pragma once

#include <memory>
#include <string>

#include "drive.h"

namespace dos {

// The directory at root (an absolute host path) as a drive. Names are
// matched without regard to letter case against the directory's entries.
// DOS attributes: on a vfat mount the volume's own attribute byte; elsewhere
// read-only is the absence of write permission and hidden, system and
// archive are kept in the extended attribute user.DOSATTRIB ("0x27"), as
// Wine and Samba keep them (host_attr.h).
// Why every call fails while another program holds the folder's lock.
inline constexpr const char* kFolderInUseReason = "the drive folder is in use by another program";

std::unique_ptr<Drive> OpenHostDirectory(const std::string& root);

}  // namespace dos
