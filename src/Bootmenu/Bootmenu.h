// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The configuration dialog: one window with the command column, four option
// pages and the tabs that switch them. The controls are built from
// Bootmenu.ui; the handlers below hold everything the dialog does.
#pragma once

#include <memory>

#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/tabs.h"

namespace Ui {
class TMultPageDlg;
}

class TMultPageDlg : public vcl::TForm {
  Q_OBJECT

 public:
  explicit TMultPageDlg(QWidget* parent = nullptr);
  ~TMultPageDlg() override;

  vcl::TPanel* ButtonPanel;
  vcl::TTabSet* TabSet;
  vcl::TNotebook* Notebook;
  vcl::TBitBtn* OKBtn;
  vcl::TBitBtn* CancelBtn;
  vcl::TBitBtn* HelpBtn;
  vcl::TGroupBox* GroupBox1;
  vcl::TRadioButton* BootKeys1;
  vcl::TRadioButton* BootKeys0;
  vcl::TGroupBox* GroupBox4;
  vcl::TGroupBox* GroupBox5;
  vcl::TRadioButton* BootWin1;
  vcl::TRadioButton* BootWin0;
  vcl::TRadioButton* BootMenu1;
  vcl::TRadioButton* BootMenu0;
  vcl::TGroupBox* GroupBox6;
  vcl::TRadioButton* BootGUI1;
  vcl::TPanel* Panel1;
  vcl::TLabel* Label1;
  vcl::TLabel* Label3;
  vcl::TLabel* Label2;
  vcl::TGroupBox* GroupBox2;
  vcl::TRadioButton* DrvSpace1;
  vcl::TRadioButton* DrvSpace0;
  vcl::TGroupBox* GroupBox3;
  vcl::TRadioButton* DblSpace1;
  vcl::TRadioButton* DblSpace0;
  vcl::TGroupBox* GroupBox7;
  vcl::TRadioButton* DoubleBuffer1;
  vcl::TRadioButton* DoubleBuffer0;
  vcl::TGroupBox* GroupBox8;
  vcl::TRadioButton* NetWork1;
  vcl::TRadioButton* NetWork0;
  vcl::TPanel* Panel2;
  vcl::TGroupBox* GroupBox10;
  vcl::TRadioButton* BootWarn1;
  vcl::TRadioButton* BootWarn0;
  vcl::TGroupBox* GroupBox11;
  vcl::TRadioButton* LoadTop1;
  vcl::TRadioButton* LoadTop0;
  vcl::TGroupBox* GroupBox12;
  vcl::TSpinEdit* BootDelay;
  vcl::TSpinEdit* BootMenuDelay;
  vcl::TPanel* Panel3;
  vcl::TRadioButton* BM1;
  vcl::TRadioButton* BM2;
  vcl::TRadioButton* BM3;
  vcl::TRadioButton* BM4;
  vcl::TRadioButton* BM5;
  vcl::TRadioButton* BM6;
  vcl::TRadioButton* BM7;
  vcl::TRadioButton* BM8;
  vcl::TPanel* Panel4;
  vcl::TLabel* Label4;
  vcl::TBitBtn* BitBtn1;
  vcl::TGroupBox* GroupBox13;
  vcl::TRadioButton* Logo1;
  vcl::TRadioButton* Logo0;
  vcl::TRadioButton* BootGUI0;
  vcl::TCheckBox* IsIBM;

  void FormCreate(QObject* Sender);
  void FormShow(QObject* Sender);
  void TabSetClick(QObject* Sender);
  void BootWin1Click(QObject* Sender);
  void BootWin0Click(QObject* Sender);
  void NetWork1Click(QObject* Sender);
  void NetWork0Click(QObject* Sender);
  void BootDelayChange(QObject* Sender);
  void OKBtnClick(QObject* Sender);
  void CancelBtnClick(QObject* Sender);
  void HelpBtnClick(QObject* Sender);
  void BitBtn1Click(QObject* Sender);
  void WriteIni();

 private:
  std::unique_ptr<Ui::TMultPageDlg> ui_;
};

extern TMultPageDlg* MultPageDlg;
