// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// A drive that is a directory of the host: a copied Windows 95 drive, or a
// FAT volume that Linux has mounted.
#pragma once

#include <memory>
#include <string>

#include "platform/dos/drive.h"
#include "platform/dos/reason.h"

namespace dos {

// Why every call fails while another program holds the folder's lock.
inline constexpr const char* kFolderInUseReason =
    QT_TRANSLATE_NOOP("reason", "the drive folder is in use by another program");

// The directory at root (an absolute host path) as a drive, for the whole
// run: names are resolved beneath it only (host_path.h) and matched without
// regard to letter case against the directory's entries; a root moved,
// replaced or removed since makes the drive not ready. DOS attributes are
// kept as Wine and Samba keep them, or in a vfat mount's own byte
// (host_attr.h). Each access holds an advisory lock on the directory, and
// attributes set during an access reach the disk only at its end, and only
// when they differ from the file's own.
std::unique_ptr<Drive> OpenHostDirectory(const std::string& root);

}  // namespace dos
