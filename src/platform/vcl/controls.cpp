// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "controls.h"

#include "accessible.h"
#include "platform/vcl/testing.h"

#include <QApplication>
#include <QEvent>
#include <QToolTip>
#include <QVariant>
#include <QPainter>
#include <QWidget>
#include <cmath>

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

void InitControl(QWidget* w) {
  InstallAccessibility();
  w->installEventFilter(hintFilter());
}

DevicePixels::DevicePixels(QPainter& p, const QWidget* w) : ratio(w->devicePixelRatioF()) {
  // Where this paint really lands: in the window, or at 0 in a grab.
  origin = p.deviceTransform().map(QPointF(0, 0));
  constexpr double eps = 1e-6;
  first = QPoint(static_cast<int>(std::ceil(origin.x() - eps)), static_cast<int>(std::ceil(origin.y() - eps)));
  const QPoint end(static_cast<int>(std::floor(origin.x() + w->width() * ratio + eps)),
                   static_cast<int>(std::floor(origin.y() + w->height() * ratio + eps)));
  area = QRect(QPoint(0, 0), QSize(end.x() - first.x(), end.y() - first.y()));
  p.scale(1 / ratio, 1 / ratio);
  p.translate(QPointF(first) - origin);
}

int DevicePixels::x(int logical) const {
  return static_cast<int>(std::lround(origin.x() + logical * ratio)) - first.x();
}
int DevicePixels::y(int logical) const {
  return static_cast<int>(std::lround(origin.y() + logical * ratio)) - first.y();
}
int DevicePixels::length(int logical) const { return static_cast<int>(std::lround(logical * ratio)); }

QRect DevicePixels::map(const QRect& r) const {
  const int l = x(r.left()), t = y(r.top());
  return QRect(l, t, x(r.left() + r.width()) - l, y(r.top() + r.height()) - t);
}

void Beep() {
  ++g_beeps;
  QApplication::beep();
}

int BeepCount() { return g_beeps; }

}  // namespace vcl
