// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// A FAT volume mounted by Linux: the attribute byte itself, through the
// kernel's FAT ioctls, as mtools then reads it from the unmounted image.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "dos_fixture.h"

namespace {

using dostest::Quote;
using dostest::Shell;
using dostest::ShellOutput;

TEST(VfatMount, AttributesAreTheVolumesOwn) {
  testutil::TempDir dir;
  const std::string image = dir.file("fat.img");
  const std::string point = dir.file("mnt");
  ASSERT_EQ(::mkdir(point.c_str(), 0777), 0);
  ASSERT_EQ(Shell("truncate -s 2M " + Quote(image) + " && mkfs.fat " + Quote(image) + " >/dev/null"), 0);
  std::string attrs;
  {
    dostest::Mount mount("-t vfat -o loop " + Quote(image), point);
    if (!mount.ok()) GTEST_SKIP() << "cannot mount a vfat image here: " << mount.error();
    testutil::WriteBytes(point + "/msdos.sys", "[Options]\r\n");
    testutil::WriteBytes(point + "/IBMBIO.COM", "");
    dos::UnmountAllDrives();
    dos::MountDrive('C', dos::OpenHostDirectory(point));

    EXPECT_EQ(dos::GetFileAttr("C:\\MSDOS.SYS"), 0x20);
    ASSERT_EQ(dos::SetFileAttr("C:\\MSDOS.SYS", 0x07), 0) << dos::LastErrorReason();
    EXPECT_EQ(dos::GetFileAttr("C:\\MSDOS.SYS"), 0x07);
    dos::SearchRec rec;
    EXPECT_EQ(dos::FindFile("C:\\MSDOS.SYS", 0, rec), -dos::kFileNotFound);
    EXPECT_EQ(dos::FindFile("C:\\MSDOS.SYS", 63, rec), 0);
    ASSERT_EQ(dos::SetFileAttr("C:\\IBMBIO.COM", 0x26), 0);

    // A replace in the middle of an access (archive only) and back.
    ASSERT_EQ(dos::SetFileAttr("C:\\MSDOS.SYS", 0x20), 0);
    ASSERT_EQ(dos::ReplaceWholeFile("C:\\MSDOS.SYS", "[Options]\r\nBootMulti=1\r\n").code, 0) << dos::LastErrorReason();
    ASSERT_EQ(dos::SetFileAttr("C:\\MSDOS.SYS", 0x07), 0);
    EXPECT_EQ(dos::GetFileAttr("C:\\MSDOS.SYS"), 0x07);
    dos::UnmountAllDrives();
  }
  attrs = ShellOutput("MTOOLS_SKIP_CHECK=1 mattrib -i " + Quote(image) + " ::/MSDOS.SYS ::/IBMBIO.COM");
  EXPECT_EQ(attrs, "     SHR     ::/MSDOS.SYS\n  A  SH      ::/IBMBIO.COM\n");
  EXPECT_EQ(Shell("fsck.fat -n " + Quote(image) + " >/dev/null"), 0);
}

}  // namespace
