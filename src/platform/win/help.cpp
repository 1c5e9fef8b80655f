// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "help.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QtGlobal>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "helpviewer/helpfile.h"
#include "helpviewer/helpwindow.h"
#include "helpviewer/locate.h"
#include "platform/win/testing.h"

namespace win {

namespace {
// Called at the start of each WinHelp call, before any check, so it also hears of the requests
// that are then refused.
std::function<void(const WinHelpCall&)> g_listener;
std::vector<QString> g_searchDirs;  // empty: the usual ones
// Turns null by itself when the window is destroyed, for instance together with its owner, and the
// next request then builds a new one.
QPointer<helpviewer::HelpWindow> g_viewer;
}  // namespace

void SetWinHelpListener(std::function<void(const WinHelpCall&)> listener) { g_listener = std::move(listener); }

helpviewer::HelpWindow* HelpViewerWindow() { return g_viewer.data(); }

void SetHelpSearchDirs(std::vector<std::string> dirs) {
  g_searchDirs.clear();
  for (const std::string& dir : dirs) g_searchDirs.push_back(QString::fromStdString(dir));
}

bool WinHelp(QWidget* owner, const char* file, unsigned command, unsigned long data) {
  if (g_listener) g_listener(WinHelpCall{owner, file ? file : "", command, data});
  if (!file || !qobject_cast<QApplication*>(QCoreApplication::instance())) return false;

  std::optional<uint32_t> context;
  if (command == HELP_CONTEXT) {
    // unsigned long can be wider than 32 bits; without this test 4294967297 would be cut down to 1
    // and open that topic.
    if (data > UINT32_MAX) return false;
    context = static_cast<uint32_t>(data);
  } else if (command != HELP_INDEX) {
    return false;
  }

  const QString name = QString::fromUtf8(file);
  const QString path =
      helpviewer::FindHelpFile(name, g_searchDirs.empty() ? helpviewer::DefaultHelpDirs() : g_searchDirs);
  if (path.isEmpty()) return false;
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) return false;
  helpviewer::ParseResult parsed = helpviewer::ParseHelpFile(in.readAll());
  if (!parsed.file) {
    // The one trace a broken help file leaves: F1 otherwise just does nothing.
    qWarning("%s:%d: %s", qPrintable(path), parsed.errorLine, qPrintable(parsed.error));
    return false;
  }
  auto helpFile = std::make_shared<const helpviewer::HelpFile>(std::move(*parsed.file));
  // HELP_INDEX has left context empty, which Target answers with the contents. The test comes
  // before the window is touched, so a refused request leaves an open viewer as it was.
  if (!helpFile->Target(context)) return false;

  if (!g_viewer) {
    g_viewer = new helpviewer::HelpWindow(owner);
  } else if (g_viewer->parentWidget() != owner) {
    // The flags are passed again because setParent with the parent alone clears them, and the
    // viewer would become a child inside its owner instead of a window.
    g_viewer->setParent(owner, g_viewer->windowFlags());
  }
  g_viewer->Present(path, std::move(helpFile), context);
  return true;
}

}  // namespace win
