// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

// Virtual machine disk images (qcow2, VDI, VHD, VHDX, VMDK, Parallels,
// QED) as drives, served by qemu-nbd: made from real FAT images with
// qemu-img, loaded and saved through the store, then converted back to raw
// and judged by mtools, fsck.fat and qemu-img check.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include <thread>

#include "bootopts/store.h"
#include "image/image_fixture.h"
#include "image/store_on_image.h"
#include "platform/dos/dos.h"
#include "platform/dos/drive.h"
#include "platform/dos/image_drive.h"
#include "platform/dos/image/image_identity.h"
#include "platform/win/profile.h"
#include "support/testutil.h"
#include "vm_image_fixture.h"

namespace {

using imagetest::Image;
using imagetest::Quote;
using imagetest::Run;
using imagetest::StoreOnImage;
using vmtest::Convert;
using vmtest::RawView;

// ---- Every format opens, saves and reopens -------------------------------

struct FormatCase {
  const char* name;
  // The position matters: reordering StandardImages would silently give the cases other layouts.
  size_t base;  // index into StandardImages
  const char* format;
  // Handed to qemu-img after -o; "" leaves the option out.
  const char* options;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

// Each name becomes the end of a test name, so it must be unique and hold only letters, digits and
// underscores.
const FormatCase kFormats[] = {
    {"Qcow2Fat16", 1, "qcow2", ""},
    {"VdiFat16", 1, "vdi", ""},
    {"VhdFixedFat16", 1, "vpc", "subformat=fixed"},
    {"VhdDynamicFat16", 1, "vpc", "subformat=dynamic"},
    {"VhdxFat16", 1, "vhdx", ""},
    {"VmdkFat16", 1, "vmdk", ""},
    {"Qcow2Fat32", 3, "qcow2", ""},
    {"VhdxFat32InMbrSlot2", 5, "vhdx", ""},
    {"ParallelsFat16", 1, "parallels", ""},
    {"QedFat16", 1, "qed", ""},
    // VMware's split kinds: a descriptor and extent files beside it.
    {"VmdkSplitSparseFat16InMbr", 4, "vmdk", "subformat=twoGbMaxExtentSparse"},
    {"VmdkSplitFlatFat16InMbr", 4, "vmdk", "subformat=twoGbMaxExtentFlat"},
    {"VmdkMonolithicFlatFat32", 3, "vmdk", "subformat=monolithicFlat"},
};

class VmFormatTest : public ::testing::TestWithParam<FormatCase> {
 protected:
  // GoogleTest makes a new fixture object for each parameter, so the fixed file names below never
  // collide between cases.
  testutil::TempDir dir_;
};

// The image is edited in one store, read again through a second one, and only then converted back
// to raw, so the result is judged both by the program's own reader and by outside tools.
TEST_P(VmFormatTest, LoadsSavesAndReopensWithEveryOtherByteKept) {
  const FormatCase& c = GetParam();
  Image raw(imagetest::StandardImages()[c.base], dir_.file("made.img"));
  imagetest::PopulateWin95(raw, imagetest::SampleMsdosSys());
  const std::string image = dir_.file("disk.vm");
  ASSERT_EQ(Convert(raw.path(), "raw", image, c.format, c.options), "");
  const int partition = raw.layout().partition;
  const std::string before = raw.type("MSDOS.SYS");

  // With 2048-byte clusters this is 6144 nines. The file has to grow, so the save must allocate
  // clusters and update the FAT and the directory entry, not just overwrite data in place.
  const std::string delay(3 * raw.clusterBytes(), '9');  // more clusters than the file had
  {
    std::string error;
    StoreOnImage store(image, partition, &error);
    ASSERT_TRUE(store.opened()) << error;
    bootopts::BeginOptionsAccess();
    // Within an options access the file shows the archive bit alone. The reopened store below sees
    // 0x27 again, so ending the access must bring back the read-only, hidden and system bits.
    EXPECT_EQ(dos::GetFileAttr(store.file()), dos::faArchive);
    // 7 is the default for a missing key, so getting 1 proves that the value came from the image.
    EXPECT_EQ(win::GetPrivateProfileInt("Options", "BootMulti", 7, store.file()), 1);
    bootopts::EndOptionsAccess();
    bootopts::BeginOptionsAccess();
    EXPECT_TRUE(win::WritePrivateProfileString("Options", "BootDelay", delay.c_str(), store.file()));
    // A save that fails is reported by an exception from here, so the true returned by the write
    // above is not enough to show that the image was saved.
    EXPECT_NO_THROW(bootopts::EndOptionsAccess());
  }
  {
    StoreOnImage store(image, partition);
    ASSERT_TRUE(store.opened());
    // 0x27 is archive 0x20, system 0x04, hidden 0x02 and read-only 0x01.
    EXPECT_EQ(dos::GetFileAttr(store.file()), 0x27) << "reopened";
    std::string bytes;
    EXPECT_EQ(dos::ReadWholeFile(store.file(), bytes).code, 0);
    // The line end right after the value shows that the long value was not cut short.
    EXPECT_NE(bytes.find("BootDelay=" + delay + "\r\n"), std::string::npos);
  }

  EXPECT_EQ(vmtest::QemuCheck(image, c.format), "");
  // The converted file is the whole disk, so a partitioned layout needs the volume's offset for
  // mtools to find the FAT.
  RawView back(image, c.format, dir_.file("back.img"), raw.volumeOffset());
  EXPECT_EQ(back.fsck(), "");
  // The same four bits as 0x27 above, this time as mattrib reads them.
  EXPECT_EQ(back.attributes("MSDOS.SYS"), "ASHR");
  const std::string saved = back.type("MSDOS.SYS");
  EXPECT_NE(saved.find("BootDelay=" + delay), std::string::npos);
  // Both searches must stop at the same place. An old entry left ahead of the new one would be
  // found first by the shorter search and make the positions differ.
  EXPECT_EQ(saved.find("BootDelay=" + delay + "\r\n"), saved.find("BootDelay=")) << "one entry";
  // The other files must survive too: clusters taken for the longer MSDOS.SYS must not come from
  // theirs.
  EXPECT_EQ(back.type("IO.SYS"), imagetest::Pattern(3000, 'i'));
  EXPECT_EQ(back.type("COMMAND.COM"), raw.type("COMMAND.COM"));
  EXPECT_EQ(back.type("Long File Name.txt"), imagetest::Pattern(700, 'l'));
}

INSTANTIATE_TEST_SUITE_P(Formats, VmFormatTest, ::testing::ValuesIn(kFormats),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- Looking writes nothing ------------------------------------------------

// A load (as --print does) and a refused save leave every byte of every
// format as it was: the server is read-only until a write, so no QEMU
// driver mends, trims or marks the image. Two images a read-write open
// would change: a qcow2 whose dirty bit is set (lazy refcounts), and a
// Parallels image longer than its block table references, which holds no
// FAT at all and is refused.
TEST(VmReadOnly, LoadAndRefusalChangeNoByteOfAnyFormat) {
  struct Case {
    std::string name;
    std::function<void(const std::string& raw, const std::string& image)> make;
    // False means that the store must refuse the image; the bytes are compared either way.
    bool opens;
  };
  std::vector<Case> cases;
  for (const FormatCase& f : kFormats) {
    // Copied into strings so that the lambda can capture them by value: it runs after this loop
    // has ended.
    const std::string format = f.format, options = f.options;
    cases.push_back({f.name,
                     [format, options](const std::string& raw, const std::string& image) {
                       // ASSERT_EQ returns from the lambda only, so the loop that calls make has
                       // to look for a fatal failure itself.
                       ASSERT_EQ(Convert(raw, "raw", image, format, options), "");
                     },
                     true});
  }
  cases.push_back({"Qcow2DirtyWithLazyRefcounts",
                   [](const std::string& raw, const std::string& image) {
                     ASSERT_EQ(Convert(raw, "raw", image, "qcow2", "lazy_refcounts=on"), "");
                     std::string bytes = testutil::ReadBytes(image);
                     // The incompatible features are a big-endian 64-bit field at byte 72 of the
                     // header, so the lowest bits are in byte 72 + 7 = 79, and bit 0 there is the
                     // dirty bit.
                     bytes[79] = static_cast<char>(bytes[79] | 1);  // incompatible features: dirty
                     testutil::WriteBytes(image, bytes);
                   },
                   true});
  cases.push_back({"ParallelsLongerThanItsEmptyBlockTable",
                   [](const std::string&, const std::string& image) {
                     const auto r = imagetest::Run("qemu-img create -q -f parallels " + Quote(image) + " 64M 2>&1");
                     ASSERT_EQ(r.status, 0) << r.output;
                     // 17825792 is 17 MiB. Only the file grows; the block table still references
                     // nothing, so the added space belongs to no block.
                     ASSERT_EQ(::truncate(image.c_str(), 17825792), 0);
                   },
                   false});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A directory for each case, since all of them use the same file names.
    testutil::TempDir dir;
    Image raw(imagetest::StandardImages()[1], dir.file("made.img"));
    imagetest::PopulateWin95(raw, imagetest::SampleMsdosSys());
    const std::string image = dir.file("disk.vm");
    c.make(raw.path(), image);
    // Stops the whole test when an image could not be made; the checks below would otherwise run
    // on a missing or half-made file.
    if (HasFatalFailure()) return;
    // Read after make, so the dirty bit and the added length count as the original state.
    const std::string before = testutil::ReadBytes(image);
    {
      std::string error;
      StoreOnImage store(image, 0, &error);
      ASSERT_EQ(store.opened(), c.opens) << error;
      if (store.opened()) {
        bootopts::BeginOptionsAccess();
        EXPECT_EQ(win::GetPrivateProfileInt("Options", "BootMulti", 7, store.file()), 1);
        bootopts::EndOptionsAccess();
        // Compared while the store is still open, to tell a change made by the load from one made
        // by the refused save or the close. EXPECT_TRUE keeps a failure from printing the whole
        // image.
        EXPECT_TRUE(testutil::ReadBytes(image) == before) << "changed by the load";
        // The directory is not found, so the save has to fail before it writes anything; looking
        // up the path must not make the server writable.
        EXPECT_EQ(dos::ReplaceWholeFile("C:\\SUB\\MSDOS.SYS", "[Options]\r\n").code, -dos::kPathNotFound);
      }
    }
    // Once more after the store is gone, which also covers the images that were refused at the
    // open.
    EXPECT_TRUE(testutil::ReadBytes(image) == before) << "changed";
  }
}

}  // namespace

namespace {

// ---- Images that are refused at start ------------------------------------

void Patch(const std::string& path, uint64_t at, const std::string& bytes) {
  // Overwrites in place and keeps the file's length as long as at + bytes.size() lies within the
  // file; a patch reaching past the end would lengthen it. A start beyond the end throws.
  std::string all = testutil::ReadBytes(path);
  all.replace(at, bytes.size(), bytes);
  testutil::WriteBytes(path, all);
}

void Cut(const std::string& path, uint64_t size) { ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0); }

uint64_t SizeOf(const std::string& path) {
  struct stat st {};
  // A failed stat gives 0, the same as an empty file.
  return ::stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

// Makes the bad image at path from a good raw one; the refusal says `says`.
struct BadCase {
  const char* name;
  // Gets a good raw disk and may ignore it. It can fail or skip, which the test body checks after
  // the call.
  std::function<void(const std::string& raw, const std::string& path)> make;
  // Only the start of the message, since paths and offsets may follow.
  const char* says;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// A failed assertion leaves Made but not its caller, which goes on to its patch or cut. The test
// stops once make has returned.
void Made(const std::string& raw, const std::string& path, const char* format, const char* options = "") {
  ASSERT_EQ(Convert(raw, "raw", path, format, options), "");
}

const BadCase kBad[] = {
    {"TruncatedQcow2",
     [](const std::string& raw, const std::string& p) {
       Made(raw, p, "qcow2");
       // 256 bytes keep the qcow2 magic and the fixed header fields but none of the tables they
       // point to, so the format is recognised and the check is what fails.
       Cut(p, 256);
     },
     "qcow2 image: damaged (qemu-img check: "},
    {"TruncatedVdi",
     [](const std::string& raw, const std::string& p) {
       Made(raw, p, "vdi");
       // 300 bytes keep the signature at byte 64 but end inside the 512-byte header.
       Cut(p, 300);
     },
     "VDI image: unsupported VDI image"},
    {"TruncatedDynamicVhd",
     [](const std::string& raw, const std::string& p) {
       Made(raw, p, "vpc", "subformat=dynamic");
       // The footer at the end is lost, but a dynamic VHD carries a copy in its first sector, by
       // which it can still be recognised.
       Cut(p, SizeOf(p) / 2);
     },
     "VHD image: block-vpc: free_data_block_offset points after the end of file. The image has been truncated."},
    {"TruncatedVhdx",
     [](const std::string& raw, const std::string& p) {
       Made(raw, p, "vhdx");
       Cut(p, SizeOf(p) / 2);
     },
     "VHDX image: VHDX BAT entry 0 start offset"},
    {"TruncatedVmdk",
     [](const std::string& raw, const std::string& p) {
       Made(raw, p, "vmdk");
       Cut(p, SizeOf(p) / 2);
     },
     "VMDK image: cluster offset for sector 128 points after EOF"},
    {"EncryptedQcow2",
     [](const std::string&, const std::string& p) {
       // qemu-img times LUKS's key derivation by the thread's CPU clock,
       // which on a busy machine often reads no time at all and fails the
       // create: many tries, and a skip that says so rather than a flake.
       imagetest::RunResult made;
       // The loop relies on a fresh RunResult having a nonzero status; with 0 it would not run at
       // all. It ends at the first success.
       for (int i = 0; i < 20 && made.status != 0; ++i) {
         made =
             Run("qemu-img create -q -f qcow2 --object secret,id=s0,data=secret -o "
                 "encrypt.format=luks,encrypt.key-secret=s0,encrypt.iter-time=100 " +
                 Quote(p) + " 16M 2>&1");
       }
       // Only this known message leads to a skip; another failure reaches the assertion below.
       // GTEST_SKIP returns from the lambda alone, so the test body asks IsSkipped.
       if (made.status != 0 && made.output.find("Unable to get accurate CPU usage") != std::string::npos)
         GTEST_SKIP() << "qemu-img could not time the LUKS key derivation on this busy machine (20 tries)";
       ASSERT_EQ(made.status, 0) << made.output;
     },
     "qcow2 image: the image is encrypted, and Tovaki has no key for it"},
    {"AesEncryptedQcow2",
     [](const std::string& raw, const std::string& p) {
       // The older qcow2 encryption: crypt_method 1 at byte 32 of the
       // header, made without any timing.
       Made(raw, p, "qcow2");
       // The length 4 is needed because the literal starts with NUL bytes and would otherwise
       // become an empty string. qcow2 fields are big-endian, so this is 1.
       Patch(p, 32, std::string("\0\0\0\x01", 4));
     },
     "qcow2 image: the image is encrypted, and Tovaki has no key for it"},
    {"Qcow2VersionNine",
     [](const std::string& raw, const std::string& p) {
       Made(raw, p, "qcow2");
       // The version is the big-endian word right after the four magic bytes.
       Patch(p, 4, std::string("\0\0\0\x09", 4));
     },
     "qcow2 image: Unsupported qcow2 version 9"},
    {"Qcow2OverlayWithoutItsBase",
     [](const std::string& raw, const std::string& p) {
       const std::string base = p + ".base";
       ASSERT_EQ(Run("cp " + Quote(raw) + " " + Quote(base)).status, 0);
       // The base must still exist here, because qemu-img reads the overlay's size from it. It is
       // deleted afterwards, which leaves the overlay naming a file that is gone.
       ASSERT_EQ(Run("qemu-img create -q -f qcow2 -b " + Quote(base) + " -F raw " + Quote(p) + " 2>&1").status, 0);
       ::unlink(base.c_str());
     },
     "qcow2 image: Could not open backing file: Could not open '"},
    {"DifferencingVdi",
     [](const std::string& raw, const std::string& p) {
       Made(raw, p, "vdi");
       // VDI fields are little-endian, so the 4 comes first, unlike in the qcow2 and VHD patches.
       Patch(p, 76, std::string("\x04\0\0\0", 4));  // image type: differencing
       Patch(p, 440, std::string(16, '\x5a'));      // its parent's UUID
     },
     "a differencing VDI image (a snapshot of another) cannot be opened: clone it to a whole image first"},
    {"DifferencingVhd",
     [](const std::string& raw, const std::string& p) {
       Made(raw, p, "vpc", "subformat=dynamic");
       const std::string type("\0\0\0\x04", 4);  // disk type at 60 of both footers
       Patch(p, 60, type);
       // The last 512 bytes are the footer. In a file of 1048576 bytes its type field is at
       // 1048576 - 512 + 60 = 1048124. Both copies are patched so that they agree, whichever is
       // read.
       Patch(p, SizeOf(p) - 512 + 60, type);
     },
     "a differencing VHD image (a snapshot of another) cannot be opened: merge it into its parent first"},
    {"StreamOptimisedVmdk",
     [](const std::string& raw, const std::string& p) { Made(raw, p, "vmdk", "subformat=streamOptimized"); },
     "a stream-optimised VMDK image cannot be written: convert it to a monolithic sparse VMDK first"},
    {"Qcow2WithoutFat",
     [](const std::string&, const std::string& p) {
       // The qcow2 itself is valid and only its disk is empty, so the refusal must come from the
       // search for a file system, not from the format checks.
       ASSERT_EQ(Run("qemu-img create -q -f qcow2 " + Quote(p) + " 16M 2>&1").status, 0);
     },
     "no FAT file system or partition table in the image"},
};

class VmRefusalTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(VmRefusalTest, RefusedWithOneLineNamingTheFormatAndNothingWritten) {
  testutil::TempDir dir;
  Image raw(imagetest::StandardImages()[1], dir.file("made.img"));
  imagetest::PopulateWin95(raw, imagetest::SampleMsdosSys());
  const std::string path = dir.file("bad.vm");
  GetParam().make(raw.path(), path);
  // Assertions and skips inside make end only the lambda. Without this the test would go on with
  // an image that was never made as intended.
  if (HasFatalFailure() || IsSkipped()) return;
  const std::string before = testutil::ReadBytes(path);

  // Opens the drive directly, without a store, so the reason is seen as the drive gives it.
  const auto opened = dos::OpenImageDrive(path, 0);
  const std::string error = opened.result.reason.text();
  EXPECT_FALSE(opened.value);
  // rfind with position 0 can match only at the start, so this is a test for the prefix.
  EXPECT_EQ(error.rfind(GetParam().says, 0), 0u) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  EXPECT_TRUE(testutil::ReadBytes(path) == before) << "the image changed";
}

INSTANTIATE_TEST_SUITE_P(Bad, VmRefusalTest, ::testing::ValuesIn(kBad),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- Raw disks whose bytes happen to hold a format's magic ---------------

// A raw disk's boot code is anything, and its last sector may hold any
// file's data: a magic whose header fails its checks is no format.
struct RawMagicCase {
  const char* name;
  size_t base;  // index into StandardImages
  bool atEnd;   // the patch goes into the last sector, else the first
  // A std::string because several patches hold NUL bytes; those need an explicit length where they
  // are built.
  std::string bytes;
};

void PrintTo(const RawMagicCase& c, std::ostream* os) { *os << c.name; }

// The longer patches put plausible fields where a real header has them. The VHD footer is 16 + 44
// = 60 bytes and then a disk type of 2 at byte 60. The qcow2 header is 8 + 12 = 20 bytes and then
// 16 as its cluster bits. The VDI signature follows 64 filler bytes, at byte 64.
const RawMagicCase kRawMagics[] = {
    {"LastSectorStartsWithVhdCookie", 1, true, "conectix"},
    {"LastSectorHoldsAVhdFooterWithoutItsChecksum", 1, true,
     std::string("conectix\0\0\0\x02\0\x01\0\0", 16) + std::string(44, '\0') + std::string("\0\0\0\x02", 4)},
    {"BootCodeStartsWithQcow2Magic", 4, false, "QFI\xfb"},
    {"BootCodeHoldsAQcow2HeaderWithoutTables", 4, false,
     std::string("QFI\xfb\0\0\0\x03", 8) + std::string(12, '\0') + std::string("\0\0\0\x10", 4)},
    {"BootCodeStartsWithQedMagic", 4, false, std::string("QED\0", 4)},
    {"BootCodeStartsWithParallelsSignature", 4, false, "WithoutFreeSpace"},
    {"BootCodeStartsWithVmdkMagic", 4, false, "KDMV"},
    {"BootCodeStartsWithOldVmdkMagic", 4, false, "COWD"},
    {"BootCodeStartsWithVhdxSignature", 4, false, "vhdxfile"},
    {"BootCodeStartsWithVhdCookie", 4, false, "conectix"},
    {"BootCodeHoldsTheVdiSignature", 4, false, std::string(64, '\x90') + "\x7f\x10\xda\xbe"},
};

class RawMagicTest : public ::testing::TestWithParam<RawMagicCase> {};

// The image must be treated as raw for reading and for writing: taken for another format, it would
// be refused or its sectors would be looked up in the wrong places.
TEST_P(RawMagicTest, OpensAndSavesAsRaw) {
  const RawMagicCase& c = GetParam();
  testutil::TempDir dir;
  Image image(imagetest::StandardImages()[c.base], dir.file("disk.img"));
  imagetest::PopulateWin95(image, imagetest::SampleMsdosSys());
  // The start of the last sector: a disk of 1474560 bytes gives 1474048.
  const uint64_t at = c.atEnd ? SizeOf(image.path()) - 512 : 0;
  // Patched after the files are in place, so nothing written by the setup can cover the magic. The
  // longest patch is 68 bytes, well short of the partition table at byte 446 of an MBR.
  Patch(image.path(), at, c.bytes);
  {
    std::string error;
    StoreOnImage store(image.path(), 0, &error);
    ASSERT_TRUE(store.opened()) << error;
    bootopts::BeginOptionsAccess();
    EXPECT_TRUE(win::WritePrivateProfileString("Options", "BootDelay", "7", store.file()));
    EXPECT_NO_THROW(bootopts::EndOptionsAccess());
  }
  // The save must leave the misleading bytes as they are, since to a raw disk they are data like
  // the rest.
  EXPECT_EQ(testutil::ReadBytes(image.path()).substr(at, c.bytes.size()), c.bytes);
  // The image is raw already, so the tools can look at it directly with no conversion.
  EXPECT_EQ(image.fsck(), "");
  EXPECT_NE(image.type("MSDOS.SYS").find("BootDelay=7\r\n"), std::string::npos);
  EXPECT_EQ(image.type("IO.SYS"), imagetest::Pattern(3000, 'i'));
}

INSTANTIATE_TEST_SUITE_P(Raw, RawMagicTest, ::testing::ValuesIn(kRawMagics),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace

namespace {

// ---- Overlays: writes go to the top layer --------------------------------

struct OverlayCase {
  const char* name;
  const char* baseFormat;
  const char* topFormat;
};

void PrintTo(const OverlayCase& c, std::ostream* os) { *os << c.name; }

class VmOverlayTest : public ::testing::TestWithParam<OverlayCase> {};

// Saves through an overlay and checks both layers: the change has to show in the top, while the
// base, which other overlays may share, stays identical.
TEST_P(VmOverlayTest, SavesIntoTheTopLayerAndTheBaseKeepsEveryByte) {
  const OverlayCase& c = GetParam();
  testutil::TempDir dir;
  Image raw(imagetest::StandardImages()[1], dir.file("made.img"));
  imagetest::PopulateWin95(raw, imagetest::SampleMsdosSys());
  std::string base = raw.path();
  // A raw base is the made image itself; other formats get a converted copy.
  if (std::string(c.baseFormat) != "raw") {
    base = dir.file("base.vm");
    ASSERT_EQ(Convert(raw.path(), "raw", base, c.baseFormat), "");
  }
  const std::string top = dir.file("top.vm");
  // -F records the base's format in the overlay, so QEMU need not guess it from the base's
  // contents.
  ASSERT_EQ(imagetest::Run("qemu-img create -q -f " + std::string(c.topFormat) + " -b " + Quote(base) + " -F " +
                           c.baseFormat + " " + Quote(top) + " 2>&1")
                .status,
            0);
  const std::string baseBefore = testutil::ReadBytes(base);
  {
    std::string error;
    StoreOnImage store(top, 0, &error);
    ASSERT_TRUE(store.opened()) << error;
    bootopts::BeginOptionsAccess();
    EXPECT_TRUE(win::WritePrivateProfileString("Options", "Logo", "0", store.file()));
    EXPECT_NO_THROW(bootopts::EndOptionsAccess());
  }
  EXPECT_TRUE(testutil::ReadBytes(base) == baseBefore) << "the base was written";
  EXPECT_EQ(vmtest::QemuCheck(top, c.topFormat), "");
  // Converting the top reads through to the base, so the raw copy is the merged disk as a machine
  // would see it.
  RawView back(top, c.topFormat, dir.file("back.img"), 0);
  EXPECT_EQ(back.fsck(), "");
  EXPECT_EQ(back.attributes("MSDOS.SYS"), "ASHR");
  EXPECT_NE(back.type("MSDOS.SYS").find("Logo=0\r\n"), std::string::npos);
  // This file was never written through the overlay, so its data has to come up from the base.
  EXPECT_EQ(back.type("IO.SYS"), imagetest::Pattern(3000, 'i'));
}

INSTANTIATE_TEST_SUITE_P(Overlays, VmOverlayTest,
                         ::testing::Values(OverlayCase{"Qcow2OnRaw", "raw", "qcow2"},
                                           OverlayCase{"VmdkOnVmdk", "vmdk", "vmdk"}),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- A running machine holds the image ------------------------------------

bool SomeoneLocks(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  // A file that cannot be opened counts as not locked, so callers that wait for a lock keep
  // waiting.
  if (fd < 0) return false;
  // Zeroed, so start and length are 0, which covers the whole file however long it grows; the OFD
  // commands also require l_pid to be 0.
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  // Asks whether a write lock could be taken, without taking it. The kernel sets F_UNLCK if so,
  // else it describes the lock in the way. A write lock conflicts with shared locks too, so either
  // kind is noticed, even one held through another descriptor of this process.
  const bool locked = ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
  ::close(fd);
  return locked;
}

// qemu-system-x86_64 with no machine at all, only the drive open.
class RunningMachine {
 public:
  RunningMachine(const std::string& image, const std::string& format) {
    pid_ = ::fork();
    if (pid_ == 0) {
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
      // QEMU splits this argument at commas, so the image path must not contain one.
      const std::string drive = "file=" + image + ",if=none,format=" + format;
      ::execlp("qemu-system-x86_64", "qemu-system-x86_64", "-machine", "none", "-nodefaults", "-display", "none",
               "-monitor", "none", "-serial", "none", "-drive", drive.c_str(), static_cast<char*>(nullptr));
      // Reached only if exec fails. _exit ends the child without running the exit handlers and
      // buffers it inherited from the test process.
      _exit(127);
    }
    // The child needs time to open the drive, and its lock is the sign that it has. At most 200
    // waits of 50 ms, about 10 seconds.
    for (int i = 0; i < 200 && !SomeoneLocks(image); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Looks again, since the loop also ends when time runs out. If QEMU is missing this stays
    // false, and the test reports it.
    holding_ = SomeoneLocks(image);
  }
  ~RunningMachine() { stop(); }
  bool holding() const { return holding_; }
  // Waits for the process to end, so its locks are gone on return. Calling it again does nothing,
  // which lets the destructor follow an explicit stop.
  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool holding_ = false;
};

// A raw image locked by another program while the dialog is open, as a
// running machine locks it; a qcow2 image held by a running machine from
// before the start, whose drive then never writes, even once it is free.
struct InUseCase {
  std::string label;
  imagetest::ImageLayout layout;
  const char* format;  // as qemu-img names it
  bool heldFromStart;  // by qemu-system-x86_64; else locked after the open
};

void PrintTo(const InUseCase& c, std::ostream* os) { *os << c.label; }

std::vector<InUseCase> InUseCases() {
  std::vector<InUseCase> cases;
  for (const imagetest::ImageLayout& layout : imagetest::StandardImages()) {
    // The layout's label becomes part of the test name, so it too may hold only letters, digits
    // and underscores.
    cases.push_back({std::string("Raw") + layout.label, layout, "raw", false});
  }
  cases.push_back({"Qcow2HeldByARunningMachine", imagetest::StandardImages()[1], "qcow2", true});
  return cases;
}

class ImageInUseTest : public ::testing::TestWithParam<InUseCase> {
 protected:
  testutil::TempDir dir_;
};

// Both kinds of case share the refusal in the middle. The raw ones end when the lock is dropped;
// the one held from the start goes on to show that its drive still refuses to write.
TEST_P(ImageInUseTest, LoadsDefaultsAndRefusesTheSaveWritingNothing) {
  const InUseCase& c = GetParam();
  Image raw(c.layout, dir_.file("win95.img"));
  imagetest::PopulateWin95(raw, imagetest::SampleMsdosSys());
  std::string image = raw.path();
  if (std::string(c.format) != "raw") {
    image = dir_.file(std::string("win95.") + c.format);
    ASSERT_EQ(Convert(raw.path(), "raw", image, c.format), "");
  }
  // Empty for the raw cases. Otherwise its destructor stops QEMU even when an assertion leaves the
  // test early.
  std::optional<RunningMachine> machine;
  if (c.heldFromStart) {
    machine.emplace(image, c.format);
    ASSERT_TRUE(machine->holding()) << "qemu-system-x86_64 did not start on the image";
  }
  // Read after the machine has started, so whatever QEMU itself changes on opening the image is
  // not blamed on the store.
  const std::string before = testutil::ReadBytes(image);

  std::string error;
  ::testing::internal::CaptureStderr();
  // Partition 1 is asked for as 0, so these cases open the image without naming a partition; other
  // numbers are passed on.
  StoreOnImage store(image, c.layout.partition == 1 ? 0 : c.layout.partition, &error, /*asMapped=*/true);
  const std::string said = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(store.opened()) << error;
  int other = -1;
  if (c.heldFromStart) {
    EXPECT_EQ(said, "") << "the read that fails says it, once";
  } else {
    other = ::open(image.c_str(), O_RDWR);
    ASSERT_GE(other, 0);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    // An OFD lock belongs to the open file description, not to the process. It therefore conflicts
    // with the store's own descriptors in this same process, where an ordinary POSIX record lock
    // would not.
    ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &fl), 0);
  }

  // The load sees the defaults, so the dialog offers no Save ("BootMulti"
  // missing); a save tried anyway is refused.
  bootopts::BeginOptionsAccess();
  // The image holds 1, so getting the default 7 back shows that nothing was read from it.
  EXPECT_EQ(win::GetPrivateProfileInt("Options", "BootMulti", 7, store.file()), 7);
  bootopts::EndOptionsAccess();
  bootopts::BeginOptionsAccess();
  // The result is not checked here: the refusal is expected from EndOptionsAccess.
  win::WritePrivateProfileString("Options", "BootGUI", "0", store.file());
  try {
    bootopts::EndOptionsAccess();
    // Reached only if EndOptionsAccess returned without throwing.
    ADD_FAILURE() << "the save was reported as done";
  } catch (const bootopts::OptionsWriteError& e) {
    EXPECT_NE(std::string(e.what()).find("the disk image is in use by another program"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(testutil::ReadBytes(image) == before) << "the image changed";
  if (!c.heldFromStart) {
    ::close(other);
    // Closing the descriptor dropped the lock; a write held back until then would show here.
    EXPECT_TRUE(testutil::ReadBytes(image) == before) << "the image changed";
    return;
  }

  machine->stop();
  bootopts::BeginOptionsAccess();
  // The default is 0 this time, so 1 can only come from the image: reading works again as soon as
  // the machine has gone.
  EXPECT_EQ(win::GetPrivateProfileInt("Options", "BootMulti", 0, store.file()), 1) << "free again";
  bootopts::EndOptionsAccess();

  // Free, but what this run read while it was held were the defaults: it
  // never writes, and says why.
  const dos::Result r = dos::ReplaceWholeFile(store.file(), "[Options]\r\nBootGUI=0\r\n");
  // Failures come back as negated DOS error codes.
  EXPECT_EQ(r.code, -dos::kNotReady);
  EXPECT_EQ(r.reason,
            "the disk image was in use by another program when Tovaki started: start Tovaki again to change it");
  // Changing attributes is a write as well and must be refused in the same way.
  EXPECT_EQ(dos::SetFileAttr(store.file(), dos::faArchive), -dos::kNotReady);
  EXPECT_TRUE(testutil::ReadBytes(image) == before) << "the image changed once free";
}

INSTANTIATE_TEST_SUITE_P(Images, ImageInUseTest, ::testing::ValuesIn(InUseCases()),
                         [](const auto& param) { return param.param.label; });

// Until the server has gone, a bounded wait: it outlives an access a moment.
bool LockGoes(const std::string& image) {
  // At most 1000 waits of 10 ms, about 10 seconds.
  for (int i = 0; i < 1000 && SomeoneLocks(image); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Asks again because the loop may have ended by running out of tries.
  return !SomeoneLocks(image);
}

// Follows the locks through one access: gone after the open, held during the access, gone again
// after it. A lock left behind would keep a machine from starting on the image.
TEST(VmImageLock, ServerAndItsLocksEndSoonAfterTheAccess) {
  testutil::TempDir dir;
  Image raw(imagetest::StandardImages()[1], dir.file("made.img"));
  imagetest::PopulateWin95(raw, imagetest::SampleMsdosSys());
  const std::string image = dir.file("win95.vhdx");
  ASSERT_EQ(Convert(raw.path(), "raw", image, "vhdx"), "");
  StoreOnImage store(image);
  ASSERT_TRUE(store.opened());
  EXPECT_TRUE(LockGoes(image)) << "a server outlived the start";
  // Begun by hand so that the access is still open when the lock is looked for; the file call
  // below then runs inside it.
  ASSERT_EQ(dos::BeginDriveAccess(store.file()), 0);
  EXPECT_TRUE(SomeoneLocks(image)) << "a machine could start on the image in the middle of a save";
  EXPECT_EQ(dos::GetFileAttr(store.file()), 0x27);
  dos::EndDriveAccess(store.file());
  EXPECT_TRUE(LockGoes(image)) << "the server outlived the access";
}

// The accesses of one run, back to back, share one server and one check:
// a save on a qcow2 image, as a script's --set makes it (the look for an
// IBM DOS, then the read and the write), starts qemu-img twice (its
// description, its check) and qemu-nbd twice (read-only, then for the
// write).
TEST(VmImageLock, OneRunSharesItsServerAndCheck) {
  testutil::TempDir dir;
  Image raw(imagetest::StandardImages()[1], dir.file("made.img"));
  imagetest::PopulateWin95(raw, imagetest::SampleMsdosSys());
  const std::string image = dir.file("win95.qcow2");
  ASSERT_EQ(Convert(raw.path(), "raw", image, "qcow2"), "");
  // Every QEMU program counted by a wrapper on PATH, inside the walls.
  ::mkdir(dir.file("bin").c_str(), 0755);
  for (const char* program : {"qemu-img", "qemu-nbd"}) {
    // Looked up before PATH changes. Afterwards the name would lead to the wrapper itself, which
    // would then start itself without end.
    const std::string real = imagetest::Run(std::string("command -v ") + program).output;
    // Each start adds one line to the file, then exec replaces the shell with the real program
    // under the same process id, so signals and the exit status still belong to that program. The
    // newline printed by command -v is cut off.
    testutil::WriteBytes(dir.file(std::string("bin/") + program), "#!/bin/sh\necho " + std::string(program) + " >> " +
                                                                      Quote(dir.file("started")) + "\nexec " +
                                                                      real.substr(0, real.find('\n')) + " \"$@\"\n");
    ::chmod(dir.file(std::string("bin/") + program).c_str(), 0755);
  }
  // A copy, because the pointer from getenv may no longer be valid once setenv has changed the
  // variable.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (dir.file("bin") + ":" + path).c_str(), 1);
  ::setenv("TOVAKI_WALL_OPENINGS", dir.file("").c_str(), 1);
  {
    StoreOnImage store(image);
    ASSERT_TRUE(store.opened());
    dos::SearchRec rec;
    // 63 is 0x3F, all six attribute bits, so a hidden or system file would be found too. Nonzero
    // means that there is none.
    EXPECT_NE(dos::FindFile("C:\\IBMDOS.COM", 63, rec), 0);
    EXPECT_NE(dos::FindFile("C:\\IBMBIO.COM", 63, rec), 0);
    bootopts::BeginOptionsAccess();
    EXPECT_EQ(win::GetPrivateProfileInt("Options", "BootMulti", 7, store.file()), 1);
    win::WritePrivateProfileString("Options", "BootGUI", "0", store.file());
    EXPECT_NO_THROW(bootopts::EndOptionsAccess());
  }
  ::setenv("PATH", path.c_str(), 1);
  ::unsetenv("TOVAKI_WALL_OPENINGS");
  // The exact text checks the order as well as the number of starts: both qemu-img runs come
  // before the first server. PATH is already restored, so the check below does not go through the
  // wrappers.
  EXPECT_EQ(testutil::ReadBytes(dir.file("started")), "qemu-img\nqemu-img\nqemu-nbd\nqemu-nbd\n");
  EXPECT_EQ(vmtest::QemuCheck(image, "qcow2"), "");
}

// ---- Without QEMU's programs ---------------------------------------------

class PathWithout {
 public:
  // The old value is copied in the initialiser, before the body replaces the variable, so the
  // destructor can put it back.
  explicit PathWithout(const std::string& emptyDir) : old_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    ::setenv("PATH", emptyDir.c_str(), 1);
  }
  ~PathWithout() { ::setenv("PATH", old_.c_str(), 1); }

 private:
  std::string old_;
};

TEST(VmImageTools, MissingQemuNbdNamesItsPackageForServedImagesOnly) {
  testutil::TempDir dir;
  Image raw(imagetest::StandardImages()[1], dir.file("made.img"));
  imagetest::PopulateWin95(raw, imagetest::SampleMsdosSys());
  const std::string image = dir.file("win95.vdi");
  // Made while PATH is still whole, since the conversion needs qemu-img itself.
  ASSERT_EQ(Convert(raw.path(), "raw", image, "vdi"), "");
  ::mkdir(dir.file("nothing").c_str(), 0755);
  // From here to the end of the test no program is found by name; the destructor then restores
  // PATH for the tests that follow.
  PathWithout path(dir.file("nothing"));
  const auto served = dos::OpenImageDrive(image, 0);
  EXPECT_FALSE(served.value);
  EXPECT_EQ(served.result.reason, "a VDI image is opened with qemu-nbd: install the package qemu-utils");
  // A raw image is opened without a server, so the same empty PATH must not stop it.
  const auto inPlace = dos::OpenImageDrive(raw.path(), 0);
  EXPECT_TRUE(inPlace.value) << inPlace.result.reason;
}

}  // namespace

namespace {

// The store has already read the first file. Writing what it knows of that one into another under
// the same name could damage it, so the drive must notice the exchange and refuse.
TEST(VmImageIdentity, ImageReplacedWhileOpenIsNeverServed) {
  testutil::TempDir dir;
  Image raw(imagetest::StandardImages()[1], dir.file("made.img"));
  imagetest::PopulateWin95(raw, imagetest::SampleMsdosSys());
  const std::string image = dir.file("win95.qcow2");
  ASSERT_EQ(Convert(raw.path(), "raw", image, "qcow2"), "");
  StoreOnImage store(image);
  ASSERT_TRUE(store.opened());
  // Another copy of the disk put in its place, as a file manager's copy would.
  ASSERT_EQ(Convert(raw.path(), "raw", dir.file("other.qcow2"), "qcow2"), "");
  // rename puts a different file under the same path. It holds the same disk in the same format,
  // so the drive cannot rely on the name or on the contents looking right.
  ASSERT_EQ(::rename(dir.file("other.qcow2").c_str(), image.c_str()), 0);
  // Taken from the new file after the exchange, since that is the one a save by path would reach.
  const std::string before = testutil::ReadBytes(image);

  const dos::Result r = dos::ReplaceWholeFile(store.file(), "[Options]\r\n");
  EXPECT_EQ(r.code, -dos::kNotReady);
  // The reason is compared as well, because the same code is also returned for an image that was
  // in use at the start.
  EXPECT_EQ(r.reason, dos::kImageReplacedReason);
  EXPECT_TRUE(testutil::ReadBytes(image) == before) << "the new file was written";
}

}  // namespace
