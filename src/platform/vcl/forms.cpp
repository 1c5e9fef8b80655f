// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QScreen>

#include "accessible.h"
#include "application.h"
#include "buttons.h"
#include "controls.h"
#include "focus.h"
#include "spin.h"
#include "stdctrls.h"
#include "tabs.h"

namespace vcl {

namespace {

bool Usable(const QWidget* w, const QWidget* form) {
  return w && w->isEnabled() && w->isVisibleTo(form) && w->focusPolicy() != Qt::NoFocus;
}

TBitBtn* FindKind(const TForm* form, TBitBtnKind kind) {
  for (TBitBtn* b : form->findChildren<TBitBtn*>())
    if (b->Kind() == kind && b->window() == form) return b;
  return nullptr;
}

// The tab set of the form's page strip, if it has one that is in use.
TTabSet* PageTabs(const TForm* form) {
  for (TTabSet* t : form->findChildren<TTabSet*>())
    if (t->window() == form && t->isEnabled() && t->isVisibleTo(form) && t->count() > 1) return t;
  return nullptr;
}

bool InsideSpinEdit(const QWidget* w, const QWidget* form) {
  for (; w && w != form; w = w->parentWidget())
    if (qobject_cast<const TSpinEdit*>(w)) return true;
  return false;
}

}  // namespace

TForm::TForm(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setFocusPolicy(Qt::NoFocus);
  InstallAccessibility();
  qApp->installEventFilter(this);
  // The active control follows the focus inside the form.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && now->window() == this && now != this) activeControl_ = ControlOf(now, this);
  });
}

TForm::~TForm() {
  if (Application) Application->formDestroyed(this);
}

void TForm::DoCreate() { Dispatch(OnCreate, this); }

void TForm::Close() { close(); }

void TForm::SetActiveControl(QWidget* control) {
  activeControl_ = control;
  if (control && isVisible()) control->setFocus(Qt::OtherFocusReason);
}

TBitBtn* TForm::DefaultButton() const { return FindKind(this, TBitBtnKind::bkOK); }
TBitBtn* TForm::CancelButton() const { return FindKind(this, TBitBtnKind::bkCancel); }

void TForm::SetModalResult(int result) {
  modalResult_ = result;
  if (modalLoop_ && result != mrNone) modalLoop_->exit(result);
}

int TForm::ShowModal() {
  modalResult_ = mrNone;
  QEventLoop loop;
  modalLoop_ = &loop;
  QPointer<TForm> guard(this);
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
  if (modalResult_ == mrNone) loop.exec(QEventLoop::DialogExec);
  if (!guard) return mrCancel;
  modalLoop_ = nullptr;
  hide();
  setWindowModality(Qt::NonModal);
  // A loop ended from outside (the application quitting) answers Cancel.
  return modalResult_ != mrNone ? modalResult_ : mrCancel;
}

void TForm::centreOnScreen() {
  QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!s) return;
  const QRect area = s->geometry();
  const QSize outer = frameGeometry().size();
  move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void TForm::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    if (!scaled_) ScaleFromDesign();
    setFixedSize(size());
    centreOnScreen();
    centrePending_ = frameGeometry().size() == size();
    Dispatch(OnShow, this);
  }
  // Shown again, the form gives the focus back to its active control.
  if (!event->spontaneous()) {
    QWidget* target = Usable(activeControl_, this) ? activeControl_.data() : NextTabStop(this, nullptr, true);
    if (target) target->setFocus(Qt::OtherFocusReason);
  }
  QWidget::showEvent(event);
}

bool TForm::event(QEvent* event) {
  if (centrePending_ && (event->type() == QEvent::Move || event->type() == QEvent::WindowActivate)) {
    // While the window manager is still building its frame, the frame can
    // read smaller than the window (one not sized yet): centred on that, the
    // window would start at the middle of the screen. Such a frame is not
    // known yet; the next move or activation tells.
    const QSize outer = frameGeometry().size();
    const bool known = outer.width() >= width() && outer.height() >= height();
    if (known && outer != size()) {
      centrePending_ = false;
      centreOnScreen();
    } else if (known && event->type() == QEvent::WindowActivate) {
      centrePending_ = false;  // no frame at all
    }
  }
  return QWidget::event(event);
}

void TForm::closeEvent(QCloseEvent* event) {
  if (modalLoop_) {
    if (modalResult_ == mrNone) SetModalResult(mrCancel);
    event->accept();
    return;
  }
  if (Application && Application->MainForm() == this) {
    // The run ends; the window stays as it is until the program does.
    Application->Terminate();
    event->ignore();
    return;
  }
  event->accept();
}

void TForm::keyPressEvent(QKeyEvent* event) { QWidget::keyPressEvent(event); }

bool TForm::focusNextPrevChild(bool next) {
  QWidget* target = NextTabStop(this, focusWidget(), next);
  if (!target) return false;
  target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(watched);
  if (w->window() != this) return false;
  // A press reaches the focused control first; at a parent of it, it is
  // the same press on its way up, already decided there.
  const QWidget* focus = QApplication::focusWidget();
  if (focus && focus != w && focus->window() == this && w->isAncestorOf(focus)) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (handleKey(w, key)) {
    key->accept();
    return true;
  }
  return false;
}

bool TForm::switchPage(bool forward) {
  TTabSet* tabs = PageTabs(this);
  if (!tabs) return false;
  const int n = tabs->count();
  const int at = tabs->TabIndex();
  const int next = at < 0 ? (forward ? 0 : n - 1) : ((at + (forward ? 1 : -1)) % n + n) % n;
  // Exactly what a click on that tab does: its handler turns the page.
  tabs->SetTabIndex(next);
  return true;
}

bool TForm::handleKey(QWidget* focus, QKeyEvent* event) {
  const Qt::KeyboardModifiers mods =
      event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const int key = event->key();
  switch (key) {
    case Qt::Key_F1: {
      if (mods) return false;
      const int ctx = FindHelpContext(focus);
      return ctx != 0 && Application && Application->HelpContext(ctx);
    }
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      if (mods != Qt::ControlModifier) return false;
      return switchPage(key == Qt::Key_PageDown);
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
      // Ctrl+Tab and Ctrl+Shift+Tab turn the pages, as in any tabbed dialog.
      if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier))
        return switchPage(key == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
      if (mods & ~Qt::KeyboardModifiers(Qt::ShiftModifier)) return false;
      const bool forward = key == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
      if (QWidget* next = NextTabStop(this, focus == this ? nullptr : focus, forward))
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: {
      if (mods || InsideSpinEdit(focus, this)) return false;
      const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
      if (QWidget* next = NextSibling(ControlOf(focus, this), this, forward)) {
        next->setFocus(Qt::OtherFocusReason);
        // As on Windows, a radio button reached by the arrows is checked.
        if (auto* radio = qobject_cast<TRadioButton*>(next); radio && !radio->Checked()) radio->SetChecked(true);
      }
      return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      if (mods || InsideSpinEdit(focus, this)) return false;
      auto* button = qobject_cast<TBitBtn*>(ControlOf(focus, this));
      if (!button) button = DefaultButton();
      if (!Usable(button, this)) return false;
      button->Press();
      return true;
    }
    case Qt::Key_Escape: {
      if (mods || InsideSpinEdit(focus, this)) return false;
      TBitBtn* button = CancelButton();
      if (!Usable(button, this)) return false;
      button->Press();
      return true;
    }
    default: return false;
  }
}

}  // namespace vcl
