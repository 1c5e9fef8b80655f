// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Disks that PC emulators keep as a header followed by the raw sectors:
// Anex86's HDI (also written by 86Box and the PC-98 emulators), 86Box's HDX
// and T98-Next's NHD. The header says where the sectors start and what the
// disk's geometry is; the sectors are then read and written in place, like
// a raw image's, and the header is never touched. Pure functions over the
// file's first bytes, so every case is a table test.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/dos/disk_kind.h"
#include "platform/dos/reason.h"

namespace dos::fat {

// Cylinders, heads and sectors as the disk's own header gives them; the
// sectors of a PC-98 partition table are counted in these.
struct DiskGeometry {
  uint32_t sectorBytes = 512;
  uint32_t sectorsPerTrack = 0;
  uint32_t heads = 0;
  uint32_t cylinders = 0;

  uint64_t sectorsPerCylinder() const { return uint64_t{sectorsPerTrack} * heads; }
  // nullopt when the product does not fit in 64 bits (a header that lies).
  std::optional<uint64_t> totalBytes() const;
};

// HDI, HDX or NHD, as its row in disk_kind.h names it.
using ContainerKind = DiskKind;
constexpr const char* ContainerName(ContainerKind kind) { return RowOf(kind).name; }

struct DiskContainer {
  ContainerKind kind = ContainerKind::Hdi;
  uint64_t dataOffset = 0;  // where sector 0 starts in the file
  uint64_t dataBytes = 0;   // how many bytes of sectors follow
  DiskGeometry geometry;
};

struct ContainerProbe {
  std::optional<DiskContainer> container;
  // Set when the header is of a kind above but does not fit the file (a
  // header that lies): one line for the user, and the file is refused.
  Reason refusal;
  // Set when the start is an HDI header in all but a header or sector
  // size no emulator writes: the file is opened as a raw disk, and this
  // line, naming the field, is the reason when it holds no FAT volume.
  Reason hint;
};

// How many of the file's first bytes ProbeDiskContainer wants to see.
inline constexpr size_t kContainerHeadBytes = 512;

// head: the file's first bytes (up to kContainerHeadBytes); fileSize: its
// size. Neither container nor refusal set: the file is none of these kinds.
ContainerProbe ProbeDiskContainer(std::span<const uint8_t> head, uint64_t fileSize);

}  // namespace dos::fat
