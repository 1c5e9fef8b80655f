// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// A value's text in code page 932: Qt's converter, so the dialog's side of
// the profile functions.
#include <QStringEncoder>
#include <stdexcept>

#include "profile.h"

namespace win {

std::string ToProfileText(const QString& text) {
  QStringEncoder cp932("windows-31j");
  if (!cp932.isValid()) throw std::runtime_error("this system has no converter for code page 932");
  const QByteArray bytes = cp932.encode(text);
  if (cp932.hasError()) {
    throw std::runtime_error("\"" + text.toStdString() + "\" cannot be written in code page 932");
  }
  return bytes.toStdString();
}

}  // namespace win
