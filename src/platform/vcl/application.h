// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The application object.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <exception>

namespace vcl {

class TForm;

class TApplication : public QObject {
  Q_OBJECT

 public:
  // Needs a QApplication already constructed. Gives every window the look
  // of Windows 95 unless told that the user chose a style.
  explicit TApplication(bool classicLook = true);
  ~TApplication() override;

  QString Title() const { return title_; }
  void SetTitle(const QString& title);
  QString HelpFile() const { return helpFile_; }
  void SetHelpFile(const QString& file) { helpFile_ = file; }

  // Constructs the form (the constructor reads its layout and binds its
  // handlers), stores it in ref, runs its OnCreate; the first form created
  // is the main form and gets its window at once.
  template <class T>
  void CreateForm(T*& ref) {
    ref = new T();
    adoptForm(ref);
  }
  TForm* MainForm() const { return mainForm_; }

  // Shows the main form and dispatches events until it is closed.
  int Run();
  // Requested by closing the main form.
  void Terminate();
  bool Terminated() const { return terminated_; }

  // WinHelp with the main form as owner and the current help file.
  bool HelpCommand(unsigned command, unsigned long data);
  bool HelpContext(int context);

  // The system message box, owned by the main form.
  int MessageBox(const char* text, const char* caption, unsigned flags);

  // The error box: error icon, the error's text, the title as caption.
  void ShowException(const std::exception& error);

 private:
  friend class TForm;
  void adoptForm(TForm* form);
  void formDestroyed(TForm* form);

  QString title_;
  QString helpFile_;
  TForm* mainForm_ = nullptr;
  QList<TForm*> forms_;
  bool terminated_ = false;
  bool running_ = false;
};

extern TApplication* Application;

}  // namespace vcl
