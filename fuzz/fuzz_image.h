// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// What the fuzz targets share: a sparse in-memory image and the load and
// save that the drive makes on it, judged by an oracle (fuzz_image.cpp).
#pragma once

#include <cstdint>

#include "platform/dos/fat/fat_volume.h"

namespace fuzzimage {

// Large enough for the seed volumes; the image is sparse, so its size
// costs nothing until written.
inline constexpr uint64_t kImageSize = 64ull << 20;

// A load and a save as the drive makes them. A save that reports success
// must read back, and must leave every other sound file and directory, in
// the root or below it, with the same chain and bytes. The root's other
// entries and the FAT32 root directory may not share a cluster with the
// saved file's old chain at all (such a save must be refused). Left out
// of the judgment: files below the root that are cross-linked with it
// (only the root is checked for that), and files cross-linked with the
// root directory itself, whose bytes change with every entry written.
// Aborts on a fault.
void LoadAndSave(dos::fat::ImageIo& io, int partition);

}  // namespace fuzzimage
