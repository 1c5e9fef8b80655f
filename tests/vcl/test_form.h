// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// A small form in the shape of the real dialog: a button column, a tab set
// and a notebook of two pages with radio groups, built in code with the
// same properties a layout gives.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <string>

#include <QLineEdit>

#include "platform/vcl/buttons.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/tabs.h"

namespace vcltest {

template <class T>
T* Make(QWidget* parent, const char* name, int tabOrder = -1, int helpContext = 0) {
  auto* w = new T(parent);
  w->setObjectName(QString::fromLatin1(name));
  if (tabOrder >= 0) w->setProperty("tabOrder", tabOrder);
  if (helpContext) w->setProperty("helpContext", helpContext);
  return w;
}

// Counts how often each handler ran, by control name.
struct Calls {
  std::map<std::string, int> count;
  vcl::TNotifyEvent Counter(std::string name) {
    return [this, name](QObject*) { ++count[name]; };
  }
  int operator[](const char* name) const {
    auto it = count.find(name);
    return it == count.end() ? 0 : it->second;
  }
};

class TestForm : public vcl::TForm {
 public:
  vcl::TPanel* ButtonPanel;
  vcl::TBitBtn* OKBtn;
  vcl::TBitBtn* CancelBtn;
  vcl::TBitBtn* HelpBtn;
  vcl::TSpinEdit* Delay;
  vcl::TCheckBox* Flag;
  vcl::TLabel* Caption;
  vcl::TTabSet* TabSet;
  vcl::TNotebook* Notebook;
  vcl::TPage* Page0;
  vcl::TRadioButton* R1;
  vcl::TRadioButton* R2;
  vcl::TRadioButton* R3;
  vcl::TPage* Page1;
  vcl::TPanel* Back;
  vcl::TGroupBox* GroupA;  // second in tab order, first created
  vcl::TRadioButton* A1;
  vcl::TRadioButton* A0;
  vcl::TGroupBox* GroupB;
  vcl::TRadioButton* B1;
  vcl::TRadioButton* B0;
  vcl::TSpinEdit* Wait;  // typing switched off
  Calls calls;

  TestForm() {
    setObjectName(QStringLiteral("TestForm"));
    setWindowTitle(QStringLiteral("Tovaki"));
    setFont(QFont(QStringLiteral("System")));
    setProperty("fontHeight", -16);
    resize(603, 359);

    ButtonPanel = Make<vcl::TPanel>(this, "ButtonPanel", 0);
    ButtonPanel->SetBevelOuter(0);
    ButtonPanel->setGeometry(499, 0, 104, 334);
    Caption = Make<vcl::TLabel>(ButtonPanel, "Caption");
    Caption->setGeometry(0, 137, 90, 24);
    Caption->setText(QStringLiteral("Version"));
    Caption->SetHint(QStringLiteral("Windows Version"));
    OKBtn = Make<vcl::TBitBtn>(ButtonPanel, "OKBtn", 0, 6000);
    OKBtn->setGeometry(1, 7, 94, 50);
    OKBtn->setText(QStringLiteral("Save"));
    OKBtn->SetKind(vcl::TBitBtnKind::bkOK);
    OKBtn->SetMargin(2);
    OKBtn->SetSpacing(-1);
    OKBtn->SetHint(QStringLiteral("Save Configuration"));
    CancelBtn = Make<vcl::TBitBtn>(ButtonPanel, "CancelBtn", 1, 7000);
    CancelBtn->setGeometry(1, 64, 94, 33);
    CancelBtn->setText(QStringLiteral("Cancel"));
    CancelBtn->SetKind(vcl::TBitBtnKind::bkCancel);
    HelpBtn = Make<vcl::TBitBtn>(ButtonPanel, "HelpBtn", 2);
    HelpBtn->setGeometry(1, 100, 94, 33);
    HelpBtn->setText(QStringLiteral("Help"));
    HelpBtn->SetKind(vcl::TBitBtnKind::bkHelp);
    Delay = Make<vcl::TSpinEdit>(ButtonPanel, "Delay", 3, 15);
    Delay->setGeometry(0, 205, 70, 41);
    Delay->SetHint(QStringLiteral("BootMenuDelay=n"));
    Flag = Make<vcl::TCheckBox>(ButtonPanel, "Flag", 4);
    Flag->setGeometry(8, 256, 17, 17);
    Flag->setVisible(false);

    TabSet = Make<vcl::TTabSet>(this, "TabSet", 1);
    TabSet->setGeometry(0, 334, 603, 25);

    Notebook = Make<vcl::TNotebook>(this, "Notebook", 2);
    Notebook->setGeometry(0, 0, 499, 334);
    Page0 = Make<vcl::TPage>(nullptr, "Page0", -1, 4000);
    Page0->SetCaption(QStringLiteral("Startup"));
    Notebook->addWidget(Page0);
    R1 = Radio(Page0, "R1", 0, 59, 59);
    R2 = Radio(Page0, "R2", 1, 59, 88);
    R3 = Radio(Page0, "R3", 2, 59, 117);

    Page1 = Make<vcl::TPage>(nullptr, "Page1", -1, 12000);
    Page1->SetCaption(QStringLiteral("Menu"));
    Notebook->addWidget(Page1);
    Back = Make<vcl::TPanel>(Page1, "Back", 3);
    Back->setGeometry(10, 20, 470, 294);
    GroupA = Make<vcl::TGroupBox>(Page1, "GroupA", 1, 15000);
    GroupA->setGeometry(29, 29, 412, 60);
    GroupA->setTitle(QStringLiteral("起動モード"));
    GroupA->SetHint(QStringLiteral("BootWin"));
    A1 = Radio(GroupA, "A1", 0, 29, 29, 15000);
    A0 = Radio(GroupA, "A0", 1, 196, 29, 15000);
    GroupB = Make<vcl::TGroupBox>(Page1, "GroupB", 0, 17000);
    GroupB->setGeometry(29, 98, 412, 60);
    GroupB->setTitle(QStringLiteral("ファンクションキー"));
    B1 = Radio(GroupB, "B1", 0, 29, 29, 17000);
    B0 = Radio(GroupB, "B0", 1, 196, 29);
    Wait = Make<vcl::TSpinEdit>(Page1, "Wait", 2, 26000);
    Wait->setGeometry(29, 200, 70, 41);
    Wait->SetEditorEnabled(false);
    Wait->SetValue(2);
    Notebook->setCurrentIndex(0);

    A1->SetChecked(true);
    B1->SetChecked(true);
    SetActiveControl(OKBtn);

    // Bound last, as a layout binds them.
    for (vcl::TRadioButton* r : {R1, R2, R3, A1, A0, B1, B0}) r->OnClick = calls.Counter(r->objectName().toStdString());
    OKBtn->OnClick = calls.Counter("OKBtn");
    CancelBtn->OnClick = calls.Counter("CancelBtn");
    HelpBtn->OnClick = calls.Counter("HelpBtn");
    Delay->OnChange = calls.Counter("Delay");
    Wait->OnChange = calls.Counter("Wait");
    TabSet->OnClick = [this](QObject*) {
      ++calls.count["TabSet"];
      Notebook->SetPageIndex(TabSet->TabIndex());
    };
  }

 private:
  vcl::TRadioButton* Radio(QWidget* parent, const char* name, int order, int x, int y, int help = 0) {
    auto* r = Make<vcl::TRadioButton>(parent, name, order, help);
    r->setGeometry(x, y, 138, 21);
    r->setText(QString::fromLatin1(name));
    r->SetHint(QString::fromLatin1(name) + QStringLiteral("=1"));
    return r;
  }
};

// Help requests in these tests name files that do not exist (VCLTEST-A.HLP,
// vcltest-b.hlp), so that a real viewer refuses them and opens nothing.

// The widget that real key presses would reach.
inline QWidget* KeyTarget(QWidget* window) {
  QWidget* f = QApplication::focusWidget();
  return f ? f : window;
}

inline void Key(QWidget* window, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QTest::keyClick(KeyTarget(window), key, mods);
}

// The control holding the keyboard focus (the spin edit for its field).
inline QWidget* Focused() {
  QWidget* f = QApplication::focusWidget();
  while (f && f->parentWidget() && !f->property("tabOrder").isValid()) f = f->parentWidget();
  return f;
}

inline std::string FocusedName() {
  QWidget* f = Focused();
  return f ? f->objectName().toStdString() : std::string("(none)");
}

// Shows w and waits until it has the keyboard.
inline bool ShowActive(QWidget* w) {
  w->show();
  w->activateWindow();
  return QTest::qWaitForWindowActive(w);
}

// Runs answer on the next modal window once it is up (from a timer, as a
// user would meet it), polling until one appears.
inline void WhenModal(std::function<void(QWidget*)> answer) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      answer(modal);
    }
  });
  timer->start();
}

// Ends a run that the code under test failed to end, so that a fault fails
// the test instead of hanging it.
struct RunGuard {
  QTimer timer;
  bool fired = false;
  RunGuard() {
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      fired = true;
      QCoreApplication::exit(1);
    });
    timer.start(20000);
  }
};

}  // namespace vcltest
