// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The language of the window program: its translation, its face, and the
// same translation for the code that runs without Qt.
#include "fonts.h"
#include "language.h"
#include "text.h"

namespace win {

namespace {

std::string Local(const QString& text) { return text.toLocal8Bit().toStdString(); }

}  // namespace

QString InstallUiTranslation() {
  const QString language = SystemUiLanguage();
  LoadUiTranslation(language);
  return language;
}

void LoadUiTranslation(const QString& language, const QString& folder) {
  SetTextSource({[](const char* context, const char* text) { return Local(Translate(context, text)); }});
  LoadTranslations(language, folder);
  UseSystemFace(language);
}

}  // namespace win
