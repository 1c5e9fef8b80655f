// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// A load and a save on a host folder, killed with SIGKILL at each of their
// file calls in turn: afterwards MSDOS.SYS is the old or the new file,
// whole, with its mode and extended attributes as they were; the next run
// removes what the killed one left and saves normally.
#include <sys/stat.h>
#include <sys/xattr.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>

#include "dos_fixture.h"
#include "killpoints.h"
#include "support/samba_dosattrib.h"

namespace {

using dostest::Quote;
using dostest::ShellOutput;

// Kills a driver program at one file call after another while it works on a host folder, and
// checks MSDOS.SYS after each death. A first run without a kill supplies the list of calls and the
// new contents to compare with. Fresh rebuilds the folder before each killed run, so all of them
// start from the same bytes, mode and DOSATTRIB. A second run then works on whatever the killed
// one left, and must finish normally and leave no other files.
struct KillCase {
  const char* label;
  std::string dosAttrib;
  mode_t mode;
  // The word the drive must report, which can hold more than dosAttrib: "0x6" with mode 0444 reads
  // as 0x07.
  uint16_t word;
};

// GoogleTest finds this by argument lookup; without it a failure would print the parameter's raw
// bytes.
void PrintTo(const KillCase& c, std::ostream* os) { *os << c.label; }

// -m - lifts getfattr's limit to the user namespace, and -e hex keeps binary Samba records
// comparable as text.
std::string Metadata(const std::string& path) {
  return ShellOutput("stat -c '%a %u %g' " + Quote(path) + "; getfattr -d -m - -e hex --absolute-names " + Quote(path) +
                     " 2>/dev/null");
}

class HostKillTest : public ::testing::TestWithParam<KillCase> {
 protected:
  void SetUp() override { ASSERT_EQ(::mkdir(drive_.c_str(), 0755), 0); }
  // The drive as it was before the first run.
  void Fresh() {
    for (const auto& e : std::filesystem::directory_iterator(drive_)) std::filesystem::remove_all(e.path());
    testutil::WriteBytes(file_, testutil::ReadBytes(TOVAKI_SAMPLE_MSDOS_SYS));
    const KillCase& c = GetParam();
    ASSERT_EQ(::setxattr(file_.c_str(), "user.DOSATTRIB", c.dosAttrib.data(), c.dosAttrib.size(), 0), 0);
    ASSERT_EQ(::chmod(file_.c_str(), c.mode), 0);
  }
  // Mounts the drive for this one query and unmounts it again, so this process has no drive on the
  // folder while the driver runs. An error code turns into a large word, -1 into 0xFFFF, and fails
  // the comparison.
  uint16_t Word() {
    dos::UnmountAllDrives();
    dos::MountDrive('C', dos::OpenHostDirectory(drive_));
    const int16_t w = dos::GetFileAttr("C:\\MSDOS.SYS");
    dos::UnmountAllDrives();
    return static_cast<uint16_t>(w);
  }
  int Leftovers() const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(drive_)) n += e.path().filename() != "MSDOS.SYS";
    return n;
  }

  testutil::TempDir dir_;
  // Members are initialized in the order declared: drive_ needs dir_, and file_ needs drive_.
  const std::string drive_ = dir_.file("c");
  const std::string file_ = drive_ + "/MSDOS.SYS";
};

TEST_P(HostKillTest, EveryKillPointKeepsTheFileWholeWithItsAttributes) {
  const KillCase& c = GetParam();
  const std::vector<std::string> args = {"--drive", "C=" + drive_};
  Fresh();
  const std::string oldFile = testutil::ReadBytes(file_);
  const std::string metadata = Metadata(file_);
  ASSERT_EQ(Word(), c.word);

  killpoints::Outcome clean;
  const std::vector<std::string> calls = killpoints::TraceDriver(args, drive_, &clean);
  ASSERT_EQ(clean.exitCode, 0) << clean.output;
  const std::string newFile = testutil::ReadBytes(file_);
  // If both were equal, the old-or-new check below could not tell a finished save from none.
  ASSERT_NE(newFile, oldFile);
  ASSERT_EQ(Metadata(file_), metadata);
  // With an empty trace the loop would pass without having killed anything.
  ASSERT_GT(calls.size(), 5u);

  int oldKept = 0, newKept = 0, fewerAttributes = 0, leftAfterKill = 0, leftAfterNext = 0;
  for (size_t n = 1; n <= calls.size(); ++n) {
    SCOPED_TRACE("killed at " + calls[n - 1]);
    Fresh();
    const killpoints::Outcome o = killpoints::RunDriver(args, drive_, static_cast<long>(n));
    ASSERT_TRUE(o.killed) << o.output;
    const std::string now = testutil::ReadBytes(file_);
    EXPECT_TRUE(now == oldFile || now == newFile) << "a torn file";
    (now == oldFile ? oldKept : newKept) += 1;
    leftAfterKill += Leftovers();
    const uint16_t word = Word();
    if ((word & c.word) != c.word) ++fewerAttributes;
    EXPECT_EQ(word, c.word);
    EXPECT_EQ(Metadata(file_), metadata);

    // No Fresh here: this run must cope with the folder just as the kill left it.
    const killpoints::Outcome next = killpoints::RunDriver(args, drive_, 0);
    EXPECT_EQ(next.exitCode, 0) << next.output;
    EXPECT_EQ(Word(), c.word);
    EXPECT_EQ(Metadata(file_), metadata);
    const int left = Leftovers();
    leftAfterNext += left;
    EXPECT_EQ(left, 0) << "temporary files left after the next save";
  }
  std::ostringstream figures;
  figures << c.label << ": " << calls.size() << " kill points; old file kept " << oldKept << ", new file " << newKept
          << "; fewer attributes " << fewerAttributes << "; temporary files after the kill " << leftAfterKill
          << ", after the next save " << leftAfterNext;
  std::cout << figures.str() << std::endl;
  RecordProperty("figures", figures.str());
}

INSTANTIATE_TEST_SUITE_P(Folders, HostKillTest,
                         ::testing::Values(KillCase{"Wine", "0x6", 0444, 0x07},
                                           KillCase{"Samba", testutil::SambaV5(0x27), 0644, 0x27}),
                         [](const auto& param) { return std::string(param.param.label); });

}  // namespace
