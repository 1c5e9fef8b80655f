// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The look of Windows 95: Qt's built-in "Windows" style in the standard
// colours of that system.
#include "look.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <qdrawutil.h>

namespace vcl {

bool StyleNamedByUser(bool onCommandLine) { return onCommandLine || !qEnvironmentVariableIsEmpty("QT_STYLE_OVERRIDE"); }

QPalette ClassicPalette() {
  const QColor face(0xC0, 0xC0, 0xC0), white(0xFF, 0xFF, 0xFF), black(0, 0, 0);
  // Windows 95's 3D light is the face itself: one scheme for the rings of
  // radio buttons and the bevels of buttons and edits.
  const QColor midlight = face, dark(0x80, 0x80, 0x80), mid(0xA0, 0xA0, 0xA0);
  QPalette p;
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(group, QPalette::Window, face);
    p.setColor(group, QPalette::Button, face);
    p.setColor(group, QPalette::Base, white);
    p.setColor(group, QPalette::AlternateBase, face);
    p.setColor(group, QPalette::Light, white);
    p.setColor(group, QPalette::Midlight, midlight);
    p.setColor(group, QPalette::Mid, mid);
    p.setColor(group, QPalette::Dark, dark);
    p.setColor(group, QPalette::Shadow, black);
    p.setColor(group, QPalette::Highlight, QColor(0, 0, 0x80));
    p.setColor(group, QPalette::HighlightedText, white);
    p.setColor(group, QPalette::WindowText, black);
    p.setColor(group, QPalette::Text, black);
    p.setColor(group, QPalette::ButtonText, black);
    p.setColor(group, QPalette::BrightText, white);
    p.setColor(group, QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    p.setColor(group, QPalette::ToolTipText, black);
    p.setColor(group, QPalette::PlaceholderText, dark);
    p.setColor(group, QPalette::Link, QColor(0, 0, 0xFF));
    p.setColor(group, QPalette::LinkVisited, QColor(0x80, 0, 0x80));
  }
  // Disabled captions are grey, engraved with white by the style.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, dark);
  return p;
}

void DrawButtonBevel(QPainter& p, QRect r, const QPalette& pal, bool isDefault, bool down) {
  p.save();
  p.fillRect(r, pal.button());
  if (isDefault && r.width() > 2 && r.height() > 2) {
    p.setPen(pal.shadow().color());
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    r.adjust(1, 1, -1, -1);
  }
  if (down) {
    p.setPen(pal.dark().color());
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
  } else {
    const QBrush face = pal.button();
    qDrawWinButton(&p, r, pal, false, &face);
  }
  p.restore();
}

namespace {

bool g_classic = false;

// Qt's Windows style but for the default push button of Qt's own boxes
// and dialogs, whose bevel it draws over the black frame: the frame and
// the whole bevel inside it, as on our own buttons.
class ClassicStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* p,
                   const QWidget* widget) const override {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element == CE_PushButtonBevel && button && (button->features & QStyleOptionButton::DefaultButton) &&
        !(button->features & QStyleOptionButton::Flat)) {
      DrawButtonBevel(*p, button->rect, button->palette, true, button->state & (State_Sunken | State_On));
      return;
    }
    QProxyStyle::drawControl(element, option, p, widget);
  }
};

}  // namespace

bool ClassicLookInUse() { return g_classic; }

void UseClassicLook() {
  g_classic = true;
  if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) QApplication::setStyle(new ClassicStyle(style));
  QApplication::setPalette(ClassicPalette());
}

}  // namespace vcl
