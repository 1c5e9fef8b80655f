// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "buttons.h"

#include <QApplication>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <cmath>

#include "application.h"
#include "controls.h"
#include "forms.h"
#include "glyphs.h"
#include "look.h"
#include "scale.h"

namespace vcl {

TBitBtnLayout LayoutBitBtn(int width, int glyphWidth, int captionWidth, int margin, int spacing) {
  if (margin < 0 && spacing < 0) {
    // Three equal gaps: left, between, right.
    const int gap = (width - glyphWidth - captionWidth) / 3;
    return {gap, gap + glyphWidth + gap};
  }
  if (margin < 0) {
    const int block = glyphWidth + spacing + captionWidth;
    const int left = (width - block + 1) / 2;
    return {left, left + glyphWidth + spacing};
  }
  if (spacing < 0) {
    const int room = width - margin - glyphWidth;
    return {margin, margin + glyphWidth + (room - captionWidth) / 2};
  }
  return {margin, margin + glyphWidth + spacing};
}

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) {
  InitControl(this);
  setFocusPolicy(Qt::StrongFocus);
  // Enter and Esc are the form's business; the button itself never takes
  // Enter as a click.
  setAutoDefault(false);
  connect(this, &QAbstractButton::clicked, this, &TBitBtn::runClick);
  // The default button's frame follows the focus of the other buttons.
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this] {
    if (kind_ == TBitBtnKind::bkOK) update();
  });
}

// QWidget's destructor hands the focus on, and this button is no longer
// one to repaint by then.
TBitBtn::~TBitBtn() { disconnect(focusWatch_); }

bool TBitBtn::LooksDefault() const {
  if (hasFocus()) return true;
  if (kind_ != TBitBtnKind::bkOK) return false;
  const QWidget* focus = window()->focusWidget();
  return !(focus && focus != this && qobject_cast<const QPushButton*>(focus));
}

void TBitBtn::SetKind(TBitBtnKind kind) {
  kind_ = kind;
  updateGeometry();
  update();
}

void TBitBtn::SetMargin(int margin) {
  margin_ = margin;
  update();
}

void TBitBtn::SetSpacing(int spacing) {
  spacing_ = spacing;
  update();
}

int TBitBtn::ModalResult() const {
  switch (kind_) {
    case TBitBtnKind::bkOK: return mrOk;
    case TBitBtnKind::bkCancel: return mrCancel;
    case TBitBtnKind::bkRetry: return mrRetry;
    default: return mrNone;
  }
}

void TBitBtn::Press() { click(); }

void TBitBtn::runClick() {
  if (kind_ == TBitBtnKind::bkHelp) {
    if (const int ctx = FindHelpContext(this)) {
      if (Application) Application->HelpContext(ctx);
      return;
    }
  }
  if (auto* form = qobject_cast<TForm*>(window())) {
    if (const int result = ModalResult()) form->SetModalResult(result);
  }
  Dispatch(OnClick, this);
}

QPixmap TBitBtn::Glyph() const {
  const int size = static_cast<int>(std::lround(18 * DesignScaleOf(this)));
  QPixmap glyph = KindGlyph(kind_, !isEnabled(), size);
  glyph.setDevicePixelRatio(devicePixelRatioF());
  return glyph;
}

int TBitBtn::captionWidth() const {
  return style()->itemTextRect(fontMetrics(), QRect(), Qt::TextShowMnemonic, true, text()).width();
}

TBitBtnLayout TBitBtn::Layout() const {
  const QPixmap glyph = Glyph();
  const int glyphWidth = glyph.isNull() ? 0 : static_cast<int>(std::lround(glyph.deviceIndependentSize().width()));
  const int cw = captionWidth();
  // Without glyph or caption there is nothing to space apart.
  const int spacing = (glyphWidth == 0 || cw == 0) ? 0 : spacing_;
  // Laid out inside the default frame and the bevel: a glyph at the margin
  // stays clear of the focus rectangle, which runs a pixel further in.
  TBitBtnLayout at = LayoutBitBtn(width() - 2 * kFaceInset, glyphWidth, cw, margin_, spacing);
  at.glyphX += kFaceInset;
  at.captionX += kFaceInset;
  return at;
}

QSize TBitBtn::sizeHint() const {
  const QSize base = QPushButton::sizeHint();
  const int glyphWidth = kind_ == TBitBtnKind::bkCustom ? 0 : 18;
  const int gap = spacing_ < 0 ? 4 : spacing_;
  const int w = glyphWidth + gap + captionWidth() + 16;
  return QSize(qMax(base.width(), w), qMax(base.height(), 18 + 8));
}

// The bevel of Windows 95 in device pixels, one pixel per line at any
// ratio: white and black outside, light and dark grey inside; the default
// look adds a black frame around it, and pressed it is that frame around a
// dark grey line.
void TBitBtn::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionButton opt;
  initStyleOption(&opt);
  opt.text.clear();
  opt.icon = QIcon();
  opt.features &= ~(QStyleOptionButton::DefaultButton | QStyleOptionButton::AutoDefaultButton);
  if (LooksDefault()) opt.features |= QStyleOptionButton::DefaultButton;
  if (!ClassicLookInUse()) {
    p.drawControl(QStyle::CE_PushButtonBevel, opt);
  } else {
    p.save();
    const DevicePixels dev(p, this);
    DrawButtonBevel(p, dev.area, palette(), LooksDefault(), isDown() || isChecked());
    p.restore();
  }

  const TBitBtnLayout at = Layout();
  int dx = 0, dy = 0;
  if (isDown() || isChecked()) {
    dx = style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &opt, this);
    dy = style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &opt, this);
  }
  QPixmap glyph = Glyph();
  if (!glyph.isNull()) {
    // On whole device pixels, one image pixel to one device pixel.
    p.save();
    const DevicePixels dev(p, this);
    const int top = dev.area.height() / 2 - glyph.height() / 2;
    glyph.setDevicePixelRatio(1);
    p.drawPixmap(dev.x(at.glyphX + dx), top + dev.length(dy), glyph);
    p.restore();
  }
  if (!text().isEmpty()) {
    const QRect captionRect(at.captionX + dx, dy, captionWidth(), height());
    style()->drawItemText(&p, captionRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(),
                          isEnabled(), text(), QPalette::ButtonText);
  }
  if (hasFocus()) {
    QStyleOptionFocusRect fr;
    fr.initFrom(this);
    fr.rect = rect().adjusted(4, 4, -4, -4);
    p.drawPrimitive(QStyle::PE_FrameFocusRect, fr);
  }
}

}  // namespace vcl
