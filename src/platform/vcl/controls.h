// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Help context and hint, shared by every control of the class library.
// A control's hint is its tool tip and its accessible description; its
// caption is its accessible name.
#pragma once

#include <QPointF>
#include <QRect>
#include <QString>

class QPainter;
class QWidget;

namespace vcl {

// The help context of w if it is one of our controls (0 otherwise).
int HelpContextOf(const QWidget* w);
// Walks from w up through its parents to the first nonzero help context.
int FindHelpContext(const QWidget* w);

// Applies a hint to w: tool tip and accessible description.
void ApplyHint(QWidget* w, const QString& hint);

// The help context of a control, page or form. Each class still declares
// it to Qt as Q_PROPERTY(int helpContext READ HelpContext WRITE
// SetHelpContext), which HelpContextOf reads.
class HelpContextProperty {
 public:
  int HelpContext() const { return helpContext_; }
  void SetHelpContext(int ctx) { helpContext_ = ctx; }

 private:
  int helpContext_ = 0;
};

// The hint of a control (Control derives from this), applied as it is set.
// Each class still declares it to Qt as Q_PROPERTY(QString hint READ Hint
// WRITE SetHint).
template <class Control>
class HintProperty {
 public:
  QString Hint() const { return hint_; }
  void SetHint(const QString& hint) {
    hint_ = hint;
    ApplyHint(static_cast<Control*>(this), hint);
  }

 private:
  QString hint_;
};

// Common set-up of every control: a control without a hint shows no tool
// tip, not even its parent's.
void InitControl(QWidget* w);

// Sets a painter on w up to draw in the device pixels it paints on: one
// unit is one device pixel and (0,0) is the first device pixel wholly
// inside w, so lines and images land on whole pixels at any device pixel
// ratio. area is w in these units; x, y and map turn w's own coordinates
// into them, length a length.
struct DevicePixels {
  DevicePixels(QPainter& p, const QWidget* w);
  int x(int logical) const;
  int y(int logical) const;
  int length(int logical) const;
  QRect map(const QRect& logical) const;

  double ratio = 1;
  QPointF origin;  // w's (0,0) in the device pixels painted on
  QPoint first;    // the first whole device pixel inside w
  QRect area;
};

// The refusal beep of the controls (QApplication::beep), counted
// (testing.h).
void Beep();

}  // namespace vcl
