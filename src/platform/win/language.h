// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The language of the texts a person reads. The texts are written in the
// program as the dialog has always shown them (Japanese, with the captions
// that were English from the start); every other language is a translation
// file built into the program as ":/i18n/tovaki_LANG.qm".
#pragma once

#include <QString>
#include <QStringList>

namespace win {

// The language the texts as written stand for.
inline constexpr char16_t kSourceLanguage[] = u"ja";
// The language shown when the user's languages name none that we have.
inline constexpr char16_t kFallbackLanguage[] = u"en";

// Picks the language from the user's UI languages, most wanted first (as
// QLocale::uiLanguages gives them: "ja-JP", "en", ...) and the locale that
// decides messages (LC_ALL, else LC_MESSAGES, else LANG; empty is "C"):
// the texts as written under C or POSIX whatever the list says (gettext
// ignores LANGUAGE there too), else the first language of the list that is
// Japanese or has a translation, else English. Japanese has no translation
// of its own to look for, so it must be matched by name, or "ja:en" would
// skip it and pick English.
QString ChooseUiLanguage(const QStringList& uiLanguages, const QString& messagesLocale,
                         const QStringList& translations);

// Chooses the language from this process's locale and loads its
// translation into the application (replacing one loaded before). Returns
// the language chosen.
QString InstallUiTranslation();

// Loads the translation into `language` from `folder` (none for the source
// language, or for one without a translation), replacing one loaded before.
void LoadUiTranslation(const QString& language, const QString& folder = QStringLiteral(":/i18n"));

// The language chosen by the last InstallUiTranslation; the source
// language before any.
QString UiLanguage();

}  // namespace win
