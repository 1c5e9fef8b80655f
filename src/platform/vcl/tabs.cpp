// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "tabs.h"

#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <QToolButton>
#include <QWheelEvent>

#include "accessible.h"
#include "controls.h"
#include "focus.h"

namespace vcl {

// --- TTabSet

TTabSet::TTabSet(QWidget* parent) : QTabBar(parent) {
  InitControl(this);
  setFocusPolicy(Qt::NoFocus);
  // Tabs hang from the top edge, as from the page above them.
  setShape(QTabBar::RoundedSouth);
  setExpanding(false);
  setDrawBase(false);
  setElideMode(Qt::ElideNone);
  setUsesScrollButtons(true);
  setMovable(false);
  setTabsClosable(false);
  connect(this, &QTabBar::currentChanged, this, [this](int) {
    if (!replacing_) Dispatch(OnClick, this);
  });
}

QStringList TTabSet::Tabs() const {
  QStringList tabs;
  for (int i = 0; i < count(); ++i) tabs.append(tabText(i));
  return tabs;
}

void TTabSet::SetTabs(const QStringList& tabs) {
  replacing_ = true;
  while (count() > 0) removeTab(count() - 1);
  // TabIndex is -1 here; the first tab added becomes the selected one.
  for (const QString& t : tabs) addTab(t);
  replacing_ = false;
  if (!tabs.isEmpty()) Dispatch(OnClick, this);
}

int TTabSet::TabIndex() const { return currentIndex(); }

void TTabSet::SetTabIndex(int index) {
  if (index < 0 || index >= count() || index == currentIndex()) return;
  setCurrentIndex(index);
}

int TTabSet::tabHeight() const {
  // Tabs are 20 of the strip's 25 pixels high, whatever the scale.
  return qMax(fontMetrics().height(), height() * 20 / 25);
}

QSize TTabSet::tabSizeHint(int index) const {
  // Room for the caption between the slanted sides.
  const int h = tabHeight();
  return QSize(fontMetrics().horizontalAdvance(tabText(index)) + h + h / 2, h);
}

// Each tab hangs from the strip's top edge: a trapezoid whose sides slant
// inwards to its bottom, the others in the window colour behind the
// selected one, which is in the button face and open at the top, joined to
// the page above. Behind them the button face dithered with white, and a
// dark line along the top where the strip meets the page. Drawn in whole
// device pixels, so that every line is one device pixel wide at any ratio.
void TTabSet::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette pal = palette();
  const DevicePixels dev(p, this);
  const QRect area = dev.area;
  p.fillRect(area, pal.button());
  p.fillRect(area, QBrush(pal.light().color(), Qt::Dense4Pattern));

  // Keep the tabs off the scroll arrows.
  QRegion clip(area);
  for (QToolButton* b : findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
    if (b->isVisible()) clip -= QRegion(dev.map(b->geometry()));
  p.setClipRegion(clip);

  const int selected = currentIndex();
  const int height = dev.length(tabHeight());
  const int slant = qMax(2, height / 4);
  const auto drawTab = [&](int i) {
    const QRect logical = tabRect(i);
    const bool on = i == selected;
    const int l = dev.x(logical.left()), rt = dev.x(logical.left() + logical.width()) - 1;
    const int top = on ? 0 : 1, bottom = height - 1;
    const QPolygon shape({QPoint(l, top), QPoint(l + slant, bottom), QPoint(rt - slant, bottom), QPoint(rt, top)});
    p.setPen(Qt::NoPen);
    p.setBrush(on ? pal.button() : pal.base());
    p.drawPolygon(shape);
    p.setPen(pal.shadow().color());
    p.drawLine(l, top, l + slant, bottom);
    p.drawLine(l + slant, bottom, rt - slant, bottom);
    p.drawLine(rt - slant, bottom, rt, top);
    if (on) {
      // Raised: light inside the left side, dark inside the right and bottom.
      p.setPen(pal.light().color());
      p.drawLine(l + 1, top, l + slant + 1, bottom - 1);
      p.setPen(pal.dark().color());
      p.drawLine(l + slant + 1, bottom - 1, rt - slant - 1, bottom - 1);
      p.drawLine(rt - slant - 1, bottom - 1, rt - 1, top);
    }
    p.save();
    p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    QFont f = font();
    if (f.pixelSize() > 0)
      f.setPixelSize(dev.length(f.pixelSize()));
    else
      f.setPointSizeF(f.pointSizeF() * dev.ratio);
    p.setFont(f);
    p.drawText(QRect(l + slant, top, rt - l - 2 * slant + 1, bottom - top), Qt::AlignCenter | Qt::TextSingleLine,
               tabText(i));
    p.restore();
  };
  for (int i = 0; i < count(); ++i)
    if (i != selected) drawTab(i);
  p.setPen(pal.dark().color());
  const QRect sel = selected >= 0 ? tabRect(selected) : QRect();
  if (sel.isNull()) {
    p.drawLine(0, 0, area.right(), 0);
  } else {
    const int l = dev.x(sel.left()), rt = dev.x(sel.left() + sel.width()) - 1;
    if (l > 0) p.drawLine(0, 0, l - 1, 0);
    if (rt < area.right()) p.drawLine(rt + 1, 0, area.right(), 0);
    drawTab(selected);
  }
}

void TTabSet::wheelEvent(QWheelEvent* event) { event->ignore(); }

// --- TPage

TPage::TPage(QWidget* parent) : QWidget(parent) {
  InitControl(this);
  setFocusPolicy(Qt::NoFocus);
}

// --- TNotebook

TNotebook::TNotebook(QWidget* parent) : QStackedWidget(parent) {
  InitControl(this);
  setFocusPolicy(Qt::NoFocus);
}

QStringList TNotebook::Pages() const {
  QStringList pages;
  for (int i = 0; i < count(); ++i) {
    const TPage* page = Page(i);
    pages.append(page ? page->Caption() : QString());
  }
  return pages;
}

TPage* TNotebook::Page(int index) const { return qobject_cast<TPage*>(widget(index)); }

void TNotebook::SetPageIndex(int index) {
  if (index < 0 || index >= count() || index == currentIndex()) return;
  QWidget* focus = QApplication::focusWidget();
  const bool focusInside = focus && isAncestorOf(focus);
  // Seen from the window also while it is hidden.
  QWidget* hadFocus = window()->focusWidget();
  const bool wasInside = focusInside || (hadFocus && isAncestorOf(hadFocus));
  // The focus goes straight to its place on the new page, shown first, so
  // that it never passes through the controls between (one focus change
  // for screen readers, not three).
  QWidget* page = widget(index);
  if (wasInside) {
    page->show();
    if (QWidget* target = FirstControl(page, window())) target->setFocus(Qt::OtherFocusReason);
  }
  setCurrentIndex(index);
  // The focus stays where it was, so the reader hears no page but this.
  if (!wasInside && QAccessible::isActive())
    if (QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(page))
      Announce(window(), QCoreApplication::translate("vcl", "%1 ページ").arg(shown->text(QAccessible::Name)));
}

}  // namespace vcl
