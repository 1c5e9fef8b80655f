// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// What the dialog shows for what the options file holds, and which rules
// the load runs on the way.
#include <gtest/gtest.h>

#include <sstream>

#include "bootopts/store.h"
#include "bootopts/testing.h"
#include "harness.h"
#include "platform/dos/dos.h"
#include "platform/win/version.h"

namespace {

using namespace dialogtest;

// One word per item: each pair as key=1 / key=0 (or =? when not exactly
// one is checked), the checked menu entries, whether BM4 and Save are
// enabled, whether the Windows start-up choices are, the two spin texts.
std::string Describe(const TMultPageDlg& d) {
  // Emits the words in a fixed order, because the tests compare the whole string with one built
  // from kDefaults. A new item has to be added here and in kDefaults at the same place, or the
  // comparisons that go through Expect fail.
  std::ostringstream out;
  auto pair = [&](const char* key, const vcl::TRadioButton* on, const vcl::TRadioButton* off) {
    // Equal states, both checked or neither, print "?". No expected string holds that mark, so a
    // radio pair that lost its exclusivity shows up as a mismatch instead of passing as 1 or 0.
    out << key << "=" << (on->Checked() == off->Checked() ? "?" : on->Checked() ? "1" : "0") << " ";
  };
  pair("BootWin", d.BootWin1, d.BootWin0);
  pair("BootGUI", d.BootGUI1, d.BootGUI0);
  pair("BootMenu", d.BootMenu1, d.BootMenu0);
  pair("Network", d.NetWork1, d.NetWork0);
  pair("BootKeys", d.BootKeys1, d.BootKeys0);
  pair("Logo", d.Logo1, d.Logo0);
  pair("DrvSpace", d.DrvSpace1, d.DrvSpace0);
  pair("DblSpace", d.DblSpace1, d.DblSpace0);
  pair("DoubleBuffer", d.DoubleBuffer1, d.DoubleBuffer0);
  pair("BootWarn", d.BootWarn1, d.BootWarn0);
  pair("LoadTop", d.LoadTop1, d.LoadTop0);
  std::string menu;
  const vcl::TRadioButton* bms[] = {d.BM1, d.BM2, d.BM3, d.BM4, d.BM5, d.BM6, d.BM7, d.BM8};
  // Runs through all eight entries without stopping at the first hit. Two checked entries would
  // print as "BM1,BM5" and fail to match the single entry the tests expect.
  for (int i = 0; i < 8; ++i) {
    if (bms[i]->Checked()) menu += (menu.empty() ? "BM" : ",BM") + std::to_string(i + 1);
  }
  out << "menu=" << (menu.empty() ? "none" : menu) << " ";
  out << "BM4=" << (d.BM4->isEnabled() ? "on" : "off") << " ";
  out << "Save=" << (d.OKBtn->isEnabled() ? "on" : "off") << " ";
  // The four states add up to a number from 0 to 4. Only the two extremes count as on or off, so
  // disabling some of the four reads as "mixed" and fails.
  const int choices =
      d.BootGUI1->isEnabled() + d.BootGUI0->isEnabled() + d.BootMenu1->isEnabled() + d.BootMenu0->isEnabled();
  out << "WinChoices=" << (choices == 4 ? "on" : choices == 0 ? "off" : "mixed") << " ";
  out << "BootMenuDelay=" << d.BootMenuDelay->Text().toStdString() << " ";
  out << "BootDelay=" << d.BootDelay->Text().toStdString();
  return out.str();
}

// The picture for a file that sets BootMulti=1 and nothing else, which is why Save is on here.
// Words, names and order must match what Describe prints.
const std::string kDefaults =
    "BootWin=1 BootGUI=1 BootMenu=1 Network=0 BootKeys=1 Logo=1 DrvSpace=1 DblSpace=1 DoubleBuffer=0 "
    "BootWarn=1 LoadTop=1 menu=BM1 BM4=off Save=on WinChoices=on BootMenuDelay=30 BootDelay=2";

// kDefaults with the words of changes put in place of those of the same name.
std::string Expect(const std::vector<std::string>& changes) {
  // Splitting at white space works because no item of kDefaults has a space inside its value.
  std::istringstream in(kDefaults);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  for (const std::string& c : changes) {
    // The name is the part before the first "=", compared with case: the item is "Network", and
    // "NetWork=1" would be reported as unknown.
    const std::string name = c.substr(0, c.find('='));
    bool found = false;
    for (auto& w : words) {
      if (w.substr(0, w.find('=')) == name) {
        // Replaces the whole word in its place and so keeps Describe's order. Changes apply in
        // turn; of two with the same name the later one stands.
        w = c;
        found = true;
      }
    }
    // Without this, a misspelt name would leave the defaults untouched and the test would compare
    // against the wrong text. The failure is not fatal, so the remaining changes are still
    // applied.
    if (!found) ADD_FAILURE() << "no item " << name;
  }
  std::string out;
  for (const auto& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

// GoogleTest builds a new fixture, and so a new Machine, for each test. Loads inside one test
// share that machine, and Load writes the options again before opening the dialog.
class LoadTest : public ::testing::Test {
 protected:
  // The file has to be written first, since the dialog takes its values while it opens. The call
  // counts are not reset here, so Calls() also reports handlers that the load itself ran.
  CountedDlg* Load(const std::vector<std::string>& options) {
    machine.Write(MsdosSys(options));
    return OpenDialog(false);
  }
  Machine machine;
};

TEST_F(LoadTest, NoOptionsFileShowsEveryDefaultWithSaveDisabled) {
  // Opens directly, because Load would write a file first. BootMulti is then missing, which
  // disables Save, while the other items show their defaults.
  CountedDlg* dlg = OpenDialog(false);
  EXPECT_EQ(Describe(*dlg), Expect({"Save=off"}));
  EXPECT_FALSE(machine.Exists()) << "loading never creates the file";
}

TEST_F(LoadTest, SaveFollowsBootMulti) {
  // Any number but 0 enables Save, unlike the plain flags, where only 1 means on. A word reads as
  // 0, and 65536 wraps round to 0 in 16 bits, so both disable it.
  const std::pair<std::vector<std::string>, const char*> cases[] = {{{}, "Save=off"},
                                                                    {{"BootMulti=0"}, "Save=off"},
                                                                    {{"BootMulti=1"}, "Save=on"},
                                                                    {{"BootMulti=2"}, "Save=on"},
                                                                    {{"BootMulti=65535"}, "Save=on"},
                                                                    {{"BootMulti=yes"}, "Save=off"},
                                                                    {{"BootMulti=65536"}, "Save=off"}};
  for (const auto& [options, save] : cases) {
    SCOPED_TRACE(save);
    EXPECT_EQ(Describe(*Load(options)), Expect({save}));
  }
}

// Every plain flag: missing or empty reads as its default, exactly 1 as on,
// every other number as off. Words read 0 and numbers wrap round in 16 bits,
// as the platform's profile read takes them.
TEST_F(LoadTest, PlainFlags) {
  // The second value is the default; DoubleBuffer alone defaults to 0. BootWin and Network are not
  // listed, because loading them also changes other items, and they have tests of their own.
  const std::pair<const char*, const char*> flags[] = {{"BootGUI", "1"},      {"BootMenu", "1"}, {"BootKeys", "1"},
                                                       {"Logo", "1"},         {"DrvSpace", "1"}, {"DblSpace", "1"},
                                                       {"DoubleBuffer", "0"}, {"BootWarn", "1"}, {"LoadTop", "1"}};
  // 65537 - 65536 = 1 and -65535 + 65536 = 1, so both show as on. 65535 stays as it is, is not 1
  // and shows as off.
  const std::pair<const char*, const char*> values[] = {{"0", "0"},  {"1", "1"},     {"2", "0"},     {"65535", "0"},
                                                        {"no", "0"}, {"65537", "1"}, {"-65535", "1"}};
  for (const auto& [key, def] : flags) {
    SCOPED_TRACE(key);
    // BootMulti=1 goes into these files only to keep Save=on as in kDefaults, so the flag under
    // test is the one thing that can differ.
    EXPECT_EQ(Describe(*Load({"BootMulti=1"})), Expect({std::string(key) + "=" + def}));
    EXPECT_EQ(Describe(*Load({"BootMulti=1", std::string(key) + "="})), Expect({std::string(key) + "=" + def}));
    for (const auto& [value, shown] : values) {
      SCOPED_TRACE(value);
      EXPECT_EQ(Describe(*Load({"BootMulti=1", std::string(key) + "=" + value})),
                Expect({std::string(key) + "=" + shown}));
    }
  }
}

TEST_F(LoadTest, PreviousDosTakesTheWindowsChoicesAway) {
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> shown;
  };
  // A BootMenuDefault outside 1 to 8 falls back to BM8 under BootWin=0 but to BM1 under BootWin=1
  // or when BootWin is missing. A value in range, such as 3, is kept in the previous DOS setting
  // too.
  const Case cases[] = {
      // BootWin0Click hides the menu, then "BootMenu" (missing: 1) is read.
      {{"BootWin=0"}, {"BootWin=0", "WinChoices=off"}},
      {{"BootWin=2"}, {"BootWin=0", "WinChoices=off"}},
      {{"BootWin=65535"}, {"BootWin=0", "WinChoices=off"}},
      {{"BootWin=0", "BootMenu=0", "BootGUI=0"}, {"BootWin=0", "BootMenu=0", "BootGUI=0", "WinChoices=off"}},
      {{"BootWin=0", "BootMenuDefault=0"}, {"BootWin=0", "WinChoices=off", "menu=BM8"}},
      {{"BootWin=0", "BootMenuDefault=9"}, {"BootWin=0", "WinChoices=off", "menu=BM8"}},
      {{"BootWin=0", "BootMenuDefault=3"}, {"BootWin=0", "WinChoices=off", "menu=BM3"}},
      {{"BootWin=1", "BootMenuDefault=0"}, {}},
      {{"BootMenuDefault=9"}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> options = {"BootMulti=1"};
    options.insert(options.end(), c.options.begin(), c.options.end());
    SCOPED_TRACE(options.back());
    CountedDlg* dlg = Load(options);
    EXPECT_EQ(Describe(*dlg), Expect(c.shown));
    // One run is expected when the case's first option is a BootWin line with a value other than
    // 1; rfind with position 0 tests for the prefix. A new case must therefore put its BootWin
    // line first.
    EXPECT_EQ(dlg->Calls("BootWin0Click"),
              c.options[0] != "BootWin=1" && c.options[0].rfind("BootWin=", 0) == 0 ? 1 : 0);
    // Loading BootWin=1 runs no handler either, as that button is the default.
    EXPECT_EQ(dlg->Calls("BootWin1Click"), 0);
  }
}

TEST_F(LoadTest, NetworkOffersTheNetworkEntry) {
  struct Case {
    const char* line;
    const char* shown;
    const char* bm4;
    int on, off;  // NetWork1Click, NetWork0Click
  };
  // A null line leaves the option out of the file. Only the value 1 turns the network on, and the
  // lower-case "network=1" shows that the key is matched without regard to case.
  const Case cases[] = {{nullptr, "Network=0", "BM4=off", 0, 0},         {"Network=0", "Network=0", "BM4=off", 0, 0},
                        {"Network=1", "Network=1", "BM4=on", 1, 0},      {"Network=2", "Network=0", "BM4=off", 0, 0},
                        {"Network=65535", "Network=0", "BM4=off", 0, 0}, {"network=1", "Network=1", "BM4=on", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line ? c.line : "missing");
    std::vector<std::string> options = {"BootMulti=1"};
    if (c.line) options.push_back(c.line);
    CountedDlg* dlg = Load(options);
    EXPECT_EQ(Describe(*dlg), Expect({c.shown, c.bm4}));
    EXPECT_EQ(dlg->Calls("NetWork1Click"), c.on);
    // Off is the default state, so loading it is expected to run no handler in any of the cases.
    EXPECT_EQ(dlg->Calls("NetWork0Click"), c.off);
  }
}

// The default menu entry under the numbering that the network selects.
TEST_F(LoadTest, MenuDefaultByNetwork) {
  struct Case {
    const char* value;
    const char* withNetwork;
    const char* without;
  };
  // With the network, number and entry agree. Without it BM4 has no number, so from 4 on the entry
  // is one further: 4 gives BM5 and 7 gives BM8. 8 gives BM8 both ways, and numbers outside 1 to 8
  // or a missing line give BM1.
  const Case cases[] = {
      {"1", "BM1", "BM1"}, {"2", "BM2", "BM2"}, {"3", "BM3", "BM3"},     {"4", "BM4", "BM5"},
      {"5", "BM5", "BM6"}, {"6", "BM6", "BM7"}, {"7", "BM7", "BM8"},     {"8", "BM8", "BM8"},
      {"0", "BM1", "BM1"}, {"9", "BM1", "BM1"}, {"65535", "BM1", "BM1"}, {nullptr, "BM1", "BM1"},
  };
  for (const Case& c : cases) {
    for (bool network : {true, false}) {
      SCOPED_TRACE(std::string(c.value ? c.value : "missing") + (network ? " with network" : " without"));
      std::vector<std::string> options = {"BootMulti=1"};
      if (network) options.push_back("Network=1");
      if (c.value) options.push_back(std::string("BootMenuDefault=") + c.value);
      std::vector<std::string> shown = {std::string("menu=") + (network ? c.withNetwork : c.without)};
      if (network) shown.insert(shown.end(), {"Network=1", "BM4=on"});
      // 6 also means the command prompt, whatever "BootGUI" says.
      if (c.value && std::string(c.value) == "6") shown.push_back("BootGUI=0");
      EXPECT_EQ(Describe(*Load(options)), Expect(shown));
    }
  }
}

// The command prompt rule goes by the number 6 in the file, not by the entry shown. 5 does not
// trigger it, so BootGUI stays on.
TEST_F(LoadTest, MenuDefaultFiveWithNetworkLeavesBootGui) {
  EXPECT_EQ(Describe(*Load({"BootMulti=1", "Network=1", "BootMenuDefault=5", "BootGUI=1"})),
            Expect({"Network=1", "BM4=on", "menu=BM5"}));
}

TEST_F(LoadTest, Delays) {
  struct Case {
    const char* line;
    const char* shown;
    int changes;  // BootDelayChange runs
  };
  // The texts pass through a 16-bit number: -1 becomes 65535, 65566 - 65536 gives 30, and "007"
  // loses its zeros. BootDelayChange runs once if the loaded value differs from the default 2, and
  // does not run for the menu delay.
  const Case cases[] = {
      {"BootMenuDelay=0", "BootMenuDelay=0", 0},
      {"BootMenuDelay=65535", "BootMenuDelay=65535", 0},
      {"BootMenuDelay=007", "BootMenuDelay=7", 0},
      {"BootDelay=2", "BootDelay=2", 0},
      {"BootDelay=5", "BootDelay=5", 1},
      {"BootDelay=0", "BootDelay=0", 1},
      {"BootDelay=65535", "BootDelay=65535", 1},
      // What the program itself writes when the menu delay is stepped below 0.
      {"BootMenuDelay=-1", "BootMenuDelay=65535", 0},
      {"BootMenuDelay=65566", "BootMenuDelay=30", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    CountedDlg* dlg = Load({"BootMulti=1", c.line});
    EXPECT_EQ(Describe(*dlg), Expect({c.shown}));
    EXPECT_EQ(dlg->Calls("BootDelayChange"), c.changes);
  }
  EXPECT_EQ(Load({"BootMulti=1"})->Calls("BootDelayChange"), 0);
}

TEST_F(LoadTest, TabsGetThePageCaptions) {
  CountedDlg* dlg = Load({"BootMulti=1"});
  EXPECT_EQ(dlg->TabSet->Tabs(), (QStringList{"Windows 95 Startup Menu", "Menu", "Drive", "Others"}));
  EXPECT_EQ(dlg->TabSet->TabIndex(), 0);
  EXPECT_EQ(dlg->Notebook->PageIndex(), 0);
  // The load itself runs the tab handler once, which RulesTest clears from its counts before it
  // clicks anything.
  EXPECT_EQ(dlg->Calls("TabSetClick"), 1);
  EXPECT_EQ(dlg->Calls("FormCreate"), 1);
}

// The file's own attributes stay; the load reads through them.
TEST_F(LoadTest, ReadOnlyHiddenSystemFileIsReadAndKeepsItsAttributes) {
  machine.Write(MsdosSys({"BootMulti=1", "Logo=0"}));
  // The attributes are set after the file is written, and OpenDialog is called directly because
  // Load would write the file again. 0x07 is read-only, hidden and system together.
  ASSERT_EQ(dos::SetFileAttr("C:\\MSDOS.SYS", 0x07), 0);
  CountedDlg* dlg = OpenDialog(false);
  EXPECT_EQ(Describe(*dlg), Expect({"Logo=0"}));
  EXPECT_EQ(dos::GetFileAttr("C:\\MSDOS.SYS"), 0x07);
}

// Which file: Windows 3.1 keeps the Windows 95 options in MSDOS.W40, unless
// C: carries PC DOS.
TEST_F(LoadTest, WhichFileIsRead) {
  // The two files turn off different flags, so the description alone tells which one was read:
  // Logo=0 means MSDOS.W40 and BootKeys=0 means MSDOS.SYS.
  win::SetReportedVersion(3, 10);
  machine.Write(MsdosSys({"BootMulti=1", "Logo=0"}), "MSDOS.W40");
  machine.Write(MsdosSys({"BootMulti=1", "BootKeys=0"}), "MSDOS.SYS");
  CountedDlg* dlg = OpenDialog(false);
  EXPECT_EQ(Describe(*dlg), Expect({"Logo=0"}));
  EXPECT_FALSE(dlg->IsIBM->Checked());

  // Both files are empty, so their presence is enough for IsIBM to be checked.
  machine.Write("", "IBMDOS.COM");
  machine.Write("", "IBMBIO.COM");
  // Comes after the PC DOS files are in place and before the second dialog, which has to reach a
  // different choice of file than the first.
  bootopts::ResetStoreState();
  dlg = OpenDialog(false);
  EXPECT_TRUE(dlg->IsIBM->Checked());
  EXPECT_EQ(Describe(*dlg), Expect({"BootKeys=0"}));
}

}  // namespace
