// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// FAT volumes inside disk image files.
#pragma once

#include <memory>
#include <string>

#include "drive.h"
#include "platform/dos/reason.h"

namespace dos {

// The highest partition number: a PC-98 table has sixteen entries, an MBR
// four.
inline constexpr int kMaxPartition = 16;

// Opens the FAT volume in the image file at path: a bare volume, or the
// partition `partition` (1 to 4 of an MBR, 1 to 16 of a PC-98 table) of a
// whole disk, or with partition 0 its first FAT partition. The file may be
// a raw image, an emulator's disk with a header (HDI, HDX, NHD), or a
// format that qemu-nbd serves. No drive, and why (one line, for the user),
// when the file holds no usable FAT volume.
//
// When another program (a running virtual machine) holds a lock on the
// image, the drive still opens, every access to it fails as not ready
// (WasInUseAtOpen), and it never writes, even once the image is free: what
// it read while it was held were the defaults.
//
// A served image (any format but raw) is first asked of QEMU which files
// it opens, and refused, naming the file, when one it writes lies outside
// the image's folder, or one it names is not a regular file, has a second
// name, or is another user's (vm/qemu_files.h); QEMU's programs then run
// inside walls that grant those files only (vm/confine.h). Its check
// (qemu-img check) runs before it is served, again when the file changed
// other than through our server. The server is read-only until a write,
// and lingers a moment after an access for the next. Each QEMU program has
// kQemuSeconds. Every access of a drive on an image file first takes our
// own lock on it (waiting for another Tovaki, 30 seconds at most).
Opened<std::unique_ptr<Drive>> OpenImageDrive(const std::string& path, int partition);

// True for a disk image drive that another program held when it opened.
bool WasInUseAtOpen(const Drive& drive);

// True for a disk image that could only be opened for reading (the user's
// own rights, or a read-only mount): it can be read, never saved.
bool IsReadOnlyImage(const Drive& drive);

// The disk image's format as QEMU names it ("raw", "qcow2", "vpc" ...); ""
// for a drive that is no disk image.
std::string ImageFormatOf(const Drive& drive);

// True for a disk image whose volume was found through a PC-98 partition
// table: on such a machine the boot partition is drive A:.
bool IsPc98Disk(const Drive& drive);

// The reason given while the image is locked by another program.
inline constexpr const char* kImageInUseReason =
    QT_TRANSLATE_NOOP("reason", "the disk image is in use by another program");
// The reason a save is refused on a drive that was in use when it opened:
// what was read then were the defaults, not the image's file.
inline constexpr const char* kImageWasInUseReason = QT_TRANSLATE_NOOP(
    "reason", "the disk image was in use by another program when Tovaki started: start Tovaki again to change it");

}  // namespace dos
