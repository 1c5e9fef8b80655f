// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// What Save leaves in the options file, byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "harness.h"
#include "platform/dos/dos.h"

namespace {

using namespace dialogtest;

class SaveTest : public ::testing::Test {
 protected:
  CountedDlg* Open(const std::vector<std::string>& options) {
    machine.Write(MsdosSys(options));
    return dlg = OpenDialog();
  }
  void Save() {
    ASSERT_TRUE(dlg->OKBtn->isEnabled());
    Click(dlg->OKBtn);
  }
  Machine machine;
  CountedDlg* dlg = nullptr;
};

// All fourteen keys in the order they are written.
const std::vector<std::string> kAllDefaults = {
    "BootWin=1",  "BootGUI=1",  "BootMenu=1",     "BootMenuDelay=30", "BootKeys=1", "BootDelay=2", "Logo=1",
    "DrvSpace=1", "DblSpace=1", "DoubleBuffer=0", "NetWork=0",        "BootWarn=1", "LoadTop=1",   "BootMenuDefault=1"};

TEST_F(SaveTest, NewEntriesComeInTheOrderWritten) {
  Open({"BootMulti=1"});
  Save();
  std::vector<std::string> want = {"BootMulti=1"};
  want.insert(want.end(), kAllDefaults.begin(), kAllDefaults.end());
  EXPECT_EQ(machine.Read(), MsdosSys(want));
}

// The stock file: existing entries keep their place and key text, the
// network entry read as "Network" is the one "NetWork" replaces.
TEST_F(SaveTest, StockFileWithoutChanges) {
  Open({"BootMulti=1", "BootGUI=1", "Network=1"});
  Save();
  EXPECT_EQ(machine.Read(), MsdosSys({"BootMulti=1", "BootGUI=1", "Network=1", "BootWin=1", "BootMenu=1",
                                      "BootMenuDelay=30", "BootKeys=1", "BootDelay=2", "Logo=1", "DrvSpace=1",
                                      "DblSpace=1", "DoubleBuffer=0", "BootWarn=1", "LoadTop=1", "BootMenuDefault=1"}));
}

// A complete section: a save without changes writes back what it read,
// normalising what was not a plain value; "BootMulti" stays as it was.
TEST_F(SaveTest, CompleteSectionRoundTrips) {
  const std::vector<std::string> before = {"BootMulti=2",      "BootWin=1",  "BootGUI=1",        "BootMenu=0",
                                           "BootMenuDelay=10", "BootKeys=1", "BootDelay=0",      "Logo=2",
                                           "DrvSpace=0",       "DblSpace=1", "DoubleBuffer=1",   "Network=1",
                                           "BootWarn=0",       "LoadTop=1",  "BootMenuDefault=5"};
  Open(before);
  Save();
  std::vector<std::string> after = before;
  after[7] = "Logo=0";  // 2 reads as off
  EXPECT_EQ(machine.Read(), MsdosSys(after));
}

TEST_F(SaveTest, EveryOptionTurnedOver) {
  Open({"BootMulti=1", "Network=1"});
  ClickTab(*dlg, 1);
  Click(dlg->BootKeys0);
  Click(dlg->BootGUI0);
  Click(dlg->BootWin0);  // also hides the menu
  ClickTab(*dlg, 2);
  Click(dlg->DrvSpace0);
  Click(dlg->DblSpace0);
  Click(dlg->DoubleBuffer1);
  Click(dlg->NetWork0);
  ClickTab(*dlg, 3);
  Click(dlg->Logo0);
  Click(dlg->BootWarn0);
  Click(dlg->LoadTop0);
  Click(dlg->BootDelay->UpButton());
  ClickTab(*dlg, 0);
  Click(dlg->BM8);
  Click(dlg->BootMenuDelay->UpButton());
  Save();
  EXPECT_EQ(machine.Read(), MsdosSys({"BootMulti=1", "Network=0", "BootWin=0", "BootGUI=0", "BootMenu=0",
                                      "BootMenuDelay=31", "BootKeys=0", "BootDelay=3", "Logo=0", "DrvSpace=0",
                                      "DblSpace=0", "DoubleBuffer=1", "BootWarn=0", "LoadTop=0", "BootMenuDefault=7"}));
}

// The menu number follows the numbering of the network setting shown.
TEST_F(SaveTest, MenuNumberByNetwork) {
  struct Case {
    bool network;
    vcl::TRadioButton* TMultPageDlg::*entry;
    const char* written;
  };
  const Case cases[] = {
      {true, &TMultPageDlg::BM1, "1"},  {false, &TMultPageDlg::BM1, "1"}, {true, &TMultPageDlg::BM3, "3"},
      {false, &TMultPageDlg::BM3, "3"}, {true, &TMultPageDlg::BM4, "4"},  {true, &TMultPageDlg::BM5, "5"},
      {false, &TMultPageDlg::BM5, "4"}, {true, &TMultPageDlg::BM6, "6"},  {false, &TMultPageDlg::BM6, "5"},
      {true, &TMultPageDlg::BM7, "7"},  {false, &TMultPageDlg::BM7, "6"}, {true, &TMultPageDlg::BM8, "8"},
      {false, &TMultPageDlg::BM8, "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.network ? "network, " : "no network, ") + c.written);
    Open({"BootMulti=1", c.network ? "Network=1" : "Network=0", "BootMenuDefault=2"});
    Click(dlg->*c.entry);
    Save();
    EXPECT_NE(machine.Read().find("\r\nBootMenuDefault=" + std::string(c.written) + "\r\n"), std::string::npos);
  }
}

// Switching the network on in the dialog offers the entry and the full
// numbering for the save.
TEST_F(SaveTest, NetworkSwitchedOnBeforeSaving) {
  Open({"BootMulti=1", "Network=0", "BootMenuDefault=5"});
  ASSERT_TRUE(dlg->BM6->Checked());
  ClickTab(*dlg, 2);
  Click(dlg->NetWork1);
  ClickTab(*dlg, 0);
  Click(dlg->BM4);
  Save();
  const std::string file = machine.Read();
  EXPECT_NE(file.find("\r\nNetwork=1\r\n"), std::string::npos);
  EXPECT_NE(file.find("\r\nBootMenuDefault=4\r\n"), std::string::npos);
}

// The menu delay's text goes out as it stands, whatever it is.
TEST_F(SaveTest, MenuDelayTextWrittenUnchanged) {
  struct Case {
    const char* name;
    std::function<void(CountedDlg&)> edit;
    const char* written;
  };
  const Case cases[] = {
      {"stepped below zero", [this](CountedDlg& d) { Click(d.BootMenuDelay->DownButton()); }, "-1"},
      {"emptied",
       [](CountedDlg& d) {
         d.BootMenuDelay->Editor()->setFocus();
         QTest::keyClick(d.BootMenuDelay->Editor(), Qt::Key_End);
         QTest::keyClick(d.BootMenuDelay->Editor(), Qt::Key_Backspace);
       },
       ""},
      {"typed with a decimal point",
       [](CountedDlg& d) {
         d.BootMenuDelay->Editor()->setFocus();
         QTest::keyClick(d.BootMenuDelay->Editor(), Qt::Key_End);
         QTest::keyClicks(d.BootMenuDelay->Editor(), "5.5");
       },
       "05.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open({"BootMulti=1", "BootMenuDelay=0"});
    c.edit(*dlg);
    Save();
    EXPECT_EQ(machine.Read(),
              MsdosSys({"BootMulti=1", std::string("BootMenuDelay=") + c.written, "BootWin=1", "BootGUI=1",
                        "BootMenu=1", "BootKeys=1", "BootDelay=2", "Logo=1", "DrvSpace=1", "DblSpace=1",
                        "DoubleBuffer=0", "NetWork=0", "BootWarn=1", "LoadTop=1", "BootMenuDefault=1"}));
  }
}

// Whatever a paste leaves in the menu delay goes out as one line in the
// file's code page.
TEST_F(SaveTest, PastedMenuDelayText) {
  const std::pair<QString, std::string> cases[] = {
      {QStringLiteral("abc"), "abc"},
      {QStringLiteral("３０秒"), "\x82\x52\x82\x4f\x95\x62"},
      {QStringLiteral("12\r\nBootMulti=0"), "12"},
      {QStringLiteral("7\n[Paths]"), "7"},
  };
  for (const auto& [pasted, written] : cases) {
    SCOPED_TRACE(pasted.toStdString());
    Open({"BootMulti=1", "BootMenuDelay=0"});
    QApplication::clipboard()->setText(pasted);
    QLineEdit* field = dlg->BootMenuDelay->Editor();
    field->setFocus();
    field->selectAll();
    QTest::keySequence(field, QKeySequence::Paste);
    Save();
    const std::string file = machine.Read();
    EXPECT_NE(file.find("\r\nBootMenuDelay=" + written + "\r\n"), std::string::npos) << file;
    EXPECT_EQ(file.find("BootMulti=0"), std::string::npos);
    EXPECT_EQ(file.find("[Paths]", 10), std::string::npos) << "no second section";
  }
}

// Read-only, hidden and system before the save: all writes land, and the
// file has its three attributes again after it, on the host as well.
TEST_F(SaveTest, AttributesComeBack) {
  Open({"BootMulti=1", "Logo=1"});
  ASSERT_EQ(dos::SetFileAttr("C:\\MSDOS.SYS", 0x07), 0);
  ClickTab(*dlg, 3);
  Click(dlg->Logo0);
  Save();
  EXPECT_NE(machine.Read().find("\r\nLogo=0\r\n"), std::string::npos);
  EXPECT_EQ(dos::GetFileAttr("C:\\MSDOS.SYS"), 0x07);

  struct stat st {};
  ASSERT_EQ(stat(machine.file().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0222, 0u) << "read-only: no write permission";
  char text[32] = {};
  const ssize_t n = getxattr(machine.file().c_str(), "user.DOSATTRIB", text, sizeof text - 1);
  if (n < 0) GTEST_SKIP() << "no user extended attributes here";
  const unsigned long bits = std::stoul(std::string(text, static_cast<size_t>(n)), nullptr, 16);
  EXPECT_EQ(bits & 0x06, 0x06u) << "hidden and system in user.DOSATTRIB: " << text;
}

TEST_F(SaveTest, SavingTwiceWritesTheSame) {
  Open({"BootMulti=1", "Network=1"});
  dlg->WriteIni();
  const std::string once = machine.Read();
  dlg->WriteIni();
  EXPECT_EQ(machine.Read(), once);
}

// With no file at all, a save creates one holding the section and the
// fourteen entries in order, archive only.
TEST_F(SaveTest, SaveCreatesAMissingFile) {
  dlg = OpenDialog();
  dlg->WriteIni();
  std::string want = "[Options]\r\n";
  for (const auto& line : kAllDefaults) want += line + "\r\n";
  EXPECT_EQ(machine.Read(), want);
  EXPECT_EQ(dos::GetFileAttr("C:\\MSDOS.SYS"), 0x20);
}

}  // namespace
