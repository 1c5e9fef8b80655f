// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "script_mode.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "bootopts/options.h"
#include "bootopts/store.h"
#include "platform/dos/ascii.h"
#include "platform/host/host_options.h"
#include "platform/dos/reason.h"
#include "platform/win/language.h"
#include "platform/win/profile.h"

namespace app {

namespace {

int Bad(const std::string& argument, const std::string& reason) {
  std::fprintf(stderr, "tovaki: %s: %s\n", argument.c_str(), win::ShownReason(reason).toLocal8Bit().constData());
  return 2;
}


// Keys match as the profile functions match them: without regard to case.
bool SameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (dos::UpperAscii(a[i]) != dos::UpperAscii(b[i])) return false;
  }
  return true;
}

const char* WriteKeyOf(const bootopts::Option& o) { return o.writeKey ? o.writeKey : o.readKey; }

// The highest value an option takes from --set (the lowest: 1 for the
// menu number, else 0). BootMulti is a switch of Windows 95 like the flags.
int HighestOf(bootopts::Encoding e) {
  switch (e) {
    case bootopts::Encoding::Seconds: return 65535;
    case bootopts::Encoding::MenuNumber: return bootopts::kMenuEntries;
    default: return 1;
  }
}

const char* AllowedText(bootopts::Encoding e) {
  switch (e) {
    case bootopts::Encoding::Seconds: return QT_TRANSLATE_NOOP("reason", "%1 takes a whole number of seconds 0 to 65535");
    case bootopts::Encoding::MenuNumber: return QT_TRANSLATE_NOOP("reason", "%1 takes 1 to 8");
    default: return QT_TRANSLATE_NOOP("reason", "%1 takes 0 or 1");
  }
}

std::string KeyList() {
  std::string list;
  for (const auto& o : bootopts::kOptions) {
    if (!list.empty()) list += ", ";
    list += o.readKey;
  }
  return list;
}

// One "--set" argument checked against the table.
std::optional<int> CheckSet(const std::string& shown, std::string_view text,
                            std::pair<std::string, std::string>& out) {
  const size_t eq = text.find('=');
  if (eq == std::string_view::npos) return Bad(shown, QT_TRANSLATE_NOOP("reason", "expected KEY=VALUE"));
  const std::string_view key = text.substr(0, eq);
  const std::string_view value = text.substr(eq + 1);
  const bootopts::Option* option = nullptr;
  for (const auto& o : bootopts::kOptions) {
    if (SameKey(key, o.readKey) || (o.writeKey && SameKey(key, o.writeKey))) option = &o;
  }
  if (!option) {
    return Bad(shown, win::Translate("reason", "unknown key (the keys: %1)").arg(QString::fromStdString(KeyList())).toStdString());
  }
  const int lowest = option->encoding == bootopts::Encoding::MenuNumber ? 1 : 0;
  const int highest = HighestOf(option->encoding);
  long n = 0;
  bool digits = !value.empty() && value.size() <= 5;
  for (char c : value) {
    if (c < '0' || c > '9') digits = false;
    if (digits) n = n * 10 + (c - '0');
  }
  if (!digits || n < lowest || n > highest) {
    return Bad(shown, win::Translate("reason", AllowedText(option->encoding)).arg(QString::fromLatin1(option->readKey)).toStdString());
  }
  out = {WriteKeyOf(*option), std::to_string(n)};
  return std::nullopt;
}

// Host options that take a value as the next argument: that argument is
// theirs, whatever it looks like.
bool TakesNextValue(std::string_view arg) {
  for (const char* o : {"--drive", "--boot-drive", "--windows-version", "--restart-command"}) {
    if (arg == o) return true;
  }
  return false;
}

// One line of the command line's own, its %1 the options file.
void SayAboutFile(const char* text) {
  const QString file = QString::fromStdString(bootopts::DescribeOptionsFile());
  std::fprintf(stderr, "tovaki: %s\n", win::Translate("CommandLine", text).arg(file).toLocal8Bit().constData());
}

// 0, or 1 with one line when the file exists but could not be read.
int NotReady() {
  const auto& unread = win::LastUnreadFile();
  if (!unread) return 0;
  std::fprintf(stderr, "tovaki: %s: %s\n", bootopts::DescribeOptionsFile().c_str(),
               win::ShownReason(unread->reason).toLocal8Bit().constData());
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
  errno = 0;
  if (std::fputs(out.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
  host::PrintWriteError(errno);
  return 1;
}

}  // namespace

std::optional<int> TakeScriptRequest(int& argc, char** argv, ScriptRequest& request) {
  int kept = argc > 0 ? 1 : 0;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (optionsEnded || arg == "--") {
      optionsEnded = true;
      argv[kept++] = argv[i];
      continue;
    }
    if (arg == "--print") {
      request.print = true;
      continue;
    }
    if (arg == "--set" || arg.substr(0, 6) == "--set=") {
      std::string shown(arg);
      std::string_view text;
      if (arg == "--set") {
        if (i + 1 >= argc) return Bad(shown, QT_TRANSLATE_NOOP("reason", "missing value"));
        text = argv[++i];
        shown += " " + std::string(text);
      } else {
        text = arg.substr(6);
      }
      std::pair<std::string, std::string> entry;
      if (auto rc = CheckSet(shown, text, entry)) return rc;
      request.sets.push_back(std::move(entry));
      continue;
    }
    if (arg.substr(0, 8) == "--print=") return Bad(std::string(arg), QT_TRANSLATE_NOOP("reason", "takes no value"));
    argv[kept++] = argv[i];
    if (TakesNextValue(arg) && i + 1 < argc) argv[kept++] = argv[++i];
  }
  argc = kept;
  argv[argc] = nullptr;
  return std::nullopt;
}

int RunScript(const ScriptRequest& request) {
  if (const auto& refused = host::RefusedBootDrive()) {
    // No window to choose another in: the drive given is refused as it is.
    std::fprintf(stderr, "tovaki: %s: %s\n", refused->shown.c_str(), refused->reason.c_str());
    return 2;
  }
  if (host::DriveToAsk()) {
    Bad("--ask-drive", QT_TRANSLATE_NOOP("reason", "asks in a window; name the boot drive with --drive"));
    return 2;
  }
  bootopts::LocateOptionsFile(bootopts::DetectIbmDos());
  if (!request.sets.empty()) {
    if (const int rc = Set(request)) return rc;
  }
  return request.print ? Print() : 0;
}

}  // namespace app
