// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The volume code over an image held in memory: what a failed write leaves
// behind, how little a load reads, and the FAT32 variants mtools does not
// make.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "image_fixture.h"
#include "platform/dos/fat/fat_volume.h"
#include "platform/dos/dos.h"
#include "support/memory_image_io.h"
#include "support/testutil.h"

namespace {

using namespace dos::fat;
using dos::Le16;
using dos::Le32;
using dos::Put32;
using imagetest::Image;
using testutil::MemoryImageIo;

const DosStamp kStamp = ToDosStamp(1995, 8, 24, 12, 0, 0);
const std::array<char, 11> kMsdos = *ToStoredName("MSDOS.SYS", false);

std::unique_ptr<MemoryImageIo> InMemory(const std::string& bytes) {
  auto io = std::make_unique<MemoryImageIo>(bytes.size());
  for (size_t at = 0; at < bytes.size(); at += 4096) {
    const std::string_view block = std::string_view(bytes).substr(at, 4096);
    if (block.find_first_not_of('\0') == std::string_view::npos) continue;
    io->write(at, std::span(reinterpret_cast<const uint8_t*>(block.data()), block.size()));
  }
  return io;
}

// What the volume asked of its image, seen from the image's side.
struct IoCounts {
  uint64_t reads = 0, readBytes = 0, writes = 0, writtenBytes = 0, syncs = 0;
};

class CountingIo final : public ImageIo {
 public:
  explicit CountingIo(ImageIo& inner) : inner_(inner) {}
  int read(uint64_t offset, std::span<uint8_t> out) override {
    ++counts_.reads;
    counts_.readBytes += out.size();
    return inner_.read(offset, out);
  }
  int write(uint64_t offset, std::span<const uint8_t> in) override {
    ++counts_.writes;
    counts_.writtenBytes += in.size();
    return inner_.write(offset, in);
  }
  int reserve(uint64_t offset, uint64_t length) override { return inner_.reserve(offset, length); }
  int sync() override {
    ++counts_.syncs;
    return inner_.sync();
  }
  uint64_t size() const override { return inner_.size(); }
  bool writable() const override { return inner_.writable(); }
  const IoCounts& counts() const { return counts_; }

 private:
  ImageIo& inner_;
  IoCounts counts_;
};

std::string Contents(ImageIo& io) {
  std::string out(io.size(), '\0');
  io.read(0, std::span(reinterpret_cast<uint8_t*>(out.data()), out.size()));
  return out;
}

std::string ReadFile(FatVolume& v, const char* name) {
  RootEntry e;
  if (!v.find(*ToStoredName(name, false), 0x3F, e).ok()) return "<missing>";
  std::string bytes;
  return v.readFile(e, bytes).ok() ? bytes : "<unreadable>";
}

class FatVolumeTest : public ::testing::TestWithParam<size_t> {
 protected:
  void SetUp() override {
    image_ = std::make_unique<Image>(imagetest::StandardImages()[GetParam()], dir_.file("disk.img"));
    imagetest::PopulateWin95(*image_, imagetest::SampleMsdosSys());
    bytes_ = testutil::ReadBytes(image_->path());
  }
  testutil::TempDir dir_;
  std::unique_ptr<Image> image_;
  std::string bytes_;
};

// Every write of a save is made to fail in turn: the save reports it, and
// the image is as it was, byte for byte.
TEST_P(FatVolumeTest, FailedWriteLeavesTheImageAsItWas) {
  const std::string grown = imagetest::Pattern(3 * image_->clusterBytes() + 5, 'w');
  struct Save {
    const char* name;
    std::string bytes;
  } saves[] = {{"MSDOS.SYS", grown}, {"MSDOS.SYS", ""}, {"NEW.INI", grown}};
  for (const Save& save : saves) {
    SCOPED_TRACE(save.name);
    auto io = InMemory(bytes_);
    const long before = io->writeCount();
    auto [volume, opened] = FatVolume::Open(*io, image_->layout().partition);
    ASSERT_TRUE(volume) << opened.reason;
    ASSERT_TRUE(volume->replaceFile(*ToStoredName(save.name, false), save.bytes, kStamp).ok());
    const long writes = io->writeCount() - before;
    ASSERT_GT(writes, 1);
    for (long n = 0; n < writes; ++n) {
      SCOPED_TRACE(n);
      auto failing = InMemory(bytes_);
      auto v = FatVolume::Open(*failing, image_->layout().partition).value;
      failing->failAfterWrites(n);
      const dos::Result s = v->replaceFile(*ToStoredName(save.name, false), save.bytes, kStamp);
      EXPECT_EQ(s.code, -dos::kDiskFull);
      EXPECT_TRUE(Contents(*failing) == bytes_) << "the image changed";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Images, FatVolumeTest, ::testing::Values(0, 3, 5),
                         [](const auto& param) { return imagetest::StandardImages()[param.param].label; });

TEST(FatVolume, LoadAndSaveReadOnlyWhatTheyNeed) {
  testutil::TempDir dir;
  Image image({"Big", 32, 256 * 1024, 512, 1}, dir.file("big.img"));
  imagetest::PopulateWin95(image, imagetest::SampleMsdosSys());
  auto memory = InMemory(testutil::ReadBytes(image.path()));
  CountingIo io(*memory);
  auto [v, opened] = FatVolume::Open(io, 0);
  ASSERT_TRUE(v) << opened.reason;
  const uint64_t fatBytes = uint64_t{v->geometry().sectorsPerFat} * v->geometry().bytesPerSector;
  ASSERT_GT(fatBytes, 1u << 20);

  const IoCounts atOpen = io.counts();
  EXPECT_EQ(ReadFile(*v, "MSDOS.SYS"), imagetest::SampleMsdosSys());
  EXPECT_LT(io.counts().readBytes - atOpen.readBytes, 16u * 1024);

  const IoCounts beforeSave = io.counts();
  ASSERT_TRUE(v->replaceFile(kMsdos, imagetest::Pattern(5000, 's'), kStamp).ok());
  EXPECT_LT(io.counts().readBytes - beforeSave.readBytes, 64u * 1024);
  EXPECT_LT(io.counts().writtenBytes - beforeSave.writtenBytes, 32u * 1024);
  EXPECT_EQ(io.counts().syncs - beforeSave.syncs, 3u) << "data and FAT, entry, freeing: each flushed";
}

// Boot sector fields (offsets): 40 FAT32 ext flags, 50 backup boot
// sector; FSInfo 488 free count, 492 next free.
//
// With mirroring off only the active copy is read, but fsck.fat and other
// readers take the first: every copy gets the saved sectors, so that
// fsck.fat finds nothing to mend, and told to mend keeps the file.
TEST(FatVolume, Fat32WithMirroringOffKeepsEveryCopyInStep) {
  struct Row {
    const char* name;
    bool staleFirstCopy;  // FAT 0 calls IO.SYS's first cluster free
  } rows[] = {{"CopiesAlike", false}, {"FirstCopyStale", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testutil::TempDir dir;
    Image image(imagetest::StandardImages()[3], dir.file("fat32.img"));
    imagetest::PopulateWin95(image, imagetest::SampleMsdosSys());
    std::string bytes = testutil::ReadBytes(image.path());
    const uint64_t backup = uint64_t{Le16(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), 512), 50)} * 512;
    for (uint64_t boot : {uint64_t{0}, backup}) bytes[boot + 40] = static_cast<char>(0x81);  // FAT 1 active
    auto io = InMemory(bytes);
    auto [v, opened] = FatVolume::Open(*io, 0);
    ASSERT_TRUE(v) << opened.reason;
    const Geometry g = v->geometry();
    const uint64_t fat0 = uint64_t{g.reservedSectors} * g.bytesPerSector;
    const uint64_t fatLen = uint64_t{g.sectorsPerFat} * g.bytesPerSector;
    RootEntry ioSys;
    ASSERT_TRUE(v->find(*ToStoredName("IO.SYS", false), 0x3F, ioSys).ok());
    if (row.staleFirstCopy) {
      bytes.replace(fat0 + 4 * FirstCluster(ioSys.raw, g.type), 4, 4, '\0');
      io = InMemory(bytes);
      auto reopened = FatVolume::Open(*io, 0);
      ASSERT_TRUE(reopened.value) << reopened.result.reason;
      v = std::move(reopened.value);
    }
    const std::string grown = imagetest::Pattern(6 * g.bytesPerCluster(), 'x');
    ASSERT_TRUE(v->replaceFile(kMsdos, grown, kStamp).ok());
    const std::string after = Contents(*io);
    EXPECT_FALSE(after.substr(fat0 + fatLen, fatLen) == bytes.substr(fat0 + fatLen, fatLen)) << "not saved";
    EXPECT_TRUE(after.substr(fat0, fatLen) == after.substr(fat0 + fatLen, fatLen)) << "the copies differ";

    testutil::WriteBytes(image.path(), after);
    EXPECT_EQ(image.fsck(), "");
    EXPECT_EQ(imagetest::Run("fsck.fat -a " + imagetest::Quote(image.path()) + " >/dev/null 2>&1").status, 0);
    EXPECT_EQ(image.type("MSDOS.SYS"), grown);
    EXPECT_EQ(image.type("IO.SYS"), imagetest::Pattern(3000, 'i'));
  }
}

TEST(FatVolume, Fat32FsInfoIsOnlyAHint) {
  testutil::TempDir dir;
  Image image(imagetest::StandardImages()[3], dir.file("fat32.img"));
  imagetest::PopulateWin95(image, imagetest::SampleMsdosSys());
  std::string bytes = testutil::ReadBytes(image.path());
  const uint64_t fsInfo = 512;  // mkfs.fat puts it in sector 1
  ASSERT_EQ(bytes.substr(fsInfo, 4), "RRaA");
  // A free count beyond the volume, and a hint at a cluster in use (the
  // root directory's).
  for (int i = 0; i < 4; ++i) bytes[fsInfo + 488 + i] = static_cast<char>(0x7F);
  bytes[fsInfo + 492] = 2, bytes[fsInfo + 493] = 0, bytes[fsInfo + 494] = 0, bytes[fsInfo + 495] = 0;
  auto io = InMemory(bytes);
  auto [v, opened] = FatVolume::Open(*io, 0);
  ASSERT_TRUE(v) << opened.reason;
  const std::string grown = imagetest::Pattern(4 * v->geometry().bytesPerCluster(), 'h');
  ASSERT_TRUE(v->replaceFile(kMsdos, grown, kStamp).ok());
  ASSERT_TRUE(v->refresh().ok());
  EXPECT_EQ(ReadFile(*v, "MSDOS.SYS"), grown);
  EXPECT_EQ(ReadFile(*v, "IO.SYS"), imagetest::Pattern(3000, 'i'));
  EXPECT_EQ(ReadFile(*v, "COMMAND.COM"), imagetest::Pattern(5000, 'c'));
  EXPECT_EQ(ReadFile(*v, "LONGFI~1.TXT"), imagetest::Pattern(700, 'l'));
  const std::string after = Contents(*io);
  EXPECT_EQ(after.substr(fsInfo + 488, 4), bytes.substr(fsInfo + 488, 4)) << "an unknown count stays unknown";
}

TEST(FatVolume, Fat32RootDirectoryGrowsWhenFull) {
  testutil::TempDir dir;
  Image image(imagetest::StandardImages()[3], dir.file("fat32.img"));  // 512-byte clusters: 16 entries
  imagetest::PopulateWin95(image, imagetest::SampleMsdosSys());
  auto io = InMemory(testutil::ReadBytes(image.path()));
  auto [v, opened] = FatVolume::Open(*io, 0);
  ASSERT_TRUE(v) << opened.reason;
  for (int i = 0; i < 40; ++i) {
    const std::string name = "NEW" + std::to_string(i) + ".TXT";
    ASSERT_TRUE(v->replaceFile(*ToStoredName(name, false), name, kStamp).ok()) << name;
  }
  testutil::WriteBytes(image.path(), Contents(*io));
  EXPECT_EQ(image.fsck(), "");
  EXPECT_EQ(image.type("NEW39.TXT"), "NEW39.TXT");
  EXPECT_EQ(image.type("MSDOS.SYS"), imagetest::SampleMsdosSys());
}

TEST(FatVolume, FixedRootDirectoryFull) {
  testutil::TempDir dir;
  Image image({"SmallRoot", 12, 1440, 512, 0, 0, "-r 16"}, dir.file("floppy.img"));
  imagetest::PopulateWin95(image, imagetest::SampleMsdosSys());
  auto io = InMemory(testutil::ReadBytes(image.path()));
  auto [v, opened] = FatVolume::Open(*io, 0);
  ASSERT_TRUE(v) << opened.reason;
  dos::Result s;
  int made = 0;
  for (; made < 20 && (s = v->replaceFile(*ToStoredName("F" + std::to_string(made), false), "x", kStamp)).ok();
       ++made) {
  }
  EXPECT_EQ(s.code, -dos::kAccessDenied);
  EXPECT_NE(s.reason.text().find("root directory"), std::string::npos);
  EXPECT_GT(made, 0);
  testutil::WriteBytes(image.path(), Contents(*io));
  EXPECT_EQ(image.fsck(), "");
}

}  // namespace

// A FAT32 root directory whose chain goes on past its end marker, into a
// cluster linked behind it: a save still follows that chain to its end
// (a chain that loops or breaks there is damage, and so is a file that
// runs into it), and a new entry taking the end marker's slot at the end
// of a cluster ends the directory in the next one.
TEST(FatVolume, Fat32RootChainPastItsEndMarker) {
  testutil::TempDir dir;
  Image image(imagetest::StandardImages()[3], dir.file("fat32.img"));  // 512-byte clusters
  imagetest::PopulateWin95(image, imagetest::SampleMsdosSys());
  const std::string original = testutil::ReadBytes(image.path());
  auto io = InMemory(original);
  const Geometry g = FatVolume::Open(*io, 0).value->geometry();
  ASSERT_EQ(g.type, FatType::Fat32);
  const auto fatAt = [&](uint32_t copy, uint32_t c) {
    return (uint64_t{g.reservedSectors} + uint64_t{copy} * g.sectorsPerFat) * g.bytesPerSector + uint64_t{c} * 4;
  };
  const auto fat = [&](const std::string& b, uint32_t c) {
    return Le32(std::span(reinterpret_cast<const uint8_t*>(b.data()) + fatAt(0, c), 4), 0) & 0x0FFFFFFF;
  };
  const auto setFat = [&](std::string& b, uint32_t c, uint32_t v) {
    for (uint32_t copy = 0; copy < g.fatCount; ++copy)
      Put32(std::span(reinterpret_cast<uint8_t*>(b.data()) + fatAt(copy, c), 4), 0, v);
  };
  const auto clusterAt = [&](uint32_t c) { return g.clusterSector(c) * g.bytesPerSector; };
  uint32_t rootLast = g.rootCluster;
  while (fat(original, rootLast) < 0x0FFFFFF8) rootLast = fat(original, rootLast);
  const uint32_t extra = g.maxCluster();  // free on a volume this empty
  ASSERT_EQ(fat(original, extra), 0u);
  // The root entry with this stored name.
  const auto entryAt = [&](const std::string& b, const char* stored) -> uint64_t {
    for (uint32_t c = g.rootCluster;; c = fat(original, c)) {
      for (uint64_t e = clusterAt(c); e < clusterAt(c) + g.bytesPerCluster(); e += kDirEntrySize) {
        if (b.compare(e, 11, stored) == 0) return e;
      }
      if (c == rootLast) return 0;
    }
  };

  struct Row {
    const char* name;
    std::function<void(std::string&)> change;  // after `extra` is linked behind the root
    const char* file;                          // the file saved
    const char* refusal;                       // what the refusal names, or nullptr when saved
  } rows[] = {
      {"LoopsBackToTheRoot", [&](std::string& b) { setFat(b, extra, g.rootCluster); }, "MSDOS.SYS", "root directory"},
      {"BreaksOff", [&](std::string& b) { setFat(b, extra, 0); }, "MSDOS.SYS", "root directory"},
      {"MsdosSysRunsIntoIt",
       [&](std::string& b) {
         // Sized to take the root's cluster as its own last one.
         const uint64_t e = entryAt(b, "MSDOS   SYS");
         ASSERT_NE(e, 0u);
         const auto entry = std::span(reinterpret_cast<uint8_t*>(b.data()) + e, kDirEntrySize);
         uint32_t last = FirstCluster(entry, g.type);
         while (fat(b, last) < 0x0FFFFFF8) last = fat(b, last);
         setFat(b, last, extra);
         const uint32_t size = Le32(entry, dirent::kSize);
         Put32(entry, dirent::kSize, (size + g.bytesPerCluster() - 1) / g.bytesPerCluster() * g.bytesPerCluster() + 1);
       },
       "MSDOS.SYS", "MSDOS.SYS"},
      {"EndMarkerInTheLastSlot",
       [&](std::string& b) {
         // Empty files in every free slot up to the last one of the root's
         // last cluster, so that a new entry takes the end marker's slot,
         // and an old entry left at the start of the cluster behind it.
         int made = 0;
         for (uint32_t c = g.rootCluster;; c = fat(original, c)) {
           for (uint64_t e = clusterAt(c); e < clusterAt(c) + g.bytesPerCluster(); e += kDirEntrySize) {
             const bool last = c == rootLast && e + kDirEntrySize == clusterAt(c) + g.bytesPerCluster();
             if (last || (b[e] != '\0' && b[e] != '\xE5')) continue;
             const std::string name = "FILL" + std::to_string(made++);
             b.replace(e, kDirEntrySize, name + std::string(11 - name.size(), ' ') + '\x20' + std::string(20, '\0'));
           }
           if (c == rootLast) break;
         }
         b.replace(clusterAt(extra), 11, "OLD     TXT");
         b[clusterAt(extra) + dirent::kAttr] = 0x20;
       },
       "NEW.INI", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string bytes = original;
    setFat(bytes, rootLast, extra);
    setFat(bytes, extra, 0x0FFFFFFF);
    // FSInfo's free count (488) one lower, as the cluster is in use.
    const uint64_t fsInfo = uint64_t{g.fsInfoSector} * g.bytesPerSector;
    const auto free = std::span(reinterpret_cast<uint8_t*>(bytes.data()) + fsInfo + 488, 4);
    Put32(free, 0, Le32(free, 0) - 1);
    row.change(bytes);
    io = InMemory(bytes);
    auto [v, opened] = FatVolume::Open(*io, 0);
    ASSERT_TRUE(v) << opened.reason;
    const std::string content = imagetest::Pattern(3 * g.bytesPerCluster(), 'r');
    const dos::Result s = v->replaceFile(*ToStoredName(row.file, false), content, kStamp);
    if (row.refusal) {
      EXPECT_FALSE(s.ok());
      EXPECT_NE(s.reason.text().find(row.refusal), std::string::npos) << s.reason;
      EXPECT_TRUE(Contents(*io) == bytes) << "the refused save wrote";
      continue;
    }
    ASSERT_TRUE(s.ok()) << s.reason;
    ASSERT_TRUE(v->refresh().ok());
    EXPECT_EQ(ReadFile(*v, row.file), content);
    EXPECT_EQ(ReadFile(*v, "OLD.TXT"), "<missing>") << "the old entry came back";
    testutil::WriteBytes(image.path(), Contents(*io));
    EXPECT_EQ(image.fsck(), "");
  }
}
