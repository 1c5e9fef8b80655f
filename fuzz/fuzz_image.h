// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// What the fuzz targets share: a sparse in-memory image and the calls that
// a load and a save make on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/dos/image/fat_volume.h"

namespace fuzzimage {

// Large enough for the seed volumes; the image is sparse, so its size
// costs nothing until written.
inline constexpr uint64_t kImageSize = 64ull << 20;

// A load and a save as the drive makes them, with what the save wrote
// read back: a difference is a fault even when nothing crashed.
inline void LoadAndSave(dos::fat::ImageIo& io, int partition) {
  using namespace dos::fat;
  std::string error;
  auto volume = FatVolume::Open(io, partition, error);
  if (!volume) return;
  const DosStamp stamp = ToDosStamp(1995, 8, 24, 12, 0, 0);
  const auto msdos = *ToStoredName("MSDOS.SYS", false);
  RootEntry entry;
  std::string bytes;
  if (volume->find(msdos, 0x3F, entry).ok()) {
    volume->readFile(entry, bytes);
    volume->setAttr(entry, 0x20);
  }
  volume->find(*ToStoredName("*.*", true), 0x3F, entry);

  const std::string next = bytes + std::string(700, 'x');
  for (const char* name : {"MSDOS.SYS", "NEW.INI"}) {
    const auto stored = *ToStoredName(name, false);
    if (!volume->replaceFile(stored, next, stamp).ok()) continue;
    std::string back;
    if (!volume->refresh().ok() || !volume->find(stored, 0x3F, entry).ok() || !volume->readFile(entry, back).ok() ||
        back != next) {
      std::abort();  // a save that reported success did not stick
    }
  }
}

}  // namespace fuzzimage
