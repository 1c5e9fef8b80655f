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
#include <string>

#include "platform/dos/reason.h"

namespace win {

// The language the texts as written stand for.
inline constexpr char16_t kSourceLanguage[] = u"ja";
// The language shown when the user's languages name none that we have.
inline constexpr char16_t kFallbackLanguage[] = u"en";
// No language: the texts as written, untranslated (under C or POSIX): the
// dialog's Japanese with its English captions, our own messages in English.
inline constexpr char16_t kTextsAsWritten[] = u"C";

// Picks the language from the user's UI languages, most wanted first (as
// QLocale::uiLanguages gives them: "ja-JP", "en", ...) and the locale that
// decides messages (LC_ALL, else LC_MESSAGES, else LANG; empty is "C"):
// the texts as written under C or POSIX whatever the list says (gettext
// ignores LANGUAGE there too), else the first language of the list that has
// a translation, else English. Japanese without a translation of its own
// still stops the search (the texts as written are half Japanese), or
// "ja:en" would skip it and pick English.
QString ChooseUiLanguage(const QStringList& uiLanguages, const QString& messagesLocale,
                         const QStringList& translations);

// ChooseUiLanguage over this process's locale and the built-in
// translations.
QString SystemUiLanguage();

// Chooses the language from this process's locale and loads its
// translation into the application (replacing one loaded before). Returns
// the language chosen.
QString InstallUiTranslation();

// What LoadUiTranslation does for the texts alone, without the windows'
// face and without handing the translation to the code that runs without
// Qt (the translation module uses it).
void LoadTranslations(const QString& language, const QString& folder = QStringLiteral(":/i18n"));

// Loads the translation into `language` from `folder` (none for the texts
// as written, or for a language without a translation), with Qt's own
// translation into it, replacing those loaded before, and gives the
// windows the language's face. Works before the application object exists
// too: Translate() then reads them, and so do the drives' lines and the
// texts of text.h.
void LoadUiTranslation(const QString& language, const QString& folder = QStringLiteral(":/i18n"));

// The text in the language loaded, as QCoreApplication::translate gives it;
// also before the application object exists (the command line's messages).
QString Translate(const char* context, const char* text);

// A reason a drive or the command line gave (platform/dos/reason.h) in the
// language loaded: its format translated, then filled with its parts,
// each translated on its own. A text we do not know is shown as it is (the
// C library's strerror already speaks the locale's language).
QString ShownReason(const dos::Reason& reason);

// The language chosen by the last InstallUiTranslation; the source
// language before any.
QString UiLanguage();

}  // namespace win
