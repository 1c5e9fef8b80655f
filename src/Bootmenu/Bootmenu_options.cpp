// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Loading the dialog from the options file and saving it back.
#include <array>

#include "Bootmenu.h"
#include "ibm_check.h"
#include "own_enabled.h"
#include "bootopts/options.h"
#include "bootopts/store.h"
#include "platform/win/profile.h"

namespace {

using bootopts::Key;

uint16_t ReadOption(Key key) {
  const bootopts::Option& o = bootopts::OptionOf(key);
  return win::GetPrivateProfileInt(bootopts::kOptionsSection, o.readKey, o.missing, bootopts::OptionsFileName);
}

void WriteOption(Key key, const QString& value) {
  win::WritePrivateProfileString(bootopts::kOptionsSection, bootopts::OptionOf(key).writeKey,
                                 win::ToProfileText(value).c_str(), bootopts::OptionsFileName);
}

// A flag is on exactly when the file says 1.
void CheckPair(uint16_t v, vcl::TRadioButton* on, vcl::TRadioButton* off) {
  (v == 1 ? on : off)->SetChecked(true);
}

QString Flag(const vcl::TRadioButton* on) { return on->Checked() ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

void TMultPageDlg::FormCreate(QObject*) {
  // A load cut short by an error leaves values that were never read: Save
  // must not write them over the file.
  struct SaveOffUnlessLoaded {
    QWidget* ok;
    bool loaded = false;
    ~SaveOffUnlessLoaded() {
      if (!loaded) ok->setEnabled(false);
    }
  } saveOff{OKBtn};
  bootopts::DetectIbmDos(*IsIBM);
  TabSet->SetTabs(Notebook->Pages());
  bootopts::LocateOptionsFile(*IsIBM);
  bootopts::OptionsAccess access;

  if (ReadOption(Key::BootWin) == 1) {
    BootWin1->SetChecked(true);
    BM1->SetChecked(true);
  } else {
    BootWin0->SetChecked(true);
    BM8->SetChecked(true);
  }
  if (ReadOption(Key::BootMulti) == 0) OKBtn->setEnabled(false);
  CheckPair(ReadOption(Key::BootGUI), BootGUI1, BootGUI0);
  CheckPair(ReadOption(Key::BootMenu), BootMenu1, BootMenu0);
  if (ReadOption(Key::Network) == 1) {
    NetWork1->SetChecked(true);
  } else {
    NetWork0->SetChecked(true);
    BM4->setEnabled(false);
  }

  // The numbering follows the network option just read. A number that
  // names no entry leaves the one that BootWin chose.
  const uint16_t menuDefault = ReadOption(Key::BootMenuDefault);
  const std::array<vcl::TRadioButton*, bootopts::kMenuEntries> entries{BM1, BM2, BM3, BM4, BM5, BM6, BM7, BM8};
  const auto numbering = NetWork1->Checked() ? bootopts::Numbering::Full : bootopts::Numbering::Short;
  if (const int entry = bootopts::MenuEntryOf(menuDefault, numbering); entry != 0) {
    entries[static_cast<size_t>(entry - 1)]->SetChecked(true);
    if (menuDefault == 6) BootGUI0->SetChecked(true);
  }

  BootMenuDelay->SetText(QString::number(ReadOption(Key::BootMenuDelay)));
  CheckPair(ReadOption(Key::BootKeys), BootKeys1, BootKeys0);
  BootDelay->SetText(QString::number(ReadOption(Key::BootDelay)));
  CheckPair(ReadOption(Key::Logo), Logo1, Logo0);
  CheckPair(ReadOption(Key::DrvSpace), DrvSpace1, DrvSpace0);
  CheckPair(ReadOption(Key::DblSpace), DblSpace1, DblSpace0);
  CheckPair(ReadOption(Key::DoubleBuffer), DoubleBuffer1, DoubleBuffer0);
  CheckPair(ReadOption(Key::BootWarn), BootWarn1, BootWarn0);
  CheckPair(ReadOption(Key::LoadTop), LoadTop1, LoadTop0);

  // What a save may overwrite: a change made elsewhere since is asked about.
  bootopts::RememberOptionsAsRead();
  access.End();
  saveOff.loaded = true;
}

void TMultPageDlg::WriteIni() {
  bootopts::OptionsAccess access;

  WriteOption(Key::BootWin, Flag(BootWin1));
  WriteOption(Key::BootGUI, Flag(BootGUI1));
  WriteOption(Key::BootMenu, Flag(BootMenu1));
  WriteOption(Key::BootMenuDelay, BootMenuDelay->Text());
  WriteOption(Key::BootKeys, Flag(BootKeys1));
  WriteOption(Key::BootDelay, BootDelay->Text());
  WriteOption(Key::Logo, Flag(Logo1));
  WriteOption(Key::DrvSpace, Flag(DrvSpace1));
  WriteOption(Key::DblSpace, Flag(DblSpace1));
  WriteOption(Key::DoubleBuffer, Flag(DoubleBuffer1));
  WriteOption(Key::Network, Flag(NetWork1));
  WriteOption(Key::BootWarn, Flag(BootWarn1));
  WriteOption(Key::LoadTop, Flag(LoadTop1));

  // Numbered as the menu will be: the full numbering while the network
  // entry is offered. The first checked of BM1 to BM7 counts, else BM8;
  // a checked BM4 gives 4 under either numbering.
  const auto numbering = OwnEnabled(BM4) ? bootopts::Numbering::Full : bootopts::Numbering::Short;
  const std::array<const vcl::TRadioButton*, bootopts::kMenuEntries - 1> first{BM1, BM2, BM3, BM4, BM5, BM6, BM7};
  int entry = bootopts::kMenuEntries;
  for (int i = 0; i < bootopts::kMenuEntries - 1; ++i) {
    if (first[static_cast<size_t>(i)]->Checked()) {
      entry = i + 1;
      break;
    }
  }
  const int number = entry == 4 ? 4 : bootopts::MenuNumberOf(entry, numbering);
  WriteOption(Key::BootMenuDefault, QString::number(number));

  access.End();
}
