// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// A save that cannot reach the disk is reported, and nothing is lost: the
// dialog stays open as it was and the file as it was.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <QTest>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "bootopts/store.h"
#include "harness.h"
#include "platform/dos/dos.h"
#include "platform/dos/drive.h"
#include "platform/vcl/application.h"

namespace {

using namespace dialogtest;
namespace fs = std::filesystem;

// Makes a save fail on two media, a read-only bind mount and a full tmpfs, and expects the same
// outcome from both: one error box, with dialog, file and attributes unchanged. SetUp builds the
// medium and maps C: onto it; a test then opens the dialog, changes options, takes a snapshot and
// clicks a button while AnswerModals records the boxes. TearDown undoes the mount. A mount that is
// refused skips the test instead of failing it.
enum class Medium { ReadOnly, Full };

class FailedSaveTest : public ::testing::TestWithParam<Medium> {
 protected:
  void SetUp() override {
    mnt = machine.root() + "/mnt";
    fs::create_directory(mnt);
    original = MsdosSys({"BootMulti=1", "Network=1", "BootMenuDefault=4", "Logo=1"});
    if (GetParam() == Medium::ReadOnly) {
      // Read-only for root too: a read-only bind mount of a directory that
      // holds the file.
      const std::string src = machine.root() + "/src";
      fs::create_directory(src);
      // Written through src before the mount, since mnt refuses writes once it is read-only.
      testutil::WriteBytes(src + "/MSDOS.SYS", original);
      if (mount(src.c_str(), mnt.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        GTEST_SKIP() << "cannot bind-mount here: " << std::strerror(errno);
      }
      // Set between the two mount calls, so that TearDown detaches the bind mount even when the
      // remount below skips the test.
      mounted = true;
      // Linux ignores MS_RDONLY while it makes a bind mount; it takes this second call to turn it
      // read-only.
      if (mount(nullptr, mnt.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        GTEST_SKIP() << "cannot make the bind mount read-only: " << std::strerror(errno);
      }
      reason = "Read-only file system";
    } else {
      if (mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
      }
      mounted = true;
      testutil::WriteBytes(mnt + "/MSDOS.SYS", original);
      // Fill every block that is left.
      std::ofstream filler(mnt + "/FILLER", std::ios::binary);
      const std::string block(4096, 'x');
      // The flush pushes each block out of the stream's buffer, so a full disk ends the loop at
      // once; 64 KiB hold at most 16 such blocks.
      while (filler.write(block.data(), block.size()) && filler.flush()) {
      }
      reason = "No space left on device";
    }
    // From here machine.root() is mnt itself, and the attributes can be read through C:.
    machine.MapC(mnt);
    attributes = dos::GetFileAttr("C:\\MSDOS.SYS");
  }
  void TearDown() override {
    // The mount sits inside the machine's temporary directory, so it has to go before that member
    // is destroyed; the dialog and the drives that use it go first.
    CloseDialog();
    dos::UnmountAllDrives();
    if (mounted) umount2(mnt.c_str(), MNT_DETACH);
  }
  // The user's changes: the network off (BM4 gives way to BM3), no logo.
  void Change() {
    ClickTab(*dlg, 2);
    Click(dlg->NetWork0);
    ClickTab(*dlg, 3);
    Click(dlg->Logo0);
    ASSERT_TRUE(dlg->BM3->Checked());
  }
  void ExpectTheErrorBox(const std::vector<SeenBox>& boxes) {
    // Stops here on a wrong count, before boxes[0] is read.
    ASSERT_EQ(boxes.size(), 1u) << "the error box, and nothing after it";
    EXPECT_EQ(boxes[0].title, QStringLiteral("Tovaki"));
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("C:\\MSDOS.SYS"))) << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.contains(QString::fromLatin1(reason))) << boxes[0].text.toStdString();
  }
  void ExpectNothingLost(const std::map<QString, QString>& before) {
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(vcl::Application->Terminated());
    // The snapshot dates from after Change, so it is the user's unsaved choices that must still
    // stand.
    EXPECT_EQ(Snapshot(*dlg), before);
    EXPECT_EQ(testutil::ReadBytes(mnt + "/MSDOS.SYS"), original);
    EXPECT_EQ(dos::GetFileAttr("C:\\MSDOS.SYS"), attributes);
    // Nothing was replaced, so there is nothing to go back from.
    std::string why;
    const auto kept = bootopts::OptionsFileHistory(why);
    ASSERT_TRUE(kept) << why;
    EXPECT_TRUE(kept->empty()) << "a copy kept for a save that was not made";
  }

  Machine machine;
  std::string mnt;
  bool mounted = false;
  std::string original;
  const char* reason = "";
  int16_t attributes = 0;
  CountedDlg* dlg = nullptr;
};

TEST_P(FailedSaveTest, SaveReportsAndKeepsTheDialog) {
  dlg = OpenDialog();
  Change();
  const auto before = Snapshot(*dlg);
  ExpectTheErrorBox(AnswerModals([&] { Click(dlg->OKBtn); }, {Qt::Key_Return}));
  ExpectNothingLost(before);
  EXPECT_EQ(dlg->Calls("OKBtnClick"), 1);
}

TEST_P(FailedSaveTest, RebootReportsAndAsksNothing) {
  dlg = OpenDialog();
  Change();
  const auto before = Snapshot(*dlg);
  // A question about restarting would be a second box and fail the count.
  ExpectTheErrorBox(AnswerModals([&] { Click(dlg->BitBtn1); }, {Qt::Key_Return}));
  ExpectNothingLost(before);
}

INSTANTIATE_TEST_SUITE_P(Media, FailedSaveTest, ::testing::Values(Medium::ReadOnly, Medium::Full),
                         [](const ::testing::TestParamInfo<Medium>& p) {
                           return p.param == Medium::ReadOnly ? "ReadOnly" : "Full";
                         });

}  // namespace
