// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// On-disk layout of FAT volumes: the boot sector's parameter block, the MBR
// partition table and 32-byte directory entries. Pure functions over byte
// buffers, so they are tested in memory and fuzzed; no I/O here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos/bytes.h"
#include "platform/dos/reason.h"

namespace dos::fat {

using Bytes = std::span<const uint8_t>;

enum class FatType { Fat12, Fat16, Fat32 };
const char* FatTypeName(FatType type);

// Geometry of one volume, all in units of the volume's own sectors and
// counted from the volume's first sector.
struct Geometry {
  FatType type = FatType::Fat12;
  uint32_t bytesPerSector = 0;
  uint32_t sectorsPerCluster = 0;
  uint32_t reservedSectors = 0;
  uint32_t fatCount = 0;
  uint32_t sectorsPerFat = 0;
  uint32_t rootEntries = 0;     // FAT12/16 fixed root directory
  uint32_t rootDirSectors = 0;  // FAT12/16
  uint32_t totalSectors = 0;
  uint32_t firstDataSector = 0;
  uint32_t clusterCount = 0;  // data clusters 2 .. clusterCount + 1
  uint32_t rootCluster = 0;   // FAT32
  uint32_t fsInfoSector = 0;  // FAT32; 0 when the volume has none
  bool fatMirroring = true;   // FAT32 ext flags bit 7 clear
  uint32_t activeFat = 0;     // the copy that is read

  uint32_t bytesPerCluster() const { return bytesPerSector * sectorsPerCluster; }
  uint64_t volumeBytes() const { return uint64_t{totalSectors} * bytesPerSector; }
  uint32_t firstRootSector() const { return reservedSectors + fatCount * sectorsPerFat; }
  uint64_t clusterSector(uint32_t cluster) const { return firstDataSector + uint64_t{cluster - 2} * sectorsPerCluster; }
  uint32_t maxCluster() const { return clusterCount + 1; }
};

// Boot sector fields (offset, size):
//   0 jump (3)  3 OEM name (8)  11 bytes per sector (2)  13 sectors per
//   cluster (1)  14 reserved sectors (2)  16 FAT count (1)  17 root entries
//   (2)  19 total sectors 16 (2)  21 media (1)  22 sectors per FAT 16 (2)
//   24 sectors per track (2)  26 heads (2)  28 hidden sectors (4)
//   32 total sectors 32 (4)
//   FAT32 only: 36 sectors per FAT 32 (4)  40 ext flags (2)  42 version (2)
//   44 root cluster (4)  48 FSInfo sector (2)  50 backup boot sector (2)
//   510 signature 55 AA.
inline constexpr size_t kBootSectorMin = 512;

// The geometry in a boot sector (at least its first 512 bytes), or nullopt
// with error saying which field is wrong. The FAT type follows from the
// cluster count, as DOS decides it.
std::optional<Geometry> ParseBootSector(Bytes sector, Reason& error);

// Partition table entries at 446 + 16 * i (offset, size): 0 status (1),
// 4 type (1), 8 first LBA (4), 12 sector count (4). LBA units of 512 bytes.
struct PartitionEntry {
  uint8_t status = 0;
  uint8_t type = 0;
  uint32_t firstLba = 0;
  uint32_t sectorCount = 0;
};
inline constexpr uint32_t kMbrSectorBytes = 512;

// The four primary entries, or nullopt when the sector carries no plausible
// partition table (no 55 AA, or a status byte other than 00/80).
std::optional<std::array<PartitionEntry, 4>> ParsePartitionTable(Bytes sector);
bool IsFatPartitionType(uint8_t type);
bool IsExtendedPartitionType(uint8_t type);

// Directory entry fields (offset, size): 0 name (8)  8 extension (3)
//   11 attribute (1)  12 NT case flags (1)  13 creation tenths (1)
//   14 creation time (2)  16 creation date (2)  18 last access date (2)
//   20 first cluster high (2, FAT32)  22 write time (2)  24 write date (2)
//   26 first cluster low (2)  28 size (4).
inline constexpr size_t kDirEntrySize = 32;
namespace dirent {
inline constexpr size_t kName = 0, kAttr = 11, kCreateTenths = 13, kCreateTime = 14, kCreateDate = 16, kAccessDate = 18,
                        kClusterHigh = 20, kWriteTime = 22, kWriteDate = 24, kClusterLow = 26, kSize = 28;
}

enum class EntryKind { End, Free, LongName, VolumeLabel, File };
EntryKind ClassifyEntry(Bytes entry);

// The 11-byte stored name with the 0x05 lead byte turned back into 0xE5.
std::array<char, 11> StoredName(Bytes entry);
uint32_t FirstCluster(Bytes entry, FatType type);
void SetFirstCluster(std::span<uint8_t> entry, uint32_t cluster, FatType type);

// "MSDOS.SYS" -> "MSDOS   SYS". With wildcards allowed, '*' fills its part
// with '?'. nullopt when the text is no 8.3 name.
std::optional<std::array<char, 11>> ToStoredName(std::string_view name, bool wildcards);
// "MSDOS   SYS" -> "MSDOS.SYS".
std::string DisplayName(const std::array<char, 11>& stored);
// Case-blind match of a stored name against a pattern ('?' matches any).
bool NameMatches(const std::array<char, 11>& stored, const std::array<char, 11>& pattern);

// DOS date and time of a broken-down local time (clamped to 1980..2107).
struct DosStamp {
  uint16_t date = 0;
  uint16_t time = 0;
  uint8_t tenths = 0;  // creation time's 10 ms units, 0..199
};
DosStamp ToDosStamp(int year, int month, int day, int hour, int minute, int second);

}  // namespace dos::fat
