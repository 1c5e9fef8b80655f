// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "host_options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/ascii.h"
#include "platform/dos/drive.h"
#include "platform/dos/hostdir/hostdir_drive.h"
#include "platform/dos/image/image_drive.h"
#include "platform/dos/reason.h"
#include "platform/win/language.h"
#include "platform/win/restart.h"
#include "platform/win/version.h"

namespace host {

namespace {

constexpr const char* kUsage = QT_TRANSLATE_NOOP("CommandLine",
    "Usage: tovaki [OPTION]... [QT OPTION]... [PATH]\n"
    "Edits the start-up options of Windows 95: the section [Options] of MSDOS.SYS\n"
    "on its boot drive. The dialog needs a graphical session; --print and --set\n"
    "work without one.\n"
    "\n"
    "The Windows 95 machine:\n"
    "  PATH                   the same as --drive C=PATH (A: and boot drive A:\n"
    "                         for a PC-98 disk)\n"
    "  --drive X=PATH         drive X: is the host directory PATH (a copied drive\n"
    "                         or a mounted FAT volume) or the disk image file\n"
    "                         PATH; PATH@N is partition N (1 to 4, 1 to 16 on a\n"
    "                         PC-98 disk) of a whole-disk image; repeatable\n"
    "                         (default: with no drive given at all, C: is the\n"
    "                         current directory; a drive not given is not\n"
    "                         ready). An image is raw, an emulator's HDI, HDX or\n"
    "                         NHD disk, or qcow2, VDI, VHD, VHDX, VMDK, Parallels\n"
    "                         or QED, told from its bytes; the last seven are\n"
    "                         served by qemu-nbd (package qemu-utils)\n"
    "  --ask-drive            when the boot drive is not given, or cannot be\n"
    "                         used, ask for it in a window that offers the\n"
    "                         recent drives\n"
    "  --boot-drive X         the drive Windows booted from (default: C)\n"
    "  --windows-version M.N  the Windows version reported, major and minor as\n"
    "                         numbers 0 to 255: 3.95 is Windows 95, 3.10 is\n"
    "                         Windows 3.1; below 3.95 the options file is\n"
    "                         MSDOS.W40 (default: 3.95)\n"
    "  --restart-command CMD  what restarting the machine runs, split into words\n"
    "                         as a shell would and run without a shell; exit\n"
    "                         status 0 means the machine is restarting (default:\n"
    "                         none; Reboot then says it cannot restart, and\n"
    "                         nothing is restarted, this computer least of all)\n"
    "  --                     what follows is the PATH, even when it starts with -\n"
    "  -h, --help             show this help and exit\n"
    "  --version              show the version and exit\n"
    "An option that takes a value also takes the form --option=VALUE.\n"
    "\n"
    "Save writes the options into MSDOS.SYS. Reboot writes them first (when Save\n"
    "is offered), then asks whether to restart; Cancel there leaves them written.\n"
    "Tovaki keeps no backup: copy the image or MSDOS.SYS first, or, for a qcow2\n"
    "image, take a snapshot (qemu-img snapshot -c before win95.qcow2; -a before\n"
    "goes back to it).\n"
    "\n"
    "From a script, with no window and no display needed:\n"
    "  --print                print the fifteen options as Key=value lines (the\n"
    "                         number the file holds, the default for a missing\n"
    "                         entry) and exit\n"
    "  --set KEY=VALUE        write the entry KEY (repeatable: in order, in one\n"
    "                         access, only the entries given); keys without\n"
    "                         regard to case; flags 0 or 1, the menu entry 1 to\n"
    "                         8, the delays 0 to 65535; with --print, the result\n"
    "                         is printed\n"
    "  Exit status: 0 done, --print on a drive without the options file too (it\n"
    "  prints the defaults and says so on standard error); 1 --set on a drive\n"
    "  without the file (nothing is written), a drive not ready or a failed write;\n"
    "  2 a bad argument.\n"
    "\n"
    "Examples:\n"
    "  tovaki /mnt/win95\n"
    "  tovaki --drive C=win95.img\n"
    "  tovaki --drive C=disk.img@1 --restart-command \"virsh start win95\"\n"
    "    (edit the disk of the powered-off machine; Reboot then starts it)\n"
    "  tovaki --drive C=/srv/win31 --windows-version 3.10\n"
    "  tovaki --drive C=win95.qcow2 --print\n"
    "  tovaki --drive C=win95.img --set BootMenu=1 --set BootMenuDelay=5\n"
    "\n"
    "Qt's own options (-platform, -style, -display ...) are accepted as well.\n");

constexpr const char* kVersion =
    "tovaki " TOVAKI_VERSION "\n"
    "Copyright (C) 2026 The Tovaki authors\n"
    "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

}  // namespace

void PrintWriteError(int error) {
  const QString reason = error ? QString::fromLocal8Bit(std::strerror(error)) : win::Translate("CommandLine", "unknown");
  std::fprintf(stderr, "tovaki: %s\n",
               win::Translate("CommandLine", "write error: %1").arg(reason).toLocal8Bit().constData());
}

namespace {

// --help and --version succeed only when their text got out: a full disk or
// a pipe nobody reads is a failure the caller must see, not silence.
int PrintAndEnd(const char* text) {
  errno = 0;
  if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0) return 0;
  PrintWriteError(errno);
  return 1;
}

// Qt's options, so that they pass untouched: those that take a value, then
// those that do not. Qt accepts them with one dash or two.
constexpr std::array kQtValueOptions = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon", "qwindowtitle", "display", "geometry", "style", "stylesheet",
    "session", "name", "title", "visual", "ncols", "cmap", "im", "inputstyle",
    "fn", "font", "bg", "background", "fg", "foreground", "btn", "button", "dialogs",
    "qmljsdebugger", "fontengine", "windowsmenu"};
constexpr std::array kQtFlagOptions = {"reverse", "widgetcount", "nograb", "dograb", "sync",
                                       "testability", "nocrashhandler"};

struct BadOption {
  std::string option;  // as the user wrote it, for the message
  std::string reason;
};

struct DriveMapping {
  char letter;
  std::string path;  // as the kernel resolves it
  int partition;     // image files only; 0 none given
  bool image;
  std::string shown;  // "--drive C=..." as written
  std::string given;  // PATH as written
  std::string refused;  // why PATH cannot be the drive; empty when it can
  bool lonePath = false;  // given as the lone PATH, not with --drive
};

struct Machine {
  std::vector<DriveMapping> drives;
  bool askDrive = false;
  char bootLetter = 'C';
  bool bootGiven = false;
  uint8_t major = 3;
  uint8_t minor = 95;
  bool restartGiven = false;
  std::vector<std::string> restart;
};


// The path of what the kernel opens under path: every link followed and
// every ".." taken from where the link led, not cut off by text.
bool Resolved(const std::string& path, std::string& out, std::string& reason) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) {
    reason = std::strerror(errno);
    return false;
  }
  out = real;
  std::free(real);
  return true;
}

bool ParseLetter(std::string_view v, char& letter) {
  if (v.size() == 2 && v[1] == ':') v.remove_suffix(1);
  if (v.size() != 1 || !dos::IsDriveLetter(v[0])) return false;
  letter = dos::UpperAscii(v[0]);
  return true;
}

bool ParseByte(std::string_view s, uint8_t& out) {
  if (s.empty() || s.size() > 3) return false;
  unsigned v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<unsigned>(c - '0');
  }
  if (v > 255) return false;
  out = static_cast<uint8_t>(v);
  return true;
}

bool ParseVersion(std::string_view v, uint8_t& major, uint8_t& minor) {
  const size_t dot = v.find('.');
  if (dot == std::string_view::npos) return false;
  return ParseByte(v.substr(0, dot), major) && ParseByte(v.substr(dot + 1), minor);
}

// "X=PATH": the letter, and what PATH is on the host.
bool ParseDrive(std::string_view v, DriveMapping& mapping, std::string& reason) {
  const size_t eq = v.find('=');
  if (eq == std::string_view::npos) {
    reason = QT_TRANSLATE_NOOP("reason", "expected X=PATH");
    return false;
  }
  if (!ParseLetter(v.substr(0, eq), mapping.letter)) {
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
    if (S_ISREG(st.st_mode)) {
      if (::access(path.c_str(), R_OK) != 0) {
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
    if (::stat(file.c_str(), &fst) == 0 && S_ISREG(fst.st_mode)) {
      const bool digits =
          !n.empty() && n.size() <= 2 && std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; });
      const int number = digits ? std::stoi(n) : 0;
      if (number < 1 || number > dos::kMaxPartition) {
        reason = QT_TRANSLATE_NOOP("reason", "the partition after @ must be 1 to 4 (1 to 16 on a PC-98 disk)");
        return false;
      }
      if (::access(file.c_str(), R_OK) != 0) {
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

// The mapping as a PATH again (FILE@N for a partition).
std::string PathOf(const DriveMapping& mapping) {
  return mapping.partition ? mapping.path + "@" + std::to_string(mapping.partition) : mapping.path;
}

// Opens what mapping names; nullptr with reason when it cannot be a drive.
std::unique_ptr<dos::Drive> Open(const DriveMapping& mapping, std::string& reason) {
  if (!mapping.image) return dos::OpenHostDirectory(mapping.path);
  std::string error;
  auto drive = dos::OpenImageDrive(mapping.path, mapping.partition, error);
  if (!drive) {
    reason = error.empty() ? QT_TRANSLATE_NOOP("reason", "not a usable disk image") : error;
  } else if (dos::WasInUseAtOpen(*drive)) {
    // It opens all the same, and every access to it says why it fails.
    std::fprintf(stderr, "tovaki: %c: %s: %s\n", mapping.letter, mapping.path.c_str(),
                 dos::ReasonAsShown(dos::kImageInUseReason).c_str());
  }
  return drive;
}

// Opens what mapping names and puts it in the drive table.
bool Mount(const DriveMapping& mapping, std::string& reason) {
  auto drive = Open(mapping, reason);
  if (!drive) return false;
  dos::MountDrive(mapping.letter, std::move(drive));
  return true;
}

// The boot drive, when --ask-drive wants it chosen before the dialog, or
// the path it was given as; and the given one that could not be used.
std::optional<char> g_driveToAsk;
std::optional<std::string> g_askedPath;
std::optional<RefusedDrive> g_refused;

}  // namespace

bool MapDrive(char letter, const std::string& path, std::string& reason) {
  DriveMapping mapping{};
  if (!ParseDrive(std::string(1, letter) + "=" + path, mapping, reason)) return false;
  return Mount(mapping, reason);
}

std::string ResolvedDrivePath(const std::string& path) {
  DriveMapping mapping{};
  std::string reason;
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

void ResetMachine() {
  g_driveToAsk.reset();
  g_askedPath.reset();
  g_refused.reset();
  dos::UnmountAllDrives();
  dos::SetBootDrive('C');
  win::SetReportedVersion(3, 95);
  win::SetRestartCommand({});
}

std::optional<int> ConfigureMachine(int& argc, char** argv) {
  Machine m;
  std::vector<char*> kept;
  if (argc > 0) kept.push_back(argv[0]);

  auto say = [](const std::string& option, const std::string& reason) {
    std::fprintf(stderr, "tovaki: %s: %s\n", option.c_str(), win::ShownReason(reason).toLocal8Bit().constData());
    return 2;
  };
  // The first fault on the command line is the one named, as when each
  // ended the reading at once.
  auto bad = [&m, &say](const std::string& option, const std::string& reason) {
    for (const auto& d : m.drives) {
      if (!d.refused.empty()) return say(d.shown, d.refused);
    }
    return say(option, reason);
  };

  // A lone PATH is drive C:, as "--drive C=PATH" (a file manager hands
  // over a folder or an image file this way).
  bool pathGiven = false;
  auto addDrive = [&](const std::string& value, const std::string& shown) -> std::optional<int> {
    DriveMapping mapping{};
    std::string reason;
    if (!ParseDrive(value, mapping, reason)) {
      if (mapping.given.empty()) return bad(shown, reason);
      // Whether the user may choose another one instead is known only
      // once every option is read (--ask-drive, --boot-drive).
      mapping.refused = reason;
    }
    for (const auto& d : m.drives) {
      if (d.letter == mapping.letter) {
        return bad(shown, win::Translate("reason", "drive %1: is given twice").arg(QChar::fromLatin1(mapping.letter)).toStdString());
      }
    }
    mapping.shown = shown;
    m.drives.push_back(std::move(mapping));
    return std::nullopt;
  };
  auto addPath = [&](const std::string& path) -> std::optional<int> {
    if (pathGiven) return bad(path, QT_TRANSLATE_NOOP("reason", "unexpected argument (only one PATH, drive C:, may be given)"));
    pathGiven = true;
    if (auto rc = addDrive("C=" + path, path)) return rc;
    m.drives.back().lonePath = true;
    return std::nullopt;
  };

  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (optionsEnded || arg.empty() || arg[0] != '-') {
      if (auto rc = addPath(std::string(arg))) return rc;
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg.size() < 2) return bad(std::string(arg), QT_TRANSLATE_NOOP("reason", "unknown option (see --help)"));
    // "--name=value", "--name value", and Qt's "-name value".
    std::string_view body = arg.substr(arg[1] == '-' ? 2 : 1);
    const bool doubleDash = arg[1] == '-';
    std::string_view name = body;
    std::optional<std::string_view> inlineValue;
    if (const size_t eq = body.find('='); eq != std::string_view::npos) {
      name = body.substr(0, eq);
      inlineValue = body.substr(eq + 1);
    }
    auto takeValue = [&](std::string& shown) -> std::optional<std::string> {
      if (inlineValue) {
        shown = std::string(arg);
        return std::string(*inlineValue);
      }
      if (i + 1 >= argc) return std::nullopt;
      ++i;
      shown = std::string(arg) + " " + argv[i];
      return std::string(argv[i]);
    };

    if (arg == "-h") return PrintAndEnd(win::Translate("CommandLine", kUsage).toLocal8Bit().constData());
    if (doubleDash && (name == "help" || name == "version")) {
      if (inlineValue) return bad(std::string(arg), QT_TRANSLATE_NOOP("reason", "takes no value"));
      return PrintAndEnd(name == "help" ? win::Translate("CommandLine", kUsage).toLocal8Bit().constData() : kVersion);
    }
    if (doubleDash && (name == "drive" || name == "boot-drive" || name == "windows-version" ||
                       name == "restart-command")) {
      std::string shown;
      const auto value = takeValue(shown);
      if (!value) return bad(std::string(arg), QT_TRANSLATE_NOOP("reason", "missing value"));
      if (name == "drive") {
        if (auto rc = addDrive(*value, shown)) return rc;
      } else if (name == "boot-drive") {
        if (!ParseLetter(*value, m.bootLetter)) return bad(shown, QT_TRANSLATE_NOOP("reason", "the drive must be a letter A to Z"));
        m.bootGiven = true;
      } else if (name == "windows-version") {
        if (!ParseVersion(*value, m.major, m.minor)) {
          return bad(shown, QT_TRANSLATE_NOOP("reason", "expected M.N with M and N from 0 to 255 (3.95 is Windows 95)"));
        }
      } else {
        std::string reason;
        if (!SplitCommandWords(*value, m.restart, reason)) return bad(shown, reason);
        m.restartGiven = true;
      }
      continue;
    }
    if (doubleDash && name == "ask-drive") {
      if (inlineValue) return bad(std::string(arg), QT_TRANSLATE_NOOP("reason", "takes no value"));
      m.askDrive = true;
      continue;
    }
    const auto isOneOf = [&](const auto& list) {
      for (const char* q : list) {
        if (name == q) return true;
      }
      return false;
    };
    if (isOneOf(kQtValueOptions)) {
      kept.push_back(argv[i]);
      if (!inlineValue) {
        if (i + 1 >= argc) return bad(std::string(arg), QT_TRANSLATE_NOOP("reason", "missing value"));
        kept.push_back(argv[++i]);
      }
      continue;
    }
    if (isOneOf(kQtFlagOptions) && !inlineValue) {
      kept.push_back(argv[i]);
      continue;
    }
    return bad(std::string(arg), QT_TRANSLATE_NOOP("reason", "unknown option (see --help)"));
  }

  // Under --ask-drive a boot drive that cannot be used is chosen again in
  // the window, its reason shown first: a desktop launch never ends
  // without a word. Any other drive that cannot be used ends the program.
  const auto mayAskInstead = [&](const DriveMapping& d) { return m.askDrive && d.letter == m.bootLetter; };
  for (const auto& d : m.drives) {
    if (!d.refused.empty() && !mayAskInstead(d)) return say(d.shown, d.refused);
  }

  // Every option is sound: now set up the machine.
  dos::UnmountAllDrives();
  g_driveToAsk.reset();
  g_askedPath.reset();
  g_refused.reset();
  bool haveBoot = false;
  const auto letterGiven = [&](char letter) {
    return std::any_of(m.drives.begin(), m.drives.end(), [&](const DriveMapping& o) { return o.letter == letter; });
  };
  for (auto& d : m.drives) {
    std::string reason = d.refused;
    std::unique_ptr<dos::Drive> drive;
    if (reason.empty()) drive = Open(d, reason);
    if (!drive) {
      if (mayAskInstead(d)) {
        g_refused = RefusedDrive{d.shown, d.given, reason};
        continue;
      }
      dos::UnmountAllDrives();
      return say(d.shown, reason);
    }
    // A PC-98 machine boots from drive A:, its first hard disk partition,
    // so a PC-98 disk opened as it is (from a file manager) is drive A:.
    if (d.lonePath && !m.bootGiven && dos::IsPc98Disk(*drive) && !letterGiven('A')) {
      d.letter = 'A';
      m.bootLetter = 'A';
    }
    dos::MountDrive(d.letter, std::move(drive));
    if (d.letter == m.bootLetter) {
      haveBoot = true;
      if (m.askDrive) g_askedPath = PathOf(d);
    }
  }
  if (m.askDrive && !haveBoot) {
    g_driveToAsk = m.bootLetter;
  } else if (m.drives.empty()) {
    // Only a bare start works on the current directory: once any drive is
    // named, nothing is read from or written to it by surprise.
    std::error_code ec;
    const auto cwd = std::filesystem::current_path(ec);
    dos::MountDrive('C', dos::OpenHostDirectory(ec ? std::string(".") : cwd.string()));
  }
  dos::SetBootDrive(m.bootLetter);
  win::SetReportedVersion(m.major, m.minor);
  if (m.restartGiven) win::SetRestartCommand(m.restart);

  for (size_t k = 0; k < kept.size(); ++k) argv[k] = kept[k];
  argc = static_cast<int>(kept.size());
  argv[argc] = nullptr;
  return std::nullopt;
}

}  // namespace host
