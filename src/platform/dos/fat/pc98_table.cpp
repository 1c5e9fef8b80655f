// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "pc98_table.h"

#include "fat_layout.h"

namespace dos::fat {

namespace {
// Turns the fixed-size entries of a PC-98 table into absolute sector ranges. Each used entry is
// checked against the disk's geometry, then its cylinder, head and sector become a linear first
// sector and an exclusive end. One bad used entry rejects the whole table.
constexpr size_t kBoot = 0, kSystem = 1, kStartSector = 8, kStartHead = 9, kStartCylinder = 10, kEndSector = 12,
                 kEndHead = 13, kEndCylinder = 14, kName = 16, kNameSize = 16;
}  // namespace

std::optional<std::vector<Pc98Partition>> ParsePc98Table(std::span<const uint8_t> table, const DiskGeometry& g) {
  // The size check keeps every subspan below inside the table.
  if (table.size() < kPc98TableBytes || g.sectorsPerTrack == 0 || g.heads == 0) return std::nullopt;
  std::vector<Pc98Partition> out;
  for (size_t i = 0; i < kPc98Entries; ++i) {
    const auto e = table.subspan(i * kPc98EntrySize, kPc98EntrySize);
    // Skipped before the range checks, so leftover bytes in an unused entry cannot reject the
    // table.
    if (e[kSystem] == 0) continue;
    const uint32_t startSector = e[kStartSector], startHead = e[kStartHead], endSector = e[kEndSector],
                   endHead = e[kEndHead];
    const uint32_t startCylinder = Le16(e, kStartCylinder), endCylinder = Le16(e, kEndCylinder);
    if (startCylinder == 0 || startSector >= g.sectorsPerTrack || startHead >= g.heads ||
        endSector >= g.sectorsPerTrack || endHead >= g.heads)
      return std::nullopt;
    const uint64_t perCylinder = g.sectorsPerCylinder();
    // With 8 heads of 17 sectors, a start at cylinder 1, head 0, sector 0 gives 136; end cylinder
    // 2 with head and sector 0 gives 408, so 272 sectors.
    const uint64_t first = startCylinder * perCylinder + uint64_t{startHead} * g.sectorsPerTrack + startSector;
    // DOS ends a partition with a whole cylinder and writes its end head
    // and sector as 0; any other end names the partition's last sector.
    const uint64_t end = (endHead == 0 && endSector == 0)
                             ? (uint64_t{endCylinder} + 1) * perCylinder
                             : endCylinder * perCylinder + uint64_t{endHead} * g.sectorsPerTrack + endSector + 1;
    // Also keeps the unsigned subtraction for sectorCount from wrapping.
    if (end <= first) return std::nullopt;
    Pc98Partition p;
    // Counts table slots, not results: used slots 0 and 2 become partitions 1 and 3.
    p.number = static_cast<int>(i) + 1;
    p.boot = e[kBoot];
    p.system = e[kSystem];
    p.firstSector = first;
    p.sectorCount = end - first;
    p.name.assign(reinterpret_cast<const char*>(e.data() + kName), kNameSize);
    while (!p.name.empty() && (p.name.back() == ' ' || p.name.back() == '\0')) p.name.pop_back();
    out.push_back(std::move(p));
  }
  if (out.empty()) return std::nullopt;
  return out;
}

}  // namespace dos::fat
