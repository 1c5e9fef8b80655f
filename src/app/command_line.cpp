// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "app/host_options.h"
#include "bootopts/history.h"
#include "bootopts/options.h"
#include "platform/dos/ascii.h"
#include "platform/dos/reason.h"
#include "platform/win/text.h"

namespace app {

namespace {

// The help: its start, each option's lines (the table below), the words
// between the machine's options and the script's, its end.
constexpr const char* kUsageStart =
    QT_TRANSLATE_NOOP("CommandLine",
                      "Usage: tovaki [OPTION]... [QT OPTION]... [PATH]\n"
                      "Edits the start-up options of Windows 95: the section [Options] of MSDOS.SYS\n"
                      "on its boot drive. The dialog needs a graphical session; --print and --set\n"
                      "work without one.\n"
                      "\n"
                      "The Windows 95 machine:\n"
                      "  PATH                   the same as --drive C=PATH (A: and boot drive A:\n"
                      "                         for a PC-98 disk)\n");
// Usage() puts this text just before the entry of kind Print, so the table's order decides where
// the machine's options end and the script's begin.
constexpr const char* kUsageBetween =
    QT_TRANSLATE_NOOP("CommandLine",
                      "An option that takes a value also takes the form --option=VALUE.\n"
                      "\n"
                      "Save writes the options into MSDOS.SYS. Reboot writes them first (when Save\n"
                      "is offered), then asks whether to restart; Cancel there leaves them written.\n"
                      "Every save that changes the file first keeps the file it replaces, with its\n"
                      "attributes, in $XDG_STATE_HOME/tovaki/history (~/.local/state/tovaki/history),\n"
                      "the last 50 of each drive; --history lists them, --restore puts one back.\n"
                      "For the whole image, copy it first or, for a qcow2 image, take a snapshot\n"
                      "(qemu-img snapshot -c before win95.qcow2; -a before goes back to it).\n"
                      "\n"
                      "From a script, with no window and no display needed:\n");
// Follows the help of the last option that has any. It starts with the exit statuses because those
// belong to the script options listed right above it.
constexpr const char* kUsageEnd =
    QT_TRANSLATE_NOOP("CommandLine",
                      "  Exit status: 0 done, --print on a drive without the options file too (it\n"
                      "  prints the defaults and says so on standard error); 1 --set on a drive\n"
                      "  without the file (nothing is written), --restore of a copy not kept, a\n"
                      "  drive not ready or a failed write; 2 a bad argument.\n"
                      "\n"
                      "Examples:\n"
                      "  tovaki /mnt/win95\n"
                      "  tovaki --drive C=win95.img\n"
                      "  tovaki --drive C=disk.img@1 --restart-command \"virsh start win95\"\n"
                      "    (edit the disk of the powered-off machine; Reboot then starts it)\n"
                      "  tovaki --drive C=/srv/win31 --windows-version 3.10\n"
                      "  tovaki --drive C=win95.qcow2 --print\n"
                      "  tovaki --domain win95 --set BootMenu=1\n"
                      "  tovaki ~/VirtualBox\\ VMs/Windows\\ 95/Windows\\ 95.vbox\n"
                      "  tovaki --drive C=win95.img --set BootMenu=1 --set BootMenuDelay=5\n"
                      "  tovaki --drive C=win95.img --history\n"
                      "  tovaki --drive C=win95.img --restore 2\n"
                      "\n"
                      "Qt's own options (-platform, -style, -display ...) are accepted as well.\n");

// Shown as it stands, without a translation lookup. TOVAKI_VERSION has to be a string literal,
// since the preprocessor's neighbouring literals are joined into one here.
constexpr const char* kVersion = "tovaki " TOVAKI_VERSION
                                 "\n"
                                 "Copyright (C) 2026 The Tovaki authors\n"
                                 "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
                                 "This is free software: you are free to change and redistribute it.\n"
                                 "There is NO WARRANTY, to the extent permitted by law.\n";

// Every option: ours, with their help in the order --help gives it, then
// Qt's, so that those pass untouched. Qt accepts its own with one dash or
// two; ours take two.
enum class Kind {
  Drive,
  Domain,
  Connect,
  AskDrive,
  BootDrive,
  WindowsVersion,
  RestartCommand,
  // In the table for its help line alone: Reader::read() acts on "--" itself and Find() passes
  // over this entry.
  EndOfOptions,
  Help,
  Version,
  Print,
  Set,
  History,
  Restore,
  // One kind for all of Qt's options, since they are handed on rather than acted on.
  // Reader::apply() tells a few of them apart by name.
  QtOption
};
// One row serves both the lookup in Find() and the text of --help, so an option cannot be accepted
// under one name and listed from another table.
struct Option {
  const char* name;  // without the dashes
  Kind kind;
  // Whether a value must follow. False for --restore, whose number may be absent; readOption()
  // sends that kind to readRestore() before this field is looked at.
  bool takesValue;
  // Null leaves the option out of --help, as it does for Qt's.
  const char* help = nullptr;  // its lines in --help
};
// The order is that of --help, and the entry of kind Print also marks where kUsageBetween goes.
// Moving it moves that paragraph. Names must stay unique, as Find() returns the first match.
constexpr Option kOptions[] = {
    {"drive", Kind::Drive, true,
     QT_TRANSLATE_NOOP("CommandLine",
                       "  --drive X=PATH         drive X: is the host directory PATH (a copied drive\n"
                       "                         or a mounted FAT volume) or the disk image file\n"
                       "                         PATH; PATH@N is partition N (1 to 4, 1 to 16 on a\n"
                       "                         PC-98 disk) of a whole-disk image; repeatable\n"
                       "                         (default: with no drive given at all, C: is the\n"
                       "                         current directory; a drive not given is not\n"
                       "                         ready). An image is raw, an emulator's HDI, HDX or\n"
                       "                         NHD disk, or qcow2, VDI, VHD, VHDX, VMDK, Parallels\n"
                       "                         or QED, told from its bytes; the last seven are\n"
                       "                         served by qemu-nbd (package qemu-utils). PATH may\n"
                       "                         also be a disk or card in a reader (/dev/sdb,\n"
                       "                         /dev/sdb1), opened only while it is not mounted,\n"
                       "                         or a machine's file: VirtualBox (.vbox), VMware\n"
                       "                         (.vmx) or 86Box (86box.cfg), whose boot disk is\n"
                       "                         opened; Reboot then starts the machine with its\n"
                       "                         own program (VBoxManage, vmrun, 86Box)\n")},
    {"domain", Kind::Domain, true,
     QT_TRANSLATE_NOOP("CommandLine",
                       "  -d, --domain NAME      the boot drive is the boot disk of the libvirt\n"
                       "                         domain NAME (as virsh names it), which must be shut\n"
                       "                         off; Reboot then starts the domain\n")},
    {"connect", Kind::Connect, true,
     QT_TRANSLATE_NOOP("CommandLine",
                       "  -c, --connect URI      the libvirt connection of --domain (default: as\n"
                       "                         virsh's, LIBVIRT_DEFAULT_URI included)\n")},
    {"ask-drive", Kind::AskDrive, false,
     QT_TRANSLATE_NOOP("CommandLine",
                       "  --ask-drive            when the boot drive is not given, or cannot be\n"
                       "                         used, ask for it in a window that offers the\n"
                       "                         recent drives\n")},
    {"boot-drive", Kind::BootDrive, true,
     QT_TRANSLATE_NOOP("CommandLine", "  --boot-drive X         the drive Windows booted from (default: C)\n")},
    {"windows-version", Kind::WindowsVersion, true,
     QT_TRANSLATE_NOOP("CommandLine",
                       "  --windows-version M.N  the Windows version reported, major and minor as\n"
                       "                         numbers 0 to 255: 3.95 is Windows 95, 3.10 is\n"
                       "                         Windows 3.1; below 3.95 the options file is\n"
                       "                         MSDOS.W40 (default: 3.95)\n")},
    {"restart-command", Kind::RestartCommand, true,
     QT_TRANSLATE_NOOP("CommandLine",
                       "  --restart-command CMD  what restarting the machine runs, split into words\n"
                       "                         as a shell would and run without a shell; exit\n"
                       "                         status 0 means the machine is restarting (default:\n"
                       "                         the start of the domain or machine's file named;\n"
                       "                         else none: Reboot then says it cannot restart, and\n"
                       "                         nothing is restarted, this computer least of all)\n")},
    {"", Kind::EndOfOptions, false,
     QT_TRANSLATE_NOOP("CommandLine",
                       "  --                     what follows is the PATH, even when it starts with -\n")},
    {"help", Kind::Help, false, QT_TRANSLATE_NOOP("CommandLine", "  -h, --help             show this help and exit\n")},
    {"version", Kind::Version, false,
     QT_TRANSLATE_NOOP("CommandLine", "  --version              show the version and exit\n")},
    {"print", Kind::Print, false,
     QT_TRANSLATE_NOOP("CommandLine",
                       "  --print                print the fifteen options as Key=value lines (the\n"
                       "                         number the file holds, the default for a missing\n"
                       "                         entry) and exit\n")},
    {"set", Kind::Set, true,
     QT_TRANSLATE_NOOP("CommandLine",
                       "  --set KEY=VALUE        write the entry KEY (repeatable: in order, in one\n"
                       "                         access, only the entries given); keys without\n"
                       "                         regard to case; flags %1 or %2, the menu entry %3 to\n"
                       "                         %4, the delays %5 to %6; with --print, the result\n"
                       "                         is printed\n")},
    {"history", Kind::History, false,
     QT_TRANSLATE_NOOP("CommandLine",
                       "  --history              list the copies kept of the options file, the\n"
                       "                         latest first: number, time, the entries that save\n"
                       "                         changed\n")},
    // Its N is optional: given inline, or as the next argument when that is
    // a number.
    {"restore", Kind::Restore, false,
     QT_TRANSLATE_NOOP("CommandLine",
                       "  --restore [N]          put copy N back (default 1, the file the latest save\n"
                       "                         replaced), byte for byte with its attributes; the\n"
                       "                         file it replaces is kept in its turn\n")},
    // Qt's, with a value.
    {"platform", Kind::QtOption, true},
    {"platformpluginpath", Kind::QtOption, true},
    {"platformtheme", Kind::QtOption, true},
    {"plugin", Kind::QtOption, true},
    {"qwindowgeometry", Kind::QtOption, true},
    {"qwindowicon", Kind::QtOption, true},
    {"qwindowtitle", Kind::QtOption, true},
    {"display", Kind::QtOption, true},
    {"geometry", Kind::QtOption, true},
    {"style", Kind::QtOption, true},
    {"stylesheet", Kind::QtOption, true},
    {"session", Kind::QtOption, true},
    {"name", Kind::QtOption, true},
    {"title", Kind::QtOption, true},
    {"visual", Kind::QtOption, true},
    {"ncols", Kind::QtOption, true},
    {"cmap", Kind::QtOption, true},
    {"im", Kind::QtOption, true},
    {"inputstyle", Kind::QtOption, true},
    {"fn", Kind::QtOption, true},
    {"font", Kind::QtOption, true},
    {"bg", Kind::QtOption, true},
    {"background", Kind::QtOption, true},
    {"fg", Kind::QtOption, true},
    {"foreground", Kind::QtOption, true},
    {"btn", Kind::QtOption, true},
    {"button", Kind::QtOption, true},
    {"dialogs", Kind::QtOption, true},
    {"qmljsdebugger", Kind::QtOption, true},
    {"fontengine", Kind::QtOption, true},
    {"windowsmenu", Kind::QtOption, true},
    // Qt's, without.
    {"reverse", Kind::QtOption, false},
    {"widgetcount", Kind::QtOption, false},
    {"nograb", Kind::QtOption, false},
    {"dograb", Kind::QtOption, false},
    {"sync", Kind::QtOption, false},
    {"testability", Kind::QtOption, false},
    {"nocrashhandler", Kind::QtOption, false},
};

// The values --set takes, as the help names them: a flag's, the menu
// entry's, a delay's, each lowest then highest.
std::string HelpOf(const Option& o) {
  // Translated before the numbers are filled in, because the translation is looked up by the
  // English text with its %1 to %6 still in it.
  std::string help = win::TranslatedText("CommandLine", o.help);
  if (o.kind != Kind::Set) return help;
  std::string bounds[6];
  // The order matches the placeholders in the help of --set: the flag gives %1 and %2, the menu
  // entry %3 and %4, the delay %5 and %6. One option stands for its whole group, so the help holds
  // only as long as the group shares its range.
  const bootopts::Key named[] = {bootopts::Key::BootWin, bootopts::Key::BootMenuDefault, bootopts::Key::BootDelay};
  for (size_t i = 0; i < std::size(named); ++i) {
    // Lowest at the even index, highest at the odd one: the menu entry, i = 1, fills bounds[2] and
    // bounds[3], which become %3 and %4.
    bounds[2 * i] = std::to_string(bootopts::OptionOf(named[i]).lowest);
    bounds[2 * i + 1] = std::to_string(bootopts::OptionOf(named[i]).highest);
  }
  return dos::ReasonWith(help, {bounds[0], bounds[1], bounds[2], bounds[3], bounds[4], bounds[5]});
}

// The help, in the user's language.
std::string Usage() {
  std::string text = win::TranslatedText("CommandLine", kUsageStart);
  for (const Option& o : kOptions) {
    // Tested before the option's own help is added, so the paragraph comes above the lines of
    // --print and not below them.
    if (o.kind == Kind::Print) text += win::TranslatedText("CommandLine", kUsageBetween);
    if (o.help) text += HelpOf(o);
  }
  return text + win::TranslatedText("CommandLine", kUsageEnd);
}

// Names are compared whole and with regard to case; there are no abbreviations. With one dash only
// Qt's options are found: "-platform" and "--platform" both match, "--drive" matches, "-drive"
// gives null.
const Option* Find(std::string_view name, bool doubleDash) {
  for (const Option& o : kOptions) {
    // Its name is empty, so without this an argument such as "--=x", whose name is empty too,
    // would find it instead of being an unknown option.
    if (o.kind == Kind::EndOfOptions) continue;  // "--" is read before any lookup
    if (name == o.name && (doubleDash || o.kind == Kind::QtOption)) return &o;
  }
  return nullptr;
}

// Reads 0 to 255 from one to three digits, leading zeros allowed. The limit of three keeps v at
// 999 or less, so it cannot overflow before the range is tested. On failure out is left as it was.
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

// The minor part is a whole number, not a decimal fraction: "3.95" gives 3 and 95, "3.1" gives 3
// and 1, and Windows 3.1 has to be written "3.10". A second dot ends up in the minor part, where
// ParseByte() refuses it. When only the minor part is bad, major has already been changed; the
// caller holds a fault then, so the result is not used.
bool ParseVersion(std::string_view v, uint8_t& major, uint8_t& minor) {
  const size_t dot = v.find('.');
  if (dot == std::string_view::npos) return false;
  return ParseByte(v.substr(0, dot), major) && ParseByte(v.substr(dot + 1), minor);
}

// Keys match as the profile functions match them: without regard to case.
bool SameKey(std::string_view a, std::string_view b) {
  // Must come first: the loop indexes b by the length of a.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (dos::UpperAscii(a[i]) != dos::UpperAscii(b[i])) return false;
  }
  return true;
}

// The name an entry is written under. A null writeKey means that it is the one it is read under.
const char* WriteKeyOf(const bootopts::Option& o) { return o.writeKey ? o.writeKey : o.readKey; }

// What --set says of a value out of range: %1 the key, %2 its lowest, %3
// its highest.
const char* AllowedText(bootopts::Encoding e) {
  // The texts are only marked for translation here; Bad() has them translated when the fault is
  // shown. Each must keep %1 to %3 in the meaning CheckSet() fills in, the default one being
  // worded for a choice of two values.
  switch (e) {
    case bootopts::Encoding::Seconds: return QT_TRANSLATE_NOOP("reason", "%1 takes a whole number of seconds %2 to %3");
    case bootopts::Encoding::MenuNumber: return QT_TRANSLATE_NOOP("reason", "%1 takes %2 to %3");
    default: return QT_TRANSLATE_NOOP("reason", "%1 takes %2 or %3");
  }
}

// A value of digits only, up to the highest (what lies above reads as
// above, however long).
std::optional<int> ValueIn(std::string_view value, const bootopts::Option& o) {
  // Without this an empty value would come out of the loop as 0 and pass wherever 0 is allowed.
  if (value.empty()) return std::nullopt;
  long n = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    // Stops growing once n is above the highest, so a long row of digits cannot overflow. With a
    // highest of 1, "100" goes 1, then 10, and stays 10, which is refused below. The loop still
    // runs to the end, so that a later character that is no digit is found.
    if (n <= o.highest) n = n * 10 + (c - '0');
  }
  if (n < o.lowest || n > o.highest) return std::nullopt;
  return static_cast<int>(n);
}

// The keys for the message about an unknown one, by their read names only, though CheckSet()
// accepts the write names as well.
std::string KeyList() {
  std::string list;
  for (const auto& o : bootopts::kOptions) {
    if (!list.empty()) list += ", ";
    list += o.readKey;
  }
  return list;
}

// What Bad() turns into a line of its own: the argument as the user gave it, then what is wrong
// with it.
struct Fault {
  std::string shown;
  dos::Reason reason;  // English, shown translated
};

// One "--set" argument checked against the table of options.
std::optional<Fault> CheckSet(const std::string& shown, std::string_view text,
                              std::pair<std::string, std::string>& out) {
  // Only the first '=' separates. A further one stays in the value and is refused there as not a
  // digit.
  const size_t eq = text.find('=');
  if (eq == std::string_view::npos) return Fault{shown, QT_TRANSLATE_NOOP("reason", "expected KEY=VALUE")};
  const std::string_view key = text.substr(0, eq);
  const std::string_view value = text.substr(eq + 1);
  const bootopts::Option* option = nullptr;
  for (const auto& o : bootopts::kOptions) {
    // Either name of the option will do, the one it is read under or the one it is written under.
    // There is no break, so if two rows ever shared a name the later row would be taken.
    if (SameKey(key, o.readKey) || (o.writeKey && SameKey(key, o.writeKey))) option = &o;
  }
  if (!option) {
    return Fault{shown, dos::ReasonWith(QT_TRANSLATE_NOOP("reason", "unknown key (the keys: %1)"), {KeyList()})};
  }
  const std::optional<int> n = ValueIn(value, *option);
  if (!n) {
    // Names the option by its read key, in the table's spelling, whichever name or case the user
    // typed.
    return Fault{shown, dos::ReasonWith(AllowedText(option->encoding), {option->readKey, std::to_string(option->lowest),
                                                                        std::to_string(option->highest)})};
  }
  // Stored in one form: the write key in the table's spelling and the number without leading
  // zeros, so "05" becomes "5". On a fault out is left untouched.
  out = {WriteKeyOf(*option), std::to_string(*n)};
  return std::nullopt;
}

// False for an empty text and for a sign, so "-1" after --restore is not taken as its number but
// read as the next argument.
bool IsNumber(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "--restore [N]": N, when given, names one of the copies a drive keeps.
std::optional<Fault> CheckRestore(const std::string& shown, std::string_view number, bool given, int& out) {
  // A bare --restore means copy 1. "--restore=" is a different case: a value was given but is
  // empty, so it falls through and is refused.
  if (number.empty() && !given) {
    out = 1;
    return std::nullopt;
  }
  // The order of the tests matters: std::stoi throws on text that is no number or is too large,
  // and the first two tests rule out both. "007" is copy 7, while "0007" is refused for its length
  // and "0" for being below 1.
  const bool fits = IsNumber(number) && number.size() <= 3 && std::stoi(std::string(number)) >= 1 &&
                    std::stoi(std::string(number)) <= bootopts::kHistoryEntries;
  if (!fits)
    return Fault{shown, dos::ReasonWith(QT_TRANSLATE_NOOP("reason", "takes a copy's number 1 to %1"),
                                        {std::to_string(bootopts::kHistoryEntries)})};
  out = std::stoi(std::string(number));
  return std::nullopt;
}

// Exit status 2 is the one --help gives for a bad argument. The output stays empty, so Finish()
// writes to standard error alone.
CommandLineEnd Bad(const Fault& f) { return {2, {}, "tovaki: " + f.shown + ": " + win::ReasonText(f.reason) + "\n"}; }

}  // namespace

// The same form and status for a fault found outside the reader. It prints the line and returns 2;
// ending the program is left to the caller.
int SayBad(const std::string& shown, const dos::Reason& reason) { return Finish(Bad({shown, reason})); }

// Returns 0, or 1 after saying why on standard error. Standard output is usually buffered, so a
// full disk may show only at the flush; without it the failure would pass unnoticed and a script
// would see success.
int WriteOutput(const std::string& text) {
  errno = 0;
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
  // Copied before any other call, since the translation and the formatting below may change errno.
  // It was cleared at the start so that an old error is not reported; if it is still 0, the reason
  // reads as unknown.
  const int error = errno;
  const std::string reason = error ? std::strerror(error) : win::TranslatedText("CommandLine", "unknown");
  std::fprintf(stderr, "tovaki: %s\n",
               dos::ReasonWith(win::TranslatedText("CommandLine", "write error: %1"), {reason}).c_str());
  return 1;
}

// Carries out an end and returns the exit status. Output that could not be written turns the
// status into 1, so --help into a full disk does not report 0.
int Finish(const CommandLineEnd& end) {
  if (!end.err.empty()) std::fputs(end.err.c_str(), stderr);
  if (end.out.empty()) return end.code;
  return WriteOutput(end.out) == 0 ? end.code : 1;
}

namespace {

// One reading of the command line, from the first argument to the last.
class Reader {
 public:
  Reader(int argc, char** argv) : argc_(argc), argv_(argv) {
    // Qt expects the program's name as the first argument, and a process can be started with none
    // at all.
    if (argc > 0) m_.qtArguments.push_back(argv[0]);
  }
  std::variant<CommandLine, CommandLineEnd> read();

 private:
  // What an argument says when it is an option: a bad --print or --set
  // ends the reading wherever it stands (returned); any other end is held
  // until every script request is read.
  std::optional<CommandLineEnd> readOption(int& i);
  std::optional<CommandLineEnd> readRestore(int& i, std::optional<std::string_view> inlineValue);
  // True when value is set. On false, either a fault is held and end stays empty, or end has the
  // fault; the caller returns end in both cases.
  bool readValue(int& i, const Option& option, std::optional<std::string_view> inlineValue, std::string& shown,
                 std::string& value, std::optional<CommandLineEnd>& end);
  void apply(const Option& option, std::string_view name, bool valueInline, const std::string& shown,
             const std::string& value, int at);
  std::variant<CommandLine, CommandLineEnd> finish() const;

  CommandLineEnd bad(const std::string& shown, const dos::Reason& reason) const;
  // The first end wins and later ones are dropped, so the fault named is the earliest one.
  void hold(CommandLineEnd end) {
    if (!held_) held_ = std::move(end);
  }
  // True when the drive was added, which includes one whose PATH was refused. On false a fault is
  // already held, so callers need not report it.
  bool addDrive(const std::string& value, const std::string& shown);
  void addPath(const std::string& path);

  int argc_;
  char** argv_;
  CommandLine m_;
  // Once set, paths and ordinary options are read past without effect, but --print, --set,
  // --history and --restore are still checked. In "--bogus --set x" the fault shown is that of
  // --set.
  std::optional<CommandLineEnd> held_;
  bool pathGiven_ = false;
  std::string connectShown_;  // --connect as given, for its fault
};

// Goes on after a held fault, because a later script request may have a fault that takes
// precedence over it. readOption() gets i by reference and moves it past a value it takes from the
// next argument.
std::variant<CommandLine, CommandLineEnd> Reader::read() {
  bool optionsEnded = false;
  for (int i = 1; i < argc_; ++i) {
    const std::string_view arg = argv_[i];
    // After "--" everything is a PATH, a second "--" included. An empty argument counts as a PATH
    // too, and testing for it first keeps arg[0] from being read when there is none. A lone "-"
    // goes on to readOption(), which refuses it.
    if (optionsEnded || arg.empty() || arg[0] != '-') {
      if (!held_) addPath(std::string(arg));
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (auto end = readOption(i)) {
      return *end;
    }
  }
  return finish();
}

// The first fault on the command line is the one named, a drive whose
// PATH cannot be used counting from where it stood.
CommandLineEnd Reader::bad(const std::string& shown, const dos::Reason& reason) const {
  // A refused drive is kept in the list without a held fault, so it has to be looked for here:
  // after a refused "--drive C=PATH", a later "--bogus" still makes the drive the fault shown.
  // Script requests call Bad() directly and skip this.
  for (const auto& d : m_.drives) {
    if (!d.refused.empty()) return Bad({d.shown, d.refused});
  }
  return Bad({shown, reason});
}

bool Reader::addDrive(const std::string& value, const std::string& shown) {
  DriveMapping mapping{};
  dos::Reason reason;
  if (!host::ParseDrive(value, mapping, reason)) {
    // An empty given means there is no drive to keep, so the fault is held at once. Otherwise the
    // drive is kept with its reason.
    if (mapping.given.empty()) {
      hold(bad(shown, reason));
      return false;
    }
    // Whether the user may choose another one instead is known only
    // once every option is read (--ask-drive, --boot-drive).
    mapping.refused = reason;
  }
  // Refused drives are compared as well, so giving the letter again does not replace the bad one.
  for (const auto& d : m_.drives) {
    if (d.letter == mapping.letter) {
      const char letter[] = {mapping.letter, 0};
      hold(bad(shown, dos::ReasonWith(QT_TRANSLATE_NOOP("reason", "drive %1: is given twice"), {letter})));
      return false;
    }
  }
  // Kept with the drive because bad() and finish() may name it long after its argument has been
  // read.
  mapping.shown = shown;
  m_.drives.push_back(std::move(mapping));
  return true;
}

// A lone PATH is drive C:, as "--drive C=PATH" (a file manager hands
// over a folder or an image file this way).
void Reader::addPath(const std::string& path) {
  if (pathGiven_) {
    hold(bad(path, QT_TRANSLATE_NOOP("reason", "unexpected argument (only one PATH, drive C:, may be given)")));
    return;
  }
  pathGiven_ = true;
  // "tovaki win95.img" is read as "C=win95.img", but a fault shows just the path, as typed. The
  // drive is marked only when it was added, since back() would otherwise be another drive or none.
  if (addDrive("C=" + path, path)) m_.drives.back().lonePath = true;
}

std::optional<CommandLineEnd> Reader::readOption(int& i) {
  const std::string_view arg = argv_[i];
  if (arg.size() < 2) {
    hold(bad(std::string(arg), QT_TRANSLATE_NOOP("reason", "unknown option (see --help)")));
    return std::nullopt;
  }
  // "--name=value", "--name value", and Qt's "-name value".
  const bool doubleDash = arg[1] == '-';
  // Cuts one dash or two: "-platform" and "--platform" both leave "platform". How many there were
  // still counts in Find().
  const std::string_view body = arg.substr(doubleDash ? 2 : 1);
  std::string_view name = body;
  std::optional<std::string_view> inlineValue;
  // Splits at the first '=' only, so "--drive=C=win95.img" gives the name "drive" and the value
  // "C=win95.img".
  if (const size_t eq = body.find('='); eq != std::string_view::npos) {
    name = body.substr(0, eq);
    inlineValue = body.substr(eq + 1);
  }
  // Short forms match as whole arguments: "-d win95" works, "-dwin95" and "-d=win95" are unknown
  // options. For these name stays "d" and the like, which does no harm because apply() looks at
  // name for Qt's options alone.
  const Option* option = arg == "-h"   ? Find("help", true)
                         : arg == "-d" ? Find("domain", true)
                         : arg == "-c" ? Find("connect", true)
                                       : Find(name, doubleDash);
  if (!option) {
    hold(bad(std::string(arg), QT_TRANSLATE_NOOP("reason", "unknown option (see --help)")));
    return std::nullopt;
  }
  // Has to come before the next test, which would refuse "--restore=2" because the table lists the
  // option as taking no value.
  if (option->kind == Kind::Restore) return readRestore(i, inlineValue);
  if (!option->takesValue && inlineValue) {
    if (option->kind == Kind::QtOption) {
      hold(bad(std::string(arg), QT_TRANSLATE_NOOP("reason", "unknown option (see --help)")));
    } else if (option->kind == Kind::Print) {
      // Returned, not held: a bad script request ends the reading even when an earlier fault is
      // held.
      return Bad({std::string(arg), QT_TRANSLATE_NOOP("reason", "takes no value")});
    } else {
      hold(bad(std::string(arg), QT_TRANSLATE_NOOP("reason", "takes no value")));
    }
    return std::nullopt;
  }
  // Grows in readValue() when the value is the next argument, so a fault shows "--set BootMenu=9"
  // and not just "--set".
  std::string shown(arg);
  std::string value;
  if (option->takesValue) {
    std::optional<CommandLineEnd> end;
    if (!readValue(i, *option, inlineValue, shown, value, end)) return end;
  }
  if (option->kind == Kind::Print) {
    m_.script.print = true;
  } else if (option->kind == Kind::History) {
    m_.script.history = true;
  } else if (option->kind == Kind::Set) {
    std::pair<std::string, std::string> entry;
    if (auto fault = CheckSet(shown, value, entry)) return Bad(*fault);
    // Kept in the order given, with repeated keys left in. A bad one ends the reading before any
    // is applied, so the requests are either all valid or not run.
    m_.script.sets.push_back(std::move(entry));
  } else if (!held_) {  // past the end only a script request may still speak
    apply(*option, name, inlineValue.has_value(), shown, value, i);
  }
  return std::nullopt;
}

// "--restore [N]": its N given inline, or as the next argument when that is
// a number.
std::optional<CommandLineEnd> Reader::readRestore(int& i, std::optional<std::string_view> inlineValue) {
  const std::string_view arg = argv_[i];
  std::string number;
  if (inlineValue) {
    number = *inlineValue;
  } else if (i + 1 < argc_ && IsNumber(argv_[i + 1])) {
    // Taken for its digits alone, so a folder named 2 cannot follow directly: "--restore 2" is
    // copy 2, while "--restore -- 2" is copy 1 and the PATH "2".
    number = argv_[++i];
  }
  // An inline number is already part of arg, so only one from the next argument is added.
  const std::string shown = std::string(arg) + (inlineValue || number.empty() ? "" : " " + number);
  if (auto fault = CheckRestore(shown, number, inlineValue.has_value(), m_.script.restore)) return Bad(*fault);
  return std::nullopt;
}

// The value: given inline, else the next argument, whatever it looks like.
// None: false, the fault held, or in end for --set.
bool Reader::readValue(int& i, const Option& option, std::optional<std::string_view> inlineValue, std::string& shown,
                       std::string& value, std::optional<CommandLineEnd>& end) {
  // An inline value may be empty: "--domain=" counts as given, and apply() then refuses the empty
  // name.
  if (inlineValue) {
    value = *inlineValue;
    return true;
  }
  if (i + 1 < argc_) {
    // Takes even an argument that looks like an option: in "--drive --print" the value is
    // "--print", and nothing is printed.
    value = argv_[++i];
    shown += " " + value;
    return true;
  }
  const Fault missing{shown, QT_TRANSLATE_NOOP("reason", "missing value")};
  if (option.kind == Kind::Set) {
    end = Bad(missing);
  } else {
    hold(bad(missing.shown, missing.reason));
  }
  return false;
}

// What an option other than a script request sets; at is where its last
// argument stands.
void Reader::apply(const Option& option, std::string_view name, bool valueInline, const std::string& shown,
                   const std::string& value, int at) {
  switch (option.kind) {
    // Held like a fault, but with status 0 and its text for standard output. A bad script request
    // later on the line still takes its place.
    case Kind::Help: hold({0, Usage(), {}}); break;
    case Kind::Version: hold({0, kVersion, {}}); break;
    case Kind::Drive: addDrive(value, shown); break;
    case Kind::Domain:
      // domainShown also serves as the sign that a domain was given; shown holds at least the
      // option itself and so is not empty.
      if (!m_.domainShown.empty()) {
        hold(bad(shown, QT_TRANSLATE_NOOP("reason", "only one domain may be given")));
      } else if (value.empty()) {
        hold(bad(shown, QT_TRANSLATE_NOOP("reason", "no domain name given")));
      } else {
        m_.domain = value;
        m_.domainShown = shown;
      }
      break;
    case Kind::Connect:
      // The last one given counts. Whether there is a --domain to go with it is tested in
      // finish(), as that may come later on the line.
      m_.connect = value;
      connectShown_ = shown;
      break;
    case Kind::AskDrive: m_.askDrive = true; break;
    case Kind::BootDrive:
      // The letter may be changed by a later --boot-drive, so whatever depends on it waits for
      // finish().
      if (host::ParseDriveLetter(value, m_.bootLetter)) {
        m_.bootGiven = true;
      } else {
        hold(bad(shown, QT_TRANSLATE_NOOP("reason", "the drive must be a letter A to Z")));
      }
      break;
    case Kind::WindowsVersion:
      if (!ParseVersion(value, m_.major, m_.minor)) {
        hold(bad(shown, QT_TRANSLATE_NOOP("reason", "expected M.N with M and N from 0 to 255 (3.95 is Windows 95)")));
      }
      break;
    case Kind::RestartCommand: {
      std::string reason;
      if (host::SplitCommandWords(value, m_.restart, reason)) {
        m_.restartGiven = true;
      } else {
        hold(bad(shown, reason));
      }
      break;
    }
    case Kind::QtOption: {
      // Passed on in the form it was given. For "-style fusion" at is the index of "fusion", so
      // the option is at - 1 and both are added; for "-style=fusion" at is the option itself and
      // one argument is added.
      const bool valueApart = option.takesValue && !valueInline;
      m_.qtArguments.push_back(argv_[at - (valueApart ? 1 : 0)]);
      if (valueApart) m_.qtArguments.push_back(argv_[at]);
      if (name == "style") m_.styleNamed = true;
      if (name == "platform") m_.platform = value;
      if (name == "display") m_.displayGiven = true;
      break;
    }
    // readOption() deals with the script requests before it comes here, and Find() does not return
    // EndOfOptions. Listing them in place of a default lets the compiler warn when a new kind is
    // not handled.
    case Kind::EndOfOptions:
    case Kind::Print:
    case Kind::Set:
    case Kind::History:
    case Kind::Restore: break;
  }
}

// Under --ask-drive a boot drive that cannot be used is chosen again in
// the window, its reason shown first: a desktop launch never ends without
// a word. Any other drive that cannot be used ends the program.
std::variant<CommandLine, CommandLineEnd> Reader::finish() const {
  // First, since after a held end the later options were not applied and the tests below would
  // judge an incomplete reading.
  if (held_) return *held_;
  if (!connectShown_.empty() && m_.domainShown.empty()) {
    return Bad({connectShown_, QT_TRANSLATE_NOOP("reason", "names the connection of --domain, which is not given")});
  }
  // A domain's boot disk is a drive given already.
  if (!m_.domainShown.empty()) {
    // The domain takes the boot drive's letter: with boot drive C, "--domain win95 --drive
    // C=win95.img" is refused, while a --drive for D: may stand beside it.
    for (const auto& d : m_.drives) {
      if (d.letter != m_.bootLetter) continue;
      const char letter[] = {d.letter, 0};
      return Bad({m_.domainShown, dos::ReasonWith(QT_TRANSLATE_NOOP("reason", "drive %1: is given twice"), {letter})});
    }
  }
  for (const auto& d : m_.drives) {
    // With --ask-drive and boot drive C, a refused C: is returned with its reason still in
    // refused, so whoever uses the result must look at that before opening the drive. A refused D:
    // ends the program.
    if (!d.refused.empty() && !(m_.askDrive && d.letter == m_.bootLetter)) return Bad({d.shown, d.refused});
  }
  return m_;
}

}  // namespace

// A new Reader for each call, so nothing carries over from one reading to the next. The caller
// must test which of the two it got: a CommandLineEnd is to be passed to Finish(), a CommandLine
// has been read without a fault that ends the program.
std::variant<CommandLine, CommandLineEnd> ParseCommandLine(int argc, char** argv) { return Reader(argc, argv).read(); }

}  // namespace app
