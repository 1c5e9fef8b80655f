// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "host_options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/testing.h"
#include "platform/dos/ascii.h"
#include "platform/dos/disk_kind.h"
#include "platform/dos/drive.h"
#include "platform/dos/hostdir_drive.h"
#include "platform/dos/image_drive.h"
#include "platform/dos/libvirt_domain.h"
#include "platform/dos/machine_file.h"
#include "platform/dos/reason.h"
#include "platform/win/restart.h"
#include "platform/win/text.h"
#include "platform/win/version.h"

namespace host {

namespace {

// The path of what the kernel opens under path: every link followed and
// every ".." taken from where the link led, not cut off by text.
bool Resolved(const std::string& path, std::string& out, dos::Reason& reason) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) {
    reason = std::strerror(errno);
    return false;
  }
  out = real;
  std::free(real);
  return true;
}

// "X=PATH": the letter, and what PATH is on the host.
}  // namespace

bool ParseDriveLetter(std::string_view v, char& letter) {
  if (v.size() == 2 && v[1] == ':') v.remove_suffix(1);
  if (v.size() != 1 || !dos::IsDriveLetter(v[0])) return false;
  letter = dos::UpperAscii(v[0]);
  return true;
}

bool ParseDrive(std::string_view v, app::DriveMapping& mapping, dos::Reason& reason) {
  const size_t eq = v.find('=');
  if (eq == std::string_view::npos) {
    reason = QT_TRANSLATE_NOOP("reason", "expected X=PATH");
    return false;
  }
  if (!ParseDriveLetter(v.substr(0, eq), mapping.letter)) {
    reason = QT_TRANSLATE_NOOP("reason", "the drive must be a letter A to Z");
    return false;
  }
  const std::string path(v.substr(eq + 1));
  if (path.empty()) {
    reason = QT_TRANSLATE_NOOP("reason", "no PATH given");
    return false;
  }
  mapping.given = path;  // from here on, a refusal is about PATH itself
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      if (::access(path.c_str(), R_OK | X_OK) != 0) {
        reason = std::strerror(errno);
        return false;
      }
      if (!Resolved(path, mapping.path, reason)) return false;
      mapping.image = false;
      mapping.partition = 0;
      return true;
    }
    // A virtual machine's own file: the way to its disk.
    if (const auto kind = dos::machine::MachineKindOf(path);
        S_ISREG(st.st_mode) && kind != dos::machine::MachineKind::None) {
      auto machine = dos::machine::ReadMachineFile(path, kind);
      if (!machine.ok()) {
        reason = machine.result.reason;
        return false;
      }
      mapping.path = machine.value.disk;
      mapping.image = true;
      mapping.partition = 0;
      mapping.start = machine.value.start;
      mapping.outside = machine.value.outside;
      if (!Resolved(path, mapping.machineFile, reason)) return false;
      return true;
    }
    // A block device is a whole disk, or one partition of it, in a reader.
    if (S_ISREG(st.st_mode) || S_ISBLK(st.st_mode)) {
      if (S_ISREG(st.st_mode) && ::access(path.c_str(), R_OK) != 0) {
        reason = std::strerror(errno);
        return false;
      }
      if (!Resolved(path, mapping.path, reason)) return false;
      mapping.image = true;
      mapping.partition = 0;
      return true;
    }
    reason = QT_TRANSLATE_NOOP("reason", "not a directory or a disk image file");
    return false;
  }
  const int statErr = errno;
  // "disk.img@2": a partition of a whole-disk image.
  const size_t at = path.rfind('@');
  if (at != std::string::npos && at > 0) {
    const std::string file = path.substr(0, at);
    const std::string n = path.substr(at + 1);
    struct stat fst {};
    if (::stat(file.c_str(), &fst) == 0 && (S_ISREG(fst.st_mode) || S_ISBLK(fst.st_mode))) {
      const bool digits =
          !n.empty() && n.size() <= 2 && std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; });
      const int number = digits ? std::stoi(n) : 0;
      if (number < 1 || number > dos::kMaxPartition) {
        reason = QT_TRANSLATE_NOOP("reason", "the partition after @ must be 1 to 4 (1 to 16 on a PC-98 disk)");
        return false;
      }
      if (S_ISREG(fst.st_mode) && ::access(file.c_str(), R_OK) != 0) {
        reason = std::strerror(errno);
        return false;
      }
      if (!Resolved(file, mapping.path, reason)) return false;
      mapping.image = true;
      mapping.partition = number;
      return true;
    }
  }
  reason = std::strerror(statErr);
  return false;
}

namespace {

// The mapping as a PATH again (FILE@N for a partition; a machine's file
// as itself, so that opening it again finds its start too).
std::string PathOf(const app::DriveMapping& mapping) {
  if (!mapping.machineFile.empty()) return mapping.machineFile;
  return mapping.partition ? mapping.path + "@" + std::to_string(mapping.partition) : mapping.path;
}

// Why the disk is not in the format its machine gives it ("" when it is, or
// the machine gives none): the machine would read the bytes otherwise than
// we do, and a save would change what it never sees.
dos::Reason SameFormat(const app::DriveMapping& mapping, const dos::Drive& drive) {
  if (mapping.format.empty()) return {};
  const std::string found = dos::ImageFormatOf(drive);
  if (found == mapping.format) return {};
  std::string foundName = found;
  for (const auto& kind : dos::fat::kDiskKinds) {
    if (kind.qemuDriver && found == kind.qemuDriver) foundName = kind.name;
  }
  return dos::ReasonWith(dos::kReasonDomainFormat, {mapping.format, foundName});
}

std::vector<dos::Reason> g_notices;

// Opens what mapping names; nullptr with reason when it cannot be a drive.
std::unique_ptr<dos::Drive> Open(const app::DriveMapping& mapping, dos::Reason& reason) {
  if (!mapping.image) return dos::OpenHostDirectory(mapping.path);
  if (mapping.outside) {
    // Said before anything is read or written: the user may not expect
    // the machine's file to lead elsewhere.
    const dos::Reason notice = dos::ReasonWith(dos::kReasonMachineDiskOutside, {mapping.path});
    std::fprintf(stderr, "tovaki: %s: %s\n", mapping.shown.c_str(), win::ReasonText(notice).c_str());
    g_notices.push_back(notice);
  }
  auto opened = dos::OpenImageDrive(mapping.path, mapping.partition);
  std::unique_ptr<dos::Drive> drive = std::move(opened.value);
  if (!drive) {
    const dos::Reason& why = opened.result.reason;
    reason = why.empty() ? dos::Reason(QT_TRANSLATE_NOOP("reason", "not a usable disk image")) : why;
  } else if (dos::Reason formatFault = SameFormat(mapping, *drive); !formatFault.empty()) {
    reason = formatFault;
    drive.reset();
  }
  // An image in use opens all the same: every access to it says why it
  // fails, so the read that fails is the one line.
  return drive;
}

// Opens what mapping names and puts it in the drive table.
bool Mount(const app::DriveMapping& mapping, dos::Reason& reason) {
  auto drive = Open(mapping, reason);
  if (!drive) return false;
  dos::MountDrive(mapping.letter, std::move(drive));
  return true;
}

// The boot drive as the domain of --domain has it: its boot disk, or why
// it cannot be the drive.
app::DriveMapping DomainDrive(const app::CommandLine& options) {
  app::DriveMapping mapping{};
  mapping.letter = options.bootLetter;
  mapping.shown = options.domainShown;
  mapping.given = options.domain;
  auto disk = dos::machine::FindDomainDisk(options.connect, options.domain);
  if (!disk.ok()) {
    mapping.refused = disk.result.reason;
    return mapping;
  }
  dos::Reason reason;
  if (!ParseDrive(std::string(1, mapping.letter) + "=" + disk.value.source, mapping, reason)) {
    mapping.refused = reason;
  }
  mapping.shown = options.domainShown;
  mapping.format = disk.value.format;
  return mapping;
}

// The boot drive, when --ask-drive wants it chosen before the dialog, or
// the path it was given as; and the given one that could not be used.
std::optional<char> g_driveToAsk;
std::optional<std::string> g_askedPath;
std::optional<RefusedDrive> g_refused;

}  // namespace

bool MapDrive(char letter, const std::string& path, dos::Reason& reason) {
  app::DriveMapping mapping{};
  if (!ParseDrive(std::string(1, letter) + "=" + path, mapping, reason)) return false;
  return Mount(mapping, reason);
}

std::string ResolvedDrivePath(const std::string& path) {
  app::DriveMapping mapping{};
  dos::Reason reason;
  return ParseDrive("C=" + path, mapping, reason) ? PathOf(mapping) : std::string();
}

std::optional<char> DriveToAsk() { return g_driveToAsk; }
std::optional<std::string> AskedDrivePath() { return g_askedPath; }
const std::optional<RefusedDrive>& RefusedBootDrive() { return g_refused; }

bool SplitCommandWords(std::string_view text, std::vector<std::string>& words, std::string& reason) {
  words.clear();
  std::string word;
  bool inWord = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
      continue;
    }
    inWord = true;
    if (c == '\\') {
      if (++i == text.size()) {
        reason = QT_TRANSLATE_NOOP("reason", "ends in a backslash");
        return false;
      }
      if (text[i] != '\n') word += text[i];  // backslash-newline joins lines
      continue;
    }
    if (c == '\'') {
      const size_t close = text.find('\'', i + 1);
      if (close == std::string_view::npos) {
        reason = QT_TRANSLATE_NOOP("reason", "unbalanced single quote");
        return false;
      }
      word.append(text.substr(i + 1, close - i - 1));
      i = close;
      continue;
    }
    if (c == '"') {
      for (++i;; ++i) {
        if (i == text.size()) {
          reason = QT_TRANSLATE_NOOP("reason", "unbalanced double quote");
          return false;
        }
        const char d = text[i];
        if (d == '"') break;
        // Inside double quotes a backslash escapes only these.
        if (d == '\\' && i + 1 < text.size() &&
            (text[i + 1] == '"' || text[i + 1] == '\\' || text[i + 1] == '$' || text[i + 1] == '`' ||
             text[i + 1] == '\n')) {
          ++i;
          if (text[i] != '\n') word += text[i];
          continue;
        }
        word += d;
      }
      continue;
    }
    word += c;
  }
  if (inWord) words.push_back(std::move(word));
  return true;
}

const std::vector<dos::Reason>& MachineNotices() { return g_notices; }

void ResetMachine() {
  g_notices.clear();
  win::SetRestartHint({});
  g_driveToAsk.reset();
  g_askedPath.reset();
  g_refused.reset();
  dos::UnmountAllDrives();
  dos::SetBootDrive('C');
  win::SetReportedVersion(3, 95);
  win::SetRestartCommand({});
  win::SetRestartAction({});
}

std::optional<int> ApplyMachine(const app::CommandLine& options) {
  std::vector<app::DriveMapping> drives = options.drives;
  char bootLetter = options.bootLetter;
  if (!options.domainShown.empty()) drives.push_back(DomainDrive(options));
  const auto mayAskInstead = [&](const app::DriveMapping& d) { return options.askDrive && d.letter == bootLetter; };
  // Every option is sound: now set up the machine.
  dos::UnmountAllDrives();
  g_driveToAsk.reset();
  g_askedPath.reset();
  g_refused.reset();
  g_notices.clear();
  win::SetRestartHint({});
  std::vector<std::string> machineStart;
  bool haveBoot = false;
  const auto letterGiven = [&](char letter) {
    return std::any_of(drives.begin(), drives.end(), [&](const app::DriveMapping& o) { return o.letter == letter; });
  };
  for (auto& d : drives) {
    dos::Reason reason = d.refused;
    std::unique_ptr<dos::Drive> drive;
    if (reason.empty()) drive = Open(d, reason);
    if (!drive) {
      if (mayAskInstead(d)) {
        g_refused = RefusedDrive{d.shown, d.given, reason};
        continue;
      }
      dos::UnmountAllDrives();
      return app::SayBad(d.shown, reason);
    }
    // A PC-98 machine boots from drive A:, its first hard disk partition,
    // so a PC-98 disk opened as it is (from a file manager) is drive A:.
    if (d.lonePath && !options.bootGiven && dos::IsPc98Disk(*drive) && !letterGiven('A')) {
      d.letter = 'A';
      bootLetter = 'A';
    }
    dos::MountDrive(d.letter, std::move(drive));
    if (d.letter == bootLetter) {
      haveBoot = true;
      machineStart = d.start;
      if (options.askDrive) g_askedPath = PathOf(d);
    }
  }
  if (options.askDrive && !haveBoot) {
    g_driveToAsk = bootLetter;
  } else if (drives.empty()) {
    // Only a bare start works on the current directory: once any drive is
    // named, nothing is read from or written to it by surprise.
    std::error_code ec;
    const auto cwd = std::filesystem::current_path(ec);
    dos::MountDrive('C', dos::OpenHostDirectory(ec ? std::string(".") : cwd.string()));
  }
  dos::SetBootDrive(bootLetter);
  win::SetReportedVersion(options.major, options.minor);
  if (options.restartGiven) {
    win::SetRestartCommand(options.restart);
  } else if (!options.domainShown.empty()) {
    win::SetRestartAction([uri = options.connect, name = options.domain] {
      const dos::Result r = dos::machine::StartDomain(uri, name);
      if (!r.ok()) std::fprintf(stderr, "tovaki: %s: %s\n", name.c_str(), win::ReasonText(r.reason).c_str());
      return r.ok();
    });
  } else if (!machineStart.empty()) {
    // The machine's own program starts it, when it is installed; else
    // the refused restart says how to name one.
    if (dos::machine::MachineStartInstalled(machineStart)) {
      win::SetRestartCommand(machineStart);
    } else {
      std::string command;
      for (const auto& word : machineStart) command += (command.empty() ? "" : " ") + dos::machine::ShellWord(word);
      win::SetRestartHint(
          dos::ReasonWith(win::TranslatedText("CommandLine",
                                              "%1 is not installed here: name the command that starts the machine with "
                                              "--restart-command, e.g. --restart-command \"%2\""),
                          {machineStart.front(), command}));
    }
  }
  return std::nullopt;
}

std::optional<int> ConfigureMachine(int& argc, char** argv) {
  auto read = app::ParseCommandLine(argc, argv);
  if (auto* end = std::get_if<app::CommandLineEnd>(&read)) return app::Finish(*end);
  const auto& options = std::get<app::CommandLine>(read);
  if (auto rc = ApplyMachine(options)) return rc;
  const auto& kept = options.qtArguments;
  for (size_t k = 0; k < kept.size(); ++k) argv[k] = kept[k];
  argc = static_cast<int>(kept.size());
  argv[argc] = nullptr;
  return std::nullopt;
}

}  // namespace host
