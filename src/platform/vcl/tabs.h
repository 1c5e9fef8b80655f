// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Tab set and notebook.
#pragma once

#include <QStackedWidget>
#include <QStringList>
#include <QTabBar>

#include "controls.h"
#include "events.h"

namespace vcl {

// A strip of tabs along the bottom of the form. A click on a tab other than
// the selected one selects it and runs OnClick; replacing the list sets
// TabIndex to -1 and then selects tab 0 (running OnClick) if the list is not
// empty. Takes no keyboard focus.
class TTabSet : public QTabBar, public HintProperty<TTabSet> {
  Q_OBJECT
  Q_PROPERTY(QStringList tabs READ Tabs WRITE SetTabs)
  Q_PROPERTY(QString hint READ Hint WRITE SetHint)

 public:
  explicit TTabSet(QWidget* parent = nullptr);
  TNotifyEvent OnClick;
  QStringList Tabs() const;
  void SetTabs(const QStringList& tabs);
  int TabIndex() const;
  void SetTabIndex(int index);  // runs OnClick when the index changes

 protected:
  QSize tabSizeHint(int index) const override;
  void paintEvent(QPaintEvent* event) override;
  // The wheel does not switch tabs.
  void wheelEvent(QWheelEvent* event) override;

 private:
  int tabHeight() const;

  bool replacing_ = false;
};

// One page of a notebook.
class TPage : public QWidget, public HelpContextProperty {
  Q_OBJECT
  Q_PROPERTY(int helpContext READ HelpContext WRITE SetHelpContext)
  Q_PROPERTY(QString caption READ Caption WRITE SetCaption)

 public:
  explicit TPage(QWidget* parent = nullptr);
  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption) { caption_ = caption; }

 private:
  QString caption_;
};

// Stack of pages, one shown. Setting PageIndex to another valid index shows
// that page; if the focus was inside the notebook it moves to the first tab
// stop of the new page (or its first focusable control).
class TNotebook : public QStackedWidget, public HelpContextProperty {
  Q_OBJECT
  Q_PROPERTY(int helpContext READ HelpContext WRITE SetHelpContext)

 public:
  explicit TNotebook(QWidget* parent = nullptr);
  QStringList Pages() const;  // page captions in page order
  int PageIndex() const { return currentIndex(); }
  void SetPageIndex(int index);
  TPage* Page(int index) const;
};

}  // namespace vcl
