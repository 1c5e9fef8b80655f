// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Save, Cancel, Help and Reboot, by mouse and by key, with the boxes they
// show answered as a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QTest>
#include <cstdlib>
#include <unistd.h>

#include "harness.h"
#include "platform/vcl/application.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/testing.h"
#include "platform/win/help.h"
#include "platform/win/restart.h"
#include "platform/win/testing.h"

namespace {

using namespace dialogtest;

const QString kConfirm = QStringLiteral("  再起動しますか？  ");

class CommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    original = MsdosSys({"BootMulti=1", "Network=1"});
    machine.Write(original);
  }
  void TearDown() override { win::SetWinHelpListener(nullptr); }
  CountedDlg* Open() { return dlg = OpenDialog(); }
  // A change that a save would write.
  void ChangeLogo() {
    ClickTab(*dlg, 3);
    Click(dlg->Logo0);
  }
  bool Written() const { return machine.Read() != original; }

  Machine machine;
  std::string original;
  CountedDlg* dlg = nullptr;
};

TEST_F(CommandsTest, SaveWritesThenEndsTheProgram) {
  Open();
  ChangeLogo();
  std::vector<SeenBox> boxes = AnswerModals([&] { Click(dlg->OKBtn); });
  EXPECT_TRUE(boxes.empty());
  EXPECT_NE(machine.Read().find("\r\nLogo=0\r\n"), std::string::npos);
  EXPECT_TRUE(vcl::Application->Terminated());
}

TEST_F(CommandsTest, CancelAndTheCloseCommandWriteNothing) {
  const std::pair<const char*, std::function<void(CountedDlg&)>> ways[] = {
      {"Cancel", [this](CountedDlg& d) { Click(d.CancelBtn); }},
      {"close event",
       [](CountedDlg& d) {
         QCloseEvent event;
         QApplication::sendEvent(&d, &event);
       }},
      {"Esc on a radio button", [](CountedDlg& d) { QTest::keyClick(d.Logo0, Qt::Key_Escape); }},
  };
  for (const auto& [name, close] : ways) {
    SCOPED_TRACE(name);
    Open();
    ChangeLogo();
    close(*dlg);
    EXPECT_FALSE(Written());
    EXPECT_TRUE(vcl::Application->Terminated());
  }
}

// The focus starts on Save; when the file allows no saving, on Cancel, so
// that Enter still does what the focused button says.
TEST_F(CommandsTest, FocusStartsOnSaveOrElseCancel) {
  Open();
  EXPECT_EQ(QApplication::focusWidget(), dlg->OKBtn);

  original = MsdosSys({"Network=1"});
  machine.Write(original);
  Open();
  EXPECT_EQ(QApplication::focusWidget(), dlg->CancelBtn);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(dlg->Calls("CancelBtnClick"), 1);
  EXPECT_EQ(dlg->Calls("OKBtnClick"), 0);
  EXPECT_TRUE(vcl::Application->Terminated());
}

TEST_F(CommandsTest, EnterOnARadioButtonSaves) {
  Open();
  ChangeLogo();
  ASSERT_EQ(QApplication::focusWidget(), dlg->Logo0);
  QTest::keyClick(dlg->Logo0, Qt::Key_Return);
  EXPECT_EQ(dlg->Calls("OKBtnClick"), 1);
  EXPECT_TRUE(Written());
}

// Enter and Esc stay with a spin edit: no command runs.
TEST_F(CommandsTest, EnterAndEscInASpinEditRunNothing) {
  for (vcl::TSpinEdit* CountedDlg::*spin : {&CountedDlg::BootMenuDelay, &CountedDlg::BootDelay}) {
    Open();
    if (spin == &CountedDlg::BootDelay) ClickTab(*dlg, 3);
    QWidget* field = (dlg->*spin)->Editor();
    field->setFocus();
    const int beeps = vcl::BeepCount();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(vcl::BeepCount(), beeps + 1) << "Enter is refused with a beep";
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(dlg->Calls("OKBtnClick"), 0);
    EXPECT_EQ(dlg->Calls("CancelBtnClick"), 0);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(Written());
  }
}

TEST_F(CommandsTest, HelpOpensTheContentsAndRenamesTheHelpFile) {
  std::vector<win::WinHelpCall> calls;
  win::SetWinHelpListener([&](const win::WinHelpCall& c) { calls.push_back(c); });
  Open();
  QTest::keyClick(dlg->OKBtn, Qt::Key_F1);
  Click(dlg->HelpBtn);
  QTest::keyClick(dlg->OKBtn, Qt::Key_F1);
  Click(dlg->HelpBtn);
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].file, "TOVAKI.HLP");
  EXPECT_EQ(calls[0].command, win::HELP_CONTEXT);
  EXPECT_EQ(calls[0].data, 6000u);
  EXPECT_EQ(calls[1].file, "Tovaki.hlp");
  EXPECT_EQ(calls[1].command, 3u);
  EXPECT_EQ(calls[1].data, 0u);
  EXPECT_EQ(calls[1].owner, dlg);
  EXPECT_EQ(calls[2].file, "Tovaki.hlp") << "F1 uses the name the Help button set";
  EXPECT_EQ(calls[2].data, 6000u);
  EXPECT_EQ(calls[3].command, 3u);
  EXPECT_EQ(dlg->Calls("HelpBtnClick"), 2);
  EXPECT_TRUE(dlg->isVisible());
}

TEST_F(CommandsTest, F1AsksForTheTopicOfTheFocusedControl) {
  struct Case {
    const char* control;
    int page;
    int topic;  // 0: no request
  };
  const Case cases[] = {{"BM1", 0, 4000},   {"BootMenuDelay", 0, 15}, {"BootWin0", 1, 15000}, {"BootDelay", 3, 26000},
                        {"OKBtn", 0, 6000}, {"Logo0", 3, 23000},      {"HelpBtn", 0, 0}};
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    std::vector<win::WinHelpCall> calls;
    win::SetWinHelpListener([&](const win::WinHelpCall& call) { calls.push_back(call); });
    ClickTab(*dlg, c.page);
    QWidget* w = dlg->findChild<QWidget*>(QString::fromLatin1(c.control));
    if (auto* spin = qobject_cast<vcl::TSpinEdit*>(w)) w = spin->Editor();
    w->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    if (c.topic == 0) {
      EXPECT_TRUE(calls.empty());
    } else {
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].command, win::HELP_CONTEXT);
      EXPECT_EQ(calls[0].data, static_cast<unsigned long>(c.topic));
    }
  }
  EXPECT_EQ(dlg->Calls("HelpBtnClick"), 0);
}

TEST_F(CommandsTest, RebootWithSaveDisabledWritesNothingAndStillAsks) {
  original = MsdosSys({"Network=1"});
  machine.Write(original);
  Open();
  ASSERT_FALSE(dlg->OKBtn->isEnabled());
  ChangeLogo();
  // "OK" goes on to the restart, which this machine cannot do.
  std::vector<SeenBox> boxes = AnswerModals([&] { Click(dlg->BitBtn1); }, {Qt::Key_Return, Qt::Key_Return});
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].title, QStringLiteral("確認"));
  EXPECT_EQ(boxes[0].text, kConfirm);
  EXPECT_EQ(boxes[1].text, QStringLiteral("再起動できません"));
  EXPECT_FALSE(Written());
}

TEST_F(CommandsTest, RebootAnsweredNoKeepsWhatItWrote) {
  Open();
  ChangeLogo();
  std::vector<SeenBox> boxes = AnswerModals([&] { Click(dlg->BitBtn1); }, {Qt::Key_Escape});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, kConfirm);
  const std::string saved = machine.Read();
  EXPECT_NE(saved.find("\r\nLogo=0\r\n"), std::string::npos);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_FALSE(vcl::Application->Terminated());

  // A later Cancel keeps those settings.
  Click(dlg->CancelBtn);
  EXPECT_EQ(machine.Read(), saved);
}

TEST_F(CommandsTest, RefusedRestartSaysSoAndTheDialogGoesOn) {
  win::SetRestartCommand({"false"});
  Open();
  ClickTab(*dlg, 3);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    // A change of the dialog's own each time: what it wrote before is no
    // other program's change, so nothing asks about it.
    Click(round == 1 ? dlg->Logo0 : dlg->Logo1);
    std::vector<SeenBox> boxes = AnswerModals([&] { Click(dlg->BitBtn1); }, {Qt::Key_Return, Qt::Key_Return});
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, kConfirm);
    EXPECT_EQ(boxes[1].title, QStringLiteral("Warning"));
    EXPECT_EQ(boxes[1].text, QStringLiteral("再起動できません"));
    EXPECT_NE(machine.Read().find(round == 1 ? "\r\nLogo=0\r\n" : "\r\nLogo=1\r\n"), std::string::npos)
        << "each press writes again";
    EXPECT_TRUE(dlg->isVisible());
  }
  EXPECT_EQ(dlg->Calls("BitBtn1Click"), 2);
}

// Another program changes the file while the dialog shows it: a save asks
// before it undoes that change, and Cancel there writes nothing and keeps
// the dialog; a change that leaves the bytes as they were asks nothing.
struct MeanwhileCase {
  const char* what;
  bool reboot;     // the command: Reboot, else Save
  bool touchOnly;  // the other program rewrites the same bytes
  int answer;      // the key that answers the question
};

void PrintTo(const MeanwhileCase& c, std::ostream* os) { *os << c.what; }

class ChangedMeanwhile : public CommandsTest, public ::testing::WithParamInterface<MeanwhileCase> {};

TEST_P(ChangedMeanwhile, SaveAsksBeforeItUndoesTheOtherChange) {
  const MeanwhileCase& c = GetParam();
  original = MsdosSys({"BootMulti=1", "BootDelay=2"});
  machine.Write(original);
  Open();
  const std::string program = testutil::BinaryDir() + "/src/app/tovaki";
  ASSERT_EQ(::access(program.c_str(), X_OK), 0) << program;
  if (c.touchOnly) {
    machine.Write(machine.Read());
  } else {
    const std::string set = "'" + program + "' --drive 'C=" + machine.root() + "' --set BootDelay=7 </dev/null";
    ASSERT_EQ(std::system(set.c_str()), 0) << "the other program's change while the dialog is open";
  }
  const std::string other = machine.Read();

  // Reboot's confirmation is answered "ｷｬﾝｾﾙ", so that it ends nothing.
  std::vector<SeenBox> boxes =
      AnswerModals([&] { Click(c.reboot ? dlg->BitBtn1 : dlg->OKBtn); }, {c.answer, Qt::Key_Escape});
  if (c.touchOnly) {
    ASSERT_EQ(boxes.size(), c.reboot ? 1u : 0u);
    EXPECT_NE(machine.Read().find("\r\nBootDelay=2\r\n"), std::string::npos);
    return;
  }
  ASSERT_GE(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("Another program has changed C:\\MSDOS.SYS")))
      << boxes[0].text.toStdString();
  EXPECT_EQ(boxes[0].buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("ｷｬﾝｾﾙ")}));
  if (c.answer == Qt::Key_Escape) {
    EXPECT_EQ(boxes.size(), 1u) << "Cancel ends the command: no confirmation, no restart";
    EXPECT_EQ(machine.Read(), other) << "the other change stays";
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(vcl::Application->Terminated());
    return;
  }
  EXPECT_EQ(boxes.size(), c.reboot ? 2u : 1u);
  EXPECT_NE(machine.Read().find("\r\nBootDelay=2\r\n"), std::string::npos) << machine.Read();
  EXPECT_EQ(vcl::Application->Terminated(), !c.reboot);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangedMeanwhile,
    ::testing::Values(MeanwhileCase{"Save, Cancel keeps the change", false, false, Qt::Key_Escape},
                      MeanwhileCase{"Save, OK overwrites it", false, false, Qt::Key_Return},
                      MeanwhileCase{"Reboot, Cancel keeps the change", true, false, Qt::Key_Escape},
                      MeanwhileCase{"Reboot, OK overwrites it", true, false, Qt::Key_Return},
                      MeanwhileCase{"Save, the same bytes written again", false, true, Qt::Key_Escape},
                      MeanwhileCase{"Reboot, the same bytes written again", true, true, Qt::Key_Escape}));

// A restart that the machine carries out ends the program at once, exit 0.
TEST_F(CommandsTest, AcceptedRestartEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // Restarting tidies the child's own drive away (it ends without
        // running destructors) and succeeds.
        win::SetRestartCommand({"rm", "-rf", machine.root()});
        Open();
        AnswerModals([&] { Click(dlg->BitBtn1); }, {Qt::Key_Return});
        std::_Exit(3);  // not reached
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
