// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The dialog with the real help viewer and the real help file: the Help
// button opens the contents, F1 the topic of the focused control; and the
// restart request, refused or agreed, through the Reboot button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "dialog/harness.h"
#include "platform/vcl/application.h"
#include "platform/win/help.h"
#include "platform/win/helpviewer/helpwindow.h"
#include "platform/win/restart.h"
#include "platform/win/testing.h"

namespace {

using namespace dialogtest;

class DialogHelpTest : public ::testing::Test {
 protected:
  void SetUp() override { machine.Write(MsdosSys({"BootMulti=1", "Network=1"})); }
  void TearDown() override {
    delete win::HelpViewerWindow();
    vcl::Application->SetHelpFile(QStringLiteral("TOVAKI.HLP"));
  }
  Machine machine;
};

TEST_F(DialogHelpTest, HelpOpensTheViewerOnTheContentsAndLeavesTheDialogOpen) {
  CountedDlg* dlg = OpenDialog();
  QTest::mouseClick(dlg->HelpBtn, Qt::LeftButton);
  auto* viewer = win::HelpViewerWindow();
  ASSERT_NE(viewer, nullptr) << "no help window";
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_TRUE(viewer->ShowingContents());
  EXPECT_EQ(viewer->parentWidget(), dlg);
  EXPECT_TRUE(viewer->FilePath().endsWith(QStringLiteral("/TOVAKI.HLP")));
  EXPECT_TRUE(dlg->isVisible());

  // Again, after the user has gone to another topic: the same window, back
  // on the contents.
  ASSERT_TRUE(win::WinHelp(dlg, "TOVAKI.HLP", win::HELP_CONTEXT, 6000));
  QTest::mouseClick(dlg->HelpBtn, Qt::LeftButton);
  EXPECT_EQ(win::HelpViewerWindow(), viewer);
  EXPECT_TRUE(viewer->ShowingContents());
}

TEST_F(DialogHelpTest, F1OpensTheTopicOfTheFocusedControl) {
  CountedDlg* dlg = OpenDialog();
  struct Case {
    QWidget* control;
    int page;  // -1: the button column
    unsigned context;
  };
  const Case cases[] = {
      {dlg->OKBtn, -1, 6000},       {dlg->CancelBtn, -1, 7000},
      {dlg->BootMenuDelay, -1, 15}, {dlg->BitBtn1, -1, 11000},
      {dlg->BM1, 0, 4000},          {dlg->BootWin1, 1, 15000},
      {dlg->BootKeys1, 1, 17000},   {dlg->DoubleBuffer0, 2, 21000},
      {dlg->NetWork1, 2, 22000},    {dlg->Logo1, 3, 23000},
      {dlg->BootDelay, 3, 26000},
  };
  for (const Case& c : cases) {
    const std::string name = c.control->objectName().toStdString();
    if (c.page >= 0) ClickTab(*dlg, c.page);
    QApplication::setActiveWindow(dlg);
    c.control->setFocus(Qt::OtherFocusReason);
    QWidget* focus = QApplication::focusWidget();  // a spin edit's focus is its text field
    ASSERT_TRUE(focus == c.control || c.control->isAncestorOf(focus)) << name;
    QTest::keyClick(focus, Qt::Key_F1);
    auto* viewer = win::HelpViewerWindow();
    ASSERT_NE(viewer, nullptr) << name;
    EXPECT_EQ(viewer->CurrentContext(), c.context) << name;
    EXPECT_TRUE(viewer->isVisible()) << name;
    EXPECT_TRUE(viewer->windowTitle().contains(viewer->CurrentTitle())) << name;
  }
}

TEST_F(DialogHelpTest, ARefusedRestartShowsTheStopBox) {
  const std::string marker = machine.file("asked");
  CountedDlg* dlg = OpenDialog();
  win::SetRestartCommand({"sh", "-c", "touch \"$1\"; exit 1", "sh", marker});
  const auto seen =
      AnswerModals([&] { QTest::mouseClick(dlg->BitBtn1, Qt::LeftButton); }, {Qt::Key_Return, Qt::Key_Return});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].text, QStringLiteral("  再起動しますか？  "));
  EXPECT_EQ(seen[1].title, QStringLiteral("Warning"));
  EXPECT_EQ(seen[1].text, QStringLiteral("再起動できません"));
  EXPECT_TRUE(testutil::Exists(marker)) << "the restart command did not run";
  EXPECT_TRUE(dlg->isVisible());
}

TEST_F(DialogHelpTest, AnAgreedRestartEndsTheProgramAfterSaving) {
  // The death test runs in a fresh copy of the program with a drive of its
  // own, so the restart command itself checks that the save came first:
  // it agrees only when the file holds the change.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        CountedDlg* dlg = OpenDialog();
        ClickTab(*dlg, 2);
        // On the button's circle: a radio button answers on its circle and text.
        QTest::mouseClick(dlg->NetWork0, Qt::LeftButton, {}, QPoint(6, dlg->NetWork0->height() / 2));
        // The child ends without destructors: the command tidies its drive away.
        win::SetRestartCommand(
            {"sh", "-c", "grep -qiE '^network=0' \"$1\" && rm -rf \"$2\"", "sh", machine.file(), machine.root()});
        AnswerModals([&] { QTest::mouseClick(dlg->BitBtn1, Qt::LeftButton); }, {Qt::Key_Return});
        std::exit(5);  // not reached when the machine agreed
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
