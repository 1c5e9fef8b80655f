// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "harness.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "bootopts/store.h"
#include "bootopts/testing.h"
#include "platform/dos/drive.h"
#include "platform/dos/hostdir_drive.h"
#include "platform/vcl/application.h"
#include "platform/vcl/scale.h"
#include "platform/vcl/testing.h"
#include "platform/win/restart.h"
#include "platform/win/version.h"

namespace dialogtest {

// Sets up a machine for the dialog's tests and works the dialog as a user would. A Machine resets
// process-wide state (screen scale, drives, reported version, restart command, store) and maps C:
// to a host directory. OpenDialog then makes the one dialog that exists at a time, which g_dialog
// tracks and CloseDialog deletes. Tests act through Click and ClickTab, wrap whatever may open a
// modal box in AnswerModals, and compare Snapshot maps taken before and after. The Machine should
// outlive the dialog; its destructor closes the dialog before it unmounts the drives.
std::string MsdosSys(const std::vector<std::string>& options) {
  std::string s =
      "[Paths]\r\n"
      "WinDir=C:\\WINDOWS\r\n"
      "WinBootDir=C:\\WINDOWS\r\n"
      "HostWinBootDrv=C\r\n"
      "\r\n"
      "[Options]\r\n";
  for (const auto& line : options) s += line + "\r\n";
  s += ";\r\n"
       ";The following lines are required for compatibility with other programs.\r\n"
       ";Do not remove them (MSDOS.SYS needs to be >1024 bytes).\r\n";
  // Nineteen lines, a to s, of 73 bytes each (semicolon, 69 x, the letter, CR LF) add 1387 bytes,
  // which alone takes the file past 1024.
  for (char c = 'a'; c <= 's'; ++c) s += ";" + std::string(69, 'x') + c + "\r\n";
  return s;
}

// The settings made here are process-wide, so a test starts from known values whatever ran before
// it. dir_ is declared before root_, so its path exists when root_ is initialised.
Machine::Machine() : root_(dir_.path()) {
  vcl::SetScreenPixelsPerInch(vcl::kDesignPixelsPerInch);
  dos::UnmountAllDrives();
  MapC(root_);
  dos::SetBootDrive('C');
  win::SetReportedVersion(3, 95);
  win::SetRestartCommand({});
  bootopts::ResetStoreState();
}

Machine::~Machine() {
  CloseDialog();
  dos::UnmountAllDrives();
}

void Machine::MapC(const std::string& hostDir) {
  // root_ moves along, so that file, Read and Write follow the mapping; dir_ keeps owning the
  // first directory.
  root_ = hostDir;
  dos::MountDrive('C', dos::OpenHostDirectory(hostDir));
}

void Machine::Write(const std::string& bytes, const std::string& name) const {
  testutil::WriteBytes(file(name), bytes);
}

std::string Machine::Read(const std::string& name) const { return testutil::ReadBytes(file(name)); }

bool Machine::Exists(const std::string& name) const { return testutil::Exists(file(name)); }

// The base constructor has bound the handlers by now and OnCreate has yet to run, so FormCreate is
// counted too.
CountedDlg::CountedDlg() {
  count(OnCreate, "FormCreate");
  count(OnShow, "FormShow");
  count(TabSet->OnClick, "TabSetClick");
  count(BootWin1->OnClick, "BootWin1Click");
  count(BootWin0->OnClick, "BootWin0Click");
  count(NetWork1->OnClick, "NetWork1Click");
  count(NetWork0->OnClick, "NetWork0Click");
  count(BootDelay->OnChange, "BootDelayChange");
  count(OKBtn->OnClick, "OKBtnClick");
  count(CancelBtn->OnClick, "CancelBtnClick");
  count(HelpBtn->OnClick, "HelpBtnClick");
  count(BitBtn1->OnClick, "BitBtn1Click");
}

void CountedDlg::count(vcl::TNotifyEvent& event, const std::string& name) {
  // Copied before event is overwritten, and captured by value; reading event inside the lambda
  // would make it call itself.
  vcl::TNotifyEvent bound = event;
  event = [this, bound, name](QObject* sender) {
    ++calls_[name];
    if (bound) bound(sender);
  };
}

int CountedDlg::Calls(const std::string& handler) const {
  auto it = calls_.find(handler);
  return it == calls_.end() ? 0 : it->second;
}

namespace {
// Turns null by itself if the dialog is deleted elsewhere, so CloseDialog cannot delete it twice.
QPointer<CountedDlg> g_dialog;
}

CountedDlg* OpenDialog(bool show) {
  CloseDialog();
  CountedDlg* dlg = nullptr;
  vcl::Application->SetHelpFile(QStringLiteral("TOVAKI.HLP"));
  vcl::Application->CreateForm(dlg);
  MultPageDlg = dlg;
  g_dialog = dlg;
  if (show) {
    dlg->show();
    if (!QTest::qWaitForWindowExposed(dlg)) ADD_FAILURE() << "the dialog was not exposed";
    QApplication::setActiveWindow(dlg);
  }
  return dlg;
}

void CloseDialog() {
  if (g_dialog) delete g_dialog.data();
  g_dialog = nullptr;
  MultPageDlg = nullptr;
}

namespace {

// A QMessageBox gives its own text; any other window is read from its labels, empty ones left out.
QString TextOf(QWidget* box) {
  if (auto* mb = qobject_cast<QMessageBox*>(box)) return mb->text();
  QStringList parts;
  for (QLabel* label : box->findChildren<QLabel*>()) {
    if (!label->text().isEmpty()) parts << label->text();
  }
  return parts.join(QLatin1Char('\n'));
}

void AddAccessible(QAccessibleInterface* iface, QStringList& out, int depth) {
  if (!iface || !iface->isValid() || depth > 40) return;
  const QString role = QString::number(static_cast<int>(iface->role()));
  for (const QAccessible::Text kind : {QAccessible::Name, QAccessible::Description}) {
    const QString text = iface->text(kind);
    // One call of arg with all three strings, so a percent sign inside text is not taken for a
    // place marker.
    if (!text.isEmpty()) out << QStringLiteral("%1 %2: %3").arg(role, QString::number(kind), text);
  }
  for (int i = 0; i < iface->childCount(); ++i) AddAccessible(iface->child(i), out, depth + 1);
}

QStringList ButtonsOf(QWidget* box) {
  QList<QAbstractButton*> buttons = box->findChildren<QAbstractButton*>();
  // findChildren follows the object tree, not the screen, hence the sort by global x.
  std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
    return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
  });
  QStringList captions;
  for (QAbstractButton* b : buttons)
    if (b->isVisible()) captions << b->text();
  return captions;
}

}  // namespace

QStringList AccessibleTexts(QWidget* window) {
  QStringList out{QStringLiteral("window title: ") + window->windowTitle()};
  AddAccessible(QAccessible::queryAccessibleInterface(window), out, 0);
  for (QWidget* w : window->findChildren<QWidget*>()) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    if (!iface) continue;
    for (const QAccessible::Text kind : {QAccessible::Name, QAccessible::Description}) {
      const QString text = iface->text(kind);
      if (!text.isEmpty()) out << QStringLiteral("%1 %2: %3").arg(w->objectName(), QString::number(kind), text);
    }
  }
  return out;
}

std::vector<SeenBox> AnswerModals(const std::function<void()>& action, std::vector<int> keys) {
  std::vector<SeenBox> seen;
  QTimer timer;
  timer.setInterval(20);
  // A modal box keeps action from returning, but the box's event loop still fires this timer. The
  // first box gets keys[0], the second keys[1]; with one key given, a second box gets Esc. A box
  // still open at the next tick is recorded again.
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box || !box->isVisible()) return;
    seen.push_back({box->windowTitle(), TextOf(box), AccessibleTexts(box), ButtonsOf(box)});
    const int key = seen.size() <= keys.size() ? keys[seen.size() - 1] : Qt::Key_Escape;
    QWidget* target = box->focusWidget() ? box->focusWidget() : box;
    QTest::keyClick(target, static_cast<Qt::Key>(key));
  });
  timer.start();
  action();
  timer.stop();
  return seen;
}

std::map<QString, QString> Snapshot(const TMultPageDlg& dlg) {
  std::map<QString, QString> out;
  for (auto* b : dlg.findChildren<QAbstractButton*>()) {
    if (b->objectName().isEmpty()) continue;
    // Asking relative to the parent gives the button's own state, so a disabled ancestor does not
    // show here.
    out[b->objectName()] = QStringLiteral("%1 checked=%2 enabled=%3")
                               .arg(b->text())
                               .arg(b->isChecked())
                               .arg(b->isEnabledTo(b->parentWidget()));
  }
  for (auto* s : dlg.findChildren<vcl::TSpinEdit*>()) {
    out[s->objectName()] = QStringLiteral("text=%1 enabled=%2").arg(s->Text()).arg(s->isEnabled());
  }
  out[QStringLiteral("Notebook")] = QString::number(dlg.Notebook->PageIndex());
  out[QStringLiteral("TabSet")] = QString::number(dlg.TabSet->TabIndex());
  out[QStringLiteral("Label1")] = dlg.Label1->Caption();
  return out;
}

void Click(QWidget* w) {
  if (qobject_cast<QRadioButton*>(w)) {
    // A radio button reacts on its circle and label only, so the middle of a wide one with a short
    // caption may miss.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
  } else {
    QTest::mouseClick(w, Qt::LeftButton);
  }
}

void ClickTab(TMultPageDlg& dlg, int index) {
  QTest::mouseClick(dlg.TabSet, Qt::LeftButton, {}, dlg.TabSet->tabRect(index).center());
}

}  // namespace dialogtest
