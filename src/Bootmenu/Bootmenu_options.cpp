// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Loading the dialog from the options file and saving it back.
#include <QStringEncoder>
#include <array>

#include "Bootmenu.h"
#include "own_enabled.h"
#include "bootopts/store.h"
#include "platform/win/profile.h"

namespace {

constexpr const char* kSection = "Options";

uint16_t ReadOption(const char* key, int def) {
  return win::GetPrivateProfileInt(kSection, key, def, bootopts::OptionsFileName);
}

// The file's text is in the Japanese Windows code page, as the machine that
// boots from it reads it.
void WriteOption(const char* key, const QString& value) {
  QStringEncoder cp932("windows-31j");
  const QByteArray bytes = cp932.isValid() ? QByteArray(cp932.encode(value)) : value.toUtf8();
  win::WritePrivateProfileString(kSection, key, bytes.constData(), bootopts::OptionsFileName);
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

  if (ReadOption("BootWin", 1) == 1) {
    BootWin1->SetChecked(true);
    BM1->SetChecked(true);
  } else {
    BootWin0->SetChecked(true);
    BM8->SetChecked(true);
  }
  if (ReadOption("BootMulti", 0) == 0) OKBtn->setEnabled(false);
  CheckPair(ReadOption("BootGUI", 1), BootGUI1, BootGUI0);
  CheckPair(ReadOption("BootMenu", 1), BootMenu1, BootMenu0);
  if (ReadOption("Network", 0) == 1) {
    NetWork1->SetChecked(true);
  } else {
    NetWork0->SetChecked(true);
    BM4->setEnabled(false);
  }

  // Without the network entry the numbers after 3 shift down by one; 8
  // names the last entry either way. Other numbers leave the entry that
  // "BootWin" chose.
  const uint16_t menuDefault = ReadOption("BootMenuDefault", 1);
  const std::array<vcl::TRadioButton*, 8> full{BM1, BM2, BM3, BM4, BM5, BM6, BM7, BM8};
  const std::array<vcl::TRadioButton*, 8> shortened{BM1, BM2, BM3, BM5, BM6, BM7, BM8, BM8};
  if (menuDefault >= 1 && menuDefault <= 8) {
    (NetWork1->Checked() ? full : shortened)[menuDefault - 1]->SetChecked(true);
    if (menuDefault == 6) BootGUI0->SetChecked(true);
  }

  BootMenuDelay->SetText(QString::number(ReadOption("BootMenuDelay", 30)));
  CheckPair(ReadOption("BootKeys", 1), BootKeys1, BootKeys0);
  BootDelay->SetText(QString::number(ReadOption("BootDelay", 2)));
  CheckPair(ReadOption("Logo", 1), Logo1, Logo0);
  CheckPair(ReadOption("DrvSpace", 1), DrvSpace1, DrvSpace0);
  CheckPair(ReadOption("DblSpace", 1), DblSpace1, DblSpace0);
  CheckPair(ReadOption("DoubleBuffer", 0), DoubleBuffer1, DoubleBuffer0);
  CheckPair(ReadOption("BootWarn", 1), BootWarn1, BootWarn0);
  CheckPair(ReadOption("LoadTop", 1), LoadTop1, LoadTop0);

  access.End();
  saveOff.loaded = true;
}

void TMultPageDlg::WriteIni() {
  bootopts::OptionsAccess access;

  WriteOption("BootWin", Flag(BootWin1));
  WriteOption("BootGUI", Flag(BootGUI1));
  WriteOption("BootMenu", Flag(BootMenu1));
  WriteOption("BootMenuDelay", BootMenuDelay->Text());
  WriteOption("BootKeys", Flag(BootKeys1));
  WriteOption("BootDelay", BootDelay->Text());
  WriteOption("Logo", Flag(Logo1));
  WriteOption("DrvSpace", Flag(DrvSpace1));
  WriteOption("DblSpace", Flag(DblSpace1));
  WriteOption("DoubleBuffer", Flag(DoubleBuffer1));
  WriteOption("NetWork", Flag(NetWork1));
  WriteOption("BootWarn", Flag(BootWarn1));
  WriteOption("LoadTop", Flag(LoadTop1));

  // Numbered as the menu will be: with the network entry offered 1 to 8,
  // without it every entry after 3 one lower.
  const bool full = OwnEnabled(BM4);
  const char* number = full ? "8" : "7";
  if (BM1->Checked()) number = "1";
  else if (BM2->Checked()) number = "2";
  else if (BM3->Checked()) number = "3";
  else if (BM4->Checked()) number = "4";
  else if (BM5->Checked()) number = full ? "5" : "4";
  else if (BM6->Checked()) number = full ? "6" : "5";
  else if (BM7->Checked()) number = full ? "7" : "6";
  WriteOption("BootMenuDefault", QString::fromLatin1(number));

  access.End();
}
