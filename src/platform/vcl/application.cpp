// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "application.h"

#include <QApplication>
#include <QFont>

#include "forms.h"
#include "look.h"
#include "platform/win/help.h"
#include "platform/win/language.h"
#include "platform/win/msgbox.h"

namespace vcl {

TApplication* Application = nullptr;

TApplication::TApplication(bool classicLook) {
  Application = this;
  if (classicLook) UseClassicLook();
  // The texts in the user's language, before any form reads them, and the
  // System face of that language.
  win::InstallUiTranslation();
  // The run ends when the main form closes, not when the last window does.
  QGuiApplication::setQuitOnLastWindowClosed(false);
}

TApplication::~TApplication() {
  const QList<TForm*> forms = forms_;
  forms_.clear();
  mainForm_ = nullptr;
  for (auto it = forms.rbegin(); it != forms.rend(); ++it) delete *it;
  if (Application == this) Application = nullptr;
}

void TApplication::SetTitle(const QString& title) { title_ = title; }

void TApplication::adoptForm(TForm* form) {
  forms_.append(form);
  const bool first = mainForm_ == nullptr;
  if (first) {
    mainForm_ = form;
    terminated_ = false;
  }
  form->DoCreate();
  if (first && mainForm_ == form) form->winId();
}

void TApplication::formDestroyed(TForm* form) {
  forms_.removeAll(form);
  if (mainForm_ == form) mainForm_ = nullptr;
}

int TApplication::Run() {
  if (!mainForm_) return 0;
  mainForm_->show();
  mainForm_->raise();
  mainForm_->activateWindow();
  if (!terminated_) {
    running_ = true;
    QApplication::exec();
    running_ = false;
  }
  return 0;
}

void TApplication::Terminate() {
  terminated_ = true;
  if (running_) QCoreApplication::exit(0);
}

bool TApplication::HelpCommand(unsigned command, unsigned long data) {
  const QByteArray file = helpFile_.toUtf8();
  return win::WinHelp(mainForm_, file.constData(), command, data);
}

bool TApplication::HelpContext(int context) {
  return HelpCommand(win::HELP_CONTEXT, static_cast<unsigned long>(context));
}

int TApplication::MessageBox(const char* text, const char* caption, unsigned flags) {
  // The box disables the other windows; the one active before gets the
  // activation back.
  QPointer<QWidget> active = QApplication::activeWindow();
  const int result = win::MessageBox(mainForm_, text, caption, flags);
  if (active) active->activateWindow();
  return result;
}

void TApplication::ShowException(const std::exception& error) {
  const QByteArray caption = title_.toUtf8();
  MessageBox(error.what(), caption.constData(), win::MB_ICONERROR);
}

}  // namespace vcl
