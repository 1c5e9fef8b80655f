// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The rules between the controls, through mouse clicks and keys on the
// shown dialog: which handler runs, and what is enabled and checked after.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QToolButton>

#include "bootopts/store.h"
#include "bootopts/testing.h"
#include "harness.h"
#include "platform/win/version.h"

namespace {

using namespace dialogtest;

// Opens a shown dialog on given options and lets the tests act on it as a user would. The counts
// start from zero once the dialog is open, so they cover the test's own actions only.
class RulesTest : public ::testing::Test {
 protected:
  CountedDlg* Open(std::vector<std::string> options) {
    machine.Write(MsdosSys(options));
    dlg = OpenDialog();
    // Loading runs handlers of its own, such as TabSetClick, or BootDelayChange for a delay other
    // than 2. Without the reset they would add to the expected numbers.
    dlg->ResetCalls();
    return dlg;
  }

  Machine machine;
  // Null until Open runs, then the dialog opened last. The fixture does not delete it.
  CountedDlg* dlg = nullptr;
};

TEST_F(RulesTest, PreviousDosSwitchesTheWindowsChoicesOffAndOn) {
  // BootGUI=0 differs from the default, so finding it still checked later shows that the click on
  // BootWin0 did not touch that pair.
  Open({"BootMulti=1", "BootGUI=0"});
  ClickTab(*dlg, 1);
  ASSERT_TRUE(dlg->BootMenu1->Checked());

  Click(dlg->BootWin0);
  EXPECT_EQ(dlg->Calls("BootWin0Click"), 1);
  EXPECT_EQ(dlg->Calls("BootWin1Click"), 0);
  for (QWidget* w :
       {(QWidget*)dlg->BootGUI1, (QWidget*)dlg->BootGUI0, (QWidget*)dlg->BootMenu1, (QWidget*)dlg->BootMenu0}) {
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  }
  // The handler does more than disable the menu pair: it also moves the check from BootMenu1 to
  // BootMenu0. Clicking BootWin1 below enables the pair but does not move the check back.
  EXPECT_TRUE(dlg->BootMenu0->Checked());
  EXPECT_FALSE(dlg->BootMenu1->Checked());
  EXPECT_TRUE(dlg->BootGUI0->Checked()) << "the Windows start mode is left as it was";

  Click(dlg->BootWin1);
  EXPECT_EQ(dlg->Calls("BootWin1Click"), 1);
  for (QWidget* w :
       {(QWidget*)dlg->BootGUI1, (QWidget*)dlg->BootGUI0, (QWidget*)dlg->BootMenu1, (QWidget*)dlg->BootMenu0}) {
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  }
  EXPECT_TRUE(dlg->BootMenu0->Checked()) << "the menu stays hidden until the user chooses otherwise";

  // A click on the checked button runs nothing.
  Click(dlg->BootWin1);
  EXPECT_EQ(dlg->Calls("BootWin1Click"), 1);
  EXPECT_EQ(dlg->Calls("BootWin0Click"), 1);
}

TEST_F(RulesTest, NetworkOffWithdrawsTheNetworkEntry) {
  struct Case {
    const char* menuDefault;
    vcl::TRadioButton* TMultPageDlg::*loaded;
    vcl::TRadioButton* TMultPageDlg::*after;
  };
  // A checked BM4 hands over to BM3 when the network goes off. Other entries stay checked, as BM6
  // does, though the number that stands for them in the file changes.
  const Case cases[] = {
      {"BootMenuDefault=4", &TMultPageDlg::BM4, &TMultPageDlg::BM3},
      {"BootMenuDefault=6", &TMultPageDlg::BM6, &TMultPageDlg::BM6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menuDefault);
    Open({"BootMulti=1", "Network=1", c.menuDefault});
    // The parentheses are needed because "->" binds tighter than "->*". The member pointers let
    // the table name buttons although the dialog is opened anew for each case.
    ASSERT_TRUE((dlg->*c.loaded)->Checked());
    ASSERT_TRUE(dlg->BM4->isEnabled());

    ClickTab(*dlg, 2);
    Click(dlg->NetWork0);
    EXPECT_EQ(dlg->Calls("NetWork0Click"), 1);
    EXPECT_FALSE(dlg->BM4->isEnabled());
    EXPECT_FALSE(dlg->BM4->Checked());
    EXPECT_TRUE((dlg->*c.after)->Checked());

    Click(dlg->NetWork1);
    EXPECT_EQ(dlg->Calls("NetWork1Click"), 1);
    EXPECT_TRUE(dlg->BM4->isEnabled());
    EXPECT_FALSE(dlg->BM4->Checked()) << "network on does not bring the entry back";
    EXPECT_TRUE((dlg->*c.after)->Checked());

    // The button is already checked, so this click must leave both counts at 1.
    Click(dlg->NetWork1);
    EXPECT_EQ(dlg->Calls("NetWork1Click"), 1);
    EXPECT_EQ(dlg->Calls("NetWork0Click"), 1);
  }
}

TEST_F(RulesTest, LogoDelayNeverGoesBelowZero) {
  struct Case {
    const char* file;
    bool down;  // else up
    bool byKey;
    const char* text;
    int changes;
  };
  // Stepping down from 0 changes the text to -1, and the handler's correction to 0 runs it a
  // second time, hence 2. From 1 to 0 needs no correction and counts 1. Upwards the control goes
  // past 16 bits, from 65535 to 65536.
  const Case cases[] = {
      {"BootDelay=0", true, false, "0", 2},  // -1, then the rule's 0
      {"BootDelay=0", true, true, "0", 2},           {"BootDelay=0", false, false, "1", 1},
      {"BootDelay=65535", false, false, "65536", 1}, {"BootDelay=1", true, false, "0", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.down ? " down" : " up") + (c.byKey ? " key" : " arrow"));
    Open({"BootMulti=1", c.file});
    ClickTab(*dlg, 3);
    if (c.byKey) {
      // The arrow keys go to the inner text field, not to the spin control around it. Key and
      // arrow button must give the same text and count.
      dlg->BootDelay->Editor()->setFocus();
      QTest::keyClick(dlg->BootDelay->Editor(), c.down ? Qt::Key_Down : Qt::Key_Up);
    } else {
      Click(c.down ? dlg->BootDelay->DownButton() : dlg->BootDelay->UpButton());
    }
    EXPECT_EQ(dlg->BootDelay->Text().toStdString(), c.text);
    EXPECT_EQ(dlg->Calls("BootDelayChange"), c.changes);
  }
}

TEST_F(RulesTest, LogoDelayRuleLeavesTextsThatAreNoNumber) {
  Open({"BootMulti=1"});
  dlg->BootDelay->SetText(QString());
  EXPECT_EQ(dlg->BootDelay->Text(), QString());
  // A single run shows that the handler left the text alone; writing a number back would have been
  // a second change.
  EXPECT_EQ(dlg->Calls("BootDelayChange"), 1);
}

TEST_F(RulesTest, MenuDelayHasNoRule) {
  Open({"BootMulti=1", "BootMenuDelay=0"});
  // No ClickTab is needed, as this control stands in the command column beside the pages. Two
  // steps show that the text keeps falling below zero, where BootDelay would return to 0.
  Click(dlg->BootMenuDelay->DownButton());
  EXPECT_EQ(dlg->BootMenuDelay->Text(), QStringLiteral("-1"));
  Click(dlg->BootMenuDelay->DownButton());
  EXPECT_EQ(dlg->BootMenuDelay->Text(), QStringLiteral("-2"));
  EXPECT_EQ(dlg->Calls("BootDelayChange"), 0);
}

TEST_F(RulesTest, TabsSwitchThePages) {
  Open({"BootMulti=1"});
  // Tab 0 is already the current one, so the click must not run the handler.
  ClickTab(*dlg, 0);
  EXPECT_EQ(dlg->Calls("TabSetClick"), 0);
  EXPECT_EQ(dlg->Notebook->PageIndex(), 0);
  ClickTab(*dlg, 3);
  EXPECT_EQ(dlg->Calls("TabSetClick"), 1);
  EXPECT_EQ(dlg->Notebook->PageIndex(), 3);
  // Visibility proves that the page really changed, beyond the index. It can only be true because
  // Open shows the dialog.
  EXPECT_TRUE(dlg->BootDelay->isVisible());
  EXPECT_FALSE(dlg->BM1->isVisible());
}

TEST_F(RulesTest, MenuEntriesAreOneGroupWithoutHandlers) {
  Open({"BootMulti=1", "Network=1", "BootMenuDefault=2"});
  // The snapshot is keyed by control name. Taking BM6 and BM2 out of both copies lets one
  // comparison cover the rest of the controls it holds.
  const auto before = Snapshot(*dlg);
  Click(dlg->BM6);
  auto after = Snapshot(*dlg);
  EXPECT_TRUE(dlg->BM6->Checked());
  EXPECT_FALSE(dlg->BM2->Checked());
  // Nothing but the two entries changed, and no handler ran.
  after.erase("BM6");
  after.erase("BM2");
  auto expected = before;
  expected.erase("BM6");
  expected.erase("BM2");
  EXPECT_EQ(after, expected);
  for (const char* h :
       {"BootWin1Click", "BootWin0Click", "NetWork1Click", "NetWork0Click", "BootDelayChange", "TabSetClick"}) {
    EXPECT_EQ(dlg->Calls(h), 0) << h;
  }
}

TEST_F(RulesTest, LogoPairInsideItsPanelIsAGroupOfItsOwn) {
  Open({"BootMulti=1"});
  ClickTab(*dlg, 3);
  Click(dlg->Logo0);
  EXPECT_TRUE(dlg->Logo0->Checked());
  EXPECT_FALSE(dlg->Logo1->Checked());
  // Logo and BootWarn share a page. If they were one group, checking Logo0 would have cleared
  // BootWarn1; the click on BootWarn0 below tests the other direction.
  EXPECT_TRUE(dlg->BootWarn1->Checked());
  Click(dlg->BootWarn0);
  EXPECT_TRUE(dlg->Logo0->Checked());
  EXPECT_TRUE(dlg->BootWarn0->Checked());
}

TEST_F(RulesTest, VersionLabel) {
  struct Case {
    uint8_t major, minor;
    const char* label;
  };
  // 3.95 and 4.0 both show as "Win 95", while 3.94 just below keeps its number. A minor version of
  // 0 prints as one digit, "Win 3.0".
  const Case cases[] = {
      {3, 95, "Win 95"}, {3, 10, "Win 3.10"}, {4, 0, "Win 95"}, {3, 0, "Win 3.0"}, {3, 94, "Win 3.94"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    win::SetReportedVersion(c.major, c.minor);
    // The reported version changes between the cases, so the state is reset before the next dialog
    // opens.
    bootopts::ResetStoreState();
    Open({"BootMulti=1"});
    EXPECT_EQ(dlg->Label1->Caption(), QString::fromLatin1(c.label));
  }
}

// Where Tab goes from the Save button, page by page: the command column,
// then the checked button of each group in the page's tab order.
TEST_F(RulesTest, TabOrderOfEachPage) {
  const std::vector<QString> column = {"OKBtn", "CancelBtn", "HelpBtn", "BootMenuDelay", "BitBtn1"};
  // The names depend on the defaults, since Tab stops at the checked button: DoubleBuffer0 and
  // NetWork0 stand here because those two options default to off.
  const std::vector<std::vector<QString>> pages = {
      {"BM1"},
      {"BootKeys1", "BootMenu1", "BootWin1", "BootGUI1"},
      {"DrvSpace1", "DblSpace1", "DoubleBuffer0", "NetWork0"},
      {"BootWarn1", "LoadTop1", "BootDelay", "Logo1"},
  };
  Open({"BootMulti=1"});
  for (int page = 0; page < 4; ++page) {
    SCOPED_TRACE(page);
    ClickTab(*dlg, page);
    dlg->OKBtn->setFocus();
    // Focus starts on OKBtn, so the list begins with the control after it and ends with OKBtn
    // again, closing the round. Page 0 takes six presses: four in the column, BM1, then OKBtn.
    std::vector<QString> want(column.begin() + 1, column.end());
    want.insert(want.end(), pages[page].begin(), pages[page].end());
    want.push_back("OKBtn");
    std::vector<QString> got;
    for (size_t i = 0; i < want.size(); ++i) {
      // The focused widget is looked up anew for each press, because the key has to go to wherever
      // the previous Tab led.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* f = QApplication::focusWidget();
      while (f && f->objectName().isEmpty()) f = f->parentWidget();  // the spin edit's own field
      got.push_back(f ? f->objectName() : QStringLiteral("(none)"));
    }
    EXPECT_EQ(got, want);
  }
}

}  // namespace
