// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// A host folder as an attacker or a careless user leaves it: links that
// lead outside the drive, the folder replaced while the program runs,
// another program in the middle of its own access, temporary files of a
// killed save.
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "dos_fixture.h"
#include "platform/dos/hostdir/host_path.h"
#include "platform/dos/testing.h"

namespace {

using dostest::DriveC;
using dostest::Entries;
using dostest::Quote;
using dostest::ShellOutput;

// Everything of a folder's files that a write could change: names, bytes,
// modes, extended attributes.
std::string Snapshot(const std::string& dir) {
  // Sorting makes two snapshots comparable whatever order the folder lists its names in. The
  // unquoted $(find ...) needs names without white space and at least one regular file, or cat
  // would wait on standard input; the folders given here meet both.
  return ShellOutput("cd " + Quote(dir) +
                     " && find . -printf '%p %y %m %l\\n' | sort && cat $(find . -type f | sort) && "
                     "getfattr -R -d -m - -e hex . 2>/dev/null");
}

// ---------------------------------------------------------------- links

// Whether this kernel, in this sandbox, serves openat2 at all: where it
// does not, the drive walks the names itself whatever it was asked.
bool KernelServesOpenat2() {
  open_how how{};
  how.flags = O_PATH | O_CLOEXEC;
  how.resolve = RESOLVE_BENEATH;
  const int fd = static_cast<int>(::syscall(SYS_openat2, AT_FDCWD, ".", &how, sizeof how));
  if (fd >= 0) ::close(fd);
  // ENOSYS means the kernel has no such call, EPERM is how a sandbox filter commonly refuses one.
  // Another error still comes from a call that was served. errno is looked at only when fd is
  // negative, so the close above cannot disturb it.
  return fd >= 0 || (errno != ENOSYS && errno != EPERM);
}

// Openat2 is a request, not a promise: the drive may still walk the names itself, which is why the
// test asks KernelServesOpenat2 at its end.
enum class Resolver { Openat2, ComponentWalk };

struct LinkCase {
  const char* what;
  const char* name;    // what is made a link in the drive's root
  const char* target;  // its target; "@" stands for the outside folder
  const char* dosPath;
  // GetFileAttr is the exception: on success it returns the attribute word, so the test expects
  // 0x20 there instead of 0.
  int16_t expected;  // of every call; 0: the link is followed
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.what; }

// Builds two sibling folders, the drive "c" and "outside", so that a link such as ../outside
// really leads somewhere. A refusal therefore comes from the drive and not from a missing target.
class Links : public ::testing::TestWithParam<std::tuple<Resolver, LinkCase>> {
 protected:
  void SetUp() override {
    // The switch outlives the test, so TearDown puts it back to false for the tests that follow.
    dos::UseComponentWalk(std::get<0>(GetParam()) == Resolver::ComponentWalk);
    ASSERT_EQ(::mkdir(drive_.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(outside_.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((drive_ + "/real").c_str(), 0755), 0);
    testutil::WriteBytes(drive_ + "/real/msdos.sys", "[Options]\r\nBootMulti=1\r\n");
    testutil::WriteBytes(outside_ + "/MSDOS.SYS", "[Options]\r\nBootMulti=1\r\n");
    // Marked hidden, system and read-only so that a SetFileAttr that got through would change the
    // mode or the attribute and show in the snapshot. The inner double quotes make setfattr store
    // the text 0x6; without them it would take the value as hexadecimal bytes.
    ASSERT_EQ(dostest::Shell("setfattr -n user.DOSATTRIB -v '\"0x6\"' " + Quote(outside_ + "/MSDOS.SYS") +
                             " && chmod 0444 " + Quote(outside_ + "/MSDOS.SYS")),
              0);
    dos::UnmountAllDrives();
    dos::MountDrive('C', dos::OpenHostDirectory(drive_));
  }
  void TearDown() override {
    dos::UnmountAllDrives();
    dos::UseComponentWalk(false);
  }
  // Replaces the first "@" alone. "@/../c/real/msdos.sys" becomes an absolute path that passes
  // through the outside folder and ends inside the drive.
  std::string target(const char* t) const {
    std::string s = t;
    if (const size_t at = s.find('@'); at != std::string::npos) s.replace(at, 1, outside_);
    return s;
  }

  testutil::TempDir dir_;
  const std::string drive_ = dir_.file("c");
  const std::string outside_ = dir_.file("outside");
};

TEST_P(Links, NothingOutsideTheDriveIsReadOrWritten) {
  const LinkCase& c = std::get<1>(GetParam());
  // The link is made after mounting, so the drive meets it when it resolves the name, not when it
  // opens the folder.
  ASSERT_EQ(::symlink(target(c.target).c_str(), (drive_ + "/" + c.name).c_str()), 0);
  const std::string outsideBefore = Snapshot(outside_);

  std::string bytes;
  dos::SearchRec rec;
  EXPECT_EQ(dos::GetFileAttr(c.dosPath), c.expected ? c.expected : 0x20) << c.what;
  // 63 is 0x3F and admits hidden, system and directory entries, so the mask cannot be the reason
  // for a miss.
  EXPECT_EQ(dos::FindFile(c.dosPath, 63, rec), c.expected) << c.what;
  EXPECT_EQ(dos::ReadWholeFile(c.dosPath, bytes).code, c.expected) << c.what;
  EXPECT_EQ(dos::SetFileAttr(c.dosPath, 0x27), c.expected) << c.what;
  // Also clears the read-only bit that the call above set; with it in place the replace below
  // would be refused even for a link that stays inside.
  EXPECT_EQ(dos::SetFileAttr(c.dosPath, 0x20), c.expected) << c.what;
  EXPECT_EQ(dos::ReplaceWholeFile(c.dosPath, "[Options]\r\nBootMulti=0\r\n").code, c.expected) << c.what;
  if (c.expected != 0) {
    EXPECT_FALSE(dos::LastErrorReason().empty());
  } else {
    // The new text must arrive in the file the link points to, not in a new file that takes the
    // link's place.
    EXPECT_EQ(testutil::ReadBytes(drive_ + "/real/msdos.sys"), "[Options]\r\nBootMulti=0\r\n");
  }
  EXPECT_EQ(Snapshot(outside_), outsideBefore) << c.what;
  struct stat st {};
  ASSERT_EQ(::lstat((drive_ + "/" + c.name).c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link itself stays";
  // Also shows that neither the refused nor the successful calls left a temporary file in the
  // root.
  EXPECT_EQ(Entries(drive_), (std::vector<std::string>{c.name, "real"}));
  // Comes last so that the checks above have run in any case; the skip just records that they did
  // not exercise openat2.
  if (std::get<0>(GetParam()) == Resolver::Openat2 && !KernelServesOpenat2()) {
    GTEST_SKIP() << "this kernel refuses openat2; the component walk served";
  }
}

// Two resolvers times eight links give sixteen tests. A link is refused as soon as its path leaves
// the drive, even if it ends inside again: ../c/real/msdos.sys climbs above the root,
// real/../real/msdos.sys does not. Absolute targets are refused wherever they end. The code tells
// which part of the name failed: file not found for the last name, path not found for a folder on
// the way.
INSTANTIATE_TEST_SUITE_P(
    Cases, Links,
    ::testing::Combine(
        ::testing::Values(Resolver::Openat2, Resolver::ComponentWalk),
        ::testing::Values(
            LinkCase{"relative link inside", "MSDOS.SYS", "real/msdos.sys", "C:\\MSDOS.SYS", 0},
            LinkCase{"relative link inside, by way of ..", "MSDOS.SYS", "real/../real/msdos.sys", "C:\\MSDOS.SYS", 0},
            LinkCase{"absolute link outside", "MSDOS.SYS", "@/MSDOS.SYS", "C:\\MSDOS.SYS", -dos::kFileNotFound},
            LinkCase{"relative link outside", "MSDOS.SYS", "../outside/MSDOS.SYS", "C:\\MSDOS.SYS",
                     -dos::kFileNotFound},
            LinkCase{"relative link out and back in", "MSDOS.SYS", "../c/real/msdos.sys", "C:\\MSDOS.SYS",
                     -dos::kFileNotFound},
            LinkCase{"absolute link that points inside", "MSDOS.SYS", "@/../c/real/msdos.sys", "C:\\MSDOS.SYS",
                     -dos::kFileNotFound},
            LinkCase{"folder link outside", "WINDOWS", "@", "C:\\WINDOWS\\MSDOS.SYS", -dos::kPathNotFound},
            LinkCase{"relative folder link outside", "WINDOWS", "../outside", "C:\\WINDOWS\\MSDOS.SYS",
                     -dos::kPathNotFound})));

// The link is switched while the dialog is open: each call resolves anew.
TEST(LinkSwitched, ASaveAfterTheSwitchWritesNothingOutside) {
  for (const bool walk : {false, true}) {
    dos::UseComponentWalk(walk);
    testutil::TempDir dir;
    const std::string drive = dir.file("c");
    const std::string outside = dir.file("outside");
    ASSERT_EQ(::mkdir(drive.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(outside.c_str(), 0755), 0);
    testutil::WriteBytes(drive + "/msdos.real", "[Options]\r\n");
    testutil::WriteBytes(outside + "/passwd", "secret\n");
    ASSERT_EQ(::symlink("msdos.real", (drive + "/MSDOS.SYS").c_str()), 0);
    dos::UnmountAllDrives();
    dos::MountDrive('C', dos::OpenHostDirectory(drive));

    // The access stays open across the switch, so this also shows that an open access does not pin
    // the file found at its start.
    ASSERT_EQ(dos::BeginDriveAccess("C:\\MSDOS.SYS"), 0);
    std::string bytes;
    ASSERT_EQ(dos::ReadWholeFile("C:\\MSDOS.SYS", bytes).code, 0);
    const std::string before = Snapshot(outside);
    // From here on the same DOS name leads by an absolute path to a file outside the drive.
    ASSERT_EQ(::unlink((drive + "/MSDOS.SYS").c_str()), 0);
    ASSERT_EQ(::symlink((outside + "/passwd").c_str(), (drive + "/MSDOS.SYS").c_str()), 0);
    EXPECT_EQ(dos::SetFileAttr("C:\\MSDOS.SYS", 0x20), -dos::kFileNotFound);
    EXPECT_EQ(dos::ReplaceWholeFile("C:\\MSDOS.SYS", "[Options]\r\nBootGUI=0\r\n").code, -dos::kFileNotFound);
    dos::EndDriveAccess("C:\\MSDOS.SYS");
    EXPECT_EQ(Snapshot(outside), before) << (walk ? "component walk" : "openat2");
    dos::UnmountAllDrives();
  }
  dos::UseComponentWalk(false);
}

// ---------------------------------------------------------------- the folder replaced

TEST(FolderReplaced, CallsFailNotReadyAndNeitherFolderIsWritten) {
  testutil::TempDir dir;
  const std::string drive = dir.file("c");
  ASSERT_EQ(::mkdir(drive.c_str(), 0755), 0);
  testutil::WriteBytes(drive + "/MSDOS.SYS", "[Options]\r\nBootMulti=1\r\n");
  dos::UnmountAllDrives();
  dos::MountDrive('C', dos::OpenHostDirectory(drive));
  // Shows that the mount works, so that the later "not ready" can be put down to the replaced
  // folder.
  ASSERT_EQ(dos::GetFileAttr("C:\\MSDOS.SYS"), 0x20);

  // Moved away and a new folder of the same name in its place.
  ASSERT_EQ(::rename(drive.c_str(), dir.file("moved").c_str()), 0);
  ASSERT_EQ(::mkdir(drive.c_str(), 0755), 0);
  // The same name and bytes as before: only the identity of the folder tells the two apart, and a
  // check by path would notice nothing.
  testutil::WriteBytes(drive + "/MSDOS.SYS", "[Options]\r\nBootMulti=1\r\n");
  const std::string moved = Snapshot(dir.file("moved"));
  const std::string fresh = Snapshot(drive);
  EXPECT_EQ(dos::GetFileAttr("C:\\MSDOS.SYS"), -dos::kNotReady);
  EXPECT_EQ(dos::LastErrorReason(), "the drive folder was replaced or removed");
  EXPECT_EQ(dos::ReplaceWholeFile("C:\\MSDOS.SYS", "[Options]\r\nBootMulti=0\r\n").code, -dos::kNotReady);
  EXPECT_EQ(dos::LastErrorReason(), "the drive folder was replaced or removed");
  EXPECT_EQ(Snapshot(dir.file("moved")), moved);
  EXPECT_EQ(Snapshot(drive), fresh);

  // Removed altogether.
  std::filesystem::remove_all(drive);
  // With the folder gone, the replace, which otherwise creates a missing file, must not bring the
  // folder back either.
  std::string bytes;
  EXPECT_EQ(dos::ReadWholeFile("C:\\MSDOS.SYS", bytes).code, -dos::kNotReady);
  EXPECT_EQ(dos::ReplaceWholeFile("C:\\MSDOS.SYS", "x").code, -dos::kNotReady);
  EXPECT_FALSE(testutil::Exists(drive));
  dos::UnmountAllDrives();
}

// ---------------------------------------------------------------- the folder's lock

TEST_F(DriveC, AFolderLockedByAnotherProgramIsNotReadyUntilItLetsGo) {
  testutil::WriteBytes(host("MSDOS.SYS"), "[Options]\r\n");
  // Two pipes keep the processes in step: the child reports on ready that it has the lock, and
  // keeps it until a byte arrives on release.
  int ready[2];
  int release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The child opens the folder itself because flock belongs to the open file description; one
    // inherited through fork would share its lock with the parent.
    const int fd = ::open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY);
    char c = ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
    [[maybe_unused]] ssize_t w = ::write(ready[1], &c, 1);
    [[maybe_unused]] ssize_t r = ::read(release[0], &c, 1);
    // _exit skips the destructors and test teardown copied from the parent, which would otherwise
    // act on the shared folder. Ending the process closes fd and so frees the lock.
    _exit(0);
  }
  char c = 0;
  // Waits for the child's answer; without it the calls below could run before the lock is taken.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  EXPECT_EQ(dos::GetFileAttr("C:\\MSDOS.SYS"), -dos::kNotReady);
  EXPECT_EQ(dos::LastErrorReason(), dos::kFolderInUseReason);
  EXPECT_EQ(dos::BeginDriveAccess("C:\\MSDOS.SYS"), -dos::kNotReady);
  EXPECT_EQ(dos::ReplaceWholeFile("C:\\MSDOS.SYS", "[Options]\r\nBootGUI=0\r\n").code, -dos::kNotReady);
  EXPECT_EQ(dos::LastErrorReason(), dos::kFolderInUseReason);
  // The begin above failed, and the end is still called: the pair stays matched on failure too.
  dos::EndDriveAccess("C:\\MSDOS.SYS");
  EXPECT_EQ(testutil::ReadBytes(host("MSDOS.SYS")), "[Options]\r\n");
  ASSERT_EQ(::write(release[1], "x", 1), 1);
  int status = 0;
  // Once the child has been reaped its lock is certainly gone, so the next call cannot race with
  // it.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_EQ(dos::GetFileAttr("C:\\MSDOS.SYS"), 0x20);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
}

// ---------------------------------------------------------------- temporary files

TEST_F(DriveC, TheNextAccessRemovesTemporaryFilesThatNobodyHolds) {
  testutil::WriteBytes(host("MSDOS.SYS"), "[Options]\r\n");
  // This name and the held one have six characters after ".tovaki-". "notours" has seven, and the
  // last name lacks the leading dot, so those two must stay.
  testutil::WriteBytes(host(".tovaki-Ab12Cd"), "left by a killed save");
  testutil::WriteBytes(host(".tovaki-held01"), "still being written");
  testutil::WriteBytes(host(".tovaki-notours"), "not a name of ours");
  testutil::WriteBytes(host("TOVAKI-Ab12Cd"), "not ours either");
  // Another program holds its file.
  const int held = ::open(host(".tovaki-held01").c_str(), O_RDONLY);
  // Conflicts with a lock taken through any other open of the file, even within this process, so
  // it can play the other program.
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  // Beginning an access is enough to clean up; nothing has to be saved.
  ASSERT_EQ(dos::BeginDriveAccess("C:\\MSDOS.SYS"), 0);
  dos::EndDriveAccess("C:\\MSDOS.SYS");
  EXPECT_EQ(Entries(dir_.path()),
            (std::vector<std::string>{".tovaki-held01", ".tovaki-notours", "MSDOS.SYS", "TOVAKI-Ab12Cd"}));
  ::close(held);
  // Closing the descriptor released the lock, so the file counts as abandoned now and this call
  // removes it.
  ASSERT_EQ(dos::ReplaceWholeFile("C:\\MSDOS.SYS", "[Options]\r\nBootGUI=0\r\n").code, 0);
  EXPECT_EQ(Entries(dir_.path()), (std::vector<std::string>{".tovaki-notours", "MSDOS.SYS", "TOVAKI-Ab12Cd"}));
}

}  // namespace
