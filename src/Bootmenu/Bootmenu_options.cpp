// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Loading the dialog from the options file and saving it back.
#include <array>
#include <stdexcept>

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
void CheckPair(uint16_t v, vcl::TRadioButton* on, vcl::TRadioButton* off) { (v == 1 ? on : off)->SetChecked(true); }

QString Flag(const vcl::TRadioButton* on) { return on->Checked() ? QStringLiteral("1") : QStringLiteral("0"); }

// Numbered as the menu will be: the full numbering while the network
// entry is offered. The first checked of BM1 to BM7 counts, else BM8;
// a checked BM4 gives 4 under either numbering.
int MenuDefaultNumber(const TMultPageDlg& d) {
  const auto numbering = OwnEnabled(d.BM4) ? bootopts::Numbering::Full : bootopts::Numbering::Short;
  const std::array<const vcl::TRadioButton*, bootopts::kMenuEntries - 1> first{d.BM1, d.BM2, d.BM3, d.BM4,
                                                                               d.BM5, d.BM6, d.BM7};
  int entry = bootopts::kMenuEntries;
  for (int i = 0; i < bootopts::kMenuEntries - 1; ++i) {
    if (first[static_cast<size_t>(i)]->Checked()) {
      entry = i + 1;
      break;
    }
  }
  return entry == 4 ? 4 : bootopts::MenuNumberOf(entry, numbering);
}

// The text a save writes for key, as the dialog shows it.
QString ShownValue(const TMultPageDlg& d, Key key) {
  switch (key) {
    case Key::BootWin: return Flag(d.BootWin1);
    case Key::BootGUI: return Flag(d.BootGUI1);
    case Key::BootMenu: return Flag(d.BootMenu1);
    case Key::Network: return Flag(d.NetWork1);
    case Key::BootMenuDefault: return QString::number(MenuDefaultNumber(d));
    case Key::BootMenuDelay: return d.BootMenuDelay->Text();
    case Key::BootKeys: return Flag(d.BootKeys1);
    case Key::BootDelay: return d.BootDelay->Text();
    case Key::Logo: return Flag(d.Logo1);
    case Key::DrvSpace: return Flag(d.DrvSpace1);
    case Key::DblSpace: return Flag(d.DblSpace1);
    case Key::DoubleBuffer: return Flag(d.DoubleBuffer1);
    case Key::BootWarn: return Flag(d.BootWarn1);
    case Key::LoadTop: return Flag(d.LoadTop1);
    case Key::BootMulti: break;  // read only
  }
  throw std::logic_error("no control writes this option");
}

}  // namespace

// Creating the dialog: the load, every option read into its control.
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

// The save: every control written into its option, in the order of a save.
void TMultPageDlg::WriteIni() {
  bootopts::OptionsAccess access;
  for (const Key key : bootopts::kWriteOrder) WriteOption(key, ShownValue(*this, key));
  access.End();
}
