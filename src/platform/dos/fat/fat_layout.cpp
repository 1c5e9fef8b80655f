// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "fat_layout.h"
#include "platform/dos/reason.h"

#include "../ascii.h"

#include <algorithm>

namespace dos::fat {

// Turns the raw bytes of boot sectors, partition tables and directory entries into checked values,
// and builds the 8.3 names, cluster fields and date stamps that go back into entries.
// ParseBootSector fills a Geometry field by field and stops at the first bad one, so later
// arithmetic relies on earlier checks. The FAT type it derives tells FirstCluster and
// SetFirstCluster whether the high cluster word counts. StoredName and ToStoredName yield the same
// 11-byte form, which NameMatches compares and DisplayName turns back into text. No state is kept
// between calls.
const char* FatTypeName(FatType type) {
  switch (type) {
    case FatType::Fat12: return "FAT12";
    case FatType::Fat16: return "FAT16";
    case FatType::Fat32: return "FAT32";
  }
  return "FAT";
}

namespace {

// v & (v - 1) clears the lowest set bit; zero would pass that test, so it is ruled out first.
bool IsPowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// LocateVolume compares the error's format with kReasonDamagedBoot to tell a damaged FAT volume
// from an image that is none, so failures ahead of the signature check use plain reasons instead.
std::optional<Geometry> Damaged(Reason& error, Reason what) {
  error = ReasonWith(kReasonDamagedBoot, {what});
  return std::nullopt;
}

}  // namespace

std::optional<Geometry> ParseBootSector(Bytes b, Reason& error) {
  if (b.size() < kBootSectorMin) {
    error = QT_TRANSLATE_NOOP("reason", "the image is too short to hold a boot sector");
    return std::nullopt;
  }
  if (b[0] != 0xEB && b[0] != 0xE9) {
    error = QT_TRANSLATE_NOOP("reason", "no FAT boot sector");
    return std::nullopt;
  }
  if (b[510] != 0x55 || b[511] != 0xAA) return Damaged(error, QT_TRANSLATE_NOOP("reason", "no boot signature"));

  Geometry g;
  g.bytesPerSector = Le16(b, 11);
  if (g.bytesPerSector < 512 || g.bytesPerSector > 4096 || !IsPowerOfTwo(g.bytesPerSector))
    return Damaged(error, ReasonWith(kReasonBytesPerSector, {std::to_string(g.bytesPerSector)}));
  g.sectorsPerCluster = b[13];
  // Rejecting zero here also keeps the cluster count division below defined.
  if (!IsPowerOfTwo(g.sectorsPerCluster))
    return Damaged(error, ReasonWith(kReasonSectorsPerCluster, {std::to_string(g.sectorsPerCluster)}));
  g.reservedSectors = Le16(b, 14);
  if (g.reservedSectors == 0) return Damaged(error, QT_TRANSLATE_NOOP("reason", "no reserved sectors"));
  g.fatCount = b[16];
  if (g.fatCount == 0) return Damaged(error, QT_TRANSLATE_NOOP("reason", "no FAT"));
  const uint8_t media = b[21];
  if (media != 0xF0 && media < 0xF8) return Damaged(error, ReasonWith(kReasonMediaByte, {std::to_string(media)}));
  g.rootEntries = Le16(b, 17);
  const uint32_t total16 = Le16(b, 19);
  g.totalSectors = total16 != 0 ? total16 : Le32(b, 32);
  if (g.totalSectors == 0) return Damaged(error, QT_TRANSLATE_NOOP("reason", "no sectors"));
  // Kept beyond the size choice: a non-zero value also marks the FAT12/16 form of the parameter
  // block, checked once the type is known.
  const uint32_t fat16Size = Le16(b, 22);
  g.sectorsPerFat = fat16Size != 0 ? fat16Size : Le32(b, 36);
  if (g.sectorsPerFat == 0) return Damaged(error, "FAT size 0");

  // Rounded up to whole sectors: 224 entries * 32 = 7168 bytes, 14 sectors of 512. With no root
  // entries it comes to 0.
  g.rootDirSectors = (g.rootEntries * 32 + g.bytesPerSector - 1) / g.bytesPerSector;
  // Summed in 64 bits, as a huge FAT size times the count could wrap and pass the check below.
  // Once meta is under totalSectors, the narrowing cast loses nothing.
  const uint64_t meta = uint64_t{g.reservedSectors} + uint64_t{g.fatCount} * g.sectorsPerFat + g.rootDirSectors;
  if (meta >= g.totalSectors) return Damaged(error, QT_TRANSLATE_NOOP("reason", "no room for data"));
  g.firstDataSector = static_cast<uint32_t>(meta);
  // Sectors left over after the last whole cluster are dropped. 2880 sectors with 1 reserved, 2
  // FATs of 9 and 14 for the root leave 2847 clusters of one sector, so FAT12.
  g.clusterCount = (g.totalSectors - g.firstDataSector) / g.sectorsPerCluster;
  if (g.clusterCount == 0) return Damaged(error, QT_TRANSLATE_NOOP("reason", "no data clusters"));
  // Cluster numbers are 28 bits on FAT32; 0x0FFFFFF7 and up are markers.
  if (g.clusterCount > 0x0FFFFFF5) return Damaged(error, QT_TRANSLATE_NOOP("reason", "too many clusters"));

  g.type = g.clusterCount < 4085 ? FatType::Fat12 : g.clusterCount < 65525 ? FatType::Fat16 : FatType::Fat32;
  if (g.type == FatType::Fat32) {
    // Offsets 40 to 48 hold the FAT32 fields only in a FAT32 block, so this must come before they
    // are read.
    if (fat16Size != 0 || g.rootEntries != 0)
      return Damaged(error, "FAT32 cluster count with a FAT12/16 parameter block");
    if (Le16(b, 42) != 0) return Damaged(error, QT_TRANSLATE_NOOP("reason", "unknown FAT32 version"));
    const uint16_t flags = Le16(b, 40);
    // Bit 7 set turns mirroring off, and the low four bits then name the copy in use: flags 0x81
    // select copy 1.
    g.fatMirroring = (flags & 0x80) == 0;
    g.activeFat = g.fatMirroring ? 0 : (flags & 0x0F);
    if (g.activeFat >= g.fatCount) return Damaged(error, QT_TRANSLATE_NOOP("reason", "active FAT out of range"));
    g.rootCluster = Le32(b, 44);
    if (g.rootCluster < 2 || g.rootCluster > g.maxCluster())
      return Damaged(error, QT_TRANSLATE_NOOP("reason", "root cluster out of range"));
    const uint16_t fsInfo = Le16(b, 48);
    // An unusable FSInfo number counts as none instead of failing the volume; at or past
    // reservedSectors it would point into the FATs or beyond.
    g.fsInfoSector = (fsInfo == 0 || fsInfo == 0xFFFF || fsInfo >= g.reservedSectors) ? 0 : fsInfo;
  } else {
    if (fat16Size == 0 || g.rootEntries == 0)
      return Damaged(error, std::string(FatTypeName(g.type)) + " cluster count with a FAT32 parameter block");
  }
  const uint64_t bitsPerEntry = g.type == FatType::Fat12 ? 12 : g.type == FatType::Fat16 ? 16 : 32;
  // Entries 0 and 1 belong to no cluster, hence the + 2. For 2847 FAT12 clusters, 2849 * 12 =
  // 34188 bits fit into 9 sectors of 512 bytes (36864 bits).
  if ((uint64_t{g.clusterCount} + 2) * bitsPerEntry > uint64_t{g.sectorsPerFat} * g.bytesPerSector * 8)
    return Damaged(error, QT_TRANSLATE_NOOP("reason", "the FAT is too small for the cluster count"));
  return g;
}

std::optional<std::array<PartitionEntry, 4>> ParsePartitionTable(Bytes b) {
  if (b.size() < kMbrSectorBytes || b[510] != 0x55 || b[511] != 0xAA) return std::nullopt;
  std::array<PartitionEntry, 4> table;
  for (size_t i = 0; i < 4; ++i) {
    const size_t at = 446 + 16 * i;
    PartitionEntry& e = table[i];
    e.status = b[at];
    // One odd status refuses the whole table, since other boot sectors end in 55 AA too. Ranges
    // and overlaps are left to LocateVolume.
    if (e.status != 0x00 && e.status != 0x80) return std::nullopt;
    e.type = b[at + 4];
    e.firstLba = Le32(b, at + 8);
    e.sectorCount = Le32(b, at + 12);
  }
  return table;
}

// LocateVolume asks this only when it picks a partition itself; one chosen by number is judged by
// its boot sector.
bool IsFatPartitionType(uint8_t type) {
  switch (type) {
    case 0x01:
    case 0x04:
    case 0x06:
    case 0x0B:
    case 0x0C:
    case 0x0E: return true;
    default: return false;
  }
}

bool IsExtendedPartitionType(uint8_t type) { return type == 0x05 || type == 0x0F || type == 0x85; }

EntryKind ClassifyEntry(Bytes e) {
  if (e[0] == 0x00) return EntryKind::End;
  if (e[0] == 0xE5) return EntryKind::Free;
  const uint8_t attr = e[dirent::kAttr];
  // Must precede the label test, because long-name parts have bit 0x08 set as well.
  if ((attr & 0x3F) == 0x0F) return EntryKind::LongName;
  if (attr & 0x08) return EntryKind::VolumeLabel;
  // Subdirectories land here too; callers test faDirectory themselves.
  return EntryKind::File;
}

std::array<char, 11> StoredName(Bytes e) {
  std::array<char, 11> name;
  for (size_t i = 0; i < 11; ++i) name[i] = static_cast<char>(e[i]);
  // A real 0xE5 lead byte is stored as 0x05, as 0xE5 marks a free slot.
  if (e[0] == 0x05) name[0] = static_cast<char>(0xE5);
  return name;
}

uint32_t FirstCluster(Bytes e, FatType type) {
  uint32_t c = Le16(e, dirent::kClusterLow);
  if (type == FatType::Fat32) c |= uint32_t{Le16(e, dirent::kClusterHigh)} << 16;
  return c;
}

void SetFirstCluster(std::span<uint8_t> e, uint32_t cluster, FatType type) {
  Put16(e, dirent::kClusterLow, static_cast<uint16_t>(cluster));
  // On FAT12/16 the high word is left as it was, and FirstCluster ignores it there.
  if (type == FatType::Fat32) Put16(e, dirent::kClusterHigh, static_cast<uint16_t>(cluster >> 16));
}

namespace {

bool IsNameChar(unsigned char c) {
  if (c >= 0x80) return true;  // code page characters
  if (c >= 'A' && c <= 'Z') return true;
  if (c >= 'a' && c <= 'z') return true;
  if (c >= '0' && c <= '9') return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool FillPart(std::string_view part, char* out, size_t width, bool wildcards) {
  size_t n = 0;
  for (size_t i = 0; i < part.size(); ++i) {
    const char c = part[i];
    // Tested before the width, so "ABCDEFGH*" still passes; text after the '*' fails the part.
    if (wildcards && c == '*') {
      while (n < width) out[n++] = '?';
      return i + 1 == part.size();
    }
    if (n == width) return false;
    if (wildcards && c == '?') {
      out[n++] = '?';
      continue;
    }
    if (!IsNameChar(static_cast<unsigned char>(c))) return false;
    out[n++] = UpperAscii(c);
  }
  return true;
}

}  // namespace

std::optional<std::array<char, 11>> ToStoredName(std::string_view name, bool wildcards) {
  std::array<char, 11> out;
  out.fill(' ');
  const size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (base.empty() || ext.find('.') != std::string_view::npos) return std::nullopt;
  if (!FillPart(base, out.data(), 8, wildcards) || !FillPart(ext, out.data() + 8, 3, wildcards)) return std::nullopt;
  // A bare "*" means every extension too, as DOS reads it.
  if (wildcards && base == "*" && dot == std::string_view::npos) std::fill(out.begin() + 8, out.end(), '?');
  return out;
}

std::string DisplayName(const std::array<char, 11>& s) {
  // Every directory walk names every entry: one string, no temporaries.
  size_t base = 8, ext = 3;
  while (base > 0 && s[base - 1] == ' ') --base;
  while (ext > 0 && s[8 + ext - 1] == ' ') --ext;
  std::string name(s.data(), base);
  if (ext > 0) name.append(1, '.').append(s.data() + 8, ext);
  return name;
}

bool NameMatches(const std::array<char, 11>& stored, const std::array<char, 11>& pattern) {
  for (size_t i = 0; i < 11; ++i) {
    if (pattern[i] == '?') continue;
    if (UpperAscii(stored[i]) != UpperAscii(pattern[i])) return false;
  }
  return true;
}

DosStamp ToDosStamp(int year, int month, int day, int hour, int minute, int second) {
  // Month and day count from 1, so the earliest date is 33, not 0.
  if (year < 1980) return DosStamp{(0 << 9) | (1 << 5) | 1, 0, 0};
  if (year > 2107) {
    year = 2107, month = 12, day = 31, hour = 23, minute = 59, second = 58;
  }
  second = std::clamp(second, 0, 59);  // a leap second keeps the minute
  DosStamp s;
  // Only the seconds are clamped: month must be 1 to 12 and the other fields in range, or their
  // bits run into each other.
  s.date = static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
  s.time = static_cast<uint16_t>((hour << 11) | (minute << 5) | (second / 2));
  // The time field counts two-second steps, so an odd second goes here: 31 becomes 15 steps and
  // 100 units.
  s.tenths = static_cast<uint8_t>((second % 2) * 100);
  return s;
}

}  // namespace dos::fat
