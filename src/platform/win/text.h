// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Our own texts in the user's language, as bytes for the terminal, for the
// code that runs without Qt (the command line, the store). The window
// program hands its own translation in (language.h); a process without one
// loads the translation module (libtovaki-text.so, Qt's translator over the
// translation files) only for a line about to be printed, and only when the
// user's language is not English, the language these texts are written in.
// Without the module they read in English.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/reason.h"

namespace win {

// text, marked QT_TRANSLATE_NOOP(context, text), in the user's language.
std::string TranslatedText(const char* context, const char* text);

// A reason a drive or the command line gave (platform/dos/reason.h) in the
// user's language: its format translated, then filled with its parts, each
// translated on its own.
std::string ReasonText(const dos::Reason& reason);

// Where the texts come from instead of the module: the window program's
// translation, once loaded.
struct TextSource {
  std::string (*translate)(const char* context, const char* text);
};
void SetTextSource(TextSource source);

// The messages locale (LC_ALL, else LC_MESSAGES, else LANG) and the
// languages LANGUAGE lists: true when they leave no language but English
// to choose (the C locale included), so that the texts as written are
// what the user reads.
bool TextsAsWrittenSuffice(const char* messagesLocale, const char* languages);
// The same for this process's environment.
bool TextsAsWrittenSuffice();

// This program's folder, as the kernel names it; empty when unknown.
std::string ProgramFolder();

// The module's file: beside this program (the build tree), else in the
// installation's private library folder relative to it.
std::string TextModulePath();

}  // namespace win
