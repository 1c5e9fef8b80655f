// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The on-disk layout helpers, in memory.
#include <gtest/gtest.h>

#include <vector>

#include "platform/dos/fat/fat_layout.h"

namespace {

using namespace dos::fat;
using dos::Put16;
using dos::Put32;

// A boot sector for `clusters` data clusters of one sector each, laid out
// as FAT12/16 (with a fixed root) or FAT32.
std::vector<uint8_t> BootSector(uint32_t clusters, bool fat32Layout) {
  // Everything not set below stays zero. The 16-bit sector total at offset 19 is such a field, and
  // its zero sends a reader to the 32-bit total at 32.
  std::vector<uint8_t> b(512, 0);
  b[0] = 0xEB, b[1] = 0x3C, b[2] = 0x90;
  Put16(b, 11, 512);
  b[13] = 1;
  const uint32_t reserved = fat32Layout ? 32 : 1;
  Put16(b, 14, static_cast<uint16_t>(reserved));
  b[16] = 2;
  b[21] = 0xF8;
  const uint32_t rootEntries = fat32Layout ? 0 : 512;
  Put16(b, 17, static_cast<uint16_t>(rootEntries));
  // Enough FAT for the widest entries the count could need.
  const uint32_t fatSectors = ((clusters + 2) * 4 + 511) / 512;
  // The areas add up so that taking them off the total again leaves exactly `clusters`. For 4085
  // in the FAT12/16 layout: 1 reserved + 2 * 32 FAT + 32 root + 4085 = 4182 sectors.
  const uint32_t total = reserved + 2 * fatSectors + rootEntries * 32 / 512 + clusters;
  Put32(b, 32, total);
  if (fat32Layout) {
    // The 16-bit FAT size at offset 22 stays zero here, which marks the block as FAT32. The root
    // directory then starts at cluster 2, and FSInfo is in sector 1.
    Put32(b, 36, fatSectors);
    Put32(b, 44, 2);
    Put16(b, 48, 1);
  } else {
    Put16(b, 22, static_cast<uint16_t>(fatSectors));
  }
  b[510] = 0x55, b[511] = 0xAA;
  return b;
}

// The rows sit on both sides of each limit: 4084 is the last FAT12 count and 4085 the first FAT16
// one, 65524 the last FAT16 count and 65525 the first FAT32 one.
TEST(FatLayout, TypeFollowsTheClusterCount) {
  struct Row {
    uint32_t clusters;
    bool fat32Layout;
    std::optional<FatType> type;
  } rows[] = {
      {1, false, FatType::Fat12},
      {4084, false, FatType::Fat12},
      {4085, false, FatType::Fat16},
      {65524, false, FatType::Fat16},
      {65525, true, FatType::Fat32},
      {200000, true, FatType::Fat32},
      // The block's layout must agree with what the count makes of it.
      {65525, false, std::nullopt},
      {65524, true, std::nullopt},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.clusters);
    dos::Reason error;
    const auto g = ParseBootSector(BootSector(r.clusters, r.fat32Layout), error);
    ASSERT_EQ(g.has_value(), r.type.has_value()) << error;
    // A refused row has no geometry to look at, so its check ends with the comparison above.
    if (!g) continue;
    EXPECT_EQ(g->type, *r.type);
    EXPECT_EQ(g->clusterCount, r.clusters);
  }
}

TEST(FatLayout, Fat32MirroringAndActiveCopy) {
  auto b = BootSector(70000, true);
  // Bit 7 turns mirroring off and the low four bits name the active copy, so 0x0081 means copy 1
  // alone.
  Put16(b, 40, 0x0081);
  dos::Reason error;
  auto g = ParseBootSector(b, error);
  ASSERT_TRUE(g) << error;
  EXPECT_FALSE(g->fatMirroring);
  EXPECT_EQ(g->activeFat, 1u);
  Put16(b, 40, 0x0082);  // only two copies
  EXPECT_FALSE(ParseBootSector(b, error));
  EXPECT_NE(error.text().find("active FAT"), std::string::npos);
  // The flags must be valid again, or the next refusal could still come from them and not from the
  // root cluster.
  Put16(b, 40, 0);
  // Data clusters are numbered from 2, so 70000 of them end at 70001.
  Put32(b, 44, 70002);  // past the last cluster
  EXPECT_FALSE(ParseBootSector(b, error));
}

// The stored form is eleven characters without a dot: the name padded to eight, the extension to
// three, in capitals. A star fills the rest of its field with question marks, so nothing may
// follow it within the field, and a lone star fills both fields.
TEST(FatLayout, StoredNames) {
  struct Row {
    const char* text;
    bool wildcards;
    const char* stored;  // nullptr: refused
  } rows[] = {
      {"MSDOS.SYS", false, "MSDOS   SYS"},
      {"msdos.sys", false, "MSDOS   SYS"},
      {"COMMAND.COM", false, "COMMAND COM"},
      {"README", false, "README     "},
      {"A.B", false, "A       B  "},
      {"LONGFI~1.TXT", false, "LONGFI~1TXT"},
      {"TOOLONGNAME.TXT", false, nullptr},
      {"A.TOOL", false, nullptr},
      {"A.B.C", false, nullptr},
      {".SYS", false, nullptr},
      {"", false, nullptr},
      {"A B.TXT", false, nullptr},
      {"A+B.TXT", false, nullptr},
      {"*.SYS", false, nullptr},
      {"*.SYS", true, "????????SYS"},
      {"*", true, "???????????"},
      {"IO.?YS", true, "IO      ?YS"},
      {"*.*", true, "???????????"},
      {"A*B.TXT", true, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    const auto s = ToStoredName(r.text, r.wildcards);
    ASSERT_EQ(s.has_value(), r.stored != nullptr);
    if (s) {
      // The stored name has no terminating null, so its length has to be given.
      EXPECT_EQ(std::string(s->data(), 11), r.stored);
    }
  }
  const std::array<char, 11> stored = *ToStoredName("MSDOS.SYS", false);
  EXPECT_EQ(DisplayName(stored), "MSDOS.SYS");
  EXPECT_EQ(DisplayName(*ToStoredName("README", false)), "README");
  EXPECT_TRUE(NameMatches(stored, *ToStoredName("*.SYS", true)));
  EXPECT_FALSE(NameMatches(stored, *ToStoredName("IO.SYS", false)));
}

TEST(FatLayout, DirectoryEntryKinds) {
  struct Row {
    uint8_t first, attr;
    EntryKind kind;
  } rows[] = {
      {0x00, 0x20, EntryKind::End},     {0xE5, 0x20, EntryKind::Free},       {'A', 0x0F, EntryKind::LongName},
      {'A', 0x4F, EntryKind::LongName}, {'T', 0x08, EntryKind::VolumeLabel}, {'A', 0x27, EntryKind::File},
      {'D', 0x10, EntryKind::File},     {0x05, 0x20, EntryKind::File},
  };
  for (const Row& r : rows) {
    // Only the first byte and the attribute byte are set, so the kind must follow from these two.
    // A directory (0x10) counts as File, and 0x4F is still a long name despite its extra bit.
    std::array<uint8_t, 32> e{};
    e[0] = r.first;
    e[11] = r.attr;
    EXPECT_EQ(ClassifyEntry(e), r.kind) << int(r.first) << " " << int(r.attr);
  }
  std::array<uint8_t, 32> kanji{};
  std::fill_n(kanji.begin(), 11, ' ');
  kanji[0] = 0x05;  // stands for a lead byte 0xE5
  // Without the cast a signed char would hold -27 here and never equal 0xE5.
  EXPECT_EQ(static_cast<uint8_t>(StoredName(kanji)[0]), 0xE5);
}

TEST(FatLayout, PartitionTables) {
  std::vector<uint8_t> mbr(512, 0);
  mbr[510] = 0x55, mbr[511] = 0xAA;
  // The second slot is the one filled, at 446 + 16 = 462; the parsed table counts from zero and
  // has it at index 1.
  mbr[446 + 16] = 0x80;
  mbr[446 + 16 + 4] = 0x0C;
  Put32(mbr, 446 + 16 + 8, 2048);
  Put32(mbr, 446 + 16 + 12, 4096);
  auto t = ParsePartitionTable(mbr);
  ASSERT_TRUE(t);
  EXPECT_EQ((*t)[1].type, 0x0C);
  EXPECT_EQ((*t)[1].firstLba, 2048u);
  EXPECT_EQ((*t)[1].sectorCount, 4096u);
  mbr[446] = 0x12;  // no status byte of a partition table
  EXPECT_FALSE(ParsePartitionTable(mbr));
  // The status byte is made valid again, so that the next refusal rests on the missing signature
  // alone.
  mbr[446] = 0;
  mbr[511] = 0;
  EXPECT_FALSE(ParsePartitionTable(mbr));
  for (uint8_t type : {0x01, 0x04, 0x06, 0x0B, 0x0C, 0x0E}) EXPECT_TRUE(IsFatPartitionType(type));
  for (uint8_t type : {0x00, 0x05, 0x07, 0x0F, 0x83, 0xEE}) EXPECT_FALSE(IsFatPartitionType(type));
}

// A date packs years since 1980, month and day as 7, 4 and 5 bits. Time counts in steps of two
// seconds, so 31 seconds become 15 steps and the odd second goes to `tenths` as 100 hundredths.
// Years out of range are clamped: 1970 gives the first moment of 1980, 2200 the last step of 2107
// (1980 + 127), 23:59:58.
TEST(FatLayout, DosStamps) {
  struct Row {
    int y, mo, d, h, mi, s;
    uint16_t date, time;
    uint8_t tenths;
  } rows[] = {
      {1995, 8, 24, 13, 45, 31, static_cast<uint16_t>((15 << 9) | (8 << 5) | 24),
       static_cast<uint16_t>((13 << 11) | (45 << 5) | 15), 100},
      {1980, 1, 1, 0, 0, 0, (0 << 9) | (1 << 5) | 1, 0, 0},
      {1970, 6, 1, 12, 0, 0, (0 << 9) | (1 << 5) | 1, 0, 0},  // before DOS time began
      {2200, 1, 1, 0, 0, 0, static_cast<uint16_t>((127 << 9) | (12 << 5) | 31),
       static_cast<uint16_t>((23 << 11) | (59 << 5) | 29), 0},
  };
  for (const Row& r : rows) {
    const DosStamp s = ToDosStamp(r.y, r.mo, r.d, r.h, r.mi, r.s);
    EXPECT_EQ(s.date, r.date) << r.y;
    EXPECT_EQ(s.time, r.time) << r.y;
    EXPECT_EQ(s.tenths, r.tenths) << r.y;
  }
}

}  // namespace
