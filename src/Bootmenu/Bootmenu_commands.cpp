// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The command column: Save, Cancel, Help, Reboot.
#include <QCoreApplication>

#include "Bootmenu.h"
#include "bootopts/store.h"
#include "own_enabled.h"
#include "platform/vcl/application.h"
#include "platform/vcl/msgdlg.h"
#include "platform/win/help.h"
#include "platform/win/msgbox.h"
#include "platform/win/restart.h"

namespace {

// After a save that went through: when it could not keep the file it
// replaced, a box says so and why (the save stands).
void SayIfNoCopyKept() {
  const auto& why = bootopts::CopyNotKept();
  if (!why) return;
  vcl::MessageDlg(QString::fromStdString(*why), vcl::TMsgDlgType::mtWarning, vcl::mbOK, 0);
}

// WriteIni, but when another program changed the options file since the
// dialog read it, only after the user agreed to overwrite that change.
// False when they kept it: nothing is written.
bool WriteOverOtherChange(TMultPageDlg& dlg) {
  try {
    dlg.WriteIni();
    SayIfNoCopyKept();
    return true;
  } catch (const bootopts::OptionsChangedError&) {
  }
  // A text of our own, not one of the dialog's: it has a context of its own.
  const QString text = QCoreApplication::translate("SaveConflict",
                                                   "Another program has changed %1 since Tovaki read it.\n\n"
                                                   "OK overwrites that change with the settings shown here; "
                                                   "Cancel keeps it and saves nothing.")
                           .arg(QString::fromStdString(bootopts::DescribeOptionsFile()));
  if (vcl::MessageDlg(text, vcl::TMsgDlgType::mtWarning, vcl::mbOK | vcl::mbCancel, 0) != vcl::mrOk) return false;
  bootopts::OverwriteOptionsChange();
  dlg.WriteIni();
  SayIfNoCopyKept();
  return true;
}

}  // namespace

// Save. A save that could not be written raises out of WriteIni before
// Close: the application shows the error and the dialog stays open as it was.
void TMultPageDlg::OKBtnClick(QObject*) {
  if (!WriteOverOtherChange(*this)) return;
  Close();
}

// Cancel: nothing is written.
void TMultPageDlg::CancelBtnClick(QObject*) { Close(); }

// Help: the help file's contents.
void TMultPageDlg::HelpBtnClick(QObject*) {
  vcl::Application->SetHelpFile(QStringLiteral("Tovaki.hlp"));
  vcl::Application->HelpCommand(win::HELP_INDEX, 0);
}

// Reboot. The settings are written before the question, so a "no" keeps them.
void TMultPageDlg::BitBtn1Click(QObject*) {
  if (OwnEnabled(OKBtn) && !WriteOverOtherChange(*this)) return;
  const int answer =
      vcl::MessageDlg(tr("  再起動しますか？  "), vcl::TMsgDlgType::mtConfirmation, vcl::mbOK | vcl::mbCancel, 0);
  if (answer == vcl::mrCancel) return;
  if (win::ExitWindows(win::EW_REBOOTSYSTEM, 0) == 0) {
    QString shown = tr("再起動できません");
    // How a restart becomes possible, when the host knows.
    if (!win::RestartHint().empty()) shown += QStringLiteral("\n\n") + QString::fromStdString(win::RestartHint());
    const QByteArray text = shown.toUtf8();
    const QByteArray caption = tr("Warning").toUtf8();
    vcl::Application->MessageBox(text.constData(), caption.constData(), win::MB_ICONSTOP);
  }
}
