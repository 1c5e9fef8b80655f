// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The dialog's construction and the rules that tie its controls together.
// The generated form names its root after the form, MultPageDlg; read it
// before the global of that name is declared.
#include "ui_Bootmenu.h"
// (keep above)
#include "Bootmenu.h"

#include "bootopts/store.h"

TMultPageDlg* MultPageDlg = nullptr;

TMultPageDlg::TMultPageDlg(QWidget* parent)
    : vcl::TForm(parent), ui_(std::make_unique<Ui::TMultPageDlg>()) {
  ui_->setupUi(this);

  ButtonPanel = ui_->ButtonPanel;
  TabSet = ui_->TabSet;
  Notebook = ui_->Notebook;
  OKBtn = ui_->OKBtn;
  CancelBtn = ui_->CancelBtn;
  HelpBtn = ui_->HelpBtn;
  GroupBox1 = ui_->GroupBox1;
  BootKeys1 = ui_->BootKeys1;
  BootKeys0 = ui_->BootKeys0;
  GroupBox4 = ui_->GroupBox4;
  GroupBox5 = ui_->GroupBox5;
  BootWin1 = ui_->BootWin1;
  BootWin0 = ui_->BootWin0;
  BootMenu1 = ui_->BootMenu1;
  BootMenu0 = ui_->BootMenu0;
  GroupBox6 = ui_->GroupBox6;
  BootGUI1 = ui_->BootGUI1;
  Panel1 = ui_->Panel1;
  Label1 = ui_->Label1;
  Label3 = ui_->Label3;
  Label2 = ui_->Label2;
  GroupBox2 = ui_->GroupBox2;
  DrvSpace1 = ui_->DrvSpace1;
  DrvSpace0 = ui_->DrvSpace0;
  GroupBox3 = ui_->GroupBox3;
  DblSpace1 = ui_->DblSpace1;
  DblSpace0 = ui_->DblSpace0;
  GroupBox7 = ui_->GroupBox7;
  DoubleBuffer1 = ui_->DoubleBuffer1;
  DoubleBuffer0 = ui_->DoubleBuffer0;
  GroupBox8 = ui_->GroupBox8;
  NetWork1 = ui_->NetWork1;
  NetWork0 = ui_->NetWork0;
  Panel2 = ui_->Panel2;
  GroupBox10 = ui_->GroupBox10;
  BootWarn1 = ui_->BootWarn1;
  BootWarn0 = ui_->BootWarn0;
  GroupBox11 = ui_->GroupBox11;
  LoadTop1 = ui_->LoadTop1;
  LoadTop0 = ui_->LoadTop0;
  GroupBox12 = ui_->GroupBox12;
  BootDelay = ui_->BootDelay;
  BootMenuDelay = ui_->BootMenuDelay;
  Panel3 = ui_->Panel3;
  BM1 = ui_->BM1;
  BM2 = ui_->BM2;
  BM3 = ui_->BM3;
  BM4 = ui_->BM4;
  BM5 = ui_->BM5;
  BM6 = ui_->BM6;
  BM7 = ui_->BM7;
  BM8 = ui_->BM8;
  Panel4 = ui_->Panel4;
  Label4 = ui_->Label4;
  BitBtn1 = ui_->BitBtn1;
  GroupBox13 = ui_->GroupBox13;
  Logo1 = ui_->Logo1;
  Logo0 = ui_->Logo0;
  BootGUI0 = ui_->BootGUI0;
  IsIBM = ui_->IsIBM;

  SetActiveControl(OKBtn);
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

void TMultPageDlg::FormShow(QObject*) {
  const int32_t version = bootopts::WinMajor * 100 + bootopts::WinMinor;
  const QString text = version < 395
                           ? QStringLiteral("%1.%2").arg(bootopts::WinMajor).arg(bootopts::WinMinor)
                           : QStringLiteral("95");
  Label1->SetCaption(tr("Win %1").arg(text));
}

void TMultPageDlg::TabSetClick(QObject*) { Notebook->SetPageIndex(TabSet->TabIndex()); }

// Previous DOS: the Windows start-up choices do not apply.
void TMultPageDlg::BootWin0Click(QObject*) {
  BootGUI1->setEnabled(false);
  BootGUI0->setEnabled(false);
  BootMenu0->SetChecked(true);
  BootMenu1->setEnabled(false);
  BootMenu0->setEnabled(false);
}

void TMultPageDlg::BootWin1Click(QObject*) {
  BootGUI1->setEnabled(true);
  BootGUI0->setEnabled(true);
  BootMenu1->setEnabled(true);
  BootMenu0->setEnabled(true);
}

// Without the network the menu has no "safe mode with network" entry; a
// choice of it falls back to plain safe mode.
void TMultPageDlg::NetWork0Click(QObject*) {
  BM4->setEnabled(false);
  if (BM4->Checked()) BM3->SetChecked(true);
}

void TMultPageDlg::NetWork1Click(QObject*) { BM4->setEnabled(true); }

// The logo wait has no lower limit of its own; stepping below 0 is undone
// here (setting 0 comes back through this handler once, finding 0).
void TMultPageDlg::BootDelayChange(QObject*) {
  if (BootDelay->Value() < 0) BootDelay->SetValue(0);
}
