// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
#include "language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos/reason.h"

namespace win {

namespace {

QString g_language = QString::fromUtf16(kTextsAsWritten);
// Ours, not the application object's: they may be loaded before it exists
// (the command line's messages) and outlive it.
std::vector<std::unique_ptr<QTranslator>> g_translators;

const QString kPrefix = QStringLiteral("tovaki_");

// Qt's own texts that its Japanese translation (Qt 6.4) lacks: the type
// column of the file dialog. Ours lies above Qt's, so these answer first.
struct QtText {
  const char* source;
  const char* comment;
};
[[maybe_unused]] constexpr QtText kQtTextsOfOurs[] = {
    QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "Folder", "All other platforms"),
    {QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "Drive"), nullptr},
};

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
  // Matched by hand: a name filter compiles a regular expression, which
  // brought the expression library and its compiler into every start.
  const QStringList files = QDir(QStringLiteral(":/i18n")).entryList(QDir::Files);
  for (const QString& file : files) {
    if (file.size() > kPrefix.size() + 3 && file.startsWith(kPrefix) && file.endsWith(QStringLiteral(".qm"))) {
      languages.append(file.mid(kPrefix.size()).chopped(3));
    }
  }
  return languages;
}

}  // namespace

QString ChooseUiLanguage(const QStringList& uiLanguages, const QString& messagesLocale,
                         const QStringList& translations) {
  const QString asWritten = QString::fromUtf16(kTextsAsWritten);
  if (IsCLocale(messagesLocale)) return asWritten;
  for (const QString& wanted : uiLanguages) {
    if (IsCLocale(wanted)) continue;
    const QString language = LanguageOf(wanted);
    for (const QString& translation : translations)
      if (LanguageOf(translation) == language) return translation;
    if (language == QString::fromUtf16(kSourceLanguage)) return asWritten;
  }
  return QString::fromUtf16(kFallbackLanguage);
}

QString SystemUiLanguage() {
  return ChooseUiLanguage(QLocale::system().uiLanguages(), MessagesLocale(), BuiltInTranslations());
}

void LoadTranslations(const QString& language, const QString& folder) {
  for (const auto& translator : g_translators)
    if (QCoreApplication::instance()) QCoreApplication::removeTranslator(translator.get());
  g_translators.clear();
  g_language = language;
  if (language == QString::fromUtf16(kTextsAsWritten)) return;
  // A text a third language has not translated yet reads in English, not in
  // the Japanese it is written in: English lies beneath (Qt asks the last
  // translator installed first). Qt's own texts (context menus, the file
  // dialog, standard buttons) come from Qt's translation, at the bottom.
  const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  QList<std::pair<QString, QString>> layers{{qtFolder, QStringLiteral("qtbase_") + language}};
  const QString fallback = QString::fromUtf16(kFallbackLanguage);
  if (language != fallback && language != QString::fromUtf16(kSourceLanguage))
    layers.append({folder, kPrefix + fallback});
  layers.append({folder, kPrefix + language});
  for (const auto& [where, name] : layers) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(where + u'/' + name + QStringLiteral(".qm"))) continue;
    if (QCoreApplication::instance()) QCoreApplication::installTranslator(translator.get());
    g_translators.push_back(std::move(translator));
  }
}

namespace {

// The last loaded answers first, as Qt asks its translators.
QString Lookup(const char* context, const char* text) {
  for (auto it = g_translators.crbegin(); it != g_translators.crend(); ++it) {
    const QString found = (*it)->translate(context, text);
    if (!found.isNull()) return found;
  }
  return QString();
}

}  // namespace

QString Translate(const char* context, const char* text) {
  const QString found = Lookup(context, text);
  return found.isNull() ? QString::fromUtf8(text) : found;
}

QString ShownReason(const dos::Reason& reason) {
  return QString::fromStdString(
      reason.textIn([](const char* format) { return Translate("reason", format).toStdString(); }));
}

QString UiLanguage() { return g_language; }

}  // namespace win
