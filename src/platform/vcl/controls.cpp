// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "controls.h"

#include <QApplication>
#include <QEvent>
#include <QToolTip>
#include <QVariant>
#include <QWidget>

namespace vcl {

namespace {

int g_beeps = 0;

// Qt passes a tool-tip request on to the parent when the widget has no tip
// of its own; our controls with an empty hint keep it to themselves.
class HintFilter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ToolTip) {
      auto* w = static_cast<QWidget*>(watched);
      if (w->toolTip().isEmpty()) {
        QToolTip::hideText();
        event->accept();
        return true;
      }
    }
    return false;
  }
};

HintFilter* hintFilter() {
  static HintFilter* filter = new HintFilter;  // lives as long as the program
  return filter;
}

}  // namespace

int HelpContextOf(const QWidget* w) {
  if (!w) return 0;
  const QVariant v = w->property("helpContext");
  return v.isValid() ? v.toInt() : 0;
}

int FindHelpContext(const QWidget* w) {
  for (; w; w = w->parentWidget()) {
    if (const int ctx = HelpContextOf(w)) return ctx;
    if (w->isWindow()) break;
  }
  return 0;
}

void ApplyHint(QWidget* w, const QString& hint) {
  w->setToolTip(hint);
  w->setAccessibleDescription(hint);
}

void InitControl(QWidget* w) { w->installEventFilter(hintFilter()); }

void Beep() {
  ++g_beeps;
  QApplication::beep();
}

int BeepCount() { return g_beeps; }

}  // namespace vcl
