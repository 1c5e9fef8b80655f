// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Panel, label, check box, group box and radio button.
#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "controls.h"
#include "events.h"

namespace vcl {

// Rectangle with a bevel, never a caption here.
class TPanel : public QFrame, public HelpContextProperty, public HintProperty<TPanel> {
  Q_OBJECT
  Q_PROPERTY(int helpContext READ HelpContext WRITE SetHelpContext)
  Q_PROPERTY(QString hint READ Hint WRITE SetHint)
  // 0 none, 1 lowered, 2 raised
  Q_PROPERTY(int bevelOuter READ BevelOuter WRITE SetBevelOuter)
  Q_PROPERTY(int bevelWidth READ BevelWidth WRITE SetBevelWidth)

 public:
  explicit TPanel(QWidget* parent = nullptr);
  int BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(int bevel);
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int width);

 private:
  int bevelOuter_ = 2;
  int bevelWidth_ = 1;
};

// One line of text, sized to its text, its characters as far below its
// top as the design face's stand in their cell.
class TLabel : public QLabel, public HintProperty<TLabel> {
  Q_OBJECT
  Q_PROPERTY(QString hint READ Hint WRITE SetHint)

 public:
  explicit TLabel(QWidget* parent = nullptr);
  QString Caption() const { return text(); }
  void SetCaption(const QString& caption);  // the width follows the text

 protected:
  void changeEvent(QEvent* event) override;
};

class TCheckBox : public QCheckBox, public HelpContextProperty, public HintProperty<TCheckBox> {
  Q_OBJECT
  Q_PROPERTY(int helpContext READ HelpContext WRITE SetHelpContext)
  Q_PROPERTY(QString hint READ Hint WRITE SetHint)

 public:
  explicit TCheckBox(QWidget* parent = nullptr);
  bool Checked() const { return isChecked(); }
  void SetChecked(bool checked);  // raises OnClick when the state changes
  TNotifyEvent OnClick;
};

class TGroupBox : public QGroupBox, public HelpContextProperty, public HintProperty<TGroupBox> {
  Q_OBJECT
  Q_PROPERTY(int helpContext READ HelpContext WRITE SetHelpContext)
  Q_PROPERTY(QString hint READ Hint WRITE SetHint)

 public:
  explicit TGroupBox(QWidget* parent = nullptr);
};

// One choice of a group; the group is the parent widget. Checking an
// unchecked button (user or code) unchecks its siblings and then runs
// OnClick; checking a checked one does nothing; unchecking by code runs no
// handler. Only the checked button of a group is a tab stop.
class TRadioButton : public QRadioButton, public HelpContextProperty, public HintProperty<TRadioButton> {
  Q_OBJECT
  Q_PROPERTY(int helpContext READ HelpContext WRITE SetHelpContext)
  Q_PROPERTY(QString hint READ Hint WRITE SetHint)
  Q_PROPERTY(bool initiallyChecked READ Checked WRITE SetChecked)

 public:
  explicit TRadioButton(QWidget* parent = nullptr);
  bool Checked() const { return isChecked(); }
  // Also what QAbstractButton::setChecked (the "checked" property) does.
  void SetChecked(bool checked);
  TNotifyEvent OnClick;

 protected:
  // A click on the checked button leaves it checked.
  void nextCheckState() override;
  // The whole control takes the click, not only the circle and the text.
  bool hitButton(const QPoint& pos) const override;
  // In the classic look the circle is the 12 x 12 pattern of Windows 95.
  void paintEvent(QPaintEvent* event) override;

 private:
  void checkedChanged(bool checked);
};

}  // namespace vcl
