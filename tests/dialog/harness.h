// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The machine and the dialog as the program meets them, for the dialog's
// tests: drive C: is a fresh host directory holding the options file, and
// the dialog is created the way start-up creates it.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Bootmenu/Bootmenu.h"
#include "support/testutil.h"

namespace dialogtest {

// An options file as Windows 95 leaves one: sections "Paths" and "Options"
// (holding `options`, one "key=value" each), CRLF line ends.
std::string MsdosSys(const std::vector<std::string>& options);

// Drive C: (the boot drive) is a new temporary directory, Windows reports
// 3.95, no restart is possible, the store is as at program start.
class Machine {
 public:
  Machine();
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Maps C: to another host directory (a mount point, say).
  void MapC(const std::string& hostDir);
  const std::string& root() const { return root_; }
  std::string file(const std::string& name = "MSDOS.SYS") const { return root_ + "/" + name; }
  void Write(const std::string& bytes, const std::string& name = "MSDOS.SYS") const;
  std::string Read(const std::string& name = "MSDOS.SYS") const;
  bool Exists(const std::string& name = "MSDOS.SYS") const;

 private:
  testutil::TempDir dir_;
  std::string root_;
};

// The dialog with every bound handler counted (the count goes up before
// the handler runs, so nested runs count too).
class CountedDlg : public TMultPageDlg {
 public:
  CountedDlg();
  int Calls(const std::string& handler) const;
  void ResetCalls() { calls_.clear(); }

 private:
  void count(vcl::TNotifyEvent& event, const std::string& name);
  std::map<std::string, int> calls_;
};

// Creates the dialog as start-up does (CreateForm: construction, then
// FormCreate), after deleting the one a previous call made; optionally
// shows it as Run does and waits until it is exposed.
CountedDlg* OpenDialog(bool show = true);
// Deletes the dialog OpenDialog made, if any.
void CloseDialog();

// What a modal box showed.
struct SeenBox {
  QString title;
  QString text;
  QStringList accessible;  // its AccessibleTexts
  QStringList buttons;     // the captions of its buttons, left to right
};

// What a screen reader can say of a window: the window title, and the name
// and description of every object of its accessibility tree and of every
// widget in it, each as "Role name: text".
QStringList AccessibleTexts(QWidget* window);
// Runs action; every modal window that opens meanwhile is recorded and
// answered with the next of keys (Esc once they run out).
std::vector<SeenBox> AnswerModals(const std::function<void()>& action, std::vector<int> keys = {});

// Checked, enabled and text of every radio button, spin edit and button,
// to show that nothing changed.
std::map<QString, QString> Snapshot(const TMultPageDlg& dlg);

// A left click where a user aims: a radio button on its circle, any
// other control in its middle.
void Click(QWidget* w);

// Clicks tab `index` of the dialog's tab set.
void ClickTab(TMultPageDlg& dlg, int index);

}  // namespace dialogtest
