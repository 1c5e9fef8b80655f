// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Emulators' disks with a header (HDI, HDX, NHD) and PC-98 partition
// tables: the headers as a table of cases, then real FAT disks made by
// mkfs.fat and mcopy behind headers written here, saved through the store
// and read back by mtools at the data offset and by fsck.fat.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "app/testing.h"
#include "bootopts/store.h"
#include "image_fixture.h"
#include "store_on_image.h"
#include "platform/dos/dos.h"
#include "platform/dos/fat/disk_container.h"
#include "platform/dos/image_drive.h"
#include "app/host_options.h"
#include "platform/win/profile.h"
#include "support/testutil.h"

namespace {

using dos::fat::ContainerKind;
using dos::fat::DiskGeometry;
using imagetest::Image;
using imagetest::ImageLayout;
using imagetest::Quote;
using imagetest::Run;

// Stores the low byte first, as these headers and tables expect: 0x0140 becomes 0x40, 0x01. The
// string must already reach past the field, since nothing is appended.
void Put16(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 2; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}
void Put32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

using imagetest::Header;

// ---- Headers: found, refused when they lie, never found in a raw disk ----

struct HeaderCase {
  const char* name;
  ContainerKind kind;
  DiskGeometry geometry;
  // The data size written into the header, kept apart from the geometry so that a header can be
  // built whose two statements disagree.
  uint64_t dataBytes;
  int64_t fileExtra;  // bytes of the file beyond header + geometry's data
  // What to patch after the header is written: offset, value (32-bit).
  size_t patchAt;
  uint32_t patch;
  const char* refusal;  // nullptr: found; "": not a container at all
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

// 512 * 17 * 4 * 10 is 348,160 bytes, small enough to build in memory for each case.
constexpr DiskGeometry kSmall{512, 17, 4, 10};  // 340 KiB
constexpr uint64_t kSmallBytes = 512ull * 17 * 4 * 10;

// Each refusal case breaks one thing. HdiDataSizeDisagrees declares eleven cylinders of data
// against a geometry of ten, and its file gets 34,816 spare bytes, one cylinder, so that the end
// of the file cannot be the reason for the refusal. HdiGeometryOverflows uses a field of
// 0xFFFFFFFF, which a product taken in 32 bits could wrap back to a plausible size.
const HeaderCase kHeaders[] = {
    {"Hdi", ContainerKind::Hdi, kSmall, kSmallBytes, 0, 0, 0, nullptr},
    {"HdiWithSpareBytesAtTheEnd", ContainerKind::Hdi, kSmall, kSmallBytes, 4096, 0, 0, nullptr},
    {"Hdx", ContainerKind::Hdx, kSmall, kSmallBytes, 0, 0, 0, nullptr},
    {"Nhd", ContainerKind::Nhd, kSmall, kSmallBytes, 0, 0, 0, nullptr},
    {"Nhd256ByteSectors", ContainerKind::Nhd, {256, 33, 8, 10}, 256ull * 33 * 8 * 10, 0, 0, 0, nullptr},
    {"HdiCutShort", ContainerKind::Hdi, kSmall, kSmallBytes, -512, 0, 0, "runs past the end of the file"},
    {"HdiDataSizeDisagrees", ContainerKind::Hdi, kSmall, kSmallBytes, 512 * 17 * 4, 12, 512 * 17 * 4 * 11,
     "does not match its cylinders"},
    {"HdiGeometryOverflows", ContainerKind::Hdi, kSmall, kSmallBytes, 0, 24, 0xFFFFFFFF, "do not fit in its data"},
    {"HdxOddSectorSize", ContainerKind::Hdx, kSmall, kSmallBytes, 0, 16, 500, "sector size of 500 bytes"},
    {"HdxDataPastTheEnd", ContainerKind::Hdx, kSmall, kSmallBytes, 0, 8, 0x40000000, "runs past the end"},
    {"HdxZeroHeads", ContainerKind::Hdx, kSmall, kSmallBytes, 0, 24, 0, "zero"},
    {"NhdMoreCylindersThanData", ContainerKind::Nhd, kSmall, kSmallBytes, 0, 276, 11, "runs past the end"},
    {"NhdHeaderSizeTooSmall", ContainerKind::Nhd, kSmall, kSmallBytes, 0, 272, 16, "header size"},
    // A plausible HDI start with a header size no emulator writes is a raw
    // disk, not a lying header.
    {"HdiOddHeaderSizeIsNoHdi", ContainerKind::Hdi, kSmall, kSmallBytes, 0, 8, 1000, ""},
};

class HeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderTest, FoundOrRefusedWithAReason) {
  const HeaderCase& c = GetParam();
  std::string head = Header(c.kind, c.geometry, c.dataBytes);
  // Taken before the padding below, because the data begins right behind the header proper and
  // dataOffset is checked against this size.
  const uint64_t headerBytes = head.size();
  // An offset of 0 stands for no patch. The offset is tested and not the value, since HdxZeroHeads
  // patches in a zero.
  if (c.patchAt) Put32(head, c.patchAt, c.patch);
  // The probe is handed kContainerHeadBytes bytes, so a shorter header is padded with zeros to
  // that length.
  head.resize(std::max<size_t>(head.size(), dos::fat::kContainerHeadBytes), '\0');
  // No file is made; the probe is told a size. A negative fileExtra wraps when converted to
  // unsigned, and the sum wraps back: HdiCutShort gets 4096 + 348,160 - 512 = 351,744.
  const uint64_t fileSize = headerBytes + c.geometry.totalBytes().value() + c.fileExtra;
  const auto bytes = std::span(reinterpret_cast<const uint8_t*>(head.data()), dos::fat::kContainerHeadBytes);
  const dos::fat::ContainerProbe p = dos::fat::ProbeDiskContainer(bytes, fileSize);
  if (!c.refusal) {
    ASSERT_TRUE(p.container) << p.refusal;
    EXPECT_EQ(p.container->kind, c.kind);
    EXPECT_EQ(p.container->dataOffset, headerBytes);
    EXPECT_EQ(p.container->dataBytes, c.dataBytes);
    EXPECT_EQ(p.container->geometry.heads, c.geometry.heads);
    EXPECT_EQ(p.container->geometry.sectorBytes, c.geometry.sectorBytes);
  } else if (*c.refusal == '\0') {
    // Neither a container nor a refusal: that pair tells the caller to go on and treat the file as
    // a raw disk.
    EXPECT_FALSE(p.container);
    EXPECT_EQ(p.refusal, "");
  } else {
    EXPECT_FALSE(p.container);
    // The refusal has to name the format as well as the fault, so that a reader knows which header
    // was recognized.
    EXPECT_NE(p.refusal.text().find(dos::fat::ContainerName(c.kind)), std::string::npos) << p.refusal;
    EXPECT_NE(p.refusal.text().find(c.refusal), std::string::npos) << p.refusal;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, HeaderTest, ::testing::ValuesIn(kHeaders),
                         [](const auto& param) { return std::string(param.param.name); });

// Guards against false finds: the boot sectors and partition tables of ordinary images must not be
// mistaken for a header, nor refused as a broken one.
TEST(HeaderTest, RawDisksAreNoContainers) {
  testutil::TempDir dir;
  for (const ImageLayout& layout : imagetest::StandardImages()) {
    SCOPED_TRACE(layout.label);
    Image image(layout, dir.file(std::string(layout.label) + ".img"));
    const std::string bytes = testutil::ReadBytes(image.path());
    const auto head = std::span(reinterpret_cast<const uint8_t*>(bytes.data()), dos::fat::kContainerHeadBytes);
    const auto p = dos::fat::ProbeDiskContainer(head, bytes.size());
    EXPECT_FALSE(p.container);
    EXPECT_EQ(p.refusal, "");
  }
}

// An HDI header right in all but its header size or sector size, before no
// FAT volume: the refusal names that field, not the missing FAT.
TEST(HeaderTest, HdiWithAFieldNoEmulatorWritesNamesIt) {
  struct Case {
    const char* name;
    size_t patchAt;
    uint32_t patch;
    uint32_t dataBytes;  // at 12, to agree with the geometry
    const char* says;
  };
  // A sector size of 500 makes the geometry's total 340,000 bytes, so the data size is set to that
  // too and the sector size is left as the one field that is wrong.
  const Case cases[] = {
      {"header size", 8, 1000, static_cast<uint32_t>(kSmallBytes),
       "HDI header: a header size of 1000 bytes is not a multiple of 256 from 512 bytes to 1 MiB"},
      {"sector size", 16, 500, 500u * 17 * 4 * 10,
       "HDI header: a sector size of 500 bytes is not 256, 512, 1024 or 2048"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testutil::TempDir dir;
    std::string head = Header(ContainerKind::Hdi, kSmall, kSmallBytes);
    Put32(head, c.patchAt, c.patch);
    // Written for both cases; for the header size case it repeats the value that is already there.
    Put32(head, 12, c.dataBytes);
    const std::string disk = dir.file("disk.hdi");
    testutil::WriteBytes(disk, head + std::string(kSmallBytes, '\0'));
    // The probe reports a header size of 1000 as no container at all (HdiOddHeaderSizeIsNoHdi),
    // yet opening the disk still has to name that field.
    const auto opened = dos::OpenImageDrive(disk, 0);
    EXPECT_FALSE(opened.value);
    EXPECT_EQ(opened.result.reason, c.says);
  }
}

// ---- A real disk behind each header ------------------------------------

// One access that writes BootDelay.
void SaveDelay(const imagetest::StoreOnImage& store, const std::string& delay) {
  bootopts::BeginOptionsAccess();
  // MSDOS.SYS is read-only, hidden and system on the disk, but during an access it shows the
  // archive attribute alone. The callers that look for "ASHR" afterwards check that the others
  // come back when the access ends.
  EXPECT_EQ(dos::GetFileAttr(store.file()), dos::faArchive);
  EXPECT_TRUE(win::WritePrivateProfileString("Options", "BootDelay", delay.c_str(), store.file()));
  // A save that fails throws from here, so ending the access is the step that proves the write
  // went through.
  EXPECT_NO_THROW(bootopts::EndOptionsAccess());
}

// Reads through mtools, independently of the code under test; "file@@offset" tells it where the
// volume starts. A failed run returns its output behind a "?", so an error message is not taken
// for the contents of the file.
std::string Mtype(const std::string& file, uint64_t offset, const std::string& name) {
  const auto r = Run("mtype -i " + Quote(file + "@@" + std::to_string(offset)) + " ::" + name + " 2>&1");
  return r.status == 0 ? r.output : "?" + r.output;
}

struct ContainerCase {
  const char* name;
  ContainerKind kind;
  size_t base;  // into StandardImages
};

void PrintTo(const ContainerCase& c, std::ostream* os) { *os << c.name; }

// The base is an index into StandardImages, so reordering that list would change which disk each
// name here stands for.
const ContainerCase kContainers[] = {
    {"HdiFat16InMbr", ContainerKind::Hdi, 4},
    {"HdxFat16InMbr", ContainerKind::Hdx, 4},
    {"NhdFat16InMbr", ContainerKind::Nhd, 4},
    {"HdiBareFat16", ContainerKind::Hdi, 1},
};

class ContainerDiskTest : public ::testing::TestWithParam<ContainerCase> {};

TEST_P(ContainerDiskTest, SavesInPlaceBehindTheHeaderWhichKeepsEveryByte) {
  const ContainerCase& c = GetParam();
  testutil::TempDir dir;
  Image raw(imagetest::StandardImages()[c.base], dir.file("made.img"));
  imagetest::PopulateWin95(raw, imagetest::SampleMsdosSys());
  // These bytes are the whole raw disk, partition table included, and become the data behind the
  // header.
  const std::string sectors = testutil::ReadBytes(raw.path());
  // 16 heads of 32 sectors: 256 KiB cylinders, which every layout fills.
  DiskGeometry g{512, 32, 16, static_cast<uint32_t>(sectors.size() / (512 * 32 * 16))};
  // The cylinder count comes from a division that drops any remainder. This check fails if the
  // image is not a multiple of 262,144 bytes, since the header would then describe less than the
  // file holds.
  ASSERT_EQ(g.totalBytes().value(), sectors.size());
  const std::string header = Header(c.kind, g, sectors.size());
  const std::string disk = dir.file("disk");
  testutil::WriteBytes(disk, header + sectors);
  // mtools knows nothing of the header, so its length is added to the volume's offset in the raw
  // disk.
  const uint64_t volume = header.size() + raw.volumeOffset();

  const std::string delay(3 * raw.clusterBytes(), '7');  // more clusters than the file had
  testutil::StateHome state;
  // Read before the save, as the contents the restore further down must bring back.
  const std::string original = Mtype(disk, volume, "MSDOS.SYS");
  {
    std::string error;
    // The store lives in its own scope so that it is gone before the file is read back. Partition
    // 0 leaves the choice of volume to the opener.
    imagetest::StoreOnImage store(disk, 0, &error);
    ASSERT_TRUE(store.opened()) << error;
    SaveDelay(store, delay);
  }
  const std::string after = testutil::ReadBytes(disk);
  // Stops the test on a mismatch, since the comparisons below cut the file at offsets that assume
  // this size.
  ASSERT_EQ(after.size(), header.size() + sectors.size()) << "the file keeps its size";
  EXPECT_EQ(after.substr(0, header.size()), header) << "the header is never written";
  const std::string saved = Mtype(disk, volume, "MSDOS.SYS");
  EXPECT_NE(saved.find("BootDelay=" + delay + "\r\n"), std::string::npos) << saved.substr(0, 200);
  // A neighbour of MSDOS.SYS on the same volume: the extra clusters for the longer file must not
  // come out of its chain.
  EXPECT_EQ(Mtype(disk, volume, "IO.SYS"), imagetest::Pattern(3000, 'i'));
  // fsck.fat and mattrib judge the sectors as the raw disk they are.
  testutil::WriteBytes(raw.path(), after.substr(header.size()));
  EXPECT_EQ(raw.fsck(), "");
  EXPECT_EQ(raw.attributes("MSDOS.SYS"), "ASHR");
  EXPECT_EQ(raw.type("COMMAND.COM"), imagetest::Pattern(5000, 'c'));
  // The save kept the file it replaced, and it goes back whole.
  {
    std::string error;
    // A second store opens the disk afresh, so the restore works from what the first save left
    // behind and not from an open drive.
    imagetest::StoreOnImage store(disk, 0, &error);
    ASSERT_TRUE(store.opened()) << error;
    EXPECT_EQ(imagetest::RestoreLatest(), original);
  }
  EXPECT_EQ(Mtype(disk, volume, "MSDOS.SYS"), original);
  // The restore frees and rewrites clusters too, so the volume is checked again with the header
  // cut off.
  testutil::WriteBytes(raw.path(), testutil::ReadBytes(disk).substr(header.size()));
  EXPECT_EQ(raw.fsck(), "");
  EXPECT_EQ(raw.attributes("MSDOS.SYS"), "ASHR");
}

INSTANTIATE_TEST_SUITE_P(Kinds, ContainerDiskTest, ::testing::ValuesIn(kContainers),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ContainerDiskTest, LyingHeaderIsRefusedWithItsReasonAndNothingWritten) {
  testutil::TempDir dir;
  Image raw(imagetest::StandardImages()[1], dir.file("made.img"));
  imagetest::PopulateWin95(raw, imagetest::SampleMsdosSys());
  const std::string sectors = testutil::ReadBytes(raw.path());
  // Twice the cylinders the data has.
  const DiskGeometry g{512, 32, 16, static_cast<uint32_t>(2 * sectors.size() / (512 * 32 * 16))};
  // The name ends in .hdi while the header written below is HDX, and the error is expected to say
  // HDX: the format is told by the contents, not by the extension.
  const std::string disk = dir.file("disk.hdi");
  testutil::WriteBytes(disk, Header(ContainerKind::Hdx, g, 2 * sectors.size()) + sectors);
  const std::string before = testutil::ReadBytes(disk);
  const auto opened = dos::OpenImageDrive(disk, 0);
  const std::string error = opened.result.reason.text();
  EXPECT_EQ(opened.value, nullptr);
  EXPECT_NE(error.find("HDX header"), std::string::npos) << error;
  EXPECT_NE(error.find("past the end of the file"), std::string::npos) << error;
  EXPECT_EQ(testutil::ReadBytes(disk), before);
}

// ---- PC-98 partition tables --------------------------------------------

// A PC-98 disk of 8 heads of 32 sectors (128 KiB cylinders) in an HDI
// file: boot loader and table in cylinder 0, then each volume of `parts`
// at the cylinders its entry names.
struct Pc98Entry {
  // Both ends are inclusive, so an entry from 1 to 64 covers 64 cylinders, or 8 MiB at 128 KiB
  // each.
  uint16_t firstCylinder;
  uint16_t lastCylinder;
  bool bootable;
};

// The cylinder count is left at zero here; Pc98Disk fills it in for each disk.
constexpr DiskGeometry kPc98{512, 32, 8, 0};
constexpr uint64_t kPc98Cylinder = 512 * 32 * 8;

// Entries and volumes are paired by index. An entry may describe more than its volume holds, or
// reach past the disk, which is how the unsound tables are made; an entry is written as given,
// without a check.
std::string Pc98Disk(const std::vector<Pc98Entry>& entries, const std::vector<std::string>& volumes,
                     uint16_t cylinders) {
  std::string sectors(cylinders * kPc98Cylinder, '\0');
  // Sector 0: the boot loader's place, ending as the BIOS wants it.
  std::memcpy(sectors.data(),
              "\xeb\x1e"
              "IPL1",
              6);
  sectors[510] = '\x55';
  sectors[511] = '\xaa';
  for (size_t i = 0; i < entries.size(); ++i) {
    // The table starts in sector 1 with 32 bytes per entry: the first at byte 512, the second at
    // 544.
    const size_t at = 512 + 32 * i;
    sectors[at] = static_cast<char>(0x20 | (entries[i].bootable ? 0x80 : 0));
    sectors[at + 1] = static_cast<char>(0xa1);
    Put16(sectors, at + 10, entries[i].firstCylinder);
    Put16(sectors, at + 14, entries[i].lastCylinder);
    std::memcpy(sectors.data() + at + 16, "MS-DOS 6.20     ", 16);
  }
  // A disk cut short keeps what fits.
  for (size_t i = 0; i < volumes.size() && i < entries.size(); ++i) {
    const size_t at = entries[i].firstCylinder * kPc98Cylinder;
    // Keeps the disk at its size: replace() stops at the end of the string and substr() trims the
    // volume to the room that is left. With 100 cylinders, a volume at cylinder 65 keeps its first
    // 35. One that starts past the end is skipped, since replace() would throw on such an offset.
    if (at < sectors.size()) sectors.replace(at, volumes[i].size(), volumes[i].substr(0, sectors.size() - at));
  }
  DiskGeometry g = kPc98;
  g.cylinders = cylinders;
  // The header is built last, with the real cylinder count, so it agrees with the data even when
  // the partition table does not.
  return Header(ContainerKind::Hdi, g, sectors.size()) + sectors;
}

class Pc98Test : public ::testing::Test {
 protected:
  // The two volumes differ on purpose: the first holds MSDOS.SYS and its companions, the second
  // just OTHER.TXT, so opening the wrong one would show. Their bytes are kept as strings, from
  // which disk() builds a fresh image on each call.
  void SetUp() override {
    // Two 8 MiB FAT16 volumes: 64 cylinders each.
    const ImageLayout layout{"Pc98Part", 16, 8 * 1024, 512, 1};
    Image first(layout, dir_.file("first.img"));
    imagetest::PopulateWin95(first, imagetest::SampleMsdosSys());
    Image second(layout, dir_.file("second.img"));
    second.put("OTHER.TXT", imagetest::Pattern(9000, 'o'));
    first_ = testutil::ReadBytes(first.path());
    second_ = testutil::ReadBytes(second.path());
  }
  // The default of 129 cylinders is cylinder 0 with the loader and table plus two volumes of 64.
  // Every call writes to the same path and replaces the disk made before.
  std::string disk(const std::vector<Pc98Entry>& entries, uint16_t cylinders = 129) {
    const std::string path = dir_.file("pc98.hdi");
    testutil::WriteBytes(path, Pc98Disk(entries, {first_, second_}, cylinders));
    return path;
  }
  // File offset of a cylinder: the HDI header takes 4096 bytes, so cylinder 1 begins at 4096 +
  // 131,072 = 135,168.
  static uint64_t at(uint16_t cylinder) { return 4096 + cylinder * kPc98Cylinder; }

  testutil::TempDir dir_;
  std::string first_, second_;
};

TEST_F(Pc98Test, SaveIntoOnePartitionLeavesTheOtherByteForByte) {
  const std::string path = disk({{1, 64, true}, {65, 128, false}});
  const std::string before = testutil::ReadBytes(path);
  testutil::StateHome state;
  const std::string original = Mtype(path, at(1), "MSDOS.SYS");
  {
    std::string error;
    imagetest::StoreOnImage store(path, 0, &error);
    ASSERT_TRUE(store.opened()) << error;
    SaveDelay(store, "9");
  }
  const std::string after = testutil::ReadBytes(path);
  // The comparisons cover everything before cylinder 1 and everything from cylinder 65 on, which
  // leaves the first partition as the one place the save may change.
  EXPECT_EQ(after.substr(0, at(1)), before.substr(0, at(1))) << "header, boot loader and table";
  EXPECT_EQ(after.substr(at(65)), before.substr(at(65))) << "the second partition";
  EXPECT_NE(Mtype(path, at(1), "MSDOS.SYS").find("BootDelay=9\r\n"), std::string::npos);
  // Cuts out the 64 cylinders of the first partition as a file of their own, so that fsck.fat
  // finds the boot sector at its start.
  testutil::WriteBytes(dir_.file("back.img"), after.substr(at(1), 64 * kPc98Cylinder));
  EXPECT_EQ(imagetest::Run("fsck.fat -n " + Quote(dir_.file("back.img")) + " >/dev/null 2>&1").status, 0);
  EXPECT_EQ(Mtype(path, at(65), "OTHER.TXT"), imagetest::Pattern(9000, 'o'));
  // The save kept the file it replaced, and it goes back whole.
  {
    std::string error;
    imagetest::StoreOnImage store(path, 0, &error);
    ASSERT_TRUE(store.opened()) << error;
    EXPECT_EQ(imagetest::RestoreLatest(), original);
  }
  EXPECT_EQ(Mtype(path, at(1), "MSDOS.SYS"), original);
  // The restore writes to the disk as well, so the second partition is compared once more with the
  // bytes from before the save.
  EXPECT_EQ(testutil::ReadBytes(path).substr(at(65)), before.substr(at(65))) << "the second partition";
}

TEST_F(Pc98Test, PartitionsAreChosenByNumberAndRefusedWhenUnsound) {
  struct Case {
    const char* name;
    std::vector<Pc98Entry> entries;
    uint16_t cylinders;
    int partition;
    const char* error;  // nullptr: opens
  };
  // The overlap case lets entry 1 run to cylinder 70 while entry 2 starts at 65. In the
  // 100-cylinder case entry 2 runs past the disk, but partition 0 picks the first FAT volume,
  // cylinders 1 to 64, which fits and must still open. Number 17 is refused for its range, not for
  // a missing entry.
  const Case cases[] = {
      {"second by number", {{1, 64, true}, {65, 128, false}}, 129, 2, nullptr},
      {"no such entry", {{1, 64, true}, {65, 128, false}}, 129, 3, "partition 3 does not exist"},
      {"entry overlaps the next", {{1, 70, true}, {65, 128, false}}, 129, 1, "overlaps partition 2"},
      {"past the disk", {{1, 64, true}, {65, 140, false}}, 129, 2, "runs past the end of the disk"},
      {"past the disk, first FAT one", {{1, 64, true}, {65, 128, false}}, 100, 0, nullptr},
      {"MBR numbers stop at 16", {{1, 64, true}}, 129, 17, "is not 1 to 16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = disk(c.entries, c.cylinders);
    const std::string before = testutil::ReadBytes(path);
    auto [drive, opened] = dos::OpenImageDrive(path, c.partition);
    const std::string error = opened.reason.text();
    if (!c.error) {
      EXPECT_TRUE(drive) << error;
      // The test for a drive comes first so that a failed open is reported as a failure and not
      // dereferenced.
      EXPECT_TRUE(drive && dos::IsPc98Disk(*drive));
    } else {
      EXPECT_FALSE(drive);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // The drive is released before the file is read again, so anything written while closing would
    // count as a change too.
    drive.reset();
    EXPECT_EQ(testutil::ReadBytes(path), before);
  }
}

// A PC-98 machine boots from A:, so the disk opened as it is is drive A:
// and its options file A:\MSDOS.SYS; a boot drive given on the command
// line still holds.
TEST_F(Pc98Test, DiskOpenedAsItIsIsBootDriveA) {
  const std::string path = disk({{1, 64, true}, {65, 128, false}});
  struct Case {
    std::vector<std::string> args;
    char letter;
    // Drive numbers start at 1, so A: is 1 and C: is 3.
    int16_t boot;  // 1 for A:
  };
  // A bare path gets the PC-98 default of A:. The other two name a letter, once as the boot drive
  // and once for the disk itself, and in both the disk and the boot drive must be C:.
  const Case cases[] = {
      {{path}, 'A', 1},
      {{"--boot-drive", "C", path}, 'C', 3},
      {{"--drive", "C=" + path}, 'C', 3},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "tovaki");
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not be changed from here until
    // ConfigureMachine has returned. The closing null matches what main() receives.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(args.size());
    ASSERT_EQ(host::ConfigureMachine(argc, argv.data()), std::nullopt);
    EXPECT_NE(dos::DriveAt(c.letter), nullptr) << c.letter;
    // The other letter has to stay empty: the disk is mounted once, not under both its default and
    // its given letter.
    EXPECT_EQ(dos::DriveAt(c.letter == 'A' ? 'C' : 'A'), nullptr);
    EXPECT_EQ(dos::GetBootDrive(), c.boot);
    // The configured machine belongs to the process, so it is cleared before the next case looks
    // for an empty drive letter.
    host::ResetMachine();
  }
}

}  // namespace
