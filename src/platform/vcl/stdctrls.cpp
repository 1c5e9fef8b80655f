// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "stdctrls.h"

#include "controls.h"

namespace vcl {

// --- TPanel

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
  InitControl(this);
  setFocusPolicy(Qt::NoFocus);
  SetBevelOuter(bevelOuter_);
}

void TPanel::SetHint(const QString& hint) {
  hint_ = hint;
  ApplyHint(this, hint);
}

void TPanel::SetBevelOuter(int bevel) {
  bevelOuter_ = bevel;
  switch (bevel) {
    case 1: setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
    case 2: setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    default: setFrameStyle(QFrame::NoFrame); break;
  }
  setLineWidth(bevelWidth_);
}

void TPanel::SetBevelWidth(int width) {
  bevelWidth_ = width < 1 ? 1 : width;
  setLineWidth(bevelWidth_);
}

// --- TLabel

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
  InitControl(this);
  setFocusPolicy(Qt::NoFocus);
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::SetCaption(const QString& caption) {
  setText(caption);
  resize(sizeHint().width(), height());
}

void TLabel::SetHint(const QString& hint) {
  hint_ = hint;
  ApplyHint(this, hint);
}

// --- TCheckBox

TCheckBox::TCheckBox(QWidget* parent) : QCheckBox(parent) {
  InitControl(this);
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QAbstractButton::toggled, this, [this](bool) { Dispatch(OnClick, this); });
}

void TCheckBox::SetChecked(bool checked) { setChecked(checked); }

void TCheckBox::SetHint(const QString& hint) {
  hint_ = hint;
  ApplyHint(this, hint);
}

// --- TGroupBox

TGroupBox::TGroupBox(QWidget* parent) : QGroupBox(parent) {
  InitControl(this);
  setFocusPolicy(Qt::NoFocus);
}

void TGroupBox::SetHint(const QString& hint) {
  hint_ = hint;
  ApplyHint(this, hint);
}

// --- TRadioButton
//
// Qt's own exclusivity is off: the group is exactly the radio buttons of the
// same parent, and the siblings are unchecked without their handlers. An
// unchecked button keeps click focus (the arrow keys reach it) but is no
// tab stop.

TRadioButton::TRadioButton(QWidget* parent) : QRadioButton(parent) {
  InitControl(this);
  setAutoExclusive(false);
  setFocusPolicy(Qt::ClickFocus);
  connect(this, &QAbstractButton::toggled, this, &TRadioButton::checkedChanged);
}

void TRadioButton::SetChecked(bool checked) { setChecked(checked); }

bool TRadioButton::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void TRadioButton::nextCheckState() {
  if (!isChecked()) setChecked(true);
}

void TRadioButton::checkedChanged(bool checked) {
  setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
  if (!checked) return;
  if (QWidget* group = parentWidget()) {
    for (QObject* o : group->children()) {
      auto* sibling = qobject_cast<TRadioButton*>(o);
      if (sibling && sibling != this && sibling->isChecked()) sibling->setChecked(false);
    }
  }
  Dispatch(OnClick, this);
}

void TRadioButton::SetHint(const QString& hint) {
  hint_ = hint;
  ApplyHint(this, hint);
}

}  // namespace vcl
