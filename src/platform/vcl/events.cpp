// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "events.h"

#include <QCoreApplication>
#include <stdexcept>

#include "application.h"

namespace vcl {

void Dispatch(const TNotifyEvent& handler, QObject* sender) {
  if (!handler) return;
  try {
    handler(sender);
  } catch (const std::exception& error) {
    if (Application) Application->ShowException(error);
  } catch (...) {
    // Anything else must not unwind through Qt's event dispatch either.
    if (Application)
      Application->ShowException(std::runtime_error(QCoreApplication::translate("vcl", "Unknown error").toStdString()));
  }
}

}  // namespace vcl
