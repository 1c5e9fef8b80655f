// Scaling a form from the design screen to this one.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <cmath>

#include "forms.h"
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

}  // namespace

int ScreenPixelsPerInch() {
  if (g_ppi > 0) return g_ppi;
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? static_cast<int>(std::lround(s->logicalDotsPerInch())) : 96;
}

void SetScreenPixelsPerInch(int ppi) { g_ppi = ppi > 0 ? ppi : 0; }

void TForm::ScaleFromDesign() {
  if (scaled_) return;
  scaled_ = true;
  const int ppi = ScreenPixelsPerInch();

  // The form's font first, by the ratio of pixels per inch.
  int formPixels = DesignPixels(this);
  if (formPixels == 0) formPixels = font().pixelSize() > 0 ? font().pixelSize() : QFontInfo(font()).pixelSize();
  QFont design = font();
  design.setPixelSize(formPixels);
  QFont scaled = font();
  scaled.setPixelSize(qMax(1, MulDiv(formPixels, ppi, kDesignPixelsPerInch)));
  setFont(scaled);

  // Then everything else by the new height of the text "0" over its height
  // at the design size; our face's own height there stands for the
  // designed one.
  const int from = QFontMetrics(design).boundingRect(QStringLiteral("0")).height();
  const int to = QFontMetrics(scaled).boundingRect(QStringLiteral("0")).height();

  const QList<QWidget*> all = findChildren<QWidget*>();
  for (QWidget* w : all) {
    if (const int px = DesignPixels(w)) {
      QFont f = w->font();
      f.setPixelSize(qMax(1, MulDiv(px, to, from)));
      w->setFont(f);
    }
  }
  if (to != from) {
    for (QWidget* w : all) {
      if (!PlacedByLayout(w)) continue;
      const QRect g = w->geometry();
      const int left = MulDiv(g.x(), to, from);
      const int top = MulDiv(g.y(), to, from);
      const int right = MulDiv(g.x() + g.width(), to, from);
      const int bottom = MulDiv(g.y() + g.height(), to, from);
      w->setGeometry(left, top, right - left, bottom - top);
    }
    resize(MulDiv(width(), to, from), MulDiv(height(), to, from));
  }
  setFixedSize(size());
}

}  // namespace vcl
