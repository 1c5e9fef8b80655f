// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The glyphs of the bitmap buttons, drawn once and kept.
#include "glyphs.h"

#include <QImage>
#include <QtMath>
#include <cmath>
#include <QPainter>
#include <QPainterPath>
#include <map>
#include <tuple>

#include "buttons.h"

namespace vcl {

namespace {

constexpr int kSize = 18;

void DrawCheck(QPainter& p) {
  p.setPen(QPen(QColor(0, 128, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({QPointF(3, 9.5), QPointF(7, 13.5), QPointF(15, 4)}));
}

void DrawCross(QPainter& p) {
  p.setPen(QPen(QColor(255, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(4, 4), QPointF(14, 14));
  p.drawLine(QPointF(14, 4), QPointF(4, 14));
}

void DrawQuestion(QPainter& p) {
  const QColor teal(0, 128, 128);
  p.setPen(QPen(teal, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath hook;
  hook.moveTo(5, 6);
  hook.cubicTo(5, 1.5, 13, 1.5, 13, 6);
  hook.cubicTo(13, 9, 9, 9, 9, 12);
  p.drawPath(hook);
  p.setPen(Qt::NoPen);
  p.setBrush(teal);
  p.drawEllipse(QPointF(9, 15.5), 1.6, 1.6);
}

// One arrow of the circle: an arc and a head at its end.
void DrawArcArrow(QPainter& p, const QColor& colour, double startDeg, double spanDeg) {
  const QRectF box(3, 3, 12, 12);
  p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::FlatCap));
  p.setBrush(Qt::NoBrush);
  QPainterPath arc;
  arc.arcMoveTo(box, startDeg);
  arc.arcTo(box, startDeg, spanDeg);
  p.drawPath(arc);
  // The head points along the arc's direction at its end.
  const QPointF end = arc.currentPosition();
  const double a = qDegreesToRadians(startDeg + spanDeg);
  const QPointF radial(std::cos(a), -std::sin(a));            // outwards
  const QPointF along(-std::sin(a) * (spanDeg < 0 ? -1 : 1),  // direction of travel
                      -std::cos(a) * (spanDeg < 0 ? -1 : 1));
  QPolygonF head;
  head << end + along * 3.5 << end + radial * 3.2 << end - radial * 3.2;
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPolygon(head);
}

void DrawRetry(QPainter& p) {
  const QColor green(0, 128, 0);
  DrawArcArrow(p, green, 100, -150);
  DrawArcArrow(p, green, 280, -150);
}

// Drawn at the size it is shown in, in device pixels: never resampled.
QImage Draw(TBitBtnKind kind, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  // Whole pixels, as a bitmap of that size: no smoothing.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.scale(static_cast<double>(size) / kSize, static_cast<double>(size) / kSize);
  switch (kind) {
    case TBitBtnKind::bkOK: DrawCheck(p); break;
    case TBitBtnKind::bkCancel: DrawCross(p); break;
    case TBitBtnKind::bkHelp: DrawQuestion(p); break;
    case TBitBtnKind::bkRetry: DrawRetry(p); break;
    case TBitBtnKind::bkCustom: break;
  }
  return image;
}

// The greyed copy of the classic look: the shape in dark grey over a white
// copy one pixel down and right, as if engraved.
QImage Grey(const QImage& source) {
  QImage out(source.size(), QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  const QColor white(255, 255, 255), grey(128, 128, 128);
  for (int y = 0; y < source.height(); ++y)
    for (int x = 0; x < source.width(); ++x)
      if (qAlpha(source.pixel(x, y)) >= 128 && x + 1 < out.width() && y + 1 < out.height())
        out.setPixel(x + 1, y + 1, white.rgba());
  for (int y = 0; y < source.height(); ++y)
    for (int x = 0; x < source.width(); ++x)
      if (qAlpha(source.pixel(x, y)) >= 128) out.setPixel(x, y, grey.rgba());
  return out;
}

}  // namespace

QPixmap KindGlyph(TBitBtnKind kind, bool disabled, int size) {
  if (kind == TBitBtnKind::bkCustom || size < 1) return QPixmap();
  // Images, not pixmaps, outlive the application object safely.
  static std::map<std::tuple<int, bool, int>, QImage> cache;
  const auto key = std::make_tuple(static_cast<int>(kind), disabled, size);
  auto it = cache.find(key);
  if (it == cache.end()) {
    const QImage normal = Draw(kind, size);
    it = cache.emplace(key, disabled ? Grey(normal) : normal).first;
  }
  return QPixmap::fromImage(it->second);
}

}  // namespace vcl
