// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "language.h"

namespace win {

int DesktopPixelsPerInch() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? static_cast<int>(std::lround(s->logicalDotsPerInch() * s->devicePixelRatio())) : 96;
}

int LeadingToDesign(const QFont& f) {
  const int character = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
  const int design = static_cast<int>(std::lround(
      static_cast<double>(character) * (kDesignCellHeight - kDesignCharacterHeight) / kDesignCharacterHeight));
  const int own = QFontMetrics(f).height() - character;
  return std::max(0, design - std::max(0, own));
}

namespace {

// Loaded once, regular and bold: fontconfig does not look in Wine's folder.
QString WineSansSerif() {
  static const QString family = [] {
    QString name;
    for (const char* file : {"/tahoma.ttf", "/tahomabd.ttf"}) {
      const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kWineFontFolder) + QLatin1String(file));
      const QStringList families = QFontDatabase::applicationFontFamilies(id);
      if (name.isEmpty() && !families.isEmpty()) name = families.first();
    }
    return name;
  }();
  return family;
}

}  // namespace

QString SystemFace(const QString& language) {
  // The texts as written are the dialog's Japanese ones.
  if (language == QString::fromUtf16(kSourceLanguage) || language == QString::fromUtf16(kTextsAsWritten))
    return QStringLiteral("IPAGothic");
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return QStringLiteral("MS Sans Serif");
  const QString wine = WineSansSerif();
  return wine.isEmpty() ? QStringLiteral("DejaVu Sans") : wine;
}

void UseSystemFace(const QString& language) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  const QString face = SystemFace(language);
  QFont::removeSubstitutions(QStringLiteral("System"));
  QFont::insertSubstitution(QStringLiteral("System"), face);
  // The windows that are no forms (boxes, help, chooser) in the form's
  // face and size: 16 pixels at 120 pixels per inch.
  QFont font(face);
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
  font.setPixelSize(qMax(1, static_cast<int>(std::lround(16 * dpi / 120))));
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  QGuiApplication::setFont(font);
}

}  // namespace win
