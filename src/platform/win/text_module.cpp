// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The translation module: Qt's translator over our translation files and
// Qt's own, for a program that links no Qt (text.h). It chooses the
// language from the process's locale at the first call.
#include <QByteArray>
#include <QString>
#include <cstdlib>
#include <cstring>

#include "language.h"
#include "text_module.h"

namespace {

char* Copied(const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  char* out = static_cast<char*>(std::malloc(static_cast<size_t>(bytes.size()) + 1));
  if (out) std::memcpy(out, bytes.constData(), static_cast<size_t>(bytes.size()) + 1);
  return out;
}

void LoadOnce() {
  static const bool loaded = (win::LoadTranslations(win::SystemUiLanguage()), true);
  (void)loaded;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) char* tovaki_translate(const char* context, const char* text) {
  LoadOnce();
  return Copied(win::Translate(context, text));
}

}  // extern "C"
