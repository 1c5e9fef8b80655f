// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "stdctrls.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "controls.h"
#include "look.h"
#include "platform/win/fonts.h"

namespace vcl {

// --- TPanel

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
  InitControl(this);
  setFocusPolicy(Qt::NoFocus);
  SetBevelOuter(bevelOuter_);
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
  setContentsMargins(0, win::LeadingToDesign(font()), 0, 0);
}

void TLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) setContentsMargins(0, win::LeadingToDesign(font()), 0, 0);
}

void TLabel::SetCaption(const QString& caption) {
  setText(caption);
  resize(sizeHint().width(), height());
}

// --- TCheckBox

TCheckBox::TCheckBox(QWidget* parent) : QCheckBox(parent) {
  InitControl(this);
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QAbstractButton::toggled, this, [this](bool) { Dispatch(OnClick, this); });
}

void TCheckBox::SetChecked(bool checked) { setChecked(checked); }

// --- TGroupBox

TGroupBox::TGroupBox(QWidget* parent) : QGroupBox(parent) {
  InitControl(this);
  setFocusPolicy(Qt::NoFocus);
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

namespace {

// The radio button of Windows 95, 12 x 12 pixels: the outer ring dark grey
// at the top left and white at the bottom right, the inner ring black and
// light grey, the inside white (the face while disabled), the dot black.
constexpr const char* kRadioRings[12] = {
    "....oooo....", "..ooiiiioo..", ".oiiwwwwiio.", ".oiwwwwwwio.", "oiwwwwwwwwio", "oiwwwwwwwwio",
    "oiwwwwwwwwio", "oiwwwwwwwwio", ".oiwwwwwwio.", ".oiiwwwwiio.", "..ooiiiioo..", "....oooo....",
};
constexpr const char* kRadioDot[4] = {".xx.", "xxxx", "xxxx", ".xx."};

void DrawClassicRadio(QPainter& p, QPoint at, const QPalette& pal, bool checked, bool enabled, bool down) {
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      const char c = kRadioRings[y][x];
      if (c == '.') continue;
      const bool topLeft = x + y < 11;
      QColor colour;
      if (c == 'o')
        colour = topLeft ? pal.dark().color() : pal.light().color();
      else if (c == 'i')
        colour = topLeft ? pal.shadow().color() : pal.midlight().color();
      else
        colour = (enabled && !down) ? pal.base().color() : pal.button().color();
      p.fillRect(at.x() + x, at.y() + y, 1, 1, colour);
    }
  }
  if (!checked) return;
  const QColor dot = enabled ? pal.text().color() : pal.dark().color();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      if (kRadioDot[y][x] == 'x') p.fillRect(at.x() + 4 + x, at.y() + 4 + y, 1, 1, dot);
}

}  // namespace

void TRadioButton::paintEvent(QPaintEvent* event) {
  if (!ClassicLookInUse()) return QRadioButton::paintEvent(event);
  QStylePainter p(this);
  QStyleOptionButton opt;
  initStyleOption(&opt);
  // The caption and focus frame by the style; the circle, in device pixels,
  // from the classic pattern.
  QStyleOptionButton label = opt;
  label.rect = style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, this);
  p.drawControl(QStyle::CE_RadioButtonLabel, label);
  if (opt.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(opt);
    focus.rect = style()->subElementRect(QStyle::SE_RadioButtonFocusRect, &opt, this);
    p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
  const QRect indicator = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, this);
  p.save();
  const DevicePixels dev(p, this);
  const QRect box = dev.map(indicator);
  DrawClassicRadio(p, QPoint(box.left() + (box.width() - 12) / 2, box.top() + (box.height() - 12) / 2), palette(),
                   isChecked(), isEnabled(), isDown());
  p.restore();
}

}  // namespace vcl
