// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The partition table of NEC PC-98 disks: the boot loader in sector 0, the
// table in sector 1, sixteen 32-byte entries whose start and end are
// cylinder, head and sector in the disk's own geometry (sectors counted
// from 0). Pure functions over the table's bytes; no I/O here.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "disk_container.h"

namespace dos::fat {

// Entry fields (offset, size): 0 boot byte (1; bit 7: bootable), 1 system
// byte (1; bit 7: active, 0: entry unused), 2 reserved (2), 4 boot loader
// sector, head (1 each) and cylinder (2), 8 start sector, head (1 each),
// 10 start cylinder (2), 12 end sector, head (1 each), 14 end cylinder
// (2), 16 name (16, padded with blanks).
inline constexpr size_t kPc98Entries = 16;
inline constexpr size_t kPc98EntrySize = 32;
inline constexpr size_t kPc98TableBytes = kPc98Entries * kPc98EntrySize;

struct Pc98Partition {
  int number = 0;  // 1 to 16, the entry's place in the table
  uint8_t boot = 0;
  uint8_t system = 0;
  uint64_t firstSector = 0;  // in the disk's sectors
  uint64_t sectorCount = 0;
  std::string name;  // blanks at the end taken off

  bool bootable() const { return (boot & 0x80) != 0; }
  uint64_t endSector() const { return firstSector + sectorCount; }  // one past the last
};

// The used entries of the table in sector 1, in table order, or nullopt
// when the bytes hold no PC-98 table: no entry in use, or one whose start
// or end is no place on a disk of this geometry (start in cylinder 0,
// where the table itself is; an end before the start; a head or sector
// beyond the geometry's). Entries that run past the disk's last cylinder
// are returned: the caller refuses them when chosen, as it says why.
std::optional<std::vector<Pc98Partition>> ParsePc98Table(std::span<const uint8_t> table, const DiskGeometry& geometry);

}  // namespace dos::fat
