// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The configuration dialog: one window with the command column, four option
// pages and the tabs that switch them. The controls are built from
// Bootmenu.ui; the handlers below hold everything the dialog does.
#pragma once

#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/tabs.h"

// The generated form names its root after the form, MultPageDlg: it is
// read before the global of that name is declared below.
#include "ui_Bootmenu.h"

// The controls are the generated form's members, in the form's order, under
// the names the form gives them.
class TMultPageDlg : public vcl::TForm, public Ui::TMultPageDlg {
  Q_OBJECT

 public:
  explicit TMultPageDlg(QWidget* parent = nullptr);
  ~TMultPageDlg() override;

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
  // The accessible description: the page shown and the file edited.
  void DescribeForReaders();
};

extern TMultPageDlg* MultPageDlg;
