// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// DOS services over a host directory: names, attributes, errors, and the
// whole-file replace that must never lose the old file.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "dos_fixture.h"
#include "platform/dos/testing.h"
#include "support/samba_dosattrib.h"

namespace {

using dostest::DriveC;
using dostest::Entries;
using dostest::GetfattrText;
using dostest::ModeOf;
using dostest::Quote;
using dostest::Shell;

// Makes the DOS file calls on a mounted host folder and then looks at the same files with POSIX
// calls, stat and getfattr, so that both views must agree. Attributes live in two places, the
// write bits of the mode and user.DOSATTRIB; the table-driven tests follow how a word is split
// between them, read back, and fitted into the forms Wine and Samba write. DriveC supplies a
// temporary folder as C:, while the ramfs and tmpfs tests mount a file system and a drive of their
// own. Steps that root would be allowed anyway run as another user and report the failed check by
// number.
constexpr mode_t kWriteBits = 0222;

// Takes the length from the string, so trailing zeros and binary records arrive whole. A failed
// ASSERT leaves this helper only; the calling test is marked failed but goes on.
void SetDosAttrib(const std::string& path, const std::string& text) {
  ASSERT_EQ(::setxattr(path.c_str(), "user.DOSATTRIB", text.data(), text.size(), 0), 0) << path;
}

// ---------------------------------------------------------------- names

TEST_F(DriveC, NamesMatchWithoutRegardToCase) {
  testutil::WriteBytes(host("msdos.sys"), "[Options]\r\n");
  std::filesystem::create_directories(host("Windows/System"));
  testutil::WriteBytes(host("Windows/System/Win.ini"), "ini");

  dos::SearchRec rec;
  EXPECT_EQ(dos::FindFile("C:\\MSDOS.SYS", 63, rec), 0);
  // The search reports the name in upper case although the host entry is msdos.sys. Its size is
  // 11: nine characters of "[Options]" and the two of the line end.
  EXPECT_EQ(rec.name, "MSDOS.SYS");
  EXPECT_EQ(rec.size, 11u);
  EXPECT_EQ(dos::GetFileAttr("c:\\Msdos.Sys"), 0x20);
  std::string bytes;
  EXPECT_EQ(dos::ReadWholeFile("c:\\WINDOWS\\system\\WIN.INI", bytes).code, 0);
  EXPECT_EQ(bytes, "ini");
  // HostPlace answers with the spelling found on disk, not the one asked for.
  EXPECT_EQ(dos::HostPlace("C:\\WINDOWS\\SYSTEM\\WIN.INI"), host("Windows/System/Win.ini"));
}

TEST_F(DriveC, ReplaceKeepsTheEntryThatDiffersInCaseOnly) {
  testutil::WriteBytes(host("msdos.sys"), "old");
  ASSERT_EQ(dos::ReplaceWholeFile("C:\\MSDOS.SYS", "new").code, 0);
  EXPECT_EQ(Entries(dir_.path()), std::vector<std::string>{"msdos.sys"});
  EXPECT_EQ(testutil::ReadBytes(host("msdos.sys")), "new");
}

// Without an entry to take the spelling from, the new file gets the upper-case name although the
// call used lower case.
TEST_F(DriveC, MissingFileIsCreatedArchiveOnlyAndWritable) {
  ASSERT_EQ(dos::ReplaceWholeFile("C:\\msdos.sys", "[Options]\r\n").code, 0);
  EXPECT_EQ(Entries(dir_.path()), std::vector<std::string>{"MSDOS.SYS"});
  EXPECT_EQ(testutil::ReadBytes(host("MSDOS.SYS")), "[Options]\r\n");
  EXPECT_EQ(dos::GetFileAttr("C:\\MSDOS.SYS"), 0x20);
  // The mask can be read only by setting it, so it goes to 0 and straight back. With a mask of 022
  // the file must have 0666 & ~022 = 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(ModeOf(host("MSDOS.SYS")), 0666 & ~mask);
}

// ---------------------------------------------------------------- find masks

struct MaskCase {
  const char* what;
  uint16_t attr;  // given to the entry (0x10: a directory)
  uint16_t mask;
  bool found;
};

void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.what; }

// DriveC is already a ::testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class FindMaskTest : public DriveC, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(FindMaskTest, HiddenSystemAndDirectoriesOnlyWhenAdmitted) {
  const MaskCase& c = GetParam();
  if (c.attr & dos::faDirectory) {
    ASSERT_EQ(::mkdir(host("ENTRY").c_str(), 0755), 0);
  } else {
    testutil::WriteBytes(host("ENTRY"), "x");
  }
  // The directory bit is taken out because SetFileAttr refuses it: for 0x12 the mkdir above
  // supplies 0x10 and this call sets 0x02.
  ASSERT_EQ(dos::SetFileAttr("C:\\ENTRY", c.attr & ~dos::faDirectory), 0) << c.what;
  dos::SearchRec rec;
  const int16_t r = dos::FindFile("C:\\ENTRY", c.mask, rec);
  if (c.found) {
    EXPECT_EQ(r, 0) << c.what;
    // The word found includes the directory bit again, though it was not passed to SetFileAttr.
    EXPECT_EQ(rec.attr, c.attr) << c.what;
  } else {
    EXPECT_EQ(r, -dos::kFileNotFound) << c.what;
  }
}

// An entry is found when its hidden, system and directory bits are all in the mask; read-only and
// archive do not count. So 0x26 is missed with mask 0x02, which lacks system (0x04), while 0x27 is
// found with 0x06. The last row is a case of its own: mask 0x08 alone asks for the volume label
// and matches no file, not even a plain one.
INSTANTIATE_TEST_SUITE_P(Cases, FindMaskTest,
                         ::testing::Values(MaskCase{"plain file, mask 0", 0x20, 0x00, true},
                                           MaskCase{"read-only file, mask 0", 0x21, 0x00, true},
                                           MaskCase{"hidden file, mask 0", 0x22, 0x00, false},
                                           MaskCase{"hidden file, mask hidden", 0x22, 0x02, true},
                                           MaskCase{"system file, mask hidden", 0x24, 0x02, false},
                                           MaskCase{"hidden system file, mask hidden", 0x26, 0x02, false},
                                           MaskCase{"hidden system file, mask hidden+system", 0x27, 0x06, true},
                                           MaskCase{"hidden system file, mask 63", 0x27, 0x3F, true},
                                           MaskCase{"directory, mask 0", 0x10, 0x00, false},
                                           MaskCase{"directory, mask directory", 0x10, 0x10, true},
                                           MaskCase{"hidden directory, mask directory", 0x12, 0x10, false},
                                           MaskCase{"hidden directory, mask 63", 0x12, 0x3F, true},
                                           MaskCase{"any file, volume label only", 0x20, 0x08, false}));

// ---------------------------------------------------------------- attributes

struct AttrCase {
  uint16_t attr;
  const char* xattr;  // what getfattr then shows ("" for none)
};

void PrintTo(const AttrCase& c, std::ostream* os) { *os << "attributes " << c.attr; }

// The parameter is the word to set. Each test starts from a file without DOSATTRIB, so what
// getfattr shows afterwards was written by the drive.
class AttrRoundTrip : public DriveC, public ::testing::WithParamInterface<AttrCase> {};

TEST_P(AttrRoundTrip, KeptInWriteBitsAndDosAttrib) {
  const AttrCase& c = GetParam();
  testutil::WriteBytes(host("MSDOS.SYS"), "x");
  ::chmod(host("MSDOS.SYS").c_str(), 0664);
  ASSERT_EQ(dos::SetFileAttr("C:\\MSDOS.SYS", c.attr), 0);
  EXPECT_EQ(dos::GetFileAttr("C:\\MSDOS.SYS"), c.attr);
  // Read-only means that no write bit is left at all, for owner, group or others; a single one
  // left makes the file writable in DOS terms.
  EXPECT_EQ((ModeOf(host("MSDOS.SYS")) & kWriteBits) == 0, (c.attr & dos::faReadOnly) != 0);
  EXPECT_EQ(GetfattrText(host("MSDOS.SYS")), c.xattr);
}

// A file with nothing recorded reads as archive, plus read-only when it has no write bits. The
// words 0x20 and 0x21 are therefore fully told by the mode and leave no attribute behind. The
// other words need the text, which is written without leading zeros: 0x07 becomes "0x7". It then
// includes the read-only bit, although the mode says the same.
INSTANTIATE_TEST_SUITE_P(Cases, AttrRoundTrip,
                         ::testing::Values(AttrCase{0x20, ""},  // as a fresh file already is
                                           AttrCase{0x00, "0x0"}, AttrCase{0x01, "0x1"}, AttrCase{0x02, "0x2"},
                                           AttrCase{0x04, "0x4"}, AttrCase{0x07, "0x7"}, AttrCase{0x21, ""},
                                           AttrCase{0x27, "0x27"}));

struct ReadCase {
  const char* what;
  std::string xattr;  // raw value, empty: none
  mode_t mode;
  // What mode and attribute give together, not the recorded word alone.
  int16_t expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

class AttrFromOtherTools : public DriveC, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(AttrFromOtherTools, ReadsWhatWineAndSambaWrite) {
  const ReadCase& c = GetParam();
  testutil::WriteBytes(host("MSDOS.SYS"), "x");
  // Comes before the chmod: with the write bits gone, a user other than root could no longer set
  // the attribute.
  if (!c.xattr.empty()) SetDosAttrib(host("MSDOS.SYS"), c.xattr);
  ::chmod(host("MSDOS.SYS").c_str(), c.mode);
  EXPECT_EQ(dos::GetFileAttr("C:\\MSDOS.SYS"), c.expected) << c.what;
}

// A file is read-only when either place says so: "0x6" with mode 0444 gives 0x06 | 0x01 = 0x07,
// and "0x7" with 0644 gives 0x07 as well. Where there is a Samba record, its word counts even if
// the text before it is empty. Text that is no number counts as nothing recorded, hence 0x20 for
// "hello". In "0x30" the directory bit 0x10 is dropped, since the host entry decides that. The
// explicit length 5 keeps the zero byte after "0x22".
INSTANTIATE_TEST_SUITE_P(
    Cases, AttrFromOtherTools,
    ::testing::Values(
        ReadCase{"nothing recorded", "", 0644, 0x20}, ReadCase{"nothing recorded, no write bits", "", 0444, 0x21},
        ReadCase{"Wine text, read-only from the mode", "0x6", 0444, 0x07},
        ReadCase{"read-only in the text, as Samba keeps it", "0x7", 0644, 0x07},
        ReadCase{"Samba text with write bits", "0x21", 0666, 0x21}, ReadCase{"upper-case hex", "0X27", 0444, 0x27},
        ReadCase{"Samba version 3: text and record", testutil::SambaV3(0x27), 0644, 0x27},
        ReadCase{"Samba version 5: an empty text, the word in the record", testutil::SambaV5(0x27), 0644, 0x27},
        ReadCase{"Samba version 5 without write bits", testutil::SambaV5(0x26), 0444, 0x27},
        ReadCase{"text with a trailing zero", std::string("0x22\0", 5), 0644, 0x22},
        ReadCase{"not attributes at all", "hello", 0644, 0x20},
        ReadCase{"directory bit in the text is no directory", "0x30", 0644, 0x20}));

TEST_F(DriveC, GetfattrAndSetfattrAgreeWithUs) {
  // The file starts unmarked; the inner double quotes below make setfattr store the text 0x6
  // instead of decoding it as hexadecimal.
  testutil::WriteBytes(host("MSDOS.SYS"), "x");
  // Marked by hand, as the installation scripts do.
  ASSERT_EQ(Shell("setfattr -n user.DOSATTRIB -v '\"0x6\"' " + Quote(host("MSDOS.SYS"))), 0);
  ASSERT_EQ(Shell("chmod a-w " + Quote(host("MSDOS.SYS"))), 0);
  EXPECT_EQ(dos::GetFileAttr("C:\\MSDOS.SYS"), 0x07);
  ASSERT_EQ(dos::SetFileAttr("C:\\MSDOS.SYS", 0x20), 0);
  // An attribute that already exists is updated and not removed, unlike the fresh file in
  // AttrRoundTrip, for which 0x20 leaves none.
  EXPECT_EQ(GetfattrText(host("MSDOS.SYS")), "0x20");
  ASSERT_EQ(dos::SetFileAttr("C:\\MSDOS.SYS", 0x07), 0);
  EXPECT_EQ(GetfattrText(host("MSDOS.SYS")), "0x7");
  // The call gives the mode in letters, as ls would: the read-only bit has gone into the mode as
  // well as into the text "0x7".
  EXPECT_EQ(dostest::ShellOutput("stat -c %A " + Quote(host("MSDOS.SYS"))), "-r--r--r--\n");
}

struct FormCase {
  const char* what;
  std::string before;  // user.DOSATTRIB as found
  mode_t mode;
  uint16_t set;
  std::string after;  // user.DOSATTRIB afterwards
  // Checked apart from the word, because the mode may change only when the file turns read-only or
  // writable.
  mode_t modeAfter;
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.what; }

class KeepsTheFormFound : public DriveC, public ::testing::WithParamInterface<FormCase> {};

// Returns the bytes as stored, since getfattr's text form would hide a trailing zero or a binary
// record. A value longer than the buffer makes getxattr fail and reads as "(none)" too, so the
// cases keep theirs below 256 bytes.
std::string RawDosAttrib(const std::string& path) {
  char buf[256];
  const ssize_t n = ::getxattr(path.c_str(), "user.DOSATTRIB", buf, sizeof buf);
  return n < 0 ? std::string("(none)") : std::string(buf, static_cast<size_t>(n));
}

TEST_P(KeepsTheFormFound, OnlyTheAttributeWordChanges) {
  const FormCase& c = GetParam();
  testutil::WriteBytes(host("MSDOS.SYS"), "x");
  SetDosAttrib(host("MSDOS.SYS"), c.before);
  ::chmod(host("MSDOS.SYS").c_str(), c.mode);
  ASSERT_EQ(dos::SetFileAttr("C:\\MSDOS.SYS", c.set), 0) << c.what;
  // Compares the whole value, so a lost record, a changed prefix or a missing trailing zero fails
  // the test even if the word itself is right.
  EXPECT_EQ(RawDosAttrib(host("MSDOS.SYS")), c.after) << c.what;
  EXPECT_EQ(ModeOf(host("MSDOS.SYS")), c.modeAfter) << c.what;
  EXPECT_EQ(dos::GetFileAttr("C:\\MSDOS.SYS"), c.set) << c.what;
}

// The value keeps its form and just the word in it changes: "0X27" becomes "0X26" with its capital
// X, and a trailing zero stays. In the version 3 form the text comes before the record, so going
// from "0x27" to "0x7" moves the record one byte forward. Read-only goes into both places: 0664
// with "0x20" becomes 0444 with "0x21". Taking it away from a 0444 file gives 0644, while a file
// that was 0644 keeps its mode.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeepsTheFormFound,
    ::testing::Values(
        FormCase{"Wine text, made writable", "0x6", 0444, 0x20, "0x20", 0644},
        FormCase{"Samba text, read-only taken away", "0x27", 0644, 0x26, "0x26", 0644},
        FormCase{"Samba text, read-only set in both places", "0x20", 0664, 0x21, "0x21", 0444},
        FormCase{"text with a trailing zero", std::string("0x22\0", 5), 0644, 0x27, std::string("0x27\0", 5), 0444},
        FormCase{"upper-case text", "0X27", 0644, 0x26, "0X26", 0644},
        FormCase{"Samba record: only its attribute word", testutil::SambaV5(0x27), 0644, 0x20, testutil::SambaV5(0x20),
                 0644},
        FormCase{"Samba record, read-only", testutil::SambaV5(0x20), 0644, 0x27, testutil::SambaV5(0x27), 0444},
        FormCase{"Samba version 3, a shorter text moves the record", testutil::SambaV3(0x27), 0644, 0x07,
                 testutil::SambaV3(0x07), 0444},
        FormCase{"Samba version 3, read-only taken away", testutil::SambaV3(0x27), 0644, 0x20, testutil::SambaV3(0x20),
                 0644}));

TEST_F(DriveC, ReadOnlyTakesEveryWriteBitAndGivesBackTheOwners) {
  testutil::WriteBytes(host("F"), "x");
  ::chmod(host("F").c_str(), 0666);
  // 0666 loses all three write bits here. Which ones it had is recorded nowhere, so the way back
  // gives write permission to the owner alone: 0644, not 0666.
  ASSERT_EQ(dos::SetFileAttr("C:\\F", 0x21), 0);
  EXPECT_EQ(ModeOf(host("F")), 0444);
  ASSERT_EQ(dos::SetFileAttr("C:\\F", 0x20), 0);
  EXPECT_EQ(ModeOf(host("F")), 0644);
  // Attributes that change nothing leave the mode alone.
  ::chmod(host("F").c_str(), 0660);
  // 0x22 asks for a writable file and 0660 already is one, so the group's write bit must survive.
  ASSERT_EQ(dos::SetFileAttr("C:\\F", 0x22), 0);
  EXPECT_EQ(ModeOf(host("F")), 0660);
}

// The directory bit comes from the host entry and the rest from the attribute: setting 0x02 on a
// folder reads back as 0x12.
TEST_F(DriveC, DirectoriesHaveAttributesToo) {
  ASSERT_EQ(::mkdir(host("WINDOWS").c_str(), 0755), 0);
  EXPECT_EQ(dos::GetFileAttr("C:\\WINDOWS"), 0x10);
  ASSERT_EQ(dos::SetFileAttr("C:\\WINDOWS", 0x02), 0);
  EXPECT_EQ(dos::GetFileAttr("C:\\WINDOWS"), 0x12);
}

TEST_F(DriveC, DirectoryAndVolumeBitsCannotBeSet) {
  testutil::WriteBytes(host("F"), "x");
  // 0x30 is archive and directory together. The call is refused as a whole and not trimmed to
  // 0x20.
  EXPECT_EQ(dos::SetFileAttr("C:\\F", 0x30), -dos::kAccessDenied);
  EXPECT_EQ(dos::SetFileAttr("C:\\F", 0x08), -dos::kAccessDenied);
  EXPECT_EQ(dos::GetFileAttr("C:\\F"), 0x20);
}

TEST_F(DriveC, AnOrdinaryUserCanMakeItsFileReadOnlyHiddenSystemAndBack) {
  testutil::WriteBytes(host("MSDOS.SYS"), "x");
  ::chmod(host("MSDOS.SYS").c_str(), 0644);
  // Changing user.DOSATTRIB needs write permission: the order of the steps matters.
  const int r = testutil::RunUnprivileged([] {
    // The file is writable now, so DOSATTRIB has to be written before the write bits are taken
    // away.
    if (dos::SetFileAttr("C:\\MSDOS.SYS", 0x07) != 0) return 1;
    if (dos::GetFileAttr("C:\\MSDOS.SYS") != 0x07) return 2;
    // The opposite order: the file is 0444 at this point, and a write bit must come back before
    // the attribute can change.
    if (dos::SetFileAttr("C:\\MSDOS.SYS", 0x20) != 0) return 3;
    if (dos::GetFileAttr("C:\\MSDOS.SYS") != 0x20) return 4;
    // Goes through the change once more, this time with an attribute already present from the
    // earlier calls.
    if (dos::SetFileAttr("C:\\MSDOS.SYS", 0x07) != 0) return 5;
    return 0;
  });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(GetfattrText(host("MSDOS.SYS")), "0x7");
  EXPECT_EQ(ModeOf(host("MSDOS.SYS")), 0444);
}

// A file system that keeps no user extended attributes (ramfs).
TEST(NoUserXattrs, ReadOnlyStillWorksAndTheRestReadsArchiveOnly) {
  testutil::TempDir dir;
  const std::string point = dir.file("ramfs");
  ASSERT_EQ(::mkdir(point.c_str(), 0777), 0);
  // Declared after dir, so it is destroyed first: the file system is unmounted before the
  // temporary directory is removed.
  dostest::Mount mount("-t ramfs ramfs", point);
  if (!mount.ok()) GTEST_SKIP() << "cannot mount a ramfs here: " << mount.error();
  testutil::WriteBytes(point + "/MSDOS.SYS", "x");
  // Probes the file system directly, since a kernel whose ramfs keeps such attributes would not
  // show the case this test is about.
  if (::setxattr((point + "/MSDOS.SYS").c_str(), "user.t", "1", 1, 0) == 0) {
    GTEST_SKIP() << "ramfs keeps user extended attributes on this kernel";
  }
  dos::UnmountAllDrives();
  dos::MountDrive('D', dos::OpenHostDirectory(point));
  EXPECT_EQ(dos::GetFileAttr("D:\\MSDOS.SYS"), 0x20);
  // Needs the mode alone: 0x21 is what a file with nothing recorded and no write bits reads as, so
  // no attribute has to be stored.
  EXPECT_EQ(dos::SetFileAttr("D:\\MSDOS.SYS", 0x21), 0);
  EXPECT_EQ(dos::GetFileAttr("D:\\MSDOS.SYS"), 0x21);
  EXPECT_EQ(dos::SetFileAttr("D:\\MSDOS.SYS", 0x20), 0);
  EXPECT_EQ(dos::GetFileAttr("D:\\MSDOS.SYS"), 0x20);
  // Hidden and system cannot be kept; say so instead of pretending.
  EXPECT_EQ(dos::SetFileAttr("D:\\MSDOS.SYS", 0x07), -dos::kAccessDenied);
  EXPECT_FALSE(dos::LastErrorReason().empty());
  // The refused call has still taken the write bits away: the file reads as 0x20 from having
  // nothing recorded, plus 0x01 from its mode.
  EXPECT_EQ(dos::GetFileAttr("D:\\MSDOS.SYS"), 0x21);
  // The guard's own step, archive only, succeeds.
  EXPECT_EQ(dos::SetFileAttr("D:\\MSDOS.SYS", 0x20), 0);
  // Takes the drive off the folder before the destructor of mount unmounts the file system under
  // it.
  dos::UnmountAllDrives();
}

// ---------------------------------------------------------------- errors

TEST_F(DriveC, ErrorCodesOfMissingEntries) {
  testutil::WriteBytes(host("MSDOS.SYS"), "x");
  std::string bytes;
  dos::SearchRec rec;
  EXPECT_EQ(dos::GetFileAttr("C:\\NOPE.SYS"), -dos::kFileNotFound);
  EXPECT_EQ(dos::LastErrorReason(), "No such file or directory");
  EXPECT_EQ(dos::FindFile("C:\\NOPE.SYS", 63, rec), -dos::kFileNotFound);
  EXPECT_EQ(dos::ReadWholeFile("C:\\NOPE.SYS", bytes).code, -dos::kFileNotFound);
  // A missing last name is "file not found"; a missing folder before it is "path not found",
  // whichever call is made.
  EXPECT_EQ(dos::GetFileAttr("C:\\NODIR\\X"), -dos::kPathNotFound);
  EXPECT_EQ(dos::SetFileAttr("C:\\NODIR\\X", 0x20), -dos::kPathNotFound);
  // The replace creates a missing file but not a missing folder.
  EXPECT_EQ(dos::ReplaceWholeFile("C:\\NODIR\\X", "x").code, -dos::kPathNotFound);
  // A plain file used as a folder counts as a bad path, not as a missing file.
  EXPECT_EQ(dos::GetFileAttr("C:\\MSDOS.SYS\\X"), -dos::kPathNotFound);
  // A successful call leaves no reason behind.
  EXPECT_EQ(dos::GetFileAttr("C:\\MSDOS.SYS"), 0x20);
  EXPECT_EQ(dos::LastErrorReason(), "");
}

TEST_F(DriveC, WhatIsNoRegularFileIsNotReadOrReplaced) {
  // A folder under the very name the program looks for: the name is found, so the answer is
  // "access denied" and not "file not found".
  ASSERT_EQ(::mkdir(host("MSDOS.SYS").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo(host("PIPE").c_str(), 0644), 0);
  std::string bytes;
  EXPECT_EQ(dos::ReadWholeFile("C:\\MSDOS.SYS", bytes).code, -dos::kAccessDenied);
  EXPECT_EQ(dos::ReplaceWholeFile("C:\\MSDOS.SYS", "x").code, -dos::kAccessDenied);
  // A pipe would block the reader for ever.
  EXPECT_EQ(dos::ReadWholeFile("C:\\PIPE", bytes).code, -dos::kAccessDenied);
  // The root of the drive has no last name to look up and is refused like any other folder.
  EXPECT_EQ(dos::ReadWholeFile("C:\\", bytes).code, -dos::kAccessDenied);
}

TEST_F(DriveC, FileAboveTheSizeLimitIsRefusedUnread) {
  const auto limit = static_cast<off_t>(dos::kMaxWholeFileSize);
  testutil::WriteBytes(host("MSDOS.SYS"), "[Options]\r\n");
  std::string bytes;
  // Exactly the limit, 1048576 bytes, is still accepted. truncate extends the file with a hole, so
  // no such amount has to be written.
  ASSERT_EQ(::truncate(host("MSDOS.SYS").c_str(), limit), 0);
  EXPECT_EQ(dos::ReadWholeFile("C:\\MSDOS.SYS", bytes).code, 0);
  EXPECT_EQ(bytes.size(), dos::kMaxWholeFileSize);
  for (const off_t size : {limit + 1, off_t{1} << 30}) {  // sparse, as an attacker would make it
    ASSERT_EQ(::truncate(host("MSDOS.SYS").c_str(), size), 0);
    // A marker: if it is unchanged after the call, the refusal did not touch the caller's buffer.
    bytes = "stale";
    EXPECT_EQ(dos::ReadWholeFile("C:\\MSDOS.SYS", bytes).code, -dos::kInsufficientMemory);
    EXPECT_EQ(dos::LastErrorReason(),
              "the file is " + std::to_string(size) + " bytes, larger than the 1048576 bytes an options file may have");
    EXPECT_EQ(bytes, "stale");
  }
}

TEST_F(DriveC, AccessDeniedForAnOrdinaryUser) {
  testutil::WriteBytes(host("SECRET.SYS"), "x");
  ::chmod(host("SECRET.SYS").c_str(), 0000);
  ASSERT_EQ(::mkdir(host("LOCKED").c_str(), 0700), 0);
  // Written while the folder is still open to its owner; the chmod that follows shuts it.
  testutil::WriteBytes(host("LOCKED/MSDOS.SYS"), "x");
  ::chmod(host("LOCKED").c_str(), 0000);
  testutil::WriteBytes(host("OTHERS.SYS"), "x");
  // A file of a third user, neither root nor the ordinary user who runs the steps below.
  ASSERT_EQ(::chown(host("OTHERS.SYS").c_str(), 4242, 4242), 0);

  const int r = testutil::RunUnprivileged([] {
    std::string bytes;
    if (dos::ReadWholeFile("C:\\SECRET.SYS", bytes).code != -dos::kAccessDenied) return 1;
    if (dos::LastErrorReason() != "Permission denied") return 2;
    // The folder exists but may not be searched, so the answer is "access denied" rather than
    // "path not found".
    if (dos::GetFileAttr("C:\\LOCKED\\MSDOS.SYS") != -dos::kAccessDenied) return 3;
    // Only the owner may change the mode of a file.
    if (dos::SetFileAttr("C:\\OTHERS.SYS", 0x21) != -dos::kAccessDenied) return 4;
    return 0;
  });
  EXPECT_EQ(r, 0);
}

// ---------------------------------------------------------------- replace

TEST_F(DriveC, ReplaceKeepsOwnerModeAndExtendedAttributes) {
  testutil::WriteBytes(host("MSDOS.SYS"), "old");
  ASSERT_EQ(::chown(host("MSDOS.SYS").c_str(), 1234, 5678), 0);
  ASSERT_EQ(::chmod(host("MSDOS.SYS").c_str(), 0640), 0);
  SetDosAttrib(host("MSDOS.SYS"), "0x20");
  // A second attribute that DOS knows nothing about: carrying over DOSATTRIB alone would not pass.
  ASSERT_EQ(::setxattr(host("MSDOS.SYS").c_str(), "user.comment", "kept", 4, 0), 0);

  ASSERT_EQ(dos::ReplaceWholeFile("C:\\MSDOS.SYS", "new content").code, 0);
  EXPECT_EQ(testutil::ReadBytes(host("MSDOS.SYS")), "new content");
  struct stat st {};
  ASSERT_EQ(::stat(host("MSDOS.SYS").c_str(), &st), 0);
  // The new contents come in a new file, which would belong to the saving user unless owner and
  // group are put back.
  EXPECT_EQ(st.st_uid, 1234u);
  EXPECT_EQ(st.st_gid, 5678u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(GetfattrText(host("MSDOS.SYS")), "0x20");
  EXPECT_EQ(dostest::ShellOutput("getfattr --only-values -n user.comment " + Quote(host("MSDOS.SYS"))), "kept");
  // No temporary file may remain beside the finished one.
  EXPECT_EQ(Entries(dir_.path()), std::vector<std::string>{"MSDOS.SYS"});
}

TEST_F(DriveC, ReplaceThroughASymbolicLinkWritesItsTarget) {
  ASSERT_EQ(::mkdir(host("real").c_str(), 0755), 0);
  testutil::WriteBytes(host("real/msdos.sys"), "old");
  // A relative target, resolved from the folder that holds the link, so it stays inside the drive.
  ASSERT_EQ(::symlink("real/msdos.sys", host("MSDOS.SYS").c_str()), 0);
  ASSERT_EQ(dos::ReplaceWholeFile("C:\\MSDOS.SYS", "new").code, 0);
  struct stat st {};
  ASSERT_EQ(::lstat(host("MSDOS.SYS").c_str(), &st), 0);
  // Moving a new file over the name MSDOS.SYS would have put a regular file in place of the link
  // and left the target old.
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(testutil::ReadBytes(host("real/msdos.sys")), "new");
  // The target's folder is checked too, as a temporary file could have been left there instead of
  // beside the link.
  EXPECT_EQ(Entries(host("real")), std::vector<std::string>{"msdos.sys"});
}

// Tells the two ways of saving apart: the same number means the file was written in place, another
// one that a new file took its name. Follows links, and gives 0 when the file cannot be examined.
ino_t InodeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// A folder this user may not write: the safe replace cannot make its new
// file there, so a file that this user may write is written in place.
TEST_F(DriveC, InAFolderThisUserMayNotWriteAWritableFileIsWrittenInPlace) {
  ASSERT_EQ(::mkdir(host("RO").c_str(), 0755), 0);
  const std::string old = "[Options]\r\nBootMulti=1\r\n";
  testutil::WriteBytes(host("RO/MSDOS.SYS"), old);
  ::chmod(host("RO/MSDOS.SYS").c_str(), 0644);
  testutil::WriteBytes(host("RO/OTHERS.SYS"), old);
  ASSERT_EQ(::chown(host("RO/OTHERS.SYS").c_str(), 4242, 4242), 0);
  ::chmod(host("RO/OTHERS.SYS").c_str(), 0644);
  // Shut last, after both files have been created in it. Mode 0555 keeps an ordinary user from
  // adding a name, but not from writing to a file that is there.
  ASSERT_EQ(::chmod(host("RO").c_str(), 0555), 0);
  const ino_t inode = InodeOf(host("RO/MSDOS.SYS"));
  const int r = testutil::RunUnprivileged([] {
    // Longer, then shorter: nothing of the old bytes may stay behind.
    if (dos::ReplaceWholeFile("C:\\RO\\MSDOS.SYS", "[Options]\r\nBootMulti=1\r\nBootGUI=0\r\n").code != 0) return 1;
    // The sizes run from 24 to 35 to 22 bytes. Writing 22 bytes over 35 without cutting the file
    // would leave 13 old bytes at its end.
    if (dos::ReplaceWholeFile("C:\\RO\\MSDOS.SYS", "[Options]\r\nBootGUI=1\r\n").code != 0) return 2;
    // A file this user may not write either is still refused.
    if (dos::ReplaceWholeFile("C:\\RO\\OTHERS.SYS", "[Options]\r\nBootMulti=0\r\n").code != -dos::kAccessDenied)
      return 3;
    if (dos::LastErrorReason() != "Permission denied") return 4;
    return 0;
  });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(testutil::ReadBytes(host("RO/MSDOS.SYS")), "[Options]\r\nBootGUI=1\r\n");
  // The same inode shows that the file was written in place and not swapped for a new one.
  EXPECT_EQ(InodeOf(host("RO/MSDOS.SYS")), inode);
  EXPECT_EQ(ModeOf(host("RO/MSDOS.SYS")), 0644u);
  EXPECT_EQ(testutil::ReadBytes(host("RO/OTHERS.SYS")), old);
  EXPECT_EQ(Entries(host("RO")), (std::vector<std::string>{"MSDOS.SYS", "OTHERS.SYS"}));
}

// Runs step in a child as the user uid (without any capability): the
// second user of the owner case. -2 when this process cannot switch.
int RunAs(uid_t uid, gid_t gid, const std::function<int()>& step) {
  // Exit statuses lie between 0 and 255, so -2 and -1 cannot be mistaken for a result of step.
  if (::geteuid() != 0) return -2;
  // The switch of user cannot be undone, so it happens in a child and the test process stays root.
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // Groups go first and the user last: once the user is no longer root, the process may not
    // change its groups. Status 99 marks a failed switch, so step must not return it.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0) _exit(99);
    // Only the low eight bits of a status reach the parent. _exit also skips destructors, such as
    // that of the temporary directory the parent still uses.
    _exit(step() & 0xff);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  // A child ended by a signal has no exit status and counts as -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(DriveC, OwnerGroupAndHardLinksAreKept) {
  // The second user may create files here, so it is the file's owner, not the folder, that calls
  // for writing in place.
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0777), 0);
  // Someone else's file that anyone may write, saved by a second user:
  // a replace would make the file theirs.
  testutil::WriteBytes(host("MSDOS.SYS"), "[Options]\r\nBootMulti=1\r\n");
  // Owner and group get different numbers, so that mixing them up would be noticed.
  ASSERT_EQ(::chown(host("MSDOS.SYS").c_str(), 4242, 4243), 0);
  ASSERT_EQ(::chmod(host("MSDOS.SYS").c_str(), 0666), 0);
  const ino_t inode = InodeOf(host("MSDOS.SYS"));
  const int r = RunAs(65534, 65534, [] {
    return dos::ReplaceWholeFile("C:\\MSDOS.SYS", "[Options]\r\nBootGUI=0\r\n").code == 0 ? 0 : 1;
  });
  if (r == -2) GTEST_SKIP() << "only root can run a step as a second user";
  EXPECT_EQ(r, 0);
  struct stat st {};
  ASSERT_EQ(::stat(host("MSDOS.SYS").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4242u);
  EXPECT_EQ(st.st_gid, 4243u);
  // Same owner, same group and same inode: the second user's text went into the existing file.
  EXPECT_EQ(st.st_ino, inode);
  EXPECT_EQ(testutil::ReadBytes(host("MSDOS.SYS")), "[Options]\r\nBootGUI=0\r\n");

  // A second hard link sees the new text too.
  testutil::WriteBytes(host("LINKED.SYS"), "[Options]\r\nBootMulti=1\r\n");
  // With two names on one inode, a replace would move LINKED.SYS to a new file and leave OTHER.LNK
  // with the old text.
  ASSERT_EQ(::link(host("LINKED.SYS").c_str(), host("OTHER.LNK").c_str()), 0);
  ASSERT_EQ(dos::ReplaceWholeFile("C:\\LINKED.SYS", "[Options]\r\nLogo=0\r\n").code, 0);
  EXPECT_EQ(testutil::ReadBytes(host("OTHER.LNK")), "[Options]\r\nLogo=0\r\n");
  EXPECT_EQ(InodeOf(host("OTHER.LNK")), InodeOf(host("LINKED.SYS")));

  // One's own file with one link is replaced whole, by a new inode.
  const ino_t own = InodeOf(host("OTHER.LNK"));
  // Removing the second name brings the link count back to one, and with that the same call goes
  // over from writing in place to replacing.
  ASSERT_EQ(::unlink(host("OTHER.LNK").c_str()), 0);
  ASSERT_EQ(dos::ReplaceWholeFile("C:\\LINKED.SYS", "[Options]\r\nLogo=1\r\n").code, 0);
  EXPECT_NE(InodeOf(host("LINKED.SYS")), own);
  EXPECT_EQ(Entries(dir_.path()), (std::vector<std::string>{"LINKED.SYS", "MSDOS.SYS"}));
}

TEST_F(DriveC, AReadOnlyFileOrSomeoneElsesIsNotReplaced) {
  testutil::WriteBytes(host("MSDOS.SYS"), "old");
  // 0x27 includes read-only, so this also takes the write bits away.
  ASSERT_EQ(dos::SetFileAttr("C:\\MSDOS.SYS", 0x27), 0);
  // Root, which the chown further down needs, could write a file without write bits; the refusal
  // is the drive's own and does not rest on host permissions.
  EXPECT_EQ(dos::ReplaceWholeFile("C:\\MSDOS.SYS", "new").code, -dos::kAccessDenied);
  EXPECT_EQ(dos::LastErrorReason(), "the file is read-only");
  EXPECT_EQ(testutil::ReadBytes(host("MSDOS.SYS")), "old");
  // A refused save must not have cleared the attributes on its way.
  EXPECT_EQ(dos::GetFileAttr("C:\\MSDOS.SYS"), 0x27);

  // In a folder that anyone may write, a file that only its owner may.
  testutil::WriteBytes(host("OTHERS.SYS"), "theirs");
  ASSERT_EQ(::chown(host("OTHERS.SYS").c_str(), 4242, 4242), 0);
  ASSERT_EQ(::chmod(host("OTHERS.SYS").c_str(), 0644), 0);
  const int r = testutil::RunUnprivileged(
      [] { return dos::ReplaceWholeFile("C:\\OTHERS.SYS", "mine").code == -dos::kAccessDenied ? 0 : 1; });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(testutil::ReadBytes(host("OTHERS.SYS")), "theirs");
  struct stat st {};
  ASSERT_EQ(::stat(host("OTHERS.SYS").c_str(), &st), 0);
  // The owner is checked as well as the text: a replace by the ordinary user would have left the
  // file in that user's name.
  EXPECT_EQ(st.st_uid, 4242u);
  EXPECT_EQ(Entries(dir_.path()), (std::vector<std::string>{"MSDOS.SYS", "OTHERS.SYS"}));
}

TEST(FullDisk, ReplaceThatDoesNotFitLeavesTheOldFileAndNoTempFile) {
  testutil::TempDir dir;
  const std::string point = dir.file("small");
  ASSERT_EQ(::mkdir(point.c_str(), 0777), 0);
  // Small enough to fill at once: 64 KiB, which is 16 blocks of 4 KiB.
  dostest::Mount mount("-t tmpfs -o size=64k tmpfs", point);
  if (!mount.ok()) GTEST_SKIP() << "cannot mount a small tmpfs here: " << mount.error();
  // 20000 bytes take 5 blocks of 4 KiB and dd below uses up the rest. The 30000 bytes of the
  // replace need 8 more, for which there is no room while the old file still exists.
  const std::string old(20000, 'o');
  testutil::WriteBytes(point + "/MSDOS.SYS", old);
  // Fill what is left.
  Shell("dd if=/dev/zero of=" + Quote(point + "/fill") + " bs=4k 2>/dev/null");
  dos::UnmountAllDrives();
  dos::MountDrive('C', dos::OpenHostDirectory(point));

  EXPECT_EQ(dos::ReplaceWholeFile("C:\\MSDOS.SYS", std::string(30000, 'n')).code, -dos::kDiskFull);
  EXPECT_EQ(dos::LastErrorReason(), "No space left on device");
  // The old file may give way only when the new one is complete, so running out of space must cost
  // none of its bytes.
  EXPECT_EQ(testutil::ReadBytes(point + "/MSDOS.SYS"), old);
  // The half-written new file must be gone as well, or it would go on taking up the full disk.
  EXPECT_EQ(Entries(point), (std::vector<std::string>{"MSDOS.SYS", "fill"}));
  dos::UnmountAllDrives();
}

TEST_F(DriveC, EachWholeFileCallOpensTheFileOnce) {
  testutil::WriteBytes(host("MSDOS.SYS"), "x");
  // The counters add up over calls, so they start from zero here and the figures below are running
  // totals.
  dos::ResetIoCounters();
  std::string bytes;
  ASSERT_EQ(dos::ReadWholeFile("C:\\MSDOS.SYS", bytes).code, 0);
  EXPECT_EQ(dos::GetIoCounters().opens, 1u);
  EXPECT_EQ(dos::GetIoCounters().reads, 1u);
  ASSERT_EQ(dos::ReplaceWholeFile("C:\\MSDOS.SYS", "y").code, 0);
  // One open from the read before and one from this replace: the old contents are not opened again
  // to be replaced.
  EXPECT_EQ(dos::GetIoCounters().opens, 2u);
  EXPECT_EQ(dos::GetIoCounters().writes, 1u);
  // Attributes do not touch the content.
  dos::GetFileAttr("C:\\MSDOS.SYS");
  dos::SetFileAttr("C:\\MSDOS.SYS", 0x21);
  EXPECT_EQ(dos::GetIoCounters().opens, 2u);
}

}  // namespace
