// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Test entry: a real QApplication (offscreen unless told otherwise) with the
// class library's application object, then GoogleTest.
#include <gtest/gtest.h>

#include <optional>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "platform/vcl/application.h"

int main(int argc, char** argv) {
  // Qt warns at every start when the session names no runtime folder (under
  // CI, or when ctest lists the cases): a private one, gone at exit.
  std::optional<QTemporaryDir> runtime;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.emplace().isValid())
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Every save keeps the file it replaced in the user's history: the tests'
  // saves keep theirs in a folder of their own, never the developer's.
  QTemporaryDir state;
  qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
  ::testing::InitGoogleTest(&argc, argv);
  QApplication qtApp(argc, argv);
  vcl::TApplication application;
  application.SetTitle(QStringLiteral("Tovaki"));
  return RUN_ALL_TESTS();
}
