// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The profile functions over real files: a temporary host directory is
// drive C:, and every file is checked byte for byte on the host.
#include <gtest/gtest.h>

#include <QString>

#include <stdexcept>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/drive.h"
#include "platform/dos/hostdir_drive.h"
#include "platform/dos/testing.h"
#include "platform/win/profile.h"
#include "support/testutil.h"

using win::FlushPrivateProfile;
using win::GetPrivateProfileInt;
using win::ProfileErrorReason;
using win::WritePrivateProfileString;

namespace {

// The DOS path the tests pass in. SetUp mounts the temporary directory as C:, so this is the same
// file that host() names on the host side.
constexpr const char* kFile = "C:\\MSDOS.SYS";

std::string StockFile() { return testutil::ReadBytes(TOVAKI_SAMPLE_MSDOS_SYS); }

// Names come in whatever order the host directory yields them, so a check against more than one
// expected name would have to sort first.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  return names;
}

// What a save of the dialog writes, in its order.
void WriteFourteen(const char* file, const char* network = "0") {
  // The order matters: keys a file lacks are added in the order they are written here, and the
  // expected texts below spell out that same order. NetWork is the only value a caller can choose.
  const char* const keys[][2] = {
      {"BootWin", "1"},     {"BootGUI", "1"},  {"BootMenu", "1"}, {"BootMenuDelay", "30"}, {"BootKeys", "1"},
      {"BootDelay", "2"},   {"Logo", "1"},     {"DrvSpace", "1"}, {"DblSpace", "1"},       {"DoubleBuffer", "0"},
      {"NetWork", network}, {"BootWarn", "1"}, {"LoadTop", "1"},  {"BootMenuDefault", "5"}};
  // A failed ASSERT leaves only this helper. The calling test runs on and flushes whatever was
  // written up to then.
  for (const auto& kv : keys) ASSERT_TRUE(WritePrivateProfileString("Options", kv[0], kv[1], file)) << kv[0];
}

// Tests change and check the file on the host with Put and Got, and go through drive C: for the
// profile functions. Comparing the two sides shows what is still held in memory and what has
// reached the disk.
class ProfileFunctions : public ::testing::Test {
 protected:
  // Drives are kept outside the fixture, so they are cleared before this test's own directory
  // becomes C:.
  void SetUp() override {
    dos::UnmountAllDrives();
    dos::MountDrive('C', dos::OpenHostDirectory(dir_.path()));
  }
  // The profile functions keep a file's copy between calls until it is flushed or discarded. Every
  // test uses the same DOS path, so a copy left by a failed test would otherwise be taken for the
  // next test's file.
  void TearDown() override {
    win::DiscardPrivateProfile(kFile);
    dos::UnmountAllDrives();
  }
  std::string host() const { return dir_.file("MSDOS.SYS"); }
  void Put(const std::string& bytes) const { testutil::WriteBytes(host(), bytes); }
  std::string Got() const { return testutil::ReadBytes(host()); }

  // Each test gets a new fixture object and so its own directory. It outlives TearDown, which
  // means the drive is unmounted before the directory goes away.
  testutil::TempDir dir_;
};

TEST_F(ProfileFunctions, ReadsTheStockFile) {
  Put(StockFile());
  EXPECT_EQ(GetPrivateProfileInt("Options", "BootMulti", 0, kFile), 1);
  EXPECT_EQ(GetPrivateProfileInt("Options", "Network", 0, kFile), 1);
  EXPECT_EQ(GetPrivateProfileInt("Options", "BootMenuDelay", 30, kFile), 30);  // missing
  // Section, key and path all match without regard to case, and a forward slash does as well as a
  // backslash.
  EXPECT_EQ(GetPrivateProfileInt("options", "BOOTGUI", 0, "c:/msdos.sys"), 1);
  // The key exists, but under [Options]. A lookup stays within the named section, so the default 9
  // comes back.
  EXPECT_EQ(GetPrivateProfileInt("Paths", "BootMulti", 9, kFile), 9);
  EXPECT_TRUE(FlushPrivateProfile(kFile).ok());
  EXPECT_EQ(Got(), StockFile());
}

TEST_F(ProfileFunctions, ValuesThatAreNotPlainNumbers) {
  // One entry per kind of odd value: -1 wraps to 65535 in 16 bits, an empty value gives the
  // default, text after ";" is not part of the value, a word reads 0 and not the default, and
  // 99999 wraps to 99999 - 65536 = 34463.
  Put("[Options]\r\nBootMenuDelay=-1\r\nBootDelay=\r\nLogo=2 ; off\r\nBootWarn=yes\r\nBootKeys=99999\r\n");
  EXPECT_EQ(GetPrivateProfileInt("Options", "BootMenuDelay", 30, kFile), 65535);
  EXPECT_EQ(GetPrivateProfileInt("Options", "BootDelay", 2, kFile), 2);  // empty: the default
  EXPECT_EQ(GetPrivateProfileInt("Options", "Logo", 1, kFile), 2);
  EXPECT_EQ(GetPrivateProfileInt("Options", "BootWarn", 1, kFile), 0);
  EXPECT_EQ(GetPrivateProfileInt("Options", "BootKeys", 1, kFile), 99999 % 65536);
}

TEST_F(ProfileFunctions, MissingFileReadsDefaultsAndTheFirstFlushCreatesIt) {
  EXPECT_EQ(GetPrivateProfileInt("Options", "BootWin", 1, kFile), 1);
  EXPECT_EQ(GetPrivateProfileInt("Options", "BootMulti", 0, kFile), 0);
  // A missing file counts as an empty one, so a write is accepted. The section is made by the
  // first write, and the second entry goes below the first.
  ASSERT_TRUE(WritePrivateProfileString("Options", "NetWork", "1", kFile));
  ASSERT_TRUE(WritePrivateProfileString("Options", "BootMenuDefault", "5", kFile));
  EXPECT_FALSE(testutil::Exists(host())) << "written before the flush";
  ASSERT_TRUE(FlushPrivateProfile(kFile).ok()) << ProfileErrorReason();
  EXPECT_EQ(Got(), "[Options]\r\nNetWork=1\r\nBootMenuDefault=5\r\n");
}

TEST_F(ProfileFunctions, OneAccessReadsOnceAndWritesOnce) {
  Put(StockFile());
  dos::ResetIoCounters();
  // Six reads share one copy, so the disk is read once. The flush then ends the access without a
  // write, since nothing changed.
  for (const char* key : {"BootWin", "BootMulti", "BootGUI", "BootMenu", "Network", "BootMenuDefault"}) {
    GetPrivateProfileInt("Options", key, 1, kFile);
  }
  EXPECT_TRUE(FlushPrivateProfile(kFile).ok());
  EXPECT_EQ(dos::GetIoCounters().reads, 1u);
  EXPECT_EQ(dos::GetIoCounters().writes, 0u) << "a read-only access wrote the file";

  // The first write after a flush has to load the file again, which makes the second read. All
  // fourteen entries then go out in a single write.
  WriteFourteen(kFile);
  EXPECT_TRUE(FlushPrivateProfile(kFile).ok()) << ProfileErrorReason();
  EXPECT_EQ(dos::GetIoCounters().reads, 2u);
  EXPECT_EQ(dos::GetIoCounters().writes, 1u);

  // The same save again changes no byte, so the file is not replaced.
  const std::string saved = Got();
  // Each Set finds its value already there, so the copy stays unchanged and the write count
  // remains at 1.
  WriteFourteen(kFile);
  EXPECT_TRUE(FlushPrivateProfile(kFile).ok());
  EXPECT_EQ(dos::GetIoCounters().writes, 1u);
  EXPECT_EQ(Got(), saved);
}

TEST_F(ProfileFunctions, AfterAFlushTheNextAccessReadsTheDiskAgain) {
  Put("[Options]\r\nLogo=0\r\n");
  EXPECT_EQ(GetPrivateProfileInt("Options", "Logo", 1, kFile), 0);
  // This changes the file behind the held copy. The default 9 in the reads that follow differs
  // from both file values, so a lost entry can't pass for an old or a new one.
  Put("[Options]\r\nLogo=1\r\n");
  EXPECT_EQ(GetPrivateProfileInt("Options", "Logo", 9, kFile), 0) << "within one access the file is read once";
  EXPECT_TRUE(FlushPrivateProfile(kFile).ok());
  EXPECT_EQ(GetPrivateProfileInt("Options", "Logo", 9, kFile), 1);
}

TEST_F(ProfileFunctions, EverySpellingOfThePathIsOneFile) {
  Put("[Options]\r\nLogo=1\r\n");
  ASSERT_TRUE(WritePrivateProfileString("Options", "Logo", "0", "c:/msdos.sys"));
  EXPECT_EQ(GetPrivateProfileInt("Options", "Logo", 9, "C:\\MSDOS.SYS"), 0);
  // With section, key and value all null the call acts as a flush of the named file, as in the
  // Win32 function. Got on the next line shows the bytes are on disk before any explicit flush.
  ASSERT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, "c:\\MsDos.Sys")) << ProfileErrorReason();
  EXPECT_EQ(Got(), "[Options]\r\nLogo=0\r\n");
  EXPECT_TRUE(FlushPrivateProfile(kFile).ok()) << "nothing left to write";
}

TEST_F(ProfileFunctions, DiscardDropsTheWrites) {
  Put("[Options]\r\nLogo=1\r\n");
  ASSERT_TRUE(WritePrivateProfileString("Options", "Logo", "0", kFile));
  win::DiscardPrivateProfile(kFile);
  // With the copy gone there is nothing to write, and that counts as success.
  EXPECT_TRUE(FlushPrivateProfile(kFile).ok());
  EXPECT_EQ(Got(), "[Options]\r\nLogo=1\r\n");
  EXPECT_EQ(GetPrivateProfileInt("Options", "Logo", 9, kFile), 1);
}

TEST_F(ProfileFunctions, RefusedArgumentsChangeNothing) {
  Put("[Options]\r\nLogo=1\r\n");
  // In Win32 a null value deletes the entry and a null key the whole section. Here both are
  // refused and the file stays as it was.
  EXPECT_FALSE(WritePrivateProfileString("Options", "Logo", nullptr, kFile));
  EXPECT_FALSE(WritePrivateProfileString("Options", nullptr, "0", kFile));
  EXPECT_FALSE(WritePrivateProfileString(nullptr, "Logo", "0", kFile));
  EXPECT_FALSE(WritePrivateProfileString("Options", "Logo", "0", nullptr));
  // A line break inside a key or section name would split the line in two. The section name in the
  // next call would even open a second section, [X].
  EXPECT_FALSE(WritePrivateProfileString("Options", "Lo\r\ngo", "0", kFile));
  EXPECT_FALSE(WritePrivateProfileString("Options]\r\n[X", "Logo", "0", kFile));
  EXPECT_FALSE(ProfileErrorReason().empty());
  EXPECT_EQ(GetPrivateProfileInt(nullptr, "Logo", 7, kFile), 7);
  EXPECT_EQ(GetPrivateProfileInt("Options", "Logo", 7, nullptr), 7);
  EXPECT_TRUE(FlushPrivateProfile(kFile).ok());
  EXPECT_EQ(Got(), "[Options]\r\nLogo=1\r\n");
}

// ------------------------------------------------ whole saves, byte for byte

struct SaveCase {
  // Also the source of the test's name, so it must stay unique after every character that is not a
  // letter or digit has become "_".
  const char* what;
  std::string before;
  std::string after;
};

// GoogleTest finds this by argument type and prints the short label in place of two whole files.
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.what; }

// The fixture is already a Test, so the parameter comes in through WithParamInterface and not
// through TestWithParam, which would bring in a second Test base.
class SaveTest : public ProfileFunctions, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveTest, WritesTheFileByteForByte) {
  Put(GetParam().before);
  WriteFourteen(kFile, "1");
  ASSERT_TRUE(FlushPrivateProfile(kFile).ok()) << ProfileErrorReason();
  EXPECT_EQ(Got(), GetParam().after);
  // The flush ended the access, so this reads the saved file back from disk.
  EXPECT_EQ(GetPrivateProfileInt("Options", "Network", 0, kFile), 1);
}

// The fourteen entries are cut around NetWork: ten written before it here, three after it in
// kTail. A case can then put NetWork between them, or leave it where the file already has it.
const std::string kAllButNet =
    "BootWin=1\r\nBootGUI=1\r\nBootMenu=1\r\nBootMenuDelay=30\r\nBootKeys=1\r\nBootDelay=2\r\nLogo=1\r\n"
    "DrvSpace=1\r\nDblSpace=1\r\nDoubleBuffer=0\r\n";
const std::string kTail = "BootWarn=1\r\nLoadTop=1\r\nBootMenuDefault=5\r\n";

// Each pass removes one byte, so the loop ends.
std::string Lf(std::string s) {
  for (size_t p; (p = s.find("\r\n")) != std::string::npos;) s.replace(p, 2, "\n");
  return s;
}

// Drops one byte only, so the text must be non-empty and end in a bare LF. After CRLF a stray CR
// would remain, which is why Lf runs first.
std::string WithoutFinalBreak(std::string s) {
  s.pop_back();
  return s;
}

// What the cases pin down: an existing entry changes in place and keeps its spelling, blanks and
// comment. New entries follow the section's last entry, ahead of trailing ";" lines. With
// duplicates the first section and first key win, so Logo=0 in the second [options] stays and a
// new Logo goes into the first. New lines take the file's own line break, and a file without a
// final break still has none afterwards. A missing section is added at the end, and an empty file
// gets CRLF.
INSTANTIATE_TEST_SUITE_P(
    Files, SaveTest,
    ::testing::Values(
        SaveCase{"network=1 replaced by NetWork, blanks kept",
                 "[Options]\r\n network = 0 ;net\r\nLogo = 0\r\n;\r\n;pad\r\n",
                 "[Options]\r\n network = 1 ;net\r\nLogo = 1\r\nBootWin=1\r\nBootGUI=1\r\nBootMenu=1\r\n"
                 "BootMenuDelay=30\r\nBootKeys=1\r\nBootDelay=2\r\nDrvSpace=1\r\nDblSpace=1\r\nDoubleBuffer=0\r\n" +
                     kTail + ";\r\n;pad\r\n"},
        SaveCase{"duplicate keys and sections",
                 "[Options]\r\nNetWork=0\r\nnetwork=0\r\n[Paths]\r\n[options]\r\nLogo=0\r\n",
                 "[Options]\r\nNetWork=1\r\nnetwork=0\r\n" + kAllButNet + kTail + "[Paths]\r\n[options]\r\nLogo=0\r\n"},
        SaveCase{"LF only, no final break", "[Paths]\nWinDir=C:\\WINDOWS\n[Options]\nBootMulti=1",
                 WithoutFinalBreak(Lf("[Paths]\r\nWinDir=C:\\WINDOWS\r\n[Options]\r\nBootMulti=1\r\n" + kAllButNet +
                                      "NetWork=1\r\n" + kTail))},
        SaveCase{"no Options section, Japanese text",
                 "[Paths]\r\nWinDir=C:\\\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45\x83\x59\r\n",
                 "[Paths]\r\nWinDir=C:\\\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45\x83\x59\r\n[Options]\r\n" +
                     kAllButNet + "NetWork=1\r\n" + kTail},
        SaveCase{"empty file", "", "[Options]\r\n" + kAllButNet + "NetWork=1\r\n" + kTail}),
    [](const auto& row) {
      std::string name;
      // GoogleTest accepts only letters, digits and underscores here, so "empty file" becomes
      // "empty_file". The cast keeps isalnum defined for bytes above 0x7F.
      for (const char* p = row.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

TEST_F(ProfileFunctions, SaveOfTheStockFile) {
  Put(StockFile());
  WriteFourteen(kFile, "1");
  ASSERT_TRUE(FlushPrivateProfile(kFile).ok()) << ProfileErrorReason();
  // The replaced text is 11 bytes long: nine characters and CRLF. If the sample lost that line,
  // find would return npos and replace would throw.
  std::string expected = StockFile();
  // BootGUI and Network are there already: the others follow Network,
  // before the padding.
  expected.replace(expected.find("Network=1\r\n"), 11,
                   "Network=1\r\nBootWin=1\r\nBootMenu=1\r\nBootMenuDelay=30\r\nBootKeys=1\r\nBootDelay=2\r\n"
                   "Logo=1\r\nDrvSpace=1\r\nDblSpace=1\r\nDoubleBuffer=0\r\n" +
                       kTail);
  EXPECT_EQ(Got(), expected);
}

TEST_F(ProfileFunctions, LargeFileWithLongLines) {
  // Nearly a megabyte of comment lines (just under the largest file read), a
  // 200 000-byte line in another section, and the section in the middle.
  std::string head = "[Paths]\r\nWinDir=C:\\WINDOWS\r\nLong=" + std::string(200000, 'L') + "\r\n";
  // Stops at the first size of 1,047,552 bytes or more. A line here is at most 77 bytes, so over
  // 900 bytes remain below 1 MiB for the section and the tail.
  for (int i = 0; head.size() < (1u << 20) - 1024; ++i) head += ";" + std::string(69, 'x') + std::to_string(i) + "\r\n";
  const std::string section = "[Options]\r\nnetwork = 0\r\nBootMulti=1\r\n";
  const std::string tail = ";\r\n;The following lines are required for compatibility with other programs.\r\n";
  Put(head + section + tail);

  EXPECT_EQ(GetPrivateProfileInt("Options", "BootMulti", 0, kFile), 1);
  WriteFourteen(kFile, "1");
  const std::string value(300, '7');  // longer than a spin edit shows: written whole
  // Replaces the BootDelay=2 that WriteFourteen left in the same unflushed copy. The entry
  // therefore keeps its place ahead of Logo and is not added a second time.
  ASSERT_TRUE(WritePrivateProfileString("Options", "BootDelay", value.c_str(), kFile));
  ASSERT_TRUE(FlushPrivateProfile(kFile).ok()) << ProfileErrorReason();
  EXPECT_EQ(Got(), head +
                       "[Options]\r\nnetwork = 1\r\nBootMulti=1\r\nBootWin=1\r\nBootGUI=1\r\nBootMenu=1\r\n"
                       "BootMenuDelay=30\r\nBootKeys=1\r\nBootDelay=" +
                       value +
                       "\r\nLogo=1\r\n"
                       "DrvSpace=1\r\nDblSpace=1\r\nDoubleBuffer=0\r\n" +
                       kTail + tail);
}

TEST_F(ProfileFunctions, BinaryJunkStaysAndTheSectionIsAdded) {
  std::mt19937 rng(95);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string junk(64 * 1024, '\0');
  // The junk holds NULs, lone CRs and lone LFs, all of which must come through the save untouched.
  for (char& c : junk) c = static_cast<char>(byte(rng));
  junk.back() = 'X';  // no final line break
  Put(junk);
  ASSERT_TRUE(WritePrivateProfileString("Options", "Logo", "0", kFile));
  ASSERT_TRUE(FlushPrivateProfile(kFile).ok()) << ProfileErrorReason();
  // The first LF in the file decides the line break for added lines: CRLF if a CR stands right
  // before it, otherwise LF.
  const size_t lf = junk.find('\n');
  const std::string brk = lf != std::string::npos && lf > 0 && junk[lf - 1] == '\r' ? "\r\n" : "\n";
  // The junk's last line gains a break so that the section can start on its own line. The new last
  // line goes without one, as the old one did.
  EXPECT_EQ(Got(), junk + brk + "[Options]" + brk + "Logo=0");
}

// ------------------------------------------------------------ failures

TEST_F(ProfileFunctions, FailedFlushLeavesTheOldFileAndSaysWhy) {
  Put(StockFile());
  // No new file can be made next to it, and it is not this user's to write.
  ASSERT_EQ(chown(host().c_str(), 4242, 4242), 0);
  // Without write permission on the directory no entry can be created or renamed in it, which
  // rules out replacing the file by way of a temporary one.
  chmod(dir_.path().c_str(), 0555);
  // Runs without the privileges that would bypass the permission bits. The returned number names
  // the step that failed, and 0 means all of them held.
  const int result = testutil::RunUnprivileged([&] {
    if (!WritePrivateProfileString("Options", "Logo", "0", kFile)) return 1;
    if (FlushPrivateProfile(kFile).ok()) return 2;
    if (ProfileErrorReason().empty()) return 3;
    // The failed copy is gone: the next access reads the file as it is.
    if (GetPrivateProfileInt("Options", "Logo", 9, kFile) != 9) return 4;
    // The access just before only read, so this flush has nothing to write and succeeds even
    // though the file is still not writable.
    return FlushPrivateProfile(kFile).ok() ? 0 : 5;
  });
  // Gives write access back before the directory has to be cleaned up.
  chmod(dir_.path().c_str(), 0777);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Got(), StockFile());
  EXPECT_EQ(Entries(dir_.path()), std::vector<std::string>{"MSDOS.SYS"}) << "a temporary file was left";
}

TEST_F(ProfileFunctions, FileThatCannotBeReadIsNeverOverwritten) {
  Put(StockFile());
  chmod(host().c_str(), 0200);  // exists, can be replaced, but not read
  const int result = testutil::RunUnprivileged([&] {
    // The sample holds BootMulti=1, so a 0 can only be the default.
    if (GetPrivateProfileInt("Options", "BootMulti", 0, kFile) != 0) return 1;  // reads its default
    // Accepting the write would mean building a file from nothing but this entry, and a flush
    // would then put it in place of contents that were never seen.
    if (WritePrivateProfileString("Options", "Logo", "0", kFile)) return 2;
    if (ProfileErrorReason().empty()) return 3;
    if (FlushPrivateProfile(kFile).ok()) return 4;
    if (ProfileErrorReason().empty()) return 5;
    return 0;
  });
  // Got needs read permission again to compare the bytes.
  chmod(host().c_str(), 0644);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Got(), StockFile());
}

TEST_F(ProfileFunctions, UnmappedDriveReadsDefaultsAndTakesNoWrite) {
  // SetUp mounts C: alone, so Q: leads nowhere. This differs from a missing file on a mounted
  // drive, where writes are taken.
  const char* file = "Q:\\MSDOS.SYS";
  EXPECT_EQ(GetPrivateProfileInt("Options", "BootWin", 1, file), 1);
  EXPECT_FALSE(WritePrivateProfileString("Options", "BootWin", "0", file));
  // The failure is reported once and the copy dropped with it, so the second flush succeeds. That
  // also matters for later tests, as TearDown discards only the copy of kFile.
  EXPECT_FALSE(FlushPrivateProfile(file).ok());
  EXPECT_FALSE(ProfileErrorReason().empty());
  EXPECT_TRUE(FlushPrivateProfile(file).ok()) << "the failed copy stays dropped";
}

// ---------------------------------------------------------------- code page 932

TEST(ProfileText, ValuesAreWrittenInCodePage932OrNotAtAll) {
  // ASCII digits keep their byte values. In the next check U+FF11 becomes the two bytes 82 50 and
  // U+FF71 the single byte B1, so two characters give three bytes.
  EXPECT_EQ(win::ToProfileText(QStringLiteral("30")), "30");
  // Full-width digits and half-width katakana are the code page's own.
  EXPECT_EQ(win::ToProfileText(QString::fromUtf8("\xEF\xBC\x91\xEF\xBD\xB1")), "\x82\x50\xB1");
  // A character the code page lacks is refused, not written some other way.
  EXPECT_THROW(win::ToProfileText(QString::fromUtf8("1\xF0\x9F\x98\x80")), std::runtime_error);
  // U+00E9, an "e" with an acute accent. A best-fit conversion could turn it into a plain "e", so
  // this row makes sure that it throws as well.
  EXPECT_THROW(win::ToProfileText(QString::fromUtf8("\xC3\xA9")), std::runtime_error);
}

}  // namespace
