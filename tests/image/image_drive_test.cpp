// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The DOS services on real images made by mkfs.fat and filled by mtools:
// what DOS would answer, and what the image holds afterwards.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <memory>

#include "image_fixture.h"
#include "platform/dos/dos.h"
#include "platform/dos/drive.h"
#include "platform/dos/image_drive.h"
#include "platform/dos/image/image_identity.h"
#include "app/host_options.h"
#include "support/testutil.h"

namespace {

using imagetest::Image;
using imagetest::ImageLayout;

constexpr const char* kMsdos = "C:\\MSDOS.SYS";

// The partition to ask for: the first slot is found without a number, a
// later one is named.
int OpenAs(const ImageLayout& layout) { return layout.partition == 1 ? 0 : layout.partition; }

// Runs each test once for every standard image. The image is a real file, so that after a change
// through the drive fsck.fat and mtools can judge the result independently of the code under test.
class ImageDriveTest : public ::testing::TestWithParam<ImageLayout> {
 protected:
  void SetUp() override {
    image_ = std::make_unique<Image>(GetParam(), dir_.file("disk.img"));
    imagetest::PopulateWin95(*image_, content_);
    // The image has to pass before the drive touches it, or a later complaint could not be blamed
    // on the drive.
    ASSERT_EQ(image_->fsck(), "");
    mount();
  }
  // Mounted drives belong to the process and not to the fixture. They are dropped here, before the
  // members, and with them the temporary directory, are destroyed.
  void TearDown() override { dos::UnmountAllDrives(); }

  // Drops whatever is mounted first, so the letter is free and the image is opened afresh.
  void mount() {
    dos::UnmountAllDrives();
    auto [drive, opened] = dos::OpenImageDrive(image_->path(), OpenAs(GetParam()));
    const std::string error = opened.reason.text();
    ASSERT_TRUE(drive) << error;
    dos::MountDrive('C', std::move(drive));
  }
  std::string bytes() const { return testutil::ReadBytes(image_->path()); }

  // The other files of the root, as mtools reads them.
  void expectNeighboursIntact() const {
    EXPECT_EQ(image_->type("IO.SYS"), imagetest::Pattern(3000, 'i'));
    EXPECT_EQ(image_->type("COMMAND.COM"), imagetest::Pattern(5000, 'c'));
    // Asked for by its long name, so this fails too if a save damages the long name entries in
    // front of the 8.3 one.
    EXPECT_EQ(image_->type("Long File Name.txt"), imagetest::Pattern(700, 'l'));
    EXPECT_EQ(image_->attributes("IO.SYS"), "ASHR");
  }

  // Declared before image_, so the directory outlives the object that works on a file in it.
  testutil::TempDir dir_;
  std::string content_ = imagetest::SampleMsdosSys();
  std::unique_ptr<Image> image_;
};

TEST_P(ImageDriveTest, AnswersForRootEntriesAsDosDoes) {
  // 0x27 is read-only (1), hidden (2), system (4) and archive (0x20) together.
  EXPECT_EQ(dos::GetFileAttr(kMsdos), 0x27);
  EXPECT_EQ(dos::GetFileAttr("c:\\msdos.sys"), 0x27);
  EXPECT_EQ(dos::GetFileAttr("C:\\COMMAND.COM"), 0x20);

  dos::SearchRec rec;
  EXPECT_EQ(dos::FindFile(kMsdos, 0, rec), -dos::kFileNotFound) << "hidden entries need the mask";
  ASSERT_EQ(dos::FindFile(kMsdos, dos::faAnyFile, rec), 0);
  EXPECT_EQ(rec.name, "MSDOS.SYS");
  EXPECT_EQ(rec.size, content_.size());
  EXPECT_EQ(rec.attr, 0x27);
  // Wildcards reach the drive only from within the platform.
  ASSERT_EQ(dos::DriveAt('C')->findFirst("\\*.SYS", dos::faAnyFile, rec).code, 0);
  EXPECT_EQ(rec.name, "IO.SYS");
  EXPECT_EQ(dos::FindFile("C:\\LONGFI~1.TXT", 0, rec), 0) << "a long name's 8.3 entry";
  // The label sits in the root directory like a file, but even the widest mask must not turn it
  // up.
  EXPECT_EQ(dos::FindFile("C:\\TOVAKI95", dos::faAnyFile, rec), -dos::kFileNotFound) << "volume label";
  EXPECT_EQ(dos::FindFile("C:\\DELETED.TXT", dos::faAnyFile, rec), -dos::kFileNotFound);
  EXPECT_EQ(dos::FindFile("C:\\NOPE.TXT", dos::faAnyFile, rec), -dos::kFileNotFound);

  std::string read;
  ASSERT_EQ(dos::ReadWholeFile(kMsdos, read).code, 0);
  EXPECT_EQ(read, content_);
  EXPECT_EQ(dos::ReadWholeFile("C:\\NOPE.TXT", read).code, -dos::kFileNotFound);
}

TEST_P(ImageDriveTest, RewriteWithinItsClusters) {
  std::string next = content_;
  const size_t at = next.find("BootGUI=1");
  ASSERT_NE(at, std::string::npos);
  // Offset 8 is the digit after "BootGUI=". The length stays the same, so the save needs no more
  // clusters than the file already has.
  next[at + 8] = '0';
  ASSERT_EQ(dos::ReplaceWholeFile(kMsdos, next).code, 0) << dos::LastErrorReason();
  EXPECT_EQ(image_->fsck(), "");
  EXPECT_EQ(image_->type("MSDOS.SYS"), next);
  EXPECT_EQ(image_->attributes("MSDOS.SYS"), "ASHR");
  expectNeighboursIntact();
}

TEST_P(ImageDriveTest, GrowsAndShrinksAcrossClusterBoundaries) {
  const size_t cb = image_->clusterBytes();
  // Each size starts from what the one before left: growth by two clusters and a byte, a cut to a
  // single cluster, an empty file that owns no cluster, then growth from nothing to exactly three
  // full clusters. The last byte forces a fourth: with 512-byte clusters, 1536 bytes take three
  // and 1537 take four.
  for (const size_t size : {content_.size() + 2 * cb + 1, size_t{10}, size_t{0}, 3 * cb, 3 * cb + 1}) {
    SCOPED_TRACE(size);
    const std::string next = imagetest::Pattern(size, 'm');
    ASSERT_EQ(dos::ReplaceWholeFile(kMsdos, next).code, 0) << dos::LastErrorReason();
    EXPECT_EQ(image_->fsck(), "");
    EXPECT_EQ(image_->type("MSDOS.SYS"), next);
    // mtools has read the file straight from the image; this reads it through the drive, which
    // must have kept up with its own save.
    std::string read;
    ASSERT_EQ(dos::ReadWholeFile(kMsdos, read).code, 0);
    EXPECT_EQ(read, next);
    expectNeighboursIntact();
  }
}

TEST_P(ImageDriveTest, CreatesAMissingFileArchiveOnly) {
  ASSERT_EQ(dos::ReplaceWholeFile("C:\\MSDOS.W40", "[Options]\r\nBootGUI=1\r\n").code, 0) << dos::LastErrorReason();
  EXPECT_EQ(dos::GetFileAttr("C:\\MSDOS.W40"), dos::faArchive);
  EXPECT_EQ(image_->fsck(), "");
  EXPECT_EQ(image_->type("MSDOS.W40"), "[Options]\r\nBootGUI=1\r\n");
  EXPECT_EQ(image_->attributes("MSDOS.W40"), "A");
  // The listing pads the name to eight characters and adds a blank before the extension, hence
  // four blanks after MSDOS.
  EXPECT_NE(image_->dir().find("MSDOS    W40"), std::string::npos) << image_->dir();
  expectNeighboursIntact();
}

TEST_P(ImageDriveTest, AttributesAreWhatMtoolsShows) {
  ASSERT_EQ(dos::SetFileAttr(kMsdos, dos::faArchive), 0);
  EXPECT_EQ(image_->attributes("MSDOS.SYS"), "A");
  ASSERT_EQ(dos::SetFileAttr(kMsdos, 0x07), 0);
  EXPECT_EQ(image_->attributes("MSDOS.SYS"), "SHR");
  EXPECT_EQ(dos::GetFileAttr(kMsdos), 0x07);
  // The directory bit cannot be given to a file: with it, DOS would take the file's data for
  // directory entries.
  EXPECT_EQ(dos::SetFileAttr(kMsdos, dos::faDirectory), -dos::kAccessDenied);
  EXPECT_EQ(dos::SetFileAttr("C:\\NOPE.TXT", 0), -dos::kFileNotFound);
  // Replaced while read-only, as on a host directory; the write sets the
  // archive bit, as DOS does.
  EXPECT_EQ(dos::ReplaceWholeFile(kMsdos, "x").code, 0);
  EXPECT_EQ(image_->type("MSDOS.SYS"), "x");
  // 0x07 from the call above with the archive bit 0x20 added is 0x27, all four letters again.
  EXPECT_EQ(image_->attributes("MSDOS.SYS"), "ASHR");
  EXPECT_EQ(image_->fsck(), "");
}

TEST_P(ImageDriveTest, FullVolumeFailsAndChangesNothing) {
  image_->fill(image_->clusterBytes());
  // Taken after the filling, so the comparison below covers only what the two refused saves did.
  const std::string before = bytes();
  // Four clusters more than the file owns, so reusing its own clusters cannot make the save fit.
  const std::string bigger = imagetest::Pattern(content_.size() + 4 * image_->clusterBytes(), 'g');
  EXPECT_EQ(dos::ReplaceWholeFile(kMsdos, bigger).code, -dos::kDiskFull);
  EXPECT_FALSE(dos::LastErrorReason().empty());
  EXPECT_EQ(dos::ReplaceWholeFile("C:\\NEWFILE.TXT", bigger).code, -dos::kDiskFull);
  EXPECT_TRUE(bytes() == before) << "the image changed";
  EXPECT_EQ(image_->fsck(), "");
}

TEST_P(ImageDriveTest, ReadOnlyImageFileReadsAndRefusesWrites) {
  const std::string before = bytes();
  ASSERT_EQ(::chmod(image_->path().c_str(), 0444), 0);
  const std::string path = image_->path();
  const int partition = OpenAs(GetParam());
  const std::string content = content_;
  // Runs without root's rights, since root may write to a file whatever its mode says. Every step
  // that goes wrong returns a number of its own, so a failing result tells which one it was.
  const int result = testutil::RunUnprivileged([&]() {
    // The fixture's drive was opened before the mode changed. The image has to be opened again
    // under the lesser rights for the drive to come out read-only.
    dos::UnmountAllDrives();
    auto [drive, opened] = dos::OpenImageDrive(path, partition);
    if (!drive) return 1;
    if (!dos::IsReadOnlyImage(*drive)) return 7;  // by the user's rights, not by root's
    dos::MountDrive('C', std::move(drive));
    std::string read;
    // An access to a read-only image must still begin, as reading needs it as well; only the
    // changes are refused further down.
    if (dos::BeginDriveAccess(kMsdos) != 0) return 2;
    if (dos::ReadWholeFile(kMsdos, read).code != 0 || read != content) return 3;
    if (dos::SetFileAttr(kMsdos, dos::faArchive) != -dos::kAccessDenied) return 4;
    if (dos::ReplaceWholeFile(kMsdos, "x").code != -dos::kAccessDenied) return 5;
    if (dos::LastErrorReason().text().find("read-only") == std::string::npos) return 6;
    dos::EndDriveAccess(kMsdos);
    return 0;
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(bytes() == before) << "the image changed";
}

INSTANTIATE_TEST_SUITE_P(Images, ImageDriveTest, ::testing::ValuesIn(imagetest::StandardImages()),
                         [](const auto& param) { return std::string(param.param.label); });

// ---- Locked by another program -------------------------------------------

// Holds a lock on the image from another process, as a running virtual
// machine does, until the object goes.
class ForeignLock {
 public:
  // Forks a child that takes the lock, reports the outcome as one byte through `ready` and then
  // sleeps on `release_`. The parent waits for that byte, so once the constructor returns the lock
  // is either held or known to have failed. If a pipe cannot be made, no child exists and locked()
  // is false.
  ForeignLock(const std::string& path, short type, off_t start, off_t len) {
    int ready[2];
    if (::pipe(ready) != 0 || ::pipe(release_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      // A write lock needs a descriptor open for writing, a read lock one open for reading.
      const int fd = ::open(path.c_str(), type == F_WRLCK ? O_RDWR : O_RDONLY);
      // The zeroed fields matter: F_OFD_SETLK demands that l_pid is 0.
      struct flock fl {};
      fl.l_type = type;
      fl.l_whence = SEEK_SET;
      fl.l_start = start;
      // A length of 0 reaches to the end of the file, however far it grows.
      fl.l_len = len;
      // F_OFD_SETLK does not wait. A conflicting lock makes it fail at once, which lets the class
      // serve as a probe as well.
      const char ok = (fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &fl) == 0) ? 1 : 0;
      (void)!::write(ready[1], &ok, 1);
      // Blocks until release() sends its byte; the lock lives as long as the child keeps fd open.
      char c;
      (void)!::read(release_[0], &c, 1);
      // Ends the child without running the exit handlers and stream flushes it inherited from the
      // test process. The lock goes with its descriptor.
      _exit(0);
    }
    char ok = 0;
    locked_ = ::read(ready[0], &ok, 1) == 1 && ok == 1;
    ::close(ready[0]);
    ::close(ready[1]);
  }
  ~ForeignLock() { release(); }
  void release() {
    // Makes a second call harmless, so the destructor may run after an explicit release(), and
    // does nothing when no child was started.
    if (pid_ <= 0) return;
    (void)!::write(release_[1], "x", 1);
    ::waitpid(pid_, nullptr, 0);
    ::close(release_[0]);
    ::close(release_[1]);
    pid_ = -1;
  }
  // Tells whether the lock was obtained at the start; the answer does not change after release().
  bool locked() const { return locked_; }

 private:
  pid_t pid_ = -1;
  int release_[2] = {-1, -1};
  bool locked_ = false;
};

// QEMU takes shared locks on single bytes of its images; a plain exclusive
// lock on the whole file must stop us too.
struct LockCase {
  const char* name;
  short type;
  off_t start, len;
};

// GoogleTest finds this by the argument's type and names the case in its messages, where it would
// otherwise dump the struct's bytes. The other case types below have one for the same reason.
void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

class LockedImageTest : public ::testing::TestWithParam<LockCase> {
 protected:
  void TearDown() override { dos::UnmountAllDrives(); }
  testutil::TempDir dir_;
};

// The lock is taken before the drive is mapped and held through every call. Mapping must succeed
// all the same, and each call must then answer "not ready", never "not found", which a caller
// could take as leave to create the file.
TEST_P(LockedImageTest, NotReadyWhileLockedAndSaysSoOnce) {
  Image image(imagetest::StandardImages()[1], dir_.file("win95.img"));
  imagetest::PopulateWin95(image, imagetest::SampleMsdosSys());
  const std::string before = testutil::ReadBytes(image.path());
  ForeignLock lock(image.path(), GetParam().type, GetParam().start, GetParam().len);
  ASSERT_TRUE(lock.locked());

  // Mounted as --drive C=PATH mounts it, silently: the read that fails
  // says why, once.
  dos::Reason error;
  ::testing::internal::CaptureStderr();
  // Standard error is captured around the mapping alone, to show that the lock is not reported at
  // this point.
  const bool mapped = host::MapDrive('C', image.path(), error);
  const std::string said = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(mapped) << error;
  EXPECT_EQ(said, "");

  EXPECT_EQ(dos::GetFileAttr(kMsdos), -dos::kNotReady) << "outside an access too";
  // The access fails to begin, yet the calls up to EndDriveAccess still run inside it and must
  // give the same answer.
  EXPECT_EQ(dos::BeginDriveAccess(kMsdos), -dos::kNotReady);
  std::string read;
  dos::SearchRec rec;
  EXPECT_EQ(dos::FindFile(kMsdos, dos::faAnyFile, rec), -dos::kNotReady);
  EXPECT_EQ(dos::ReadWholeFile(kMsdos, read).code, -dos::kNotReady);
  EXPECT_EQ(dos::SetFileAttr(kMsdos, dos::faArchive), -dos::kNotReady);
  EXPECT_EQ(dos::ReplaceWholeFile(kMsdos, "x").code, -dos::kNotReady);
  EXPECT_EQ(dos::LastErrorReason(), "the disk image is in use by another program");
  dos::EndDriveAccess(kMsdos);
  EXPECT_TRUE(testutil::ReadBytes(image.path()) == before) << "the image changed";

  // The same drive has to recover by itself: nothing is mounted again between the release and the
  // next access.
  lock.release();
  EXPECT_EQ(dos::BeginDriveAccess(kMsdos), 0);
  EXPECT_EQ(dos::GetFileAttr(kMsdos), 0x27);
  dos::EndDriveAccess(kMsdos);
}

INSTANTIATE_TEST_SUITE_P(Locks, LockedImageTest,
                         ::testing::Values(LockCase{"WholeFileWrite", F_WRLCK, 0, 0},
                                           LockCase{"QemuStyleSharedByte", F_RDLCK, 100, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ImageLock, HeldForTheWholeAccessOnly) {
  testutil::TempDir dir;
  Image image(imagetest::StandardImages()[0], dir.file("floppy.img"));
  imagetest::PopulateWin95(image, imagetest::SampleMsdosSys());
  auto [drive, opened] = dos::OpenImageDrive(image.path(), 0);
  const std::string error = opened.reason.text();
  ASSERT_TRUE(drive) << error;
  dos::MountDrive('C', std::move(drive));
  // Tries a shared lock on one byte from another process, and the probe gives it back on return. A
  // shared lock is refused only where someone holds an exclusive one, so a failure shows that the
  // drive's lock is exclusive and covers that byte.
  auto othersCanLock = [&]() {
    ForeignLock probe(image.path(), F_RDLCK, 100, 1);
    return probe.locked();
  };
  // A drive that is merely mounted must hold no lock, or no machine could start while the program
  // is open.
  EXPECT_TRUE(othersCanLock());
  ASSERT_EQ(dos::BeginDriveAccess(kMsdos), 0);
  EXPECT_FALSE(othersCanLock()) << "a machine could start on the image in the middle of a save";
  dos::EndDriveAccess(kMsdos);
  EXPECT_TRUE(othersCanLock());
  dos::UnmountAllDrives();
}

// ---- Images that are refused ---------------------------------------------

struct RefusalCase {
  // One damaged image: `damage` gets all the bytes of the image and the offset at which its FAT
  // volume starts, and `says` is text the refusal must contain. A `partition` of 0 lets the drive
  // look for the volume; another number asks for that slot.
  const char* name;
  size_t base;  // index into StandardImages
  int partition;
  std::function<void(std::string&, uint64_t volume)> damage;
  const char* says;
};

// Low byte first, as FAT and partition tables store numbers: 8192 (0x2000) becomes 00 20. Put32
// builds on this with the low half first.
void Put16(std::string& img, uint64_t at, uint16_t v) {
  img[at] = static_cast<char>(v);
  img[at + 1] = static_cast<char>(v >> 8);
}
void Put32(std::string& img, uint64_t at, uint32_t v) {
  Put16(img, at, static_cast<uint16_t>(v));
  Put16(img, at + 2, static_cast<uint16_t>(v >> 16));
}

// Partition table entry N (1 to 4): type at 4, first sector at 8, sector
// count at 12. The FAT16 disk's partition 1 spans sectors 2048 to 34815.
void PutPartition(std::string& img, int n, uint8_t type, uint32_t first, uint32_t count) {
  // Slot 1 starts at 446 and slot 2 at 462. The slot's status byte is left as it is, so a slot
  // that was empty stays valid but inactive.
  const uint64_t at = 446 + 16 * static_cast<uint64_t>(n - 1);
  img[at + 4] = static_cast<char>(type);
  Put32(img, at + 8, first);
  Put32(img, at + 12, count);
}

// Each row spoils one thing, so the message can be tied to it. In the partition rows, partition 1
// ends at 2048 + 32768 - 1 = 34815: a second one from sector 30000 runs into it, a third with the
// same start and length covers it entirely, and halving its count to 16384 leaves it smaller than
// the volume inside.
const RefusalCase kRefusals[] = {
    {"EmptyFile", 1, 0, [](std::string& s, uint64_t) { s.clear(); }, "too short"},
    {"HundredBytes", 1, 0, [](std::string& s, uint64_t) { s.resize(100); }, "too short"},
    {"ZeroedBootSector", 1, 0, [](std::string& s, uint64_t) { std::fill_n(s.begin(), 512, '\0'); },
     "no FAT file system or partition table"},
    {"BytesPerSectorZero", 1, 0, [](std::string& s, uint64_t v) { Put16(s, v + 11, 0); }, "bytes per sector 0"},
    {"BytesPerSector8192", 1, 0, [](std::string& s, uint64_t v) { Put16(s, v + 11, 8192); }, "bytes per sector"},
    {"SectorsPerClusterThree", 1, 0, [](std::string& s, uint64_t v) { s[v + 13] = 3; }, "sectors per cluster 3"},
    {"NoFat", 1, 0, [](std::string& s, uint64_t v) { s[v + 16] = 0; }, "no FAT"},
    {"NoReservedSectors", 1, 0, [](std::string& s, uint64_t v) { Put16(s, v + 14, 0); }, "reserved"},
    {"NoSignature", 1, 0, [](std::string& s, uint64_t v) { s[v + 510] = 0; }, "boot signature"},
    {"FatTooSmall", 1, 0, [](std::string& s, uint64_t v) { Put16(s, v + 22, 1); }, "too small"},
    {"Fat32ClustersInFat16Block", 3, 0, [](std::string& s, uint64_t v) { Put16(s, v + 17, 512); }, "FAT12/16"},
    {"TruncatedToHalf", 1, 0, [](std::string& s, uint64_t) { s.resize(s.size() / 2); }, "truncated"},
    {"PartitionOfABareVolume", 1, 2, [](std::string&, uint64_t) {}, "no partition table"},
    {"PartitionFiveOfFour", 4, 5, [](std::string&, uint64_t) {}, "1 to 4"},
    {"MissingPartition", 4, 3, [](std::string&, uint64_t) {}, "partition 3 does not exist"},
    {"NamedNonFatPartition", 5, 1, [](std::string&, uint64_t) {}, "partition 1: no FAT boot sector"},
    {"NoFatPartitionType", 4, 0, [](std::string& s, uint64_t) { s[446 + 4] = static_cast<char>(0x83); },
     "no FAT partition"},
    {"DamagedPartitionBootSector", 4, 0, [](std::string& s, uint64_t v) { Put16(s, v + 11, 100); },
     "partition 1: damaged boot sector"},
    {"DiskCutInsidePartition", 4, 0, [](std::string& s, uint64_t v) { s.resize(v + 4096); }, "truncated"},
    {"PartitionRunsOverTheNext", 4, 0, [](std::string& s, uint64_t) { PutPartition(s, 2, 0x83, 30000, 8000); },
     "partition 1 overlaps partition 2 in the partition table"},
    {"PartitionTwiceInTheTable", 4, 3, [](std::string& s, uint64_t) { PutPartition(s, 3, 0x0e, 2048, 32768); },
     "partition 3 overlaps partition 1 in the partition table"},
    {"FatVolumeRunsPastItsPartition", 4, 0, [](std::string& s, uint64_t) { PutPartition(s, 1, 0x0e, 2048, 16384); },
     "partition 1: the FAT volume is larger than its partition"},
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class ImageRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ImageRefusalTest, RefusedWithOneClearLine) {
  testutil::TempDir dir;
  const RefusalCase& c = GetParam();
  Image image(imagetest::StandardImages()[c.base], dir.file("bad.img"));
  std::string bytes = testutil::ReadBytes(image.path());
  // Given the volume's own offset, the same damage reaches the boot sector on a bare volume and
  // behind a partition table alike.
  c.damage(bytes, image.volumeOffset());
  testutil::WriteBytes(image.path(), bytes);
  const auto opened = dos::OpenImageDrive(image.path(), c.partition);
  const std::string error = opened.result.reason.text();
  EXPECT_FALSE(opened.value);
  EXPECT_NE(error.find(c.says), std::string::npos) << error;
  // The reason must stay a single line, whatever was wrong.
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Damage, ImageRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ImageRefusal, MissingFileAndNoise) {
  testutil::TempDir dir;
  const auto missing = dos::OpenImageDrive(dir.file("none.img"), 0);
  EXPECT_FALSE(missing.value);
  EXPECT_NE(missing.result.reason.text().find("No such file"), std::string::npos) << missing.result.reason;
  std::string noise = imagetest::Pattern(1 << 20, 'n');
  // With a valid signature the noise gets past that check, and the fields themselves have to give
  // it away. Which of them does so depends on the pattern, so the test asks only for some reason.
  noise[510] = 0x55;
  noise[511] = static_cast<char>(0xAA);
  testutil::WriteBytes(dir.file("noise.img"), noise);
  const auto noisy = dos::OpenImageDrive(dir.file("noise.img"), 0);
  EXPECT_FALSE(noisy.value);
  EXPECT_FALSE(noisy.result.reason.empty());
}

}  // namespace

// ---- A host disk that fills up -------------------------------------------

// A tmpfs of a few MiB holding a sparse image far larger than itself.
class SmallHostDisk {
 public:
  // Mounting needs rights the test may lack. A failure is only recorded, so that the test can skip
  // itself.
  explicit SmallHostDisk(const std::string& point) : point_(point) {
    ::mkdir(point.c_str(), 0755);
    mounted_ = imagetest::Run("mount -t tmpfs -o size=4m tmpfs " + imagetest::Quote(point) + " 2>&1").status == 0;
  }
  // Runs before the temporary directory is removed, as the test declares that one first. A drive
  // still holding a file open on the tmpfs would keep umount from working.
  ~SmallHostDisk() {
    if (mounted_) imagetest::Run("umount " + imagetest::Quote(point_));
  }
  bool mounted() const { return mounted_; }

 private:
  std::string point_;
  bool mounted_ = false;
};

// The FAT volume has room for the save but the host has none: the image is sparse, and clusters
// never written have no blocks behind them. The save has to find this out before it changes
// anything the file depends on.
TEST(ImageHostDisk, FullHostDiskFailsTheSaveAndChangesNothing) {
  testutil::TempDir dir;
  SmallHostDisk disk(dir.file("mnt"));
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  Image image(imagetest::StandardImages()[1], dir.file("mnt/win95.img"));
  imagetest::PopulateWin95(image, imagetest::SampleMsdosSys());
  auto [drive, opened] = dos::OpenImageDrive(image.path(), 0);
  const std::string error = opened.reason.text();
  ASSERT_TRUE(drive) << error;
  dos::UnmountAllDrives();
  dos::MountDrive('C', std::move(drive));
  // Whatever room the host disk has left goes to another file.
  imagetest::Run("dd if=/dev/zero of=" + imagetest::Quote(dir.file("mnt/hog")) + " bs=4096 2>/dev/null");

  const std::string before = testutil::ReadBytes(image.path());
  // 64 KiB are enough to need blocks the host has not yet given to the image.
  const std::string grown = imagetest::Pattern(64 * 1024, 'q');
  EXPECT_EQ(dos::ReplaceWholeFile(kMsdos, grown).code, -dos::kDiskFull);
  // A full FAT volume gives the same code, so the reason is what shows that the host's disk ran
  // out.
  EXPECT_EQ(dos::LastErrorReason(), "No space left on device");
  EXPECT_TRUE(testutil::ReadBytes(image.path()) == before) << "the image changed";

  ::unlink(dir.file("mnt/hog").c_str());
  // With the other file gone the same save goes through on the same drive, so the failure left
  // nothing behind that blocks it.
  ASSERT_EQ(dos::ReplaceWholeFile(kMsdos, grown).code, 0) << dos::LastErrorReason();
  EXPECT_EQ(image.type("MSDOS.SYS"), grown);
  EXPECT_EQ(image.fsck(), "");
  // Must come before `disk` is destroyed, so that the drive no longer uses the tmpfs when it is
  // unmounted.
  dos::UnmountAllDrives();
}

// ---- The image file changed under the drive ---------------------------------

namespace {

struct SwapCase {
  const char* name;
  // What another program does to the image file at path while the drive is
  // open; leaves the bytes that must stay where they are afterwards.
  std::function<void(const std::string& path, const std::string& dir)> change;
};

void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.name; }

const SwapCase kSwaps[] = {
    {"RenamedOver",
     [](const std::string& path, const std::string& dir) {
       // The copy has the same bytes as the original, so the contents cannot give the swap away;
       // only the identity of the file differs.
       testutil::WriteBytes(dir + "/other.img", testutil::ReadBytes(path));
       ASSERT_EQ(::rename((dir + "/other.img").c_str(), path.c_str()), 0);
     }},
    {"Deleted", [](const std::string& path, const std::string&) { ASSERT_EQ(::unlink(path.c_str()), 0); }},
    {"MovedAway", [](const std::string& path,
                     const std::string& dir) { ASSERT_EQ(::rename(path.c_str(), (dir + "/moved.img").c_str()), 0); }},
};

class SwappedImageTest : public ::testing::TestWithParam<SwapCase> {
 protected:
  void TearDown() override { dos::UnmountAllDrives(); }
  testutil::TempDir dir_;
};

// Checks that a drive whose path no longer leads to the file it opened refuses both reads and
// saves. Writing on would put the save into a file nobody can find by that path, or into one that
// was never opened.
TEST_P(SwappedImageTest, NotReadyAndTheSaveSaysWhy) {
  Image image(imagetest::StandardImages()[1], dir_.file("win95.img"));
  imagetest::PopulateWin95(image, imagetest::SampleMsdosSys());
  auto [drive, opened] = dos::OpenImageDrive(image.path(), 0);
  const std::string error = opened.reason.text();
  ASSERT_TRUE(drive) << error;
  dos::MountDrive('C', std::move(drive));
  // The drive works before the swap, so the refusals after it come from the swap.
  ASSERT_EQ(dos::GetFileAttr(kMsdos), 0x27);

  GetParam().change(image.path(), dir_.path());
  // Snapshots whatever lies under either name after the change: the replacement after RenamedOver,
  // the moved original after MovedAway, nothing after Deleted. Neither the old file nor the new
  // one may receive any part of the refused save.
  std::map<std::string, std::string> files;
  for (const char* name : {"win95.img", "moved.img"}) {
    if (testutil::Exists(dir_.file(name))) files[name] = testutil::ReadBytes(dir_.file(name));
  }

  EXPECT_EQ(dos::BeginDriveAccess(kMsdos), -dos::kNotReady);
  EXPECT_EQ(dos::LastErrorReason(), dos::kImageReplacedReason);
  std::string read;
  EXPECT_EQ(dos::ReadWholeFile(kMsdos, read).code, -dos::kNotReady);
  const dos::Result save = dos::ReplaceWholeFile(kMsdos, "[Options]\r\n");
  EXPECT_EQ(save.code, -dos::kNotReady);
  EXPECT_EQ(save.reason, dos::kImageReplacedReason);
  dos::EndDriveAccess(kMsdos);
  // With no access open, the call has to check the file's identity on its own.
  EXPECT_EQ(dos::SetFileAttr(kMsdos, dos::faArchive), -dos::kNotReady) << "outside an access too";
  for (const auto& [name, bytes] : files) {
    EXPECT_TRUE(testutil::ReadBytes(dir_.file(name)) == bytes) << name << " changed";
  }
}

INSTANTIATE_TEST_SUITE_P(Swaps, SwappedImageTest, ::testing::ValuesIn(kSwaps),
                         [](const auto& param) { return std::string(param.param.name); });

// Written over in place (same file, new bytes) is the same image: the next
// access reads what is there now.
TEST(SwappedImage, RewrittenInPlaceIsStillTheDrive) {
  testutil::TempDir dir;
  Image image(imagetest::StandardImages()[1], dir.file("win95.img"));
  imagetest::PopulateWin95(image, imagetest::SampleMsdosSys());
  auto [drive, opened] = dos::OpenImageDrive(image.path(), 0);
  const std::string error = opened.reason.text();
  ASSERT_TRUE(drive) << error;
  dos::MountDrive('C', std::move(drive));
  // Goes around the drive, which is already mounted; what it learned of the volume on opening may
  // be out of date from here on.
  image.put("MSDOS.SYS", "[Options]\r\nLogo=0\r\n");
  std::string read;
  EXPECT_EQ(dos::ReadWholeFile(kMsdos, read).code, 0) << dos::LastErrorReason();
  EXPECT_EQ(read, "[Options]\r\nLogo=0\r\n");
  // The save too must start from the directory and FAT as they are now, or it would undo the
  // change made from outside.
  EXPECT_EQ(dos::ReplaceWholeFile(kMsdos, "[Options]\r\nLogo=1\r\n").code, 0) << dos::LastErrorReason();
  EXPECT_EQ(image.type("MSDOS.SYS"), "[Options]\r\nLogo=1\r\n");
  dos::UnmountAllDrives();
}

}  // namespace
