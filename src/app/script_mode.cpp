// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "script_mode.h"

#include <cstdio>
#include <ctime>
#include <string>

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
  std::fprintf(stderr, "tovaki: %s\n",
               dos::ReasonWith(win::TranslatedText("CommandLine", text), {bootopts::DescribeOptionsFile()}).c_str());
}

// 0, or 1 with one line when the file exists but could not be read.
int NotReady() {
  const auto& unread = win::LastUnreadFile();
  if (!unread) return 0;
  SayBad(bootopts::DescribeOptionsFile(), unread->reason);
  return 1;
}

// The one line of a write that went through without keeping the file it
// replaced.
void SayIfNoCopyKept() {
  if (const auto& why = bootopts::CopyNotKept()) std::fprintf(stderr, "tovaki: %s\n", why->c_str());
}

// The ends of an access that writes: 0, or 1 with the failed save's line.
int Written(bootopts::OptionsAccess& access) {
  try {
    access.End();
  } catch (const bootopts::OptionsWriteError& e) {
    std::fprintf(stderr, "tovaki: %s\n", e.what());
    return 1;
  }
  SayIfNoCopyKept();
  return 0;
}

// The history of the options file's drive, or nullopt after one line.
std::optional<std::vector<bootopts::HistoryEntry>> History() {
  std::string reason;
  auto entries = bootopts::OptionsFileHistory(reason);
  if (!entries) {
    std::fprintf(
        stderr, "tovaki: %s\n",
        dos::ReasonWith(win::TranslatedText("CommandLine", "the copies kept cannot be read: %1"), {reason}).c_str());
  }
  return entries;
}

int Restore(int number) {
  bootopts::OptionsAccess access;
  const auto entries = History();
  if (!entries) return 1;
  if (number > static_cast<int>(entries->size())) {
    SayAboutFile(entries->empty()
                     ? QT_TRANSLATE_NOOP("CommandLine", "%1: no copy is kept; nothing was written")
                     : QT_TRANSLATE_NOOP("CommandLine", "%1: no copy of that number is kept; nothing was written"));
    return 1;
  }
  const bootopts::HistoryEntry& entry = (*entries)[static_cast<size_t>(number - 1)];
  if (!bootopts::ReplaceOptionsFile(entry.bytes, entry.attributes)) {
    if (const int rc = NotReady()) return rc;
  }
  return Written(access);
}

// "1  2027-01-04 10:22  Logo 1→0, BootDelay 2→5", the time the host's.
std::string HistoryLine(int number, const bootopts::HistoryEntry& entry) {
  char when[32] = "?";
  const std::time_t t = static_cast<std::time_t>(entry.time);
  struct tm local {};
  if (::localtime_r(&t, &local)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
  std::string changes;
  for (const auto& c : entry.changes) {
    if (!changes.empty()) changes += ", ";
    changes += c.key + " " + (c.before.empty() ? "-" : c.before) + "\u2192" + (c.after.empty() ? "-" : c.after);
  }
  if (changes.empty()) changes = win::TranslatedText("CommandLine", "(no option changed)");
  return std::to_string(number) + "  " + when + "  " + changes + "\n";
}

int ListHistory() {
  const auto entries = History();
  if (!entries) return 1;
  if (entries->empty()) {
    SayAboutFile(QT_TRANSLATE_NOOP("CommandLine", "%1: no copy is kept"));
    return 0;
  }
  std::string out;
  for (size_t i = 0; i < entries->size(); ++i) out += HistoryLine(static_cast<int>(i + 1), (*entries)[i]);
  return WriteOutput(out);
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
    win::WritePrivateProfileString(bootopts::kOptionsSection, key.c_str(), value.c_str(), bootopts::OptionsFileName);
  }
  return Written(access);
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
  if (request.restore > 0) {
    if (const int rc = Restore(request.restore)) return rc;
  }
  if (!request.sets.empty()) {
    if (const int rc = Set(request)) return rc;
  }
  if (request.print) {
    if (const int rc = Print()) return rc;
  }
  return request.history ? ListHistory() : 0;
}

}  // namespace app
