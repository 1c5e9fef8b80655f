// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The dialog's construction and the rules that tie its controls together.
#include "Bootmenu.h"

#include <utility>

#include "bootopts/options.h"
#include "bootopts/options_file.h"
#include "bootopts/store.h"

TMultPageDlg* MultPageDlg = nullptr;

TMultPageDlg::TMultPageDlg(QWidget* parent) : vcl::TForm(parent) {
  setupUi(this);

  SetActiveControl(OKBtn);
  // The spin edits set no limits; a reader is told what the file keeps.
  for (const auto& [spin, key] :
       {std::pair{BootMenuDelay, bootopts::Key::BootMenuDelay}, std::pair{BootDelay, bootopts::Key::BootDelay}})
    spin->SetToldRange(bootopts::OptionOf(key).lowest, bootopts::OptionOf(key).highest);
  // Fonts come from the layout as faces plus the property fontHeight, which
  // the scaling applies.
  ScaleFromDesign();

  // Bound only now, so the layout's initial states run no handler.
  OnCreate = [this](QObject* s) { FormCreate(s); };
  OnShow = [this](QObject* s) { FormShow(s); };
  TabSet->OnClick = [this](QObject* s) { TabSetClick(s); };
  BootWin1->OnClick = [this](QObject* s) { BootWin1Click(s); };
  BootWin0->OnClick = [this](QObject* s) { BootWin0Click(s); };
  NetWork1->OnClick = [this](QObject* s) { NetWork1Click(s); };
  NetWork0->OnClick = [this](QObject* s) { NetWork0Click(s); };
  BootDelay->OnChange = [this](QObject* s) { BootDelayChange(s); };
  OKBtn->OnClick = [this](QObject* s) { OKBtnClick(s); };
  CancelBtn->OnClick = [this](QObject* s) { CancelBtnClick(s); };
  HelpBtn->OnClick = [this](QObject* s) { HelpBtnClick(s); };
  BitBtn1->OnClick = [this](QObject* s) { BitBtn1Click(s); };
}

TMultPageDlg::~TMultPageDlg() = default;

// Showing the dialog: the Windows version in its title label.
void TMultPageDlg::FormShow(QObject*) {
  const bootopts::WindowsVersion version{bootopts::WinMajor, bootopts::WinMinor};
  const QString text =
      version.BeforeWindows95() ? QStringLiteral("%1.%2").arg(version.major).arg(version.minor) : QStringLiteral("95");
  Label1->SetCaption(tr("Win %1").arg(text));
  DescribeForReaders();
}

// A reader says it after the caption, which stays the program's name,
// whenever the window comes up (at the start, back from a box or the
// help): the page shown and the file.
void TMultPageDlg::DescribeForReaders() {
  const QString file = tr("%1 を編集しています。").arg(QString::fromStdString(bootopts::DescribeOptionsFile()));
  const vcl::TPage* page = Notebook->Page(Notebook->PageIndex());
  setAccessibleDescription(page ? tr("%1 ページ。").arg(page->Caption()) + file : file);
}

// A tab chosen: its page.
void TMultPageDlg::TabSetClick(QObject*) {
  Notebook->SetPageIndex(TabSet->TabIndex());
  DescribeForReaders();
}

// Start Previous DOS (BootWin=0): the Windows start-up choices do not apply.
void TMultPageDlg::BootWin0Click(QObject*) {
  BootGUI1->setEnabled(false);
  BootGUI0->setEnabled(false);
  BootMenu0->SetChecked(true);
  BootMenu1->setEnabled(false);
  BootMenu0->setEnabled(false);
}

// Start Windows (BootWin=1): its start-up choices apply again.
void TMultPageDlg::BootWin1Click(QObject*) {
  BootGUI1->setEnabled(true);
  BootGUI0->setEnabled(true);
  BootMenu1->setEnabled(true);
  BootMenu0->setEnabled(true);
}

// Network off (Network=0): the menu has no "safe mode with network" entry;
// a choice of it falls back to plain safe mode.
void TMultPageDlg::NetWork0Click(QObject*) {
  BM4->setEnabled(false);
  if (BM4->Checked()) BM3->SetChecked(true);
}

// Network on (Network=1): the menu offers "safe mode with network".
void TMultPageDlg::NetWork1Click(QObject*) { BM4->setEnabled(true); }

// The logo wait changed (BootDelay): it has no lower limit of its own;
// stepping below 0 is undone here (setting 0 comes back through this
// handler once, finding 0).
void TMultPageDlg::BootDelayChange(QObject*) {
  if (BootDelay->Value() < 0) BootDelay->SetValue(0);
}
