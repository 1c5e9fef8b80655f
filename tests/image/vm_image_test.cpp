// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

// Virtual machine disk images (qcow2, VDI, VHD, VHDX, VMDK) as drives,
// served by qemu-nbd: made from real FAT images with qemu-img, loaded and
// saved through the store, then converted back to raw and judged by
// mtools, fsck.fat and qemu-img check.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "bootopts/store.h"
#include "image_fixture.h"
#include "platform/dos/dos.h"
#include "platform/dos/drive.h"
#include "platform/dos/image/image_drive.h"
#include "platform/win/profile.h"
#include "support/testutil.h"
#include "vm_image_fixture.h"

namespace {

using imagetest::Image;
using imagetest::Quote;
using imagetest::Run;
using vmtest::Convert;
using vmtest::RawView;

// Mounts an image as C: for the length of a scope and points the store at its MSDOS.SYS. The
// constructor and destructor both unmount every drive and reset the shared store state, so keep
// only one alive at a time.
class StoreOnImage {
 public:
  // A failed open does not throw: C: is then left unmounted while the options path still names it,
  // so callers check opened() first. A given error string is overwritten on success too.
  explicit StoreOnImage(const std::string& path, int partition = 0, std::string* error = nullptr,
                        char letter = '\0') {
    std::string why;
    auto drive = dos::OpenImageDrive(path, partition, why, letter);
    if (error) *error = why;
    // Taken before the move below, which hands the drive over.
    opened_ = drive != nullptr;
    dos::UnmountAllDrives();
    if (drive) dos::MountDrive('C', std::move(drive));
    bootopts::ResetStoreState();
    std::strcpy(bootopts::OptionsFileName, "C:\\MSDOS.SYS");
  }
  ~StoreOnImage() {
    win::DiscardPrivateProfile(bootopts::OptionsFileName);
    bootopts::ResetStoreState();
    dos::UnmountAllDrives();
  }
  bool opened() const { return opened_; }
  const char* file() const { return bootopts::OptionsFileName; }

 private:
  bool opened_ = false;
};

// ---- Every format opens, saves and reopens -------------------------------

struct FormatCase {
  const char* name;
  size_t base;  // index into StandardImages
  const char* format;
  // Handed to Convert along with the format; empty where the row asks for nothing special.
  const char* options;
};

// gtest finds this by argument-dependent lookup and prints the case name instead of the struct's
// raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

// The base numbers depend on the order of StandardImages: reordering that list silently changes
// which layout a row tests.
const FormatCase kFormats[] = {
    {"Qcow2Fat16", 1, "qcow2", ""},
    {"VdiFat16", 1, "vdi", ""},
    {"VhdFixedFat16", 1, "vpc", "subformat=fixed"},
    {"VhdDynamicFat16", 1, "vpc", "subformat=dynamic"},
    {"VhdxFat16", 1, "vhdx", ""},
    {"VmdkFat16", 1, "vmdk", ""},
    {"Qcow2Fat32", 3, "qcow2", ""},
    {"VhdxFat32InMbrSlot2", 5, "vhdx", ""},
};

class VmFormatTest : public ::testing::TestWithParam<FormatCase> {
 protected:
  testutil::TempDir dir_;
};

// The raw image is converted, then loaded and saved through one mount and read through a second.
// Converting the result back to raw lets it be checked without the drive code, with the untouched
// raw image as the reference.
TEST_P(VmFormatTest, LoadsSavesAndReopensWithEveryOtherByteKept) {
  const FormatCase& c = GetParam();
  Image raw(imagetest::StandardImages()[c.base], dir_.file("made.img"));
  imagetest::PopulateWin95(raw, imagetest::SampleMsdosSys());
  const std::string image = dir_.file("disk.vm");
  ASSERT_EQ(Convert(raw.path(), "raw", image, c.format, c.options), "");
  const int partition = raw.layout().partition;
  const std::string before = raw.type("MSDOS.SYS");

  const std::string delay(3 * raw.clusterBytes(), '9');  // more clusters than the file had
  {
    std::string error;
    StoreOnImage store(image, partition, &error);
    ASSERT_TRUE(store.opened()) << error;
    bootopts::BeginOptionsAccess();
    EXPECT_EQ(dos::GetFileAttr(store.file()), dos::faArchive);
    EXPECT_EQ(win::GetPrivateProfileInt("Options", "BootMulti", 7, store.file()), 1);
    bootopts::EndOptionsAccess();
    bootopts::BeginOptionsAccess();
    EXPECT_TRUE(win::WritePrivateProfileString("Options", "BootDelay", delay.c_str(), store.file()));
    EXPECT_NO_THROW(bootopts::EndOptionsAccess());
  }
  {
    // The first mount ended with its scope, so this one has to find the saved value in the image
    // file.
    StoreOnImage store(image, partition);
    ASSERT_TRUE(store.opened());
    // 0x27 is archive 0x20, system 4, hidden 2 and read-only 1, the same set that shows as "ASHR"
    // below. No access is open here, so the file carries its full attributes.
    EXPECT_EQ(dos::GetFileAttr(store.file()), 0x27) << "reopened";
    std::string bytes;
    EXPECT_EQ(dos::ReadWholeFile(store.file(), bytes), 0);
    // The line end after the digits shows that the value stops where it should.
    EXPECT_NE(bytes.find("BootDelay=" + delay + "\r\n"), std::string::npos);
  }

  EXPECT_EQ(vmtest::QemuCheck(image, c.format), "");
  // The volume offset of the source image still applies, since conversion changes the container
  // and not the disk layout inside it.
  RawView back(image, c.format, dir_.file("back.img"), raw.volumeOffset());
  EXPECT_EQ(back.fsck(), "");
  EXPECT_EQ(back.attributes("MSDOS.SYS"), "ASHR");
  const std::string saved = back.type("MSDOS.SYS");
  EXPECT_NE(saved.find("BootDelay=" + delay), std::string::npos);
  // An older entry left ahead of the new one would part the two positions, for example 500 for the
  // full match against 200 for the first "BootDelay=".
  EXPECT_EQ(saved.find("BootDelay=" + delay + "\r\n"), saved.find("BootDelay=")) << "one entry";
  EXPECT_EQ(back.type("IO.SYS"), imagetest::Pattern(3000, 'i'));
  EXPECT_EQ(back.type("COMMAND.COM"), raw.type("COMMAND.COM"));
  EXPECT_EQ(back.type("Long File Name.txt"), imagetest::Pattern(700, 'l'));
}

INSTANTIATE_TEST_SUITE_P(Formats, VmFormatTest, ::testing::ValuesIn(kFormats),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
