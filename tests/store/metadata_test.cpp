// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// A load, and a save that ends with the attributes it began with, leave
// everything of the file but its text as it was: mode, every extended
// attribute in the form Wine or Samba wrote it, the ACL.
#include <sys/stat.h>
#include <sys/xattr.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Bootmenu/ibm_check.h"
#include "bootopts/store.h"
#include "bootopts/testing.h"
#include "platform/dos/dos.h"
#include "platform/dos/drive.h"
#include "platform/dos/hostdir_drive.h"
#include "platform/dos/image_drive.h"
#include "platform/vcl/stdctrls.h"
#include "platform/win/profile.h"
#include "platform/win/version.h"
#include "support/testutil.h"
#include "support/samba_dosattrib.h"

namespace {

using testutil::Quote;

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

// Mode, owner, links, every extended attribute (hex), the ACL.
std::string Metadata(const std::string& path) {
  return Output("stat -c '%a %u %g %h' " + Quote(path) + "; getfattr -d -m - -e hex --absolute-names " + Quote(path) +
                " 2>/dev/null; getfacl -cp " + Quote(path) + " 2>/dev/null");
}

struct FormCase {
  const char* what;
  std::string dosAttrib;
  mode_t mode;
  const char* acl;  // for setfacl -m, or nullptr
  uint16_t word;    // what the access reads
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.what; }

// Drive C: is a fresh folder; the store is as at program start.
class OnFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    bootopts::ResetStoreState();
    dos::UnmountAllDrives();
    dos::MountDrive('C', dos::OpenHostDirectory(dir_.path()));
    win::SetReportedVersion(3, 95);
  }
  void TearDown() override {
    win::DiscardPrivateProfile(bootopts::OptionsFileName);
    dos::UnmountAllDrives();
  }
  testutil::TempDir dir_;
};

class MetadataKept : public OnFolder, public ::testing::WithParamInterface<FormCase> {};

TEST_P(MetadataKept, ByALoadAndBySave) {
  const FormCase& c = GetParam();
  const std::string file = dir_.file("MSDOS.SYS");
  testutil::WriteBytes(file, "[Options]\r\nBootMulti=1\r\nBootGUI=1\r\n");
  ASSERT_EQ(::setxattr(file.c_str(), "user.DOSATTRIB", c.dosAttrib.data(), c.dosAttrib.size(), 0), 0);
  ASSERT_EQ(::setxattr(file.c_str(), "user.other", "kept", 4, 0), 0);
  if (c.acl) {
    ASSERT_EQ(std::system(("setfacl -m " + std::string(c.acl) + " " + Quote(file)).c_str()), 0);
  }
  ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
  const std::string before = Metadata(file);

  vcl::TCheckBox isIbm;
  bootopts::DetectIbmDos(isIbm);
  bootopts::LocateOptionsFile(isIbm);
  bootopts::BeginOptionsAccess();
  EXPECT_EQ(bootopts::SavedAttributes, c.word) << c.what;
  EXPECT_EQ(win::GetPrivateProfileInt("Options", "BootGUI", 0, bootopts::OptionsFileName), 1);
  bootopts::EndOptionsAccess();
  EXPECT_EQ(Metadata(file), before) << c.what << ": a load";

  bootopts::BeginOptionsAccess();
  EXPECT_TRUE(win::WritePrivateProfileString("Options", "BootGUI", "0", bootopts::OptionsFileName));
  EXPECT_NO_THROW(bootopts::EndOptionsAccess());
  EXPECT_EQ(testutil::ReadBytes(file), "[Options]\r\nBootMulti=1\r\nBootGUI=0\r\n");
  EXPECT_EQ(Metadata(file), before) << c.what << ": a save";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MetadataKept,
    ::testing::Values(FormCase{"Wine text on a file without write bits", "0x6", 0444, nullptr, 0x07},
                      FormCase{"Samba text, read-only in the text", "0x27", 0644, nullptr, 0x27},
                      FormCase{"Samba record", testutil::SambaV5(0x27), 0664, nullptr, 0x27},
                      FormCase{"text with a trailing zero", std::string("0x26\0", 5), 0644, nullptr, 0x26},
                      FormCase{"an ACL beside the attributes", "0x6", 0640, "u:4242:rw,g:4243:r", 0x06}));

// A name the options file cannot be read from or written to: a load and
// the save it refuses leave the drive exactly as it was, the entry under
// the name, its folder and, for an image, every byte of the image.
struct UntouchedCase {
  const char* what;
  const char* setup;  // shell commands run in the drive folder, or making the image "d.img"
  bool image;
};

void PrintTo(const UntouchedCase& c, std::ostream* os) { *os << c.what; }

class Untouched : public OnFolder, public ::testing::WithParamInterface<UntouchedCase> {};

TEST_P(Untouched, ByALoadAndByTheSaveItRefuses) {
  const UntouchedCase& c = GetParam();
  ASSERT_EQ(std::system(("cd " + Quote(dir_.path()) + " && " + c.setup).c_str()), 0) << c.setup;
  if (c.image) {
    auto opened = dos::OpenImageDrive(dir_.file("d.img"), 0);
    dos::MountDrive('C', std::move(opened.value));
    ASSERT_NE(dos::DriveAt('C'), nullptr) << opened.result.reason;
  }
  // Everything in the folder, and what an image holds.
  const auto state = [&] {
    return Output("cd " + Quote(dir_.path()) +
                  " && find . -exec stat -c '%n %a %u %g %h %s' {} + && "
                  "getfattr -R -d -m - -e hex . 2>/dev/null; getfacl -R -p . 2>/dev/null; "
                  "find . -type f -exec sha256sum {} +");
  };
  const std::string before = state();

  vcl::TCheckBox isIbm;
  bootopts::DetectIbmDos(isIbm);
  bootopts::LocateOptionsFile(isIbm);
  bootopts::BeginOptionsAccess();
  win::GetPrivateProfileInt("Options", "BootGUI", 0, bootopts::OptionsFileName);
  bootopts::EndOptionsAccess();
  EXPECT_EQ(state(), before) << c.what << ": a load";

  bootopts::BeginOptionsAccess();
  win::WritePrivateProfileString("Options", "BootGUI", "0", bootopts::OptionsFileName);
  EXPECT_THROW(bootopts::EndOptionsAccess(), bootopts::OptionsWriteError);
  EXPECT_EQ(state(), before) << c.what << ": a refused save";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Untouched,
    ::testing::Values(
        UntouchedCase{"a folder named MSDOS.SYS", "mkdir -m 0755 MSDOS.SYS", false},
        UntouchedCase{"a read-only hidden folder named msdos.sys",
                      "mkdir msdos.sys && setfattr -n user.DOSATTRIB -v '\"0x12\"' msdos.sys && chmod 0555 msdos.sys",
                      false},
        UntouchedCase{"a file too large to be an options file",
                      "head -c 1100000 /dev/zero >MSDOS.SYS && setfattr -n user.DOSATTRIB -v '\"0x7\"' MSDOS.SYS && "
                      "chmod 0444 MSDOS.SYS",
                      false},
        UntouchedCase{"a folder named MSDOS.SYS in a FAT image",
                      "truncate -s 4M d.img && mkfs.fat d.img >/dev/null && MTOOLS_SKIP_CHECK=1 mmd -i d.img "
                      "::MSDOS.SYS && MTOOLS_SKIP_CHECK=1 mattrib -i d.img +h +s ::MSDOS.SYS",
                      true}));

}  // namespace
