// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The options store on real files: which file it locates, the attribute
// guard around every access, and a write that fails.
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "Bootmenu/ibm_check.h"
#include "bootopts/store.h"
#include "bootopts/testing.h"
#include "platform/dos/dos.h"
#include "platform/dos/drive.h"
#include "platform/dos/hostdir_drive.h"
#include "platform/dos/testing.h"
#include "platform/vcl/stdctrls.h"
#include "platform/win/profile.h"
#include "platform/win/version.h"
#include "support/testutil.h"

namespace {

using bootopts::BeginOptionsAccess;
using bootopts::EndOptionsAccess;
using bootopts::OptionsFileName;
using bootopts::SavedAttributes;

// The tests rely on details of this text: BootGUI is 1, so a save of 0 shows; the key is spelled
// Network; there is no Logo key; and the comment at the end must outlive a save.
constexpr const char* kStock =
    "[Paths]\r\nWinDir=C:\\WINDOWS\r\nWinBootDir=C:\\WINDOWS\r\nHostWinBootDrv=C\r\n\r\n"
    "[Options]\r\nBootMulti=1\r\nBootGUI=1\r\nNetwork=0\r\n;\r\n"
    ";The following lines are required for compatibility with other programs.\r\n";

// Sets DOS attributes on a host file in two places: hidden, system and archive (mask 0x26) as text
// in user.DOSATTRIB, read-only as a mode without write bits. 0x27 becomes "0x26" with mode 0444,
// 0x20 becomes "0x20" with 0644. The attribute is set before the mode, because an ordinary user
// cannot set a user attribute on a file they may not write.
void MarkDos(const std::string& path, uint16_t attr) {
  char text[8];
  const int n = std::snprintf(text, sizeof text, "0x%x", attr & 0x26u);
  ASSERT_EQ(::setxattr(path.c_str(), "user.DOSATTRIB", text, static_cast<size_t>(n), 0), 0);
  ASSERT_EQ(::chmod(path.c_str(), (attr & 1) ? 0444 : 0644), 0);
}

// The mask drops the file type, so a regular file's 0100444 comes back as 0444. A file that cannot
// be read with stat gives 0.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Gives each test empty host folders as C: and D:, a reported version of 3.95 and a store in its
// starting state. The drives and the store are process-wide, so they are reset both before and
// after.
class Store : public ::testing::Test {
 protected:
  void SetUp() override {
    bootopts::ResetStoreState();
    dos::UnmountAllDrives();
    ASSERT_EQ(::mkdir(c_.c_str(), 0777), 0);
    ASSERT_EQ(::mkdir(d_.c_str(), 0777), 0);
    dos::MountDrive('C', dos::OpenHostDirectory(c_));
    dos::MountDrive('D', dos::OpenHostDirectory(d_));
    win::SetReportedVersion(3, 95);
  }
  void TearDown() override {
    // Must come before ResetStoreState, which zeroes the name used here.
    win::DiscardPrivateProfile(OptionsFileName);
    dos::UnmountAllDrives();
    win::SetReportedVersion(3, 95);
    bootopts::ResetStoreState();
  }
  // The detection comes first because its result, left in the check box, is what LocateOptionsFile
  // goes by. Files, boot drive and version must be set up before this is called.
  void locate() {
    vcl::TCheckBox isIbm;
    bootopts::DetectIbmDos(isIbm);
    bootopts::LocateOptionsFile(isIbm);
  }

  // Declared before c_ and d_, whose initialisers use it; members are initialised in this order.
  testutil::TempDir dir_;
  const std::string c_ = dir_.file("c");
  const std::string d_ = dir_.file("d");
};

// ---------------------------------------------------------------- location

enum class Ibm { None, Both, BothHiddenSystem, BothLowerCase, OnlyDos, OnlyBio, BothOnBootDrive, NoDriveC };

// The inputs of one choice (version, boot drive, which IBM files exist) and the two results: the
// file name and the state of the check box.
struct LocateCase {
  uint8_t major, minor;
  char boot;
  Ibm ibm;
  const char* expected;
  bool isIbm;
};

// The version parts are cast because a stream prints a uint8_t as a character: 95 would come out
// as "_".
void PrintTo(const LocateCase& c, std::ostream* os) {
  *os << int(c.major) << "." << int(c.minor) << " boot " << c.boot << " ibm " << int(c.ibm) << " -> " << c.expected;
}

class Locate : public Store, public ::testing::WithParamInterface<LocateCase> {};

TEST_P(Locate, ChoosesTheFileForVersionBootDriveAndPcDos) {
  const LocateCase& p = GetParam();
  win::SetReportedVersion(p.major, p.minor);
  dos::SetBootDrive(p.boot);
  // SetUp mounts only C: and D:, so any other boot letter gets the folder of D: to stand on.
  if (p.boot != 'C' && p.boot != 'D') dos::MountDrive(p.boot, dos::OpenHostDirectory(d_));
  auto put = [](const std::string& path) { testutil::WriteBytes(path, ""); };
  switch (p.ibm) {
    case Ibm::None: break;
    case Ibm::Both:
      put(c_ + "/IBMDOS.COM");
      put(c_ + "/IBMBIO.COM");
      break;
    case Ibm::BothHiddenSystem:
      put(c_ + "/IBMDOS.COM");
      put(c_ + "/IBMBIO.COM");
      // With 0x27 both files are hidden, system and read-only, and the detection must find them
      // all the same.
      MarkDos(c_ + "/IBMDOS.COM", 0x27);
      MarkDos(c_ + "/IBMBIO.COM", 0x27);
      break;
    case Ibm::BothLowerCase:
      put(c_ + "/ibmdos.com");
      put(c_ + "/ibmbio.com");
      break;
    case Ibm::OnlyDos: put(c_ + "/IBMDOS.COM"); break;
    case Ibm::OnlyBio: put(c_ + "/IBMBIO.COM"); break;
    case Ibm::BothOnBootDrive:
      put(d_ + "/IBMDOS.COM");
      put(d_ + "/IBMBIO.COM");
      break;
    // Leaves no drive at C:, so the detection has nowhere to look and must report false.
    case Ibm::NoDriveC: dos::MountDrive('C', nullptr); break;
  }
  vcl::TCheckBox isIbm;
  isIbm.SetChecked(!p.isIbm);  // the detection must set it either way
  bootopts::DetectIbmDos(isIbm);
  EXPECT_EQ(isIbm.Checked(), p.isIbm);
  bootopts::LocateOptionsFile(isIbm);

  // The name sits in a fixed array, so both the text and the unused rest of the array are checked.
  EXPECT_STREQ(OptionsFileName, p.expected);
  // Everything behind the terminator stays zero.
  for (size_t i = std::strlen(OptionsFileName); i < sizeof OptionsFileName; ++i) EXPECT_EQ(OptionsFileName[i], 0);
  EXPECT_EQ(bootopts::WinVersion, win::GetVersion());
  EXPECT_EQ(bootopts::WinMajor, p.major);
  EXPECT_EQ(bootopts::WinMinor, p.minor);
}

// The two IBM files on C: together give C:\MSDOS.SYS whatever the version and boot drive; one
// alone, or both on another drive, count for nothing. Otherwise the file is on the boot drive,
// MSDOS.SYS from version 3.95 on and MSDOS.W40 below. The major number weighs first: 4.0 is above
// 3.95 and 2.99 below it.
INSTANTIATE_TEST_SUITE_P(Cases, Locate,
                         ::testing::Values(LocateCase{3, 95, 'C', Ibm::None, "C:\\MSDOS.SYS", false},
                                           LocateCase{3, 10, 'D', Ibm::None, "D:\\MSDOS.W40", false},
                                           LocateCase{3, 94, 'C', Ibm::None, "C:\\MSDOS.W40", false},
                                           LocateCase{4, 0, 'C', Ibm::None, "C:\\MSDOS.SYS", false},
                                           LocateCase{3, 255, 'C', Ibm::None, "C:\\MSDOS.SYS", false},
                                           LocateCase{2, 99, 'D', Ibm::None, "D:\\MSDOS.W40", false},
                                           LocateCase{0, 0, 'C', Ibm::None, "C:\\MSDOS.W40", false},
                                           LocateCase{255, 255, 'Z', Ibm::None, "Z:\\MSDOS.SYS", false},
                                           LocateCase{3, 95, 'A', Ibm::None, "A:\\MSDOS.SYS", false},
                                           LocateCase{3, 10, 'D', Ibm::Both, "C:\\MSDOS.SYS", true},
                                           LocateCase{3, 95, 'D', Ibm::Both, "C:\\MSDOS.SYS", true},
                                           LocateCase{3, 10, 'D', Ibm::BothHiddenSystem, "C:\\MSDOS.SYS", true},
                                           LocateCase{3, 10, 'A', Ibm::BothLowerCase, "C:\\MSDOS.SYS", true},
                                           LocateCase{3, 10, 'D', Ibm::OnlyDos, "D:\\MSDOS.W40", false},
                                           LocateCase{3, 95, 'D', Ibm::OnlyBio, "D:\\MSDOS.SYS", false},
                                           LocateCase{3, 10, 'D', Ibm::BothOnBootDrive, "D:\\MSDOS.W40", false},
                                           LocateCase{3, 95, 'D', Ibm::NoDriveC, "D:\\MSDOS.SYS", false}));

// ---------------------------------------------------------------- the guard

struct GuardCase {
  // The DOS attributes given to MarkDos; modeBefore is the host mode that follows from their
  // read-only bit, 0444 for 0x07 and 0644 for 0x06.
  uint16_t before;
  mode_t modeBefore;
};

void PrintTo(const GuardCase& c, std::ostream* os) { *os << "attributes " << c.before; }

class Guard : public Store, public ::testing::WithParamInterface<GuardCase> {};

// The value comes without a terminator, so its length is taken from the return value. A missing
// attribute, or one longer than the buffer, gives an empty string.
std::string DosAttribOf(const std::string& path) {
  char value[64];
  const ssize_t n = ::getxattr(path.c_str(), "user.DOSATTRIB", value, sizeof value);
  return n < 0 ? std::string() : std::string(value, static_cast<size_t>(n));
}

// On a host folder the archive-only state of an access is what DOS calls
// see; the file on the disk keeps its own attributes all the while, so a
// program killed during the access leaves them as they were.
TEST_P(Guard, ArchiveOnlyDuringTheAccessAndTheOwnAttributesAfter) {
  const GuardCase& p = GetParam();
  const std::string file = c_ + "/MSDOS.SYS";
  testutil::WriteBytes(file, kStock);
  MarkDos(file, p.before);
  const std::string dosAttrib = DosAttribOf(file);
  locate();
  ASSERT_STREQ(OptionsFileName, "C:\\MSDOS.SYS");

  // The load runs first, so the save starts from a file that has already been through one access.
  for (const bool save : {false, true}) {
    BeginOptionsAccess();
    EXPECT_EQ(SavedAttributes, p.before);
    // 0x20 is archive alone: the read-only, hidden and system bits are lifted for DOS calls, while
    // the next two checks show the disk unchanged.
    EXPECT_EQ(dos::GetFileAttr(OptionsFileName), 0x20);
    EXPECT_EQ(ModeOf(file), p.modeBefore) << "the disk keeps the file's own mode during the access";
    EXPECT_EQ(DosAttribOf(file), dosAttrib) << "and its own user.DOSATTRIB";
    if (save) {
      EXPECT_TRUE(win::WritePrivateProfileString("Options", "BootGUI", "0", OptionsFileName));
    } else {
      EXPECT_EQ(win::GetPrivateProfileInt("Options", "BootMulti", 0, OptionsFileName), 1);
    }
    EndOptionsAccess();
    // Holds after a save as well, so writing does not add the archive bit: a file at 0x00 stays at
    // 0x00.
    EXPECT_EQ(dos::GetFileAttr(OptionsFileName), p.before) << (save ? "after a save" : "after a load");
    EXPECT_EQ(ModeOf(file), p.modeBefore);
  }
  EXPECT_NE(testutil::ReadBytes(file).find("BootGUI=0\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, Guard,
                         ::testing::Values(GuardCase{0x07, 0444}, GuardCase{0x27, 0444}, GuardCase{0x20, 0644},
                                           GuardCase{0x06, 0644}, GuardCase{0x00, 0644}));

TEST_F(Store, AnOrdinaryUserSavesIntoAReadOnlyHiddenSystemFile) {
  const std::string file = c_ + "/MSDOS.SYS";
  testutil::WriteBytes(file, kStock);
  MarkDos(file, 0x07);
  locate();
  // The checks run in a child, so each step that can fail has its own return code and the parent
  // checks the number. The file name found by locate() is already set when the child starts.
  const int r = testutil::RunUnprivileged([] {
    BeginOptionsAccess();
    if (SavedAttributes != 0x07) return 1;
    if (!win::WritePrivateProfileString("Options", "NetWork", "1", OptionsFileName)) return 2;
    try {
      EndOptionsAccess();
    } catch (const std::exception&) {
      return 3;
    }
    return dos::GetFileAttr(OptionsFileName) == 0x07 ? 0 : 4;
  });
  EXPECT_EQ(r, 0);
  const std::string after = testutil::ReadBytes(file);
  // One entry for the network option, now 1 (in whichever spelling of the key).
  const size_t at = after.find("etwork=");
  ASSERT_NE(at, std::string::npos) << after;
  // "etwork=1\r\n" is exactly 10 characters, so the value must be a lone 1 with its line end. The
  // save asked for NetWork while the file has Network; finding this spelling shows that the key is
  // matched without regard to case and stays as the file had it.
  EXPECT_EQ(after.substr(at, 10), "etwork=1\r\n");
  EXPECT_EQ(after.find("etwork=", at + 1), std::string::npos) << after;
  EXPECT_EQ(ModeOf(file), 0444u);
}

TEST_F(Store, AMissingFileReadsAsMissingAndIsCreatedArchiveOnly) {
  locate();
  BeginOptionsAccess();
  // When the attributes cannot be read, SavedAttributes holds the DOS error code negated, so a
  // value below zero never stands for real attributes.
  EXPECT_EQ(SavedAttributes, -dos::kFileNotFound);
  EXPECT_EQ(win::GetPrivateProfileInt("Options", "BootDelay", 2, OptionsFileName), 2);
  EndOptionsAccess();
  // An access that wrote no key must not leave an empty file behind.
  EXPECT_FALSE(testutil::Exists(c_ + "/MSDOS.SYS"));

  BeginOptionsAccess();
  EXPECT_EQ(SavedAttributes, -dos::kFileNotFound);
  EXPECT_TRUE(win::WritePrivateProfileString("Options", "BootWin", "1", OptionsFileName));
  EndOptionsAccess();
  EXPECT_EQ(testutil::ReadBytes(c_ + "/MSDOS.SYS").find("[Options]"), 0u);
  // There are no earlier attributes to put back, so the new file keeps archive alone and its owner
  // can write it.
  EXPECT_EQ(dos::GetFileAttr(OptionsFileName), 0x20);
  EXPECT_NE(ModeOf(c_ + "/MSDOS.SYS") & 0200, 0u);
}

TEST_F(Store, AnUnmappedBootDriveReadsDefaultsAndRaisesNothingOnLoad) {
  // E: is not mounted by SetUp, so the name can be built but nothing on the drive can be reached.
  dos::SetBootDrive('E');
  locate();
  ASSERT_STREQ(OptionsFileName, "E:\\MSDOS.SYS");
  BeginOptionsAccess();
  EXPECT_EQ(SavedAttributes, -dos::kInvalidDrive);
  EXPECT_EQ(win::GetPrivateProfileInt("Options", "BootMenuDelay", 30, OptionsFileName), 30);
  // Nothing was written in this access, so there is no failed save to report.
  EXPECT_NO_THROW(EndOptionsAccess());
}

TEST_F(Store, OneReadPerLoadAndOneWritePerSave) {
  testutil::WriteBytes(c_ + "/MSDOS.SYS", kStock);
  locate();
  // Reset after locate(), so that the detection's own file access is not counted.
  dos::ResetIoCounters();
  BeginOptionsAccess();
  for (const char* key : {"BootWin", "BootMulti", "BootGUI", "BootMenu", "Network"}) {
    win::GetPrivateProfileInt("Options", key, 1, OptionsFileName);
  }
  EndOptionsAccess();
  // Five keys cost one read: the first call fetches the file and the others are answered from the
  // copy in memory.
  EXPECT_EQ(dos::GetIoCounters().reads, 1u);
  EXPECT_EQ(dos::GetIoCounters().writes, 0u);
  EXPECT_EQ(dos::GetIoCounters().opens, 1u);

  dos::ResetIoCounters();
  BeginOptionsAccess();
  for (const char* key : {"BootWin", "BootGUI", "BootMenu", "NetWork"}) {
    win::WritePrivateProfileString("Options", key, "1", OptionsFileName);
  }
  EndOptionsAccess();
  EXPECT_EQ(dos::GetIoCounters().reads, 1u);
  // The four changes gather in that copy and go out in one write. The access opens the file twice,
  // as against once for the load.
  EXPECT_EQ(dos::GetIoCounters().writes, 1u);
  EXPECT_EQ(dos::GetIoCounters().opens, 2u);
}

TEST_F(Store, EachAccessReadsTheFileAsItIsNow) {
  const std::string file = c_ + "/MSDOS.SYS";
  testutil::WriteBytes(file, "[Options]\r\nBootMulti=1\r\n");
  locate();
  // A read outside any access leaves a copy behind ...
  EXPECT_EQ(win::GetPrivateProfileInt("Options", "BootMulti", 0, OptionsFileName), 1);
  // ... that must not hide what another program wrote since.
  testutil::WriteBytes(file, "[Options]\r\nBootMulti=0\r\n");
  BeginOptionsAccess();
  // The default is 1 and so is the old value, so neither a stale copy nor a key not found can pass
  // for the 0 now in the file.
  EXPECT_EQ(win::GetPrivateProfileInt("Options", "BootMulti", 1, OptionsFileName), 0);
  EndOptionsAccess();
}

// Once a load remembered the file, a write over a change made elsewhere
// since is refused with nothing written, until that change is taken as the
// one to overwrite; the store's own writes are no such change. Accesses
// that never remembered anything (a script's) write as they always did.
TEST_F(Store, AWriteOverAChangeMadeElsewhereWaitsUntilItIsAccepted) {
  const std::string file = c_ + "/MSDOS.SYS";
  // The whole file for one delay value, so a comparison covers every byte: text("2") is
  // "[Options]\r\nBootDelay=2\r\n".
  const auto text = [](const char* delay) { return std::string("[Options]\r\nBootDelay=") + delay + "\r\n"; };
  testutil::WriteBytes(file, text("2"));
  locate();
  // One complete access. The refusal comes out of EndOptionsAccess, since the key written before
  // it has changed only the copy in memory.
  const auto save = [](const char* delay) {
    BeginOptionsAccess();
    win::WritePrivateProfileString("Options", "BootDelay", delay, OptionsFileName);
    EndOptionsAccess();
  };
  testutil::WriteBytes(file, text("5"));
  EXPECT_NO_THROW(save("3")) << "nothing remembered: nothing compared";
  EXPECT_EQ(testutil::ReadBytes(file), text("3"));

  BeginOptionsAccess();
  EXPECT_EQ(win::GetPrivateProfileInt("Options", "BootDelay", 0, OptionsFileName), 3);
  // Called inside the access, after the read. From here on a save is compared with the file as it
  // was then, text("3").
  bootopts::RememberOptionsAsRead();
  EndOptionsAccess();
  testutil::WriteBytes(file, text("7"));
  EXPECT_THROW(save("2"), bootopts::OptionsChangedError);
  EXPECT_EQ(testutil::ReadBytes(file), text("7"));
  EXPECT_EQ(dos::GetFileAttr(OptionsFileName), 0x20) << "the attributes are back";
  // A refusal does not count as acceptance: the same save is refused again until
  // OverwriteOptionsChange is called.
  EXPECT_THROW(save("2"), bootopts::OptionsChangedError) << "until accepted";

  bootopts::OverwriteOptionsChange();
  EXPECT_NO_THROW(save("2"));
  EXPECT_EQ(testutil::ReadBytes(file), text("2"));
  // The store's own text("2") is now what the next save is compared with; the comparison with
  // text("3") has ended.
  EXPECT_NO_THROW(save("4")) << "what the store wrote itself";
  EXPECT_EQ(testutil::ReadBytes(file), text("4"));

  // Changed again after the change was accepted, or the file removed.
  for (const bool remove : {false, true}) {
    // The first pass changes the file from text("4") to text("9"); the second removes the
    // text("1") that the first pass saved.
    if (remove) {
      ASSERT_EQ(::unlink(file.c_str()), 0);
    } else {
      testutil::WriteBytes(file, text("9"));
    }
    EXPECT_THROW(save("1"), bootopts::OptionsChangedError);
    // A refused save must not bring a removed file back.
    EXPECT_EQ(testutil::Exists(file), !remove);
    bootopts::OverwriteOptionsChange();
    EXPECT_NO_THROW(save("1"));
    // After an accepted removal the file is created anew, with the one section and key that this
    // save wrote.
    EXPECT_EQ(testutil::ReadBytes(file), text("1"));
  }
}

// ---------------------------------------------------------------- failed writes

// In a child that meets file permissions as an ordinary user: a save into a
// read-only folder of a file that is not this user's. The child checks
// what only it can see; 0 when all held.
int SaveIntoReadOnlyFolder(const std::string& hostFile) {
  // Returns 1 if the save raised nothing, 2 if the message differs and 3 if the attributes are not
  // back. The message goes to stderr because the parent sees only the number.
  BeginOptionsAccess();
  win::WritePrivateProfileString("Options", "BootGUI", "0", OptionsFileName);
  try {
    EndOptionsAccess();
  } catch (const bootopts::OptionsWriteError& e) {
    const std::string expected = "Could not save C:\\MSDOS.SYS (" + hostFile + "): Permission denied";
    if (e.what() != expected) {
      std::fprintf(stderr, "message: %s\n", e.what());
      return 2;
    }
    return dos::GetFileAttr(OptionsFileName) == 0x07 ? 0 : 3;
  }
  return 1;
}

TEST_F(Store, AFailedWriteIsRaisedWithFileAndReasonAfterTheAttributesAreBack) {
  const std::string file = c_ + "/MSDOS.SYS";
  testutil::WriteBytes(file, kStock);
  MarkDos(file, 0x07);
  // With another owner the child can neither write the file nor change its mode, and the folder's
  // 0555 keeps it from putting a new file in its place. Giving a file away needs root, so without
  // it the test stops here.
  ASSERT_EQ(::chown(file.c_str(), 4242, 4242), 0);
  ASSERT_EQ(::chmod(c_.c_str(), 0555), 0);
  locate();
  EXPECT_EQ(testutil::RunUnprivileged([&] { return SaveIntoReadOnlyFolder(file); }), 0);
  ::chmod(c_.c_str(), 0777);
  // The parent looks at the disk itself: not one byte of the refused save may have arrived.
  EXPECT_EQ(testutil::ReadBytes(file), kStock);
  EXPECT_EQ(dos::GetFileAttr("C:\\MSDOS.SYS"), 0x07);
  EXPECT_EQ(ModeOf(file), 0444u);
}

// The owner of a read-only, hidden, system file in a folder they may not
// write: the save goes into the file itself and its attributes stay.
TEST_F(Store, TheOwnerSavesIntoAReadOnlyFolderInPlace) {
  const std::string file = c_ + "/MSDOS.SYS";
  testutil::WriteBytes(file, kStock);
  MarkDos(file, 0x07);
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  // Without write permission on the folder no second file can be created or renamed over the
  // first, which leaves only writing into the file itself.
  ASSERT_EQ(::chmod(c_.c_str(), 0555), 0);
  locate();
  const int r = testutil::RunUnprivileged([] {
    BeginOptionsAccess();
    win::WritePrivateProfileString("Options", "BootGUI", "0", OptionsFileName);
    try {
      EndOptionsAccess();
    } catch (const bootopts::OptionsWriteError& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 1;
    }
    return dos::GetFileAttr(OptionsFileName) == 0x07 ? 0 : 2;
  });
  ::chmod(c_.c_str(), 0777);
  EXPECT_EQ(r, 0);
  EXPECT_NE(testutil::ReadBytes(file).find("BootGUI=0\r\n"), std::string::npos);
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  // The same inode shows that the file was written in place and not replaced by a new one.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(ModeOf(file), 0444u);
}

TEST_F(Store, AFullDiskIsRaisedAndTheFileKept) {
  const std::string point = dir_.file("small");
  ASSERT_EQ(::mkdir(point.c_str(), 0777), 0);
  const int mounted = std::system(("mount -t tmpfs -o size=64k tmpfs '" + point + "' 2>/dev/null").c_str());
  // Mounting needs privileges that many test environments lack.
  if (mounted != 0) GTEST_SKIP() << "cannot mount a small tmpfs here";
  const std::string file = point + "/MSDOS.SYS";
  testutil::WriteBytes(file, kStock);
  MarkDos(file, 0x27);
  // dd runs until the disk is full and so ends with an error, which is why its status is not
  // looked at. The options file is written and marked before this, while there is room.
  std::system(("dd if=/dev/zero of='" + point + "/fill' bs=4k 2>/dev/null").c_str());
  dos::MountDrive('C', dos::OpenHostDirectory(point));
  locate();

  BeginOptionsAccess();
  // Long enough not to fit in what is left.
  win::WritePrivateProfileString("Options", "Padding", std::string(20000, 'x').c_str(), OptionsFileName);
  // Stays empty if nothing is raised, and then the comparison below fails.
  std::string message;
  try {
    EndOptionsAccess();
  } catch (const bootopts::OptionsWriteError& e) {
    message = e.what();
  }
  EXPECT_EQ(message, "Could not save C:\\MSDOS.SYS (" + file + "): No space left on device");
  EXPECT_EQ(dos::GetFileAttr(OptionsFileName), 0x27);
  EXPECT_EQ(testutil::ReadBytes(file), kStock);
  // The drive is let go before the umount, which would fail as busy if anything there were still
  // open. The checks above do not end the test when they fail, so this clean-up is reached.
  dos::UnmountAllDrives();
  std::system(("umount '" + point + "'").c_str());
}

// ---------------------------------------------------------------- OptionsAccess

TEST_F(Store, TheGuardObjectEndsTheAccessOnEveryWayOut) {
  // The three parts build on one another: the first must leave BootGUI at 1, the second saves 0,
  // and the third tries to put 1 back and must not.
  const std::string file = c_ + "/MSDOS.SYS";
  testutil::WriteBytes(file, kStock);
  MarkDos(file, 0x07);
  locate();

  // Left by an error half-way through a save: nothing of it is written.
  EXPECT_THROW(
      {
        bootopts::OptionsAccess access;
        win::WritePrivateProfileString("Options", "BootGUI", "0", OptionsFileName);
        throw std::runtime_error("handler failed");
      },
      std::runtime_error);
  EXPECT_EQ(dos::GetFileAttr(OptionsFileName), 0x07);
  EXPECT_EQ(testutil::ReadBytes(file), kStock);

  // Ended explicitly: written once, the destructor does nothing more.
  dos::ResetIoCounters();
  {
    bootopts::OptionsAccess access;
    win::WritePrivateProfileString("Options", "BootGUI", "0", OptionsFileName);
    access.End();
    EXPECT_EQ(dos::GetFileAttr(OptionsFileName), 0x07);
  }
  // Counted after the block, so a second write from the destructor would show here.
  EXPECT_EQ(dos::GetIoCounters().writes, 1u);
  EXPECT_NE(testutil::ReadBytes(file).find("BootGUI=0"), std::string::npos);

  // Left without End on a normal way out (an early return): only End
  // commits, so nothing is written and the attributes are back.
  const std::string saved = testutil::ReadBytes(file);
  dos::ResetIoCounters();
  {
    bootopts::OptionsAccess access;
    win::WritePrivateProfileString("Options", "BootGUI", "1", OptionsFileName);
  }
  EXPECT_EQ(dos::GetFileAttr(OptionsFileName), 0x07);
  EXPECT_EQ(dos::GetIoCounters().writes, 0u);
  EXPECT_EQ(testutil::ReadBytes(file), saved);
}

// ---------------------------------------------------------------- other programs, other folders

// Two programs saving into one host folder at once: their accesses never
// interleave, so one complete save wins and the attributes stay.
TEST_F(Store, TwoProgramsSavingAtOnceLeaveOneCompleteSaveAndTheAttributes) {
  const std::string file = c_ + "/MSDOS.SYS";
  testutil::WriteBytes(file, kStock);
  MarkDos(file, 0x07);
  locate();
  // Returns how many of its 200 saves went through, as an exit status. That has only 8 bits, so
  // 255 is kept for wrong attributes and the count is capped at 254.
  auto saver = [](const char* value) {
    int saved = 0;
    for (int i = 0; i < 200; ++i) {
      BeginOptionsAccess();
      // Attributes read in the middle of the other's access would be put
      // back for good.
      if (SavedAttributes >= 0 && SavedAttributes != 0x07) return 255;
      // Both keys get the same value, so a file mixed from two saves would show as BootGUI and
      // Logo disagreeing.
      win::WritePrivateProfileString("Options", "BootGUI", value, OptionsFileName);
      win::WritePrivateProfileString("Options", "Logo", value, OptionsFileName);
      try {
        EndOptionsAccess();
        ++saved;
      } catch (const bootopts::OptionsWriteError&) {
        // The other program held the folder; this save is refused whole.
      }
    }
    return std::min(saved, 254);
  };
  pid_t pids[2];
  const char* values[2] = {"0", "1"};
  for (int i = 0; i < 2; ++i) {
    pids[i] = ::fork();
    ASSERT_GE(pids[i], 0);
    // _exit ends the child without running destructors or the test's clean-up, which would remove
    // the folder the other program is still using.
    if (pids[i] == 0) _exit(saver(values[i]));
  }
  int saved = 0;
  for (const pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The status holds a count only if the child ended by itself; one killed by a signal fails
    // here.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 255) << "one program read the attributes the other had lifted";
    saved += WEXITSTATUS(status);
  }
  // How many saves are refused depends on timing, so only one success in all is asked for.
  EXPECT_GE(saved, 1);
  EXPECT_EQ(dos::GetFileAttr(OptionsFileName), 0x07);
  EXPECT_EQ(ModeOf(file), 0444u);
  const std::string after = testutil::ReadBytes(file);
  // Either program may have saved last; BootGUI tells which, and Logo must then hold the same
  // value.
  const bool zero = after.find("BootGUI=0\r\n") != std::string::npos;
  EXPECT_NE(after.find(zero ? "Logo=0\r\n" : "Logo=1\r\n"), std::string::npos) << after;
  EXPECT_NE(after.find(";The following lines"), std::string::npos) << after;
  EXPECT_EQ(after.find(".tovaki-"), std::string::npos);
  // No working file may be left beside the options file after all those saves, done or refused.
  for (const auto& entry : std::filesystem::directory_iterator(c_)) {
    EXPECT_EQ(entry.path().filename(), "MSDOS.SYS");
  }
}

TEST_F(Store, ASaveIntoAFolderReplacedSinceTheLoadFailsAndSaysSo) {
  const std::string file = c_ + "/MSDOS.SYS";
  testutil::WriteBytes(file, kStock);
  locate();
  BeginOptionsAccess();
  EndOptionsAccess();
  // The path exists again afterwards but leads to a new, empty folder, while C: was mounted on the
  // one now called old-c. A store that went by the path alone would save into the wrong folder.
  ASSERT_EQ(::rename(c_.c_str(), dir_.file("old-c").c_str()), 0);
  ASSERT_EQ(::mkdir(c_.c_str(), 0777), 0);
  BeginOptionsAccess();
  win::WritePrivateProfileString("Options", "BootGUI", "0", OptionsFileName);
  try {
    EndOptionsAccess();
    ADD_FAILURE() << "the save reported success";
  } catch (const bootopts::OptionsWriteError& e) {
    EXPECT_NE(std::string(e.what()).find("the drive folder was replaced or removed"), std::string::npos) << e.what();
  }
  // Neither folder may have been touched: the old one keeps its file as it was and the new one
  // gets none.
  EXPECT_EQ(testutil::ReadBytes(dir_.file("old-c/MSDOS.SYS")), kStock);
  EXPECT_FALSE(testutil::Exists(c_ + "/MSDOS.SYS"));
}

TEST_F(Store, ResetStoreStateZeroesEverything) {
  win::SetReportedVersion(3, 10);
  locate();
  // No options file exists, so this leaves a negative error code in SavedAttributes. With the name
  // and version set by locate(), the values checked below are not zero before the reset.
  bootopts::BeginOptionsAccess();
  bootopts::EndOptionsAccess();
  bootopts::ResetStoreState();
  for (char c : OptionsFileName) EXPECT_EQ(c, 0);
  EXPECT_EQ(SavedAttributes, 0);
  EXPECT_EQ(bootopts::WinVersion, 0u);
  EXPECT_EQ(bootopts::WinMajor, 0);
  EXPECT_EQ(bootopts::WinMinor, 0);
}

}  // namespace
