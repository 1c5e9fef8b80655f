// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
#include "language.h"

#include "fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace win {

namespace {

QString g_language = QString::fromUtf16(kSourceLanguage);
QList<QPointer<QTranslator>> g_translators;

const QString kPrefix = QStringLiteral("tovaki_");

// "ja_JP.UTF-8@x", "ja-JP" and "JA" all name the language "ja".
QString LanguageOf(const QString& name) {
  QString language = name.trimmed().toLower();
  for (const QChar stop : {u'_', u'-', u'.', u'@'}) {
    const qsizetype at = language.indexOf(stop);
    if (at >= 0) language.truncate(at);
  }
  return language;
}

bool IsCLocale(const QString& locale) {
  const QString name = locale.trimmed();
  const QString base = name.left(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
  return name.isEmpty() || base == u"C" || base == u"POSIX";
}

QString MessagesLocale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty()) return value;
  }
  return QString();
}

QStringList BuiltInTranslations() {
  QStringList languages;
  const QStringList files = QDir(QStringLiteral(":/i18n")).entryList({kPrefix + QStringLiteral("*.qm")}, QDir::Files);
  for (const QString& file : files) languages.append(file.mid(kPrefix.size()).chopped(3));
  return languages;
}

}  // namespace

QString ChooseUiLanguage(const QStringList& uiLanguages, const QString& messagesLocale,
                         const QStringList& translations) {
  const QString source = QString::fromUtf16(kSourceLanguage);
  if (IsCLocale(messagesLocale)) return source;
  for (const QString& wanted : uiLanguages) {
    if (IsCLocale(wanted)) continue;
    const QString language = LanguageOf(wanted);
    if (language == source) return source;
    for (const QString& translation : translations)
      if (LanguageOf(translation) == language) return translation;
  }
  return QString::fromUtf16(kFallbackLanguage);
}

QString InstallUiTranslation() {
  const QString language =
      ChooseUiLanguage(QLocale::system().uiLanguages(), MessagesLocale(), BuiltInTranslations());
  LoadUiTranslation(language);
  return language;
}

void LoadUiTranslation(const QString& language, const QString& folder) {
  for (QTranslator* translator : g_translators) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
  g_translators.clear();
  // A text a third language has not translated yet reads in English, not in
  // the Japanese it is written in: English lies beneath (Qt asks the last
  // translator installed first). A translation of the source language (of
  // our own English messages, say) is loaded too when there is one.
  QStringList layers{language};
  const QString fallback = QString::fromUtf16(kFallbackLanguage);
  if (language != fallback && language != QString::fromUtf16(kSourceLanguage)) layers.prepend(fallback);
  for (const QString& layer : layers) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(folder + u'/' + kPrefix + layer + QStringLiteral(".qm"))) {
      QCoreApplication::installTranslator(translator);
      g_translators.append(translator);
    } else {
      delete translator;
    }
  }
  g_language = language;
  UseSystemFace(language);
}

QString UiLanguage() { return g_language; }

}  // namespace win
