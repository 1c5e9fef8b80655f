// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The tovaki command: the command line is read here, and --print, --set,
// help, version and a bad argument are answered here, by a program that
// links no Qt, so that a script pays for none of it; everything else is
// the window program's, which replaces this process with the same
// arguments. A line in another language than English loads the
// translation module for itself (platform/win/text.h).
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "app/command_line.h"
#include "app/host_options.h"
#include "app/script_mode.h"
#include "platform/win/text.h"

namespace {

// The window program: beside this one (the build tree), where the
// installation puts it relative to this one (an installation may move),
// or where the build was configured to install it.
int RunWindowProgram(char** argv) {
  const std::string folder = win::ProgramFolder();
  std::vector<std::string> candidates;
  if (!folder.empty()) {
    candidates.push_back(folder + "/tovaki-gui");
    candidates.push_back(folder + "/" + TOVAKI_GUI_FROM_BINDIR);
  }
  candidates.emplace_back(TOVAKI_GUI_INSTALLED);
  int error = ENOENT;
  for (const std::string& path : candidates) {
    if (::access(path.c_str(), X_OK) != 0) continue;
    ::execv(path.c_str(), argv);
    error = errno;
  }
  std::fprintf(stderr, "tovaki: cannot start the window program %s: %s\n", TOVAKI_GUI_INSTALLED, std::strerror(error));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The C library's messages (strerror) in the user's language; in English
  // they need no locale loaded, which was a third of a --print.
  if (!win::TextsAsWrittenSuffice()) std::setlocale(LC_ALL, "");
  auto read = app::ParseCommandLine(argc, argv);
  if (const auto* end = std::get_if<app::CommandLineEnd>(&read)) return app::Finish(*end);
  const auto& options = std::get<app::CommandLine>(read);
  if (!options.script.any()) return RunWindowProgram(argv);
  if (auto exitCode = host::ApplyMachine(options)) return *exitCode;
  return app::RunScript(options.script);
}
