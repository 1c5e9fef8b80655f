// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The dialog's Save keeps the file it replaces; when it cannot, the save
// still stands and one box says why.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "bootopts/store.h"
#include "harness.h"
#include "platform/dos/dos.h"
#include "platform/vcl/application.h"

namespace {

using namespace dialogtest;
namespace fs = std::filesystem;

class HistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every entry the dialog writes is there: its save changes only Logo.
    original = MsdosSys({"BootMulti=1", "BootWin=1", "BootGUI=1", "BootMenu=1", "BootMenuDelay=30", "BootKeys=1",
                         "BootDelay=2", "Logo=1", "DrvSpace=1", "DblSpace=1", "DoubleBuffer=0", "Network=0",
                         "BootWarn=1", "LoadTop=1", "BootMenuDefault=1"});
    machine.Write(original);
    ASSERT_EQ(dos::SetFileAttr("C:\\MSDOS.SYS", dos::faReadOnly | dos::faHidden | dos::faSysFile), 0);
  }
  void TearDown() override { CloseDialog(); }
  // Logo off, then Save, every box that opens recorded.
  std::vector<SeenBox> SaveWithoutLogo() {
    dlg = OpenDialog();
    ClickTab(*dlg, 3);
    Click(dlg->Logo0);
    return AnswerModals([&] { Click(dlg->OKBtn); });
  }

  testutil::StateHome state;
  Machine machine;
  std::string original;
  CountedDlg* dlg = nullptr;
};

TEST_F(HistoryTest, SaveKeepsTheFileItReplaced) {
  EXPECT_TRUE(SaveWithoutLogo().empty()) << "no box after a save that kept its copy";
  ASSERT_NE(machine.Read(), original);
  std::string reason;
  const auto entries = bootopts::OptionsFileHistory(reason);
  ASSERT_TRUE(entries) << reason;
  ASSERT_EQ(entries->size(), 1u);
  const bootopts::HistoryEntry& e = entries->front();
  EXPECT_EQ(e.bytes, original);
  EXPECT_EQ(e.attributes, dos::faReadOnly | dos::faHidden | dos::faSysFile);
  ASSERT_EQ(e.changes.size(), 1u);
  EXPECT_EQ(e.changes[0].key, "Logo");
  EXPECT_EQ(e.changes[0].before, "1");
  EXPECT_EQ(e.changes[0].after, "0");
  EXPECT_NE(e.shown.find(machine.root()), std::string::npos) << e.shown;
}

// A history folder that is a link: nothing is written through it, the
// options are saved all the same, and the box names the place.
TEST_F(HistoryTest, AHistoryThatCannotBeWrittenLetsTheSaveThroughWithOneBox) {
  testutil::TempDir elsewhere;
  fs::create_symlink(elsewhere.path(), state.file("tovaki"));
  const auto boxes = SaveWithoutLogo();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("no copy"))) << boxes[0].text.toStdString();
  EXPECT_TRUE(boxes[0].text.contains(QString::fromStdString(state.file("tovaki")))) << boxes[0].text.toStdString();
  EXPECT_NE(machine.Read(), original);
  EXPECT_TRUE(vcl::Application->Terminated()) << "the save went through and the program ends";
  EXPECT_TRUE(fs::is_empty(elsewhere.path()));
}

}  // namespace
