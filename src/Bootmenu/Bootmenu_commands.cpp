// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The command column: Save, Cancel, Help, Reboot.
#include "Bootmenu.h"
#include "own_enabled.h"
#include "platform/win/help.h"
#include "platform/win/restart.h"

// A save that could not be written raises out of WriteIni before Close: the
// application shows the error and the dialog stays open as it was.
void TMultPageDlg::OKBtnClick(QObject*) {
  WriteIni();
  Close();
}

void TMultPageDlg::CancelBtnClick(QObject*) { Close(); }

void TMultPageDlg::HelpBtnClick(QObject*) {
  vcl::Application->SetHelpFile(QStringLiteral("Tovaki.hlp"));
  vcl::Application->HelpCommand(win::HELP_INDEX, 0);
}

// The settings are written before the question, so a "no" keeps them.
void TMultPageDlg::BitBtn1Click(QObject*) {
  if (OwnEnabled(OKBtn)) WriteIni();
  const int answer = vcl::MessageDlg(tr("  再起動しますか？  "), vcl::TMsgDlgType::mtConfirmation,
                                     vcl::mbOK | vcl::mbCancel, 0);
  if (answer == vcl::mrCancel) return;
  if (win::ExitWindows(win::EW_REBOOTSYSTEM, 0) == 0) {
    const QByteArray text = tr("再起動できません").toUtf8();
    const QByteArray caption = tr("Warning").toUtf8();
    vcl::Application->MessageBox(text.constData(), caption.constData(), 0x10);
  }
}
