// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Images whose MSDOS.SYS cluster chain or FAT is damaged, as fsck.fat
// reports them: a save refuses, says why and what mends it, and writes
// nothing, so the files that the damage ties to MSDOS.SYS keep their
// clusters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include "bootopts/store.h"
#include "bootopts/testing.h"
#include "image_fixture.h"
#include "platform/dos/dos.h"
#include "platform/dos/fat/fat_layout.h"
#include "platform/dos/image_drive.h"
#include "platform/win/profile.h"
#include "support/testutil.h"

namespace {

using namespace dos::fat;
using dos::Le16;
using dos::Le32;
using dos::Put16;
using dos::Put32;
using imagetest::Image;

// The few fields a damage needs, patched in the image's bytes (FAT16 and
// FAT32; every FAT copy alike, as a damage that fsck.fat cannot pin on
// one copy).
class Patch {
 public:
  // Holds a reference to the caller's string, so edits land there directly and the string must
  // outlive the patch. `volume` is the byte offset of the FAT volume in the image, and the
  // geometry is read from its boot sector once, so later patches must leave that sector's layout
  // fields alone.
  Patch(std::string& bytes, uint64_t volume) : b_(bytes), at_(volume) {
    dos::Reason error;
    geo_ = *ParseBootSector(span(at_, 512), error);
  }
  const Geometry& geometry() const { return geo_; }

  // Offset of the root entry with this stored name ("MSDOS   SYS").
  uint64_t entry(const char* stored) const {
    // A FAT32 root directory is a cluster chain and a FAT16 root a fixed run of sectors. The scan
    // reads straight on without following the chain, so on FAT32 the wanted entry has to lie in
    // the root's first cluster.
    const uint64_t root =
        geo_.type == FatType::Fat32 ? sector(geo_.clusterSector(geo_.rootCluster)) : sector(geo_.firstRootSector());
    for (uint64_t e = root;; e += kDirEntrySize) {
      // A zero first byte marks the end of a directory, so a name that is not there throws instead
      // of scanning on into other data.
      if (b_[e] == 0) throw std::runtime_error(std::string("no entry ") + stored);
      if (std::memcmp(&b_[e], stored, 11) == 0) return e;
    }
  }
  uint32_t first(const char* stored) const { return FirstCluster(span(entry(stored), 32), geo_.type); }
  void setFirst(const char* stored, uint32_t c) { SetFirstCluster(mut(entry(stored), 32), c, geo_.type); }
  uint32_t fat(uint32_t c) const {
    // Reads the first FAT copy, so a change made by setFatIn to another copy does not show here.
    // The top four bits of a FAT32 entry are reserved and are masked off before the value is
    // compared or followed.
    return geo_.type == FatType::Fat32 ? Le32(span(fatAt(0, c), 4), 0) & 0x0FFFFFFF : Le16(span(fatAt(0, c), 2), 0);
  }
  // Writes all copies, which keeps them equal: the damage is then in the chain itself, not in a
  // difference between copies.
  void setFat(uint32_t c, uint32_t v) {
    for (uint32_t copy = 0; copy < geo_.fatCount; ++copy) setFatIn(copy, c, v);
  }
  void setFatIn(uint32_t copy, uint32_t c, uint32_t v) {
    if (geo_.type == FatType::Fat32) {
      Put32(mut(fatAt(copy, c), 4), 0, v);
    } else {
      Put16(mut(fatAt(copy, c), 2), 0, static_cast<uint16_t>(v));
    }
  }
  // FAT32: where the next search for free clusters starts.
  void setNextFreeHint(uint32_t c) { Put32(mut(sector(Le16(span(at_, 512), 48)), 512), 492, c); }
  // Changes the size in the directory entry and leaves the chain as it is, so the entry claims
  // more bytes than its clusters hold.
  void grow(const char* stored, uint32_t by) {
    const uint64_t e = entry(stored);
    Put32(mut(e, 32), dirent::kSize, Le32(span(e, 32), dirent::kSize) + by);
  }
  // Walks the chain until the next link is an end mark, 0xFFF8 and up on FAT16 or 0x0FFFFFF8 and
  // up on FAT32. A looping chain would never end the walk, so this is for chains that are still
  // whole.
  uint32_t last(const char* stored) const {
    uint32_t c = first(stored);
    while (fat(c) < (geo_.type == FatType::Fat32 ? 0x0FFFFFF8u : 0xFFF8u)) c = fat(c);
    return c;
  }

 private:
  // Sector numbers count from the start of the volume; adding at_ turns them into offsets in the
  // image, whether or not a partition table precedes the volume.
  uint64_t sector(uint64_t s) const { return at_ + s * geo_.bytesPerSector; }
  // An entry takes 2 bytes on FAT16 and 4 on FAT32: cluster 5 lies 10 or 20 bytes into its copy.
  // The products are widened to 64 bits before they are added.
  uint64_t fatAt(uint32_t copy, uint32_t c) const {
    return sector(geo_.reservedSectors + uint64_t{copy} * geo_.sectorsPerFat) +
           uint64_t{c} * (geo_.type == FatType::Fat32 ? 4 : 2);
  }
  Bytes span(uint64_t at, size_t n) const { return Bytes(reinterpret_cast<const uint8_t*>(b_.data()) + at, n); }
  std::span<uint8_t> mut(uint64_t at, size_t n) { return {reinterpret_cast<uint8_t*>(b_.data()) + at, n}; }

  std::string& b_;
  uint64_t at_;
  Geometry geo_;
};

// Directory entries store a name as 8 plus 3 characters padded with spaces and without a dot, and
// entry() compares all 11 bytes.
constexpr const char* kMsdos = "MSDOS   SYS";

struct DamageCase {
  const char* name;
  // Set for damage that needs the root directory to have a cluster number, which a FAT16 root has
  // not.
  bool fat32Only;
  std::function<void(Patch&)> damage;
};

// GoogleTest finds this overload by argument type and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

// Arguments are evaluated before the write, so last() still walks the undamaged chain. Growing the
// size by two clusters' bytes outruns the chain however full its last cluster was. Linking the
// first cluster to itself makes a loop that a reader has to notice in order to stop.
const DamageCase kDamages[] = {
    {"RunsOnIntoAnotherFile", false, [](Patch& p) { p.setFat(p.last(kMsdos), p.first("COMMAND COM")); }},
    {"RunsOnIntoASubdirectory", false, [](Patch& p) { p.setFat(p.last(kMsdos), p.first("WINDOWS    ")); }},
    {"RunsOnIntoTheRootDirectory", true, [](Patch& p) { p.setFat(p.last(kMsdos), p.geometry().rootCluster); }},
    {"FirstClusterSharedWithAnotherEntry", false, [](Patch& p) { p.setFirst("IO      SYS", p.first(kMsdos)); }},
    {"AnotherFileRunsIntoIt", false, [](Patch& p) { p.setFat(p.last("IO      SYS"), p.last(kMsdos)); }},
    {"EndsBeforeItsSize", false, [](Patch& p) { p.grow(kMsdos, 2 * p.geometry().bytesPerCluster()); }},
    {"RunsIntoAFreeCluster", false, [](Patch& p) { p.setFat(p.first(kMsdos), p.geometry().maxCluster()); }},
    {"Loops", false, [](Patch& p) { p.setFat(p.first(kMsdos), p.first(kMsdos)); }},
};

// A save through the store that grows MSDOS.SYS by three clusters: what
// its failure said, or nullopt when it was done.
std::optional<std::string> SaveGrown(const Image& image) {
  // Partition 1 is asked for as 0, which leaves the choice of volume to the opener; other
  // partitions are asked for by number.
  auto [drive, opened] =
      dos::OpenImageDrive(image.path(), image.layout().partition == 1 ? 0 : image.layout().partition);
  const std::string error = opened.reason.text();
  if (!drive) return "not opened: " + error;
  // Mounted drives and the store's state are shared by the whole process, so both are cleared
  // before and after the save to keep one case from reaching the next.
  dos::UnmountAllDrives();
  dos::MountDrive('C', std::move(drive));
  bootopts::ResetStoreState();
  std::strcpy(bootopts::OptionsFileName, "C:\\MSDOS.SYS");
  std::optional<std::string> said;
  bootopts::BeginOptionsAccess();
  // The value alone is three clusters long: with 2048-byte clusters it is 6144 digits, so the save
  // cannot fit into the clusters the file has and must allocate.
  win::WritePrivateProfileString("Options", "BootDelay", std::string(3 * image.clusterBytes(), '7').c_str(),
                                 bootopts::OptionsFileName);
  try {
    // The refusal is expected here, when the access ends and the changed file goes back to the
    // drive, not at the profile write above.
    bootopts::EndOptionsAccess();
  } catch (const bootopts::OptionsWriteError& e) {
    said = e.what();
  }
  dos::UnmountAllDrives();
  bootopts::ResetStoreState();
  return said;
}

class DamagedChainTest : public ::testing::TestWithParam<std::tuple<size_t, DamageCase>> {};

TEST_P(DamagedChainTest, SaveRefusesAndWritesNothing) {
  const auto& [layoutIndex, c] = GetParam();
  const auto& layout = imagetest::StandardImages()[layoutIndex];
  if (c.fat32Only && layout.fatBits != 32) GTEST_SKIP() << "FAT32 only";
  testutil::TempDir dir;
  Image image(layout, dir.file("win95.img"));
  imagetest::PopulateWin95(image, imagetest::SampleMsdosSys());
  // The subdirectory gives RunsOnIntoASubdirectory a chain to run into, and the file in it shows
  // afterwards whether that directory can still be read.
  ASSERT_EQ(imagetest::Run("mmd -i " + image.mtools() + " ::WINDOWS").status, 0);
  image.put("WINDOWS/WIN.INI", imagetest::Pattern(2500, 'w'));

  // Patched in memory and then written back, this string stays the exact damaged image that the
  // file is compared with after the save.
  std::string bytes = testutil::ReadBytes(image.path());
  Patch patch(bytes, image.volumeOffset());
  c.damage(patch);
  testutil::WriteBytes(image.path(), bytes);
  // Guards the case itself: if fsck.fat had nothing to report, a refusal below would prove nothing
  // about damage.
  ASSERT_NE(image.fsck(), "") << "fsck.fat sees no damage";

  const std::optional<std::string> said = SaveGrown(image);
  ASSERT_TRUE(said) << "the save was reported as done";
  EXPECT_NE(said->find("cluster chain of MSDOS.SYS"), std::string::npos) << *said;
  EXPECT_NE(said->find("damaged"), std::string::npos) << *said;
  EXPECT_NE(said->find("fsck.fat"), std::string::npos) << *said;
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole disk images.
  EXPECT_TRUE(testutil::ReadBytes(image.path()) == bytes) << "the image changed";
  EXPECT_EQ(image.type("WINDOWS/WIN.INI"), imagetest::Pattern(2500, 'w'));
}

// Three layouts times eight kinds of damage give 24 tests; those marked fat32Only skip themselves
// on other layouts.
INSTANTIATE_TEST_SUITE_P(Damage, DamagedChainTest,
                         ::testing::Combine(::testing::Values(size_t{1}, size_t{3}, size_t{5}),
                                            ::testing::ValuesIn(kDamages)),
                         [](const auto& param) {
                           return std::string(imagetest::StandardImages()[std::get<0>(param.param)].label) + "_" +
                                  std::get<1>(param.param).name;
                         });

// ---- A cluster that another file starts in -------------------------------

// CONFIG.SYS, one cluster, lies behind the Windows 95 files; the FAT that
// a save reads (the first copy) may call its cluster free, as may the
// only copy there is.
constexpr const char* kConfig = "CONFIG  SYS";

struct FreeStartCase {
  const char* name;
  const char* mkfs;  // extra mkfs.fat options
  std::function<void(Patch&)> damage;
  const char* says;  // nullptr: the save is done
};

void PrintTo(const FreeStartCase& c, std::ostream* os) { *os << c.name; }

// A FAT entry of 0 means a free cluster. With two copies the refusal is about their difference,
// whichever copy was changed; "-f 1" makes a single FAT, so there the clash is between the table
// and the directory entry of CONFIG.SYS. The last case changes the entry of the highest cluster,
// far from those the save touches.
const FreeStartCase kFreeStarts[] = {
    {"FirstCopyCallsItFree", "", [](Patch& p) { p.setFatIn(0, p.first(kConfig), 0); },
     "the FAT copies in the disk image differ (fsck.fat can mend them)"},
    {"SecondCopyCallsItFree", "", [](Patch& p) { p.setFatIn(1, p.first(kConfig), 0); },
     "the FAT copies in the disk image differ (fsck.fat can mend them)"},
    {"OnlyCopyCallsItFree", "-f 1", [](Patch& p) { p.setFatIn(0, p.first(kConfig), 0); },
     "the file allocation table in the disk image calls the first cluster of CONFIG.SYS free (fsck.fat can mend "
     "it)"},
    // Copies that differ only in sectors the save leaves alone.
    {"CopiesDifferElsewhere", "", [](Patch& p) { p.setFatIn(1, p.geometry().maxCluster(), 1); }, nullptr},
};

class FreeStartTest : public ::testing::TestWithParam<std::tuple<int, FreeStartCase>> {};

TEST_P(FreeStartTest, NeverTakenForMsdosSys) {
  const auto& [bits, c] = GetParam();
  testutil::TempDir dir;
  // The cluster count decides the FAT type. 40 MiB in 512-byte clusters gives about 81,900, above
  // the 65,525 that FAT32 needs; 16 MiB in 2048-byte clusters gives about 8,190, within FAT16's
  // range.
  Image image({"Volume", bits, bits == 32 ? 40u * 1024 : 16u * 1024, 512, bits == 32 ? 1u : 4u, 0, c.mkfs},
              dir.file("win95.img"));
  imagetest::PopulateWin95(image, imagetest::SampleMsdosSys());
  // 300 bytes fit one cluster of either size, so the first cluster of CONFIG.SYS is its whole
  // chain.
  const std::string config = imagetest::Pattern(300, 'k');
  image.put("CONFIG.SYS", config);

  std::string bytes = testutil::ReadBytes(image.path());
  Patch patch(bytes, image.volumeOffset());
  c.damage(patch);
  // The search for free clusters starts at the volume's start, as on a
  // FAT12/16 volume.
  if (bits == 32) patch.setNextFreeHint(2);
  testutil::WriteBytes(image.path(), bytes);

  const std::optional<std::string> said = SaveGrown(image);
  if (c.says) {
    ASSERT_TRUE(said) << "the save was reported as done";
    const std::string reason = std::string(": ") + c.says;
    // The message must end with the reason. std::min keeps the start from wrapping below zero when
    // the message is shorter than the reason; the whole message is then compared and the test
    // fails cleanly.
    EXPECT_EQ(said->substr(said->size() - std::min(said->size(), reason.size())), reason) << *said;
    EXPECT_TRUE(testutil::ReadBytes(image.path()) == bytes) << "the image changed";
  } else {
    ASSERT_FALSE(said) << *said;
    // The save had to find new clusters, so an unchanged CONFIG.SYS shows that its cluster was not
    // among them.
    EXPECT_EQ(image.type("CONFIG.SYS"), config);
    EXPECT_NE(image.type("MSDOS.SYS").find("BootDelay=777"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Fat, FreeStartTest,
                         ::testing::Combine(::testing::Values(16, 32), ::testing::ValuesIn(kFreeStarts)),
                         [](const auto& param) {
                           return "Fat" + std::to_string(std::get<0>(param.param)) + "_" +
                                  std::get<1>(param.param).name;
                         });

}  // namespace
