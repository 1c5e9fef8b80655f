// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "script_mode.h"

#include <cstdio>

#include "app/host_options.h"
#include "bootopts/options.h"
#include "bootopts/store.h"
#include "platform/dos/reason.h"
#include "platform/win/profile.h"
#include "platform/win/text.h"

namespace app {

namespace {

// One line of the command line's own, its %1 the options file.
void SayAboutFile(const char* text) {
  std::fprintf(stderr, "tovaki: %s\n", dos::ReasonWith(win::TranslatedText("CommandLine", text), {bootopts::DescribeOptionsFile()}).c_str());
}

// 0, or 1 with one line when the file exists but could not be read.
int NotReady() {
  const auto& unread = win::LastUnreadFile();
  if (!unread) return 0;
  SayBad(bootopts::DescribeOptionsFile(), unread->reason);
  return 1;
}

int Set(const ScriptRequest& request) {
  bootopts::OptionsAccess access;
  if (bootopts::OptionsFileMissing()) {
    SayAboutFile(QT_TRANSLATE_NOOP("CommandLine", "%1: no such file; nothing was written"));
    return 1;
  }
  // One read tells whether the file can be read at all; a file that cannot
  // is never written.
  const bootopts::Option& first = bootopts::kOptions.front();
  win::GetPrivateProfileInt(bootopts::kOptionsSection, first.readKey, first.missing, bootopts::OptionsFileName);
  if (const int rc = NotReady()) return rc;
  for (const auto& [key, value] : request.sets) {
    win::WritePrivateProfileString(bootopts::kOptionsSection, key.c_str(), value.c_str(),
                                   bootopts::OptionsFileName);
  }
  try {
    access.End();
  } catch (const bootopts::OptionsWriteError& e) {
    std::fprintf(stderr, "tovaki: %s\n", e.what());
    return 1;
  }
  return 0;
}

int Print() {
  std::string out;
  bool missing = false;
  {
    bootopts::OptionsAccess access;
    missing = bootopts::OptionsFileMissing();
    for (const auto& o : bootopts::kOptions) {
      const uint16_t v =
          win::GetPrivateProfileInt(bootopts::kOptionsSection, o.readKey, o.missing, bootopts::OptionsFileName);
      if (const int rc = NotReady()) return rc;
      out += std::string(o.readKey) + "=" + std::to_string(v) + "\n";
    }
    access.End();
  }
  if (missing) SayAboutFile(QT_TRANSLATE_NOOP("CommandLine", "%1: no such file; the defaults are shown"));
  return WriteOutput(out);
}

}  // namespace

int RunScript(const ScriptRequest& request) {
  if (const auto& refused = host::RefusedBootDrive()) {
    // No window to choose another in: the drive given is refused as it is.
    return SayBad(refused->shown, refused->reason);
  }
  if (host::DriveToAsk()) {
    return SayBad("--ask-drive", QT_TRANSLATE_NOOP("reason", "asks in a window; name the boot drive with --drive"));
  }
  bootopts::LocateOptionsFile(bootopts::DetectIbmDos());
  if (!request.sets.empty()) {
    if (const int rc = Set(request)) return rc;
  }
  return request.print ? Print() : 0;
}

}  // namespace app
