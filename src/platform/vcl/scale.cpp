// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Scaling a form from the design screen to this one.
#include "scale.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QLayout>
#include <QScreen>
#include <cmath>

#include "forms.h"
#include "platform/vcl/testing.h"
#include "platform/win/fonts.h"
#include "platform/win/language.h"
#include "stdctrls.h"
#include "tabs.h"

namespace vcl {

namespace {

int g_ppi = 0;

int MulDiv(int value, int numerator, int denominator) {
  if (denominator == 0) return value;
  return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

// The layout's pixel height of w's font (its "fontHeight"), 0 when none.
int DesignPixels(const QWidget* w) {
  const QVariant v = w->property("fontHeight");
  if (!v.isValid()) return 0;
  const int h = v.toInt();
  return h < 0 ? -h : h;
}

// Widgets placed by the layout numbers: children of the form and of the
// plain containers. Pages fill their notebook, and the parts of composite
// controls are placed by the control.
bool PlacedByLayout(const QWidget* w) {
  if (w->isWindow()) return false;
  const QWidget* parent = w->parentWidget();
  if (!parent || parent->layout()) return false;
  return qobject_cast<const TForm*>(parent) || qobject_cast<const TPanel*>(parent) ||
         qobject_cast<const TGroupBox*>(parent) || qobject_cast<const TPage*>(parent);
}

const QScreen* Screen() { return QGuiApplication::primaryScreen(); }

// Device pixels per Qt unit: layout numbers are device pixels.
double DeviceRatio() {
  const QScreen* s = Screen();
  return s ? s->devicePixelRatio() : 1.0;
}

// f at a height of devicePixels device pixels; where Qt scales by a
// fractional ratio only a fractional point size hits that height.
QFont AtDevicePixels(QFont f, int devicePixels) {
  const double ratio = DeviceRatio();
  if (ratio == 1.0) {
    f.setPixelSize(devicePixels);
  } else {
    const QScreen* s = Screen();
    const double logicalDpi = s ? s->logicalDotsPerInchY() : 96.0;
    f.setPointSizeF(devicePixels / ratio * 72.0 / logicalDpi);
  }
  return f;
}

}  // namespace

void UseDevicePixels() {
  if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING")) qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

int ScreenPixelsPerInch() { return g_ppi > 0 ? g_ppi : win::DesktopPixelsPerInch(); }

void SetScreenPixelsPerInch(int ppi) { g_ppi = ppi > 0 ? ppi : 0; }

double DesignScaleOf(const QWidget* w) {
  const auto* form = w ? qobject_cast<const TForm*>(w->window()) : nullptr;
  return form ? form->DesignScale() : 1.0;
}

double LayoutUnitOf(const QWidget* w) {
  const auto* form = w ? qobject_cast<const TForm*>(w->window()) : nullptr;
  return form ? form->LayoutUnit() : 1.0;
}

void TForm::ScaleFromDesign() {
  if (scaled_) return;
  scaled_ = true;
  const int ppi = ScreenPixelsPerInch();
  const double ratio = DeviceRatio();

  // The form's font first, by the ratio of pixels per inch.
  int formPixels = DesignPixels(this);
  if (formPixels == 0) formPixels = font().pixelSize() > 0 ? font().pixelSize() : QFontInfo(font()).pixelSize();
  const int formDevice = qMax(1, MulDiv(formPixels, ppi, kDesignPixelsPerInch));
  setFont(AtDevicePixels(font(), formDevice));

  // Then everything else by the new height of the text "0" over its height
  // at the design size, both in device pixels; our face's own height there
  // stands for the designed one. Measured in the face of the texts as
  // written, the layout is the same in every language; a translation's
  // face only draws the texts.
  QFont design = font(), now = font();
  if (design.family() == QLatin1String("System")) {
    const QString face = win::SystemFace(QString::fromUtf16(win::kSourceLanguage));
    design.setFamily(face);
    now.setFamily(face);
  }
  design.setPixelSize(formPixels);
  now.setPixelSize(formDevice);
  const int from = QFontMetrics(design).boundingRect(QStringLiteral("0")).height();
  const int to = QFontMetrics(now).boundingRect(QStringLiteral("0")).height();
  designScale_ = static_cast<double>(to) / from;
  layoutUnit_ = designScale_ / ratio;
  const auto place = [&](int v) { return static_cast<int>(std::lround(v * layoutUnit_)); };

  const QList<QWidget*> all = findChildren<QWidget*>();
  for (QWidget* w : all)
    if (const int px = DesignPixels(w)) w->setFont(AtDevicePixels(w->font(), qMax(1, MulDiv(px, to, from))));
  if (to != from || ratio != 1.0) {
    // In device pixels each edge is placed from its place in the form,
    // within half a pixel: a control inside a panel lines up with one
    // beside the panel, as rounding each parent's place first would not.
    // Where a unit is more than a device pixel (a fractional ratio), each
    // is placed in its parent, so within one device pixel of it.
    const bool fromForm = ratio == 1.0;
    QHash<const QWidget*, QPoint> designed;
    for (const QWidget* w : all) designed.insert(w, w->mapTo(this, QPoint(0, 0)));
    const auto scaled = [&](const QWidget* w) {
      const QPoint at = designed.value(w);
      return QPoint(place(at.x()), place(at.y()));
    };
    for (QWidget* w : all) {
      if (!PlacedByLayout(w)) continue;
      if (!fromForm) {
        const QRect g = w->geometry();
        w->setGeometry(place(g.x()), place(g.y()), place(g.width()), place(g.height()));
        continue;
      }
      const QSize size = w->size();
      const QPoint at = designed.value(w);
      const QPoint topLeft = scaled(w), parent = scaled(w->parentWidget());
      w->setGeometry(QRect(topLeft - parent, QPoint(place(at.x() + size.width()), place(at.y() + size.height())) -
                                                 QPoint(1, 1) - parent));
    }
    resize(place(width()), place(height()));
  }
  setFixedSize(size());
}

}  // namespace vcl
