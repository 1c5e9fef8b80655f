// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Test entry: a real QApplication (offscreen unless told otherwise) with the
// class library's application object, then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "platform/vcl/application.h"


int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Every save keeps the file it replaced in the user's history: the tests'
  // saves keep theirs in a folder of their own, never the developer's.
  QTemporaryDir state;
  qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
  ::testing::InitGoogleTest(&argc, argv);
  QApplication qtApp(argc, argv);
  vcl::TApplication application;
  application.SetTitle(QStringLiteral("Tovaki"));
  return RUN_ALL_TESTS();
}
