// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "tabs.h"

#include <QApplication>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QToolButton>
#include <QWheelEvent>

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

void TTabSet::SetHint(const QString& hint) {
  hint_ = hint;
  ApplyHint(this, hint);
}

QSize TTabSet::tabSizeHint(int index) const {
  QSize size = QTabBar::tabSizeHint(index);
  // Tabs are 20 of the strip's 25 pixels high, whatever the scale.
  const int h = height() * 20 / 25;
  if (h > fontMetrics().height()) size.setHeight(h);
  return size;
}

void TTabSet::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  const QPalette pal = palette();
  // Dithered button face behind the tabs.
  p.fillRect(rect(), pal.button());
  p.fillRect(rect(), QBrush(pal.light().color(), Qt::Dense4Pattern));

  // Keep the tabs off the scroll arrows.
  QRegion clip(rect());
  for (QToolButton* b : findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
    if (b->isVisible()) clip -= QRegion(b->geometry());
  p.setClipRegion(clip);

  const int selected = currentIndex();
  const auto drawTab = [&](int i) {
    QStyleOptionTab opt;
    initStyleOption(&opt, i);
    const QBrush face = i == selected ? pal.button() : pal.base();
    opt.palette.setBrush(QPalette::Window, face);
    opt.palette.setBrush(QPalette::Button, face);
    p.drawControl(QStyle::CE_TabBarTabShape, opt);
    p.drawControl(QStyle::CE_TabBarTabLabel, opt);
  };
  for (int i = 0; i < count(); ++i)
    if (i != selected) drawTab(i);
  // The line where the strip meets the page, open under the selected tab.
  const QRect sel = selected >= 0 ? tabRect(selected) : QRect();
  p.setPen(pal.dark().color());
  if (sel.isNull()) {
    p.drawLine(0, 0, width() - 1, 0);
  } else {
    if (sel.left() > 0) p.drawLine(0, 0, sel.left() - 1, 0);
    if (sel.right() < width() - 1) p.drawLine(sel.right() + 1, 0, width() - 1, 0);
  }
  if (selected >= 0) drawTab(selected);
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
  setCurrentIndex(index);
  if (!wasInside) return;
  if (QWidget* target = FirstControl(widget(index), window())) target->setFocus(Qt::OtherFocusReason);
}

}  // namespace vcl
