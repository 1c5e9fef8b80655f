// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// What the dialog does to the options file, without its window: the
// machine from the same options as the program (--drive, --boot-drive,
// --windows-version), the file located as at start-up, one full load and
// one full save, each in its own access. The save turns every on/off
// option the other way and steps the delays, so each run leaves a file
// that differs from the one before.
//
// Prints the values loaded ("loaded Logo=1 ..."), then "saved" or the
// save's error message. Exit status: 0 saved, 1 the save failed, 2 bad
// options.
#include <QApplication>
#include <cstdio>
#include <string>

#include "Bootmenu/ibm_check.h"
#include "bootopts/store.h"
#include "app/host_options.h"
#include "platform/vcl/stdctrls.h"
#include "platform/win/profile.h"

namespace {

constexpr const char* kFlags[] = {"BootWin",  "BootGUI",      "BootMenu", "BootKeys", "Logo",   "DrvSpace",
                                  "DblSpace", "DoubleBuffer", "NetWork",  "BootWarn", "LoadTop"};

}  // namespace

int main(int argc, char** argv) {
  if (auto exitCode = host::ConfigureMachine(argc, argv)) return *exitCode;
  QApplication app(argc, argv);
  vcl::TCheckBox isIbm;
  bootopts::DetectIbmDos(isIbm);
  bootopts::LocateOptionsFile(isIbm);
  const char* file = bootopts::OptionsFileName;

  int flags[std::size(kFlags)] = {};
  int menuDelay = 0, delay = 0, menuDefault = 0;
  {
    bootopts::OptionsAccess access;
    std::printf("loaded");
    for (size_t i = 0; i < std::size(kFlags); ++i) {
      flags[i] = win::GetPrivateProfileInt("Options", kFlags[i], 1, file);
      std::printf(" %s=%d", kFlags[i], flags[i]);
    }
    menuDelay = win::GetPrivateProfileInt("Options", "BootMenuDelay", 30, file);
    delay = win::GetPrivateProfileInt("Options", "BootDelay", 2, file);
    menuDefault = win::GetPrivateProfileInt("Options", "BootMenuDefault", 1, file);
    std::printf(" BootMulti=%d\n", win::GetPrivateProfileInt("Options", "BootMulti", 0, file));
    access.End();
  }
  try {
    bootopts::OptionsAccess access;
    for (size_t i = 0; i < std::size(kFlags); ++i) {
      win::WritePrivateProfileString("Options", kFlags[i], flags[i] ? "0" : "1", file);
    }
    win::WritePrivateProfileString("Options", "BootMenuDelay", std::to_string(menuDelay + 1).c_str(), file);
    win::WritePrivateProfileString("Options", "BootDelay", std::to_string(delay + 1).c_str(), file);
    win::WritePrivateProfileString("Options", "BootMenuDefault", std::to_string(menuDefault).c_str(), file);
    access.End();
  } catch (const bootopts::OptionsWriteError& e) {
    std::printf("%s\n", e.what());
    return 1;
  }
  std::printf("saved\n");
  return 0;
}
