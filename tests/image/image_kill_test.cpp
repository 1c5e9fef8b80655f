// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// A load and a save on a disk image, killed with SIGKILL at each of their
// file calls in turn: afterwards the image holds the old or the new
// MSDOS.SYS whole, with every attribute it had, the other files as they
// were, nothing left beside the image, and the next run saves normally.
// fsck.fat may find only what the README says a kill can leave: clusters
// that no file owns, FAT copies that differ, a free count that is off.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>

#include "image_fixture.h"
#include "killpoints.h"
#include "support/testutil.h"

namespace {

using imagetest::Image;
using imagetest::ImageSpec;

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

class ImageKillTest : public ::testing::TestWithParam<ImageSpec> {};

TEST_P(ImageKillTest, EveryKillPointKeepsTheFileWholeWithItsAttributes) {
  testutil::TempDir dir;
  const std::string path = dir.file("win95.img");
  Image image(GetParam(), path);
  imagetest::PopulateWin95(image, imagetest::SampleMsdosSys());
  const std::string before = testutil::ReadBytes(path);
  const std::string oldFile = image.type("MSDOS.SYS");
  const std::string drive = "C=" + path + (GetParam().partition ? "@" + std::to_string(GetParam().partition) : "");
  const std::vector<std::string> args = {"--drive", drive};

  killpoints::Outcome clean;
  const std::vector<std::string> calls = killpoints::TraceDriver(args, dir.path(), &clean);
  ASSERT_EQ(clean.exitCode, 0) << clean.output;
  ASSERT_FALSE(clean.killed);
  const std::string newFile = image.type("MSDOS.SYS");
  ASSERT_NE(newFile, oldFile);
  ASSERT_EQ(image.attributes("MSDOS.SYS"), "ASHR");
  ASSERT_EQ(image.fsck(), "");
  ASSERT_GT(calls.size(), 10u);

  int oldKept = 0, newKept = 0, fewerAttributes = 0, leftFiles = 0;
  std::map<std::string, int> fsckSeen;
  for (size_t n = 1; n <= calls.size(); ++n) {
    SCOPED_TRACE("killed at " + calls[n - 1]);
    testutil::WriteBytes(path, before);
    const killpoints::Outcome o = killpoints::RunDriver(args, dir.path(), static_cast<long>(n));
    ASSERT_TRUE(o.killed) << o.output;

    const std::string now = image.type("MSDOS.SYS");
    EXPECT_TRUE(now == oldFile || now == newFile) << "a torn file";
    (now == oldFile ? oldKept : newKept) += 1;
    const std::string attrs = image.attributes("MSDOS.SYS");
    if (attrs != "ASHR") ++fewerAttributes;
    EXPECT_EQ(attrs, "ASHR");
    EXPECT_EQ(image.type("IO.SYS"), imagetest::Pattern(3000, 'i'));
    EXPECT_EQ(image.type("COMMAND.COM"), imagetest::Pattern(5000, 'c'));
    EXPECT_EQ(image.attributes("IO.SYS"), "ASHR");
    EXPECT_EQ(CrashLeftover(image.fsck(), fsckSeen), "");

    // The next run loads what is there and saves over it.
    const killpoints::Outcome next = killpoints::RunDriver(args, dir.path(), 0);
    EXPECT_EQ(next.exitCode, 0) << next.output;
    EXPECT_EQ(image.attributes("MSDOS.SYS"), "ASHR");
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) entries += e.path() != path;
    if (entries) ++leftFiles;
    EXPECT_EQ(entries, 0u) << "files left beside the image";
  }
  std::ostringstream figures;
  figures << GetParam().label << ": " << calls.size() << " kill points; old file kept " << oldKept << ", new file "
          << newKept << "; fewer attributes " << fewerAttributes << "; files left " << leftFiles << "; fsck.fat -n:";
  for (const auto& [what, count] : fsckSeen) figures << " " << what << " " << count;
  if (fsckSeen.empty()) figures << " clean";
  std::cout << figures.str() << std::endl;
  RecordProperty("figures", figures.str());
}

INSTANTIATE_TEST_SUITE_P(Images, ImageKillTest,
                         ::testing::Values(imagetest::StandardImages()[0], imagetest::StandardImages()[3],
                                           imagetest::StandardImages()[4]),
                         [](const auto& param) { return std::string(param.param.label); });

}  // namespace
