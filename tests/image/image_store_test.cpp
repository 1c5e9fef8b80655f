// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// A load and a save of the boot options through the store and the profile
// functions, with drive C: a disk image.
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "bootopts/store.h"
#include "bootopts/testing.h"
#include "image_fixture.h"
#include "platform/dos/dos.h"
#include "platform/dos/image_drive.h"
#include "platform/win/profile.h"
#include "support/testutil.h"

namespace {

using imagetest::Image;
using imagetest::ImageLayout;

// Gives each test a freshly made image in its own temporary folder, mounted as C:, with the
// store's options path pointing at the MSDOS.SYS inside. Drives, profile data and store state are
// not members of the fixture, so TearDown has to clear them before the next layout runs.
class ImageStoreTest : public ::testing::TestWithParam<ImageLayout> {
 protected:
  void SetUp() override {
    image_ = std::make_unique<Image>(GetParam(), dir_.file("win95.img"));
    imagetest::PopulateWin95(*image_, imagetest::SampleMsdosSys());
    // A layout in partition 1 is opened with 0, while partition 2, say, is passed as 2.
    auto [drive, opened] = dos::OpenImageDrive(image_->path(), GetParam().partition == 1 ? 0 : GetParam().partition);
    const std::string error = opened.reason.text();
    // A fatal failure here ends SetUp before the drive is mounted; gtest then skips the test body
    // but still runs TearDown.
    ASSERT_TRUE(drive) << error;
    dos::UnmountAllDrives();
    dos::MountDrive('C', std::move(drive));
    bootopts::ResetStoreState();
    std::strcpy(bootopts::OptionsFileName, "C:\\MSDOS.SYS");
  }
  void TearDown() override {
    win::DiscardPrivateProfile(bootopts::OptionsFileName);
    bootopts::ResetStoreState();
    dos::UnmountAllDrives();
  }
  const char* file() const { return bootopts::OptionsFileName; }

  // Declared before image_ so that the image object is destroyed first, while its folder still
  // exists.
  testutil::TempDir dir_;
  std::unique_ptr<Image> image_;
};

TEST_P(ImageStoreTest, LoadsAndSavesInsideTheImage) {
  const std::string sample = imagetest::SampleMsdosSys();
  const int network = sample.find("Network=1") != std::string::npos ? 1 : 0;

  bootopts::BeginOptionsAccess();
  EXPECT_EQ(dos::GetFileAttr(file()), dos::faArchive) << "archive only during the access";
  // The default 7 is neither 0 nor 1, so a key that was not found can't pass for a stored value.
  EXPECT_EQ(win::GetPrivateProfileInt("Options", "Network", 7, file()), network);
  EXPECT_EQ(win::GetPrivateProfileInt("Options", "NoSuchKey", 7, file()), 7);
  bootopts::EndOptionsAccess();
  EXPECT_EQ(image_->attributes("MSDOS.SYS"), "ASHR");

  bootopts::BeginOptionsAccess();
  EXPECT_TRUE(win::WritePrivateProfileString("Options", "Network", network ? "0" : "1", file()));
  // Long enough to need more clusters than the file had.
  const std::string delay(3 * image_->clusterBytes(), '9');
  // With 2048-byte clusters, for example, the value alone is 6144 digits.
  EXPECT_TRUE(win::WritePrivateProfileString("Options", "BootDelay", delay.c_str(), file()));
  EXPECT_NO_THROW(bootopts::EndOptionsAccess());

  EXPECT_EQ(image_->fsck(), "");
  EXPECT_EQ(image_->attributes("MSDOS.SYS"), "ASHR");
  const std::string saved = image_->type("MSDOS.SYS");
  EXPECT_NE(saved.find(network ? "Network=0" : "Network=1"), std::string::npos) << saved;
  EXPECT_NE(saved.find("BootDelay=" + delay), std::string::npos);
  // Fails if the longer MSDOS.SYS was written over clusters that belong to its neighbour.
  EXPECT_EQ(image_->type("IO.SYS"), imagetest::Pattern(3000, 'i'));

  bootopts::BeginOptionsAccess();
  EXPECT_EQ(win::GetPrivateProfileInt("Options", "Network", 7, file()), network ? 0 : 1);
  bootopts::EndOptionsAccess();
}

// Another program renames a copy over the image while the dialog is open:
// the save is refused and says so; neither file is written.
TEST_P(ImageStoreTest, ImageRenamedOverRefusesTheSave) {
  const std::string copy = dir_.file("copy.img");
  const std::string bytes = testutil::ReadBytes(image_->path());
  testutil::WriteBytes(copy, bytes);
  // The drive was opened in SetUp on the old file. The path now names a different file with equal
  // bytes, so comparing contents could not reveal the swap.
  ASSERT_EQ(::rename(copy.c_str(), image_->path().c_str()), 0);

  bootopts::BeginOptionsAccess();
  win::WritePrivateProfileString("Options", "BootGUI", "0", file());
  try {
    // The refusal is expected here, when the access ends; the result of the profile write is not
    // checked.
    bootopts::EndOptionsAccess();
    ADD_FAILURE() << "the save was reported as done";
  } catch (const bootopts::OptionsWriteError& e) {
    EXPECT_NE(std::string(e.what()).find("the disk image was replaced or removed"), std::string::npos) << e.what();
  }
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing the whole image.
  EXPECT_TRUE(testutil::ReadBytes(image_->path()) == bytes) << "the new file was written";
}

INSTANTIATE_TEST_SUITE_P(Images, ImageStoreTest, ::testing::ValuesIn(imagetest::StandardImages()),
                         [](const auto& param) { return std::string(param.param.label); });

}  // namespace
