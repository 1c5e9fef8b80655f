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

#include "bootopts/store.h"
#include "platform/dos/dos.h"
#include "platform/dos/drive.h"
#include "platform/dos/hostdir_drive.h"
#include "platform/vcl/stdctrls.h"
#include "platform/win/profile.h"
#include "platform/win/version.h"
#include "support/testutil.h"
#include "support/samba_dosattrib.h"

namespace {

std::string Quote(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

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

class MetadataKept : public ::testing::TestWithParam<FormCase> {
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

}  // namespace
