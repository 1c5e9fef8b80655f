// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// DOS paths at the door: normalising, refusing what is no DOS path, and
// drives that are not mapped.
#include <gtest/gtest.h>

#include "dos_fixture.h"

namespace {

// letter and rest are compared only where ok is true, so the refused rows fill them with 0 and an
// empty string.
struct PathCase {
  const char* input;
  bool ok;
  char letter;
  const char* rest;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is named by its input and
// not by the raw bytes of the struct.
void PrintTo(const PathCase& c, std::ostream* os) { *os << '"' << c.input << '"'; }

class SplitDosPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(SplitDosPathTest, NormalisesOrRefuses) {
  const PathCase& c = GetParam();
  char letter = 0;
  // The seed makes sure an accepted path really writes rest. After a refusal neither output is
  // compared, so callers should go by the return value alone.
  std::string rest = "untouched";
  EXPECT_EQ(dos::SplitDosPath(c.input, letter, rest), c.ok) << c.input;
  if (c.ok) {
    EXPECT_EQ(letter, c.letter) << c.input;
    EXPECT_EQ(rest, c.rest) << c.input;
  }
}

// Accepted paths come out in upper case, with backslashes and from the root: C:MSDOS.SYS gains a
// leading backslash, and z: becomes the root of Z. A dot-dot is resolved in the text, so
// C:\WINDOWS\..\MSDOS.SYS drops WINDOWS, but one more step up is refused. A trailing backslash
// passes only as the root itself.
INSTANTIATE_TEST_SUITE_P(Cases, SplitDosPathTest,
                         ::testing::Values(PathCase{"c:\\msdos.sys", true, 'C', "\\MSDOS.SYS"},
                                           PathCase{"C:\\MSDOS.SYS", true, 'C', "\\MSDOS.SYS"},
                                           PathCase{"d:/windows/win.ini", true, 'D', "\\WINDOWS\\WIN.INI"},
                                           PathCase{"C:MSDOS.SYS", true, 'C', "\\MSDOS.SYS"},
                                           PathCase{"z:", true, 'Z', "\\"}, PathCase{"C:\\", true, 'C', "\\"},
                                           PathCase{"C:\\WINDOWS\\..\\MSDOS.SYS", true, 'C', "\\MSDOS.SYS"},
                                           PathCase{"C:\\.\\MSDOS.SYS", true, 'C', "\\MSDOS.SYS"},
                                           // climbing above the root of the drive would leave its host directory
                                           PathCase{"C:\\..\\etc\\passwd", false, 0, ""},
                                           PathCase{"C:\\WINDOWS\\..\\..\\x", false, 0, ""},
                                           PathCase{"C:\\A\\\\B", false, 0, ""},
                                           PathCase{"C:\\WINDOWS\\", false, 0, ""},
                                           PathCase{"C:\\MSDOS.", false, 0, ""}, PathCase{"C:\\MS*.SYS", false, 0, ""},
                                           PathCase{"C:\\MSDOS?SYS", false, 0, ""}, PathCase{"C:\\A:B", false, 0, ""},
                                           PathCase{"C:\\A\x01", false, 0, ""}, PathCase{"\\MSDOS.SYS", false, 0, ""},
                                           PathCase{"MSDOS.SYS", false, 0, ""}, PathCase{"1:\\MSDOS.SYS", false, 0, ""},
                                           PathCase{"", false, 0, ""}));

// Errors come back as negated codes, directly from the attribute, search and access calls and in
// the code member from the whole-file calls.
TEST(UnmappedDrive, EveryServiceAnswersInvalidDrive) {
  dos::UnmountAllDrives();
  dos::SearchRec rec;
  std::string bytes;
  EXPECT_EQ(dos::GetFileAttr("D:\\MSDOS.SYS"), -dos::kInvalidDrive);
  EXPECT_FALSE(dos::LastErrorReason().empty());
  EXPECT_EQ(dos::SetFileAttr("D:\\MSDOS.SYS", 0x20), -dos::kInvalidDrive);
  EXPECT_EQ(dos::FindFile("d:\\ibmdos.com", 63, rec), -dos::kInvalidDrive);
  EXPECT_EQ(dos::ReadWholeFile("D:\\MSDOS.SYS", bytes).code, -dos::kInvalidDrive);
  EXPECT_EQ(dos::ReplaceWholeFile("D:\\MSDOS.SYS", "x").code, -dos::kInvalidDrive);
  EXPECT_EQ(dos::BeginDriveAccess("D:\\MSDOS.SYS"), -dos::kInvalidDrive);
  // A path without a drive letter is no better.
  EXPECT_EQ(dos::GetFileAttr("MSDOS.SYS"), -dos::kInvalidDrive);
  // HostPlace has no error code to give, so an empty string stands for no place on the host.
  EXPECT_EQ(dos::HostPlace("D:\\MSDOS.SYS"), "");
}

TEST(UnmappedDrive, MalformedPathOnAMappedDriveIsPathNotFound) {
  testutil::TempDir dir;
  testutil::WriteBytes(dir.file("secret"), "outside");
  testutil::TempDir inner;
  dos::UnmountAllDrives();
  // With C mapped the letter is good and only the path can fail. Without this mount the calls
  // below would answer kInvalidDrive, as in the test above.
  dos::MountDrive('C', dos::OpenHostDirectory(inner.path()));
  std::string bytes;
  EXPECT_EQ(dos::GetFileAttr("C:\\..\\secret"), -dos::kPathNotFound);
  EXPECT_EQ(dos::ReadWholeFile("C:\\..\\secret", bytes).code, -dos::kPathNotFound);
  EXPECT_TRUE(bytes.empty());
  // The drive table is shared by the whole process, so the mapping is dropped before the temporary
  // directory behind it goes.
  dos::UnmountAllDrives();
}

// Drives are numbered from 1, so A is 1, C is 3 and Z is 26, and the letter may be in either case.
TEST(BootDrive, ReportsTheLetterSetAndCByDefault) {
  dos::UnmountAllDrives();
  EXPECT_EQ(dos::GetBootDrive(), 3);
  dos::SetBootDrive('a');
  EXPECT_EQ(dos::GetBootDrive(), 1);
  dos::SetBootDrive('Z');
  EXPECT_EQ(dos::GetBootDrive(), 26);
  dos::SetBootDrive('1');  // not a drive: ignored
  EXPECT_EQ(dos::GetBootDrive(), 26);
  // Unmounting also resets the boot drive, from 26 back to 3 here. The call at the top of the test
  // relies on this to start from the default.
  dos::UnmountAllDrives();
  EXPECT_EQ(dos::GetBootDrive(), 3);
}

}  // namespace
