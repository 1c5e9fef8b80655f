// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Start-up: the application under its title and help file, the one dialog,
// a word when its file could not be read, the run until it closes; without
// a display, one line instead of the window.
#include <QApplication>
#include <QCoreApplication>
#include <clocale>
#include <variant>

#include "Bootmenu/Bootmenu.h"
#include "app/command_line.h"
#include "app/script_mode.h"
#include "app/startup.h"
#include "app/drive_chooser.h"
#include "app/host_options.h"
#include "platform/vcl/application.h"
#include "platform/vcl/look.h"
#include "platform/vcl/scale.h"
#include "platform/win/language.h"

int main(int argc, char** argv) {
  // The command line's messages, and the C library's, in the user's
  // language from the first word on.
  std::setlocale(LC_ALL, "");
  win::InstallUiTranslation();
  auto read = app::ParseCommandLine(argc, argv);
  if (const auto* end = std::get_if<app::CommandLineEnd>(&read)) return app::Finish(*end);
  auto& options = std::get<app::CommandLine>(read);
  if (auto exitCode = host::ApplyMachine(options)) return *exitCode;
  // What remains is Qt's.
  argc = static_cast<int>(options.qtArguments.size());
  options.qtArguments.push_back(nullptr);
  argv = options.qtArguments.data();
  if (options.script.any()) {
    // No window: a core application works without any display.
    QCoreApplication core(argc, argv);
    return app::RunScript(options.script);
  }

  if (!app::HaveDisplay(options)) return 1;

  // A style the user names (-style) wins over the classic look.
  const bool userStyle = vcl::StyleNamedByUser(options.styleNamed);
  vcl::UseDevicePixels();
  app::WatchDisplayOpening();
  QApplication qtApp(argc, argv);
  app::DisplayOpened();
  vcl::TApplication application(!userStyle);
  app::SetProgramIcon();
  if (!host::SettleBootDrive()) return 0;  // the user cancelled the chooser

  vcl::Application->SetTitle(QStringLiteral("Tovaki"));
  vcl::Application->SetHelpFile(QStringLiteral("TOVAKI.HLP"));
  vcl::Application->CreateForm(MultPageDlg);
  app::ReportMachineNotices();
  // A drive a file manager handed over is expected to be a Windows 95 one.
  app::ReportUnreadOptions(host::AskedDrivePath().has_value());
  vcl::Application->Run();
  return 0;
}
