// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// A load and a save on a disk image, killed with SIGKILL at each of their
// file calls in turn: afterwards the image holds the old or the new
// MSDOS.SYS whole, with every attribute it had, the other files as they
// were, nothing left beside the image, and the next run saves normally.
// fsck.fat may find only what the README says a kill can leave: clusters
// that no file owns, FAT copies that differ, a free count that is off.
// Copies that differ in a sector the next save writes make it refuse
// until fsck.fat has mended them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>

#include "image_fixture.h"
#include "killpoints.h"
#include "support/testutil.h"

namespace {

using imagetest::Image;
using imagetest::ImageLayout;

// The complaints of fsck.fat -n that a kill may leave, by the words of
// its report; any other line of a report is a fault.
std::string CrashLeftover(const std::string& report, std::map<std::string, int>& seen) {
  std::istringstream in(report);
  std::string unexpected;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.rfind("fsck.fat ", 0) == 0 || line.find("files,") != std::string::npos) continue;
    if (line.find("Leaving filesystem unchanged") != std::string::npos) continue;
    if (line.find("FATs differ") != std::string::npos) {
      ++seen["FATs differ"];
    } else if (line.rfind("Reclaimed ", 0) == 0 && line.find("unused cluster") != std::string::npos) {
      ++seen["unused clusters"];
    } else if (line.find("Free cluster summary") != std::string::npos) {
      ++seen["free count"];
    } else if (line.rfind("  ", 0) == 0 || line.find("Using") != std::string::npos ||
               line.find("Perform changes") != std::string::npos) {
      // the details and offers that go with the lines above
    } else {
      unexpected += line + "\n";
    }
  }
  return unexpected;
}

// A layout, whether MSDOS.SYS carries the archive bit besides read-only,
// hidden and system, and whether the disk sits behind an HDI header.
struct KillCase {
  ImageLayout layout;
  bool archive;
  bool hdi = false;
};

std::string CaseName(const KillCase& c) {
  return std::string(c.hdi ? "Hdi" : "") + c.layout.label + (c.archive ? "" : "NoArchive");
}
void PrintTo(const KillCase& c, std::ostream* os) { *os << CaseName(c); }

// Every attribute letter of `had` is in `has`.
bool Keeps(const std::string& has, const std::string& had) {
  return has.find_first_of("?") == std::string::npos &&
         std::all_of(had.begin(), had.end(), [&](char c) { return has.find(c) != std::string::npos; });
}

class ImageKillTest : public ::testing::TestWithParam<KillCase> {};

TEST_P(ImageKillTest, EveryKillPointKeepsTheFileWholeWithItsAttributes) {
  testutil::TempDir dir, madeDir;
  const bool hdi = GetParam().hdi;
  const std::string path = dir.file(hdi ? "win95.hdi" : "win95.img");
  const ImageLayout& layout = GetParam().layout;
  // Behind a header the image is judged as the raw disk it holds, copied
  // out after each run.
  Image image(layout, hdi ? madeDir.file("disk.img") : path);
  imagetest::PopulateWin95(image, imagetest::SampleMsdosSys());
  if (!GetParam().archive) {
    ASSERT_EQ(imagetest::Run("mattrib -i " + image.mtools() + " -a ::MSDOS.SYS").status, 0);
  }
  std::string header;
  if (hdi) {
    const std::string sectors = testutil::ReadBytes(image.path());
    const dos::fat::DiskGeometry g{512, 32, 16, static_cast<uint32_t>(sectors.size() / (512 * 32 * 16))};
    header = imagetest::Header(dos::fat::ContainerKind::Hdi, g, sectors.size());
    testutil::WriteBytes(path, header + sectors);
  }
  const auto look = [&] {
    if (!hdi) return;
    const std::string now = testutil::ReadBytes(path);
    EXPECT_EQ(now.substr(0, header.size()), header) << "the header is never written";
    testutil::WriteBytes(image.path(), now.substr(header.size()));
  };
  const std::string had = image.attributes("MSDOS.SYS");
  ASSERT_EQ(had, GetParam().archive ? "ASHR" : "SHR");
  const std::string before = testutil::ReadBytes(path);
  const std::string oldFile = image.type("MSDOS.SYS");
  const std::string drive = "C=" + path + (layout.partition ? "@" + std::to_string(layout.partition) : "");
  const std::vector<std::string> args = {"--drive", drive};

  killpoints::Outcome clean;
  const std::vector<std::string> calls = killpoints::TraceDriver(args, dir.path(), &clean);
  ASSERT_EQ(clean.exitCode, 0) << clean.output;
  ASSERT_FALSE(clean.killed);
  look();
  const std::string newFile = image.type("MSDOS.SYS");
  ASSERT_NE(newFile, oldFile);
  ASSERT_EQ(image.attributes("MSDOS.SYS"), had);
  ASSERT_EQ(image.fsck(), "");
  ASSERT_GT(calls.size(), 10u);

  int oldKept = 0, newKept = 0, fewerAttributes = 0, otherAttributes = 0, leftFiles = 0, refusedUntilMended = 0;
  std::map<std::string, int> fsckSeen;
  for (size_t n = 1; n <= calls.size(); ++n) {
    SCOPED_TRACE("killed at " + calls[n - 1]);
    testutil::WriteBytes(path, before);
    const killpoints::Outcome o = killpoints::RunDriver(args, dir.path(), static_cast<long>(n));
    ASSERT_TRUE(o.killed) << o.output;
    look();

    const std::string now = image.type("MSDOS.SYS");
    EXPECT_TRUE(now == oldFile || now == newFile) << "a torn file";
    (now == oldFile ? oldKept : newKept) += 1;
    // A kill between the new entry and the attributes' return may leave
    // the archive bit that the write set, never fewer bits.
    const std::string attrs = image.attributes("MSDOS.SYS");
    if (!Keeps(attrs, had)) ++fewerAttributes;
    if (attrs != had) ++otherAttributes;
    EXPECT_TRUE(Keeps(attrs, had)) << attrs << " after " << had;
    EXPECT_EQ(image.type("IO.SYS"), imagetest::Pattern(3000, 'i'));
    EXPECT_EQ(image.type("COMMAND.COM"), imagetest::Pattern(5000, 'c'));
    EXPECT_EQ(image.attributes("IO.SYS"), "ASHR");
    const std::string report = image.fsck();
    EXPECT_EQ(CrashLeftover(report, fsckSeen), "");

    // The next run loads what is there and saves over it.
    const std::string left = testutil::ReadBytes(path);
    killpoints::Outcome next = killpoints::RunDriver(args, dir.path(), 0);
    if (next.exitCode != 0 && report.find("FATs differ") != std::string::npos) {
      EXPECT_NE(next.output.find("the FAT copies in the disk image differ (fsck.fat can mend them)"), std::string::npos)
          << next.output;
      EXPECT_TRUE(testutil::ReadBytes(path) == left) << "the refused save wrote";
      ++refusedUntilMended;
      image.mend();
      if (hdi) testutil::WriteBytes(path, header + testutil::ReadBytes(image.path()));  // the mended disk behind it
      next = killpoints::RunDriver(args, dir.path(), 0);
    }
    EXPECT_EQ(next.exitCode, 0) << next.output;
    look();
    EXPECT_TRUE(Keeps(image.attributes("MSDOS.SYS"), had)) << image.attributes("MSDOS.SYS");
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) entries += e.path() != path;
    if (entries) ++leftFiles;
    EXPECT_EQ(entries, 0u) << "files left beside the image";
  }
  std::ostringstream figures;
  figures << (hdi ? "HDI " : "") << layout.label << (GetParam().archive ? "" : " without archive") << ": "
          << calls.size() << " kill points; old file kept " << oldKept << ", new file " << newKept
          << "; fewer attributes " << fewerAttributes << ", archive added " << otherAttributes << "; files left "
          << leftFiles << "; next save refused until fsck.fat -a " << refusedUntilMended << "; fsck.fat -n:";
  for (const auto& [what, count] : fsckSeen) figures << " " << what << " " << count;
  if (fsckSeen.empty()) figures << " clean";
  std::cout << figures.str() << std::endl;
  RecordProperty("figures", figures.str());
}

INSTANTIATE_TEST_SUITE_P(Images, ImageKillTest,
                         ::testing::Values(KillCase{imagetest::StandardImages()[0], true},
                                           KillCase{imagetest::StandardImages()[3], true},
                                           KillCase{imagetest::StandardImages()[4], false},
                                           KillCase{imagetest::StandardImages()[4], true, true}),
                         [](const auto& param) { return CaseName(param.param); });

}  // namespace
