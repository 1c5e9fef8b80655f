// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "platform/dos/machine_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>

#include "platform/dos/ascii.h"
#include "platform/dos/reason.h"
#include "platform/dos/vm/qemu_tools.h"
#include "xml_tree.h"

namespace dos::machine {

namespace {

// Finds a virtual machine's boot disk through the machine's own file. ReadMachineFile loads the
// file under a size cap and hands its text to ParseMachineText, which picks the parser for the
// kind. Each parser gives back the disk as the file writes it and the words that start the
// machine. ReadMachineFile then resolves that disk to a real path and judges it, so a caller of
// ParseMachineText alone holds a path that has not been checked. File names, uuids and the keys of
// the line-based formats are lowered before they are compared.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The size is tested first because a shorter s would make the subtraction wrap and substr throw.
bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// The result is a view into the caller's text, so it must not outlive it. A carriage return is cut
// only at the end, where a line split at '\n' leaves one.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The kind and the cause go in as separate parts, so each can be translated on its own when the
// reason is shown.
Result Unreadable(MachineKind kind, std::string why) {
  return Failure(kGeneralFailure, ReasonWith(kReasonMachineUnreadable, {MachineKindName(kind), why}));
}

// --- VirtualBox: <VirtualBox><Machine name=...>, its media registry and
// its storage controllers (under <Hardware> since VirtualBox 7).
void CollectHardDisks(const XmlElement& parent, std::map<std::string, std::string>& locations) {
  for (const XmlElement* disk : parent.all("HardDisk")) {
    locations[Lower(disk->attribute("uuid"))] = disk->attribute("location");
    CollectHardDisks(*disk, locations);  // differencing images are nested in their parents
  }
}

// Anything but one to four digits gives INT_MAX, which sorts after every real number. Four digits
// stop at 9999, so atoi cannot overflow.
int Number(const std::string& text) {
  if (text.empty() || text.size() > 4 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return INT_MAX;
  return std::atoi(text.c_str());
}

Opened<MachineDisk> ParseVbox(std::string_view text) {
  const XmlDocument doc = ParseXml(text);
  if (!doc.root) return Unreadable(MachineKind::VirtualBox, doc.error);
  const XmlElement* machine = doc.root->name == "VirtualBox" ? doc.root->child("Machine") : nullptr;
  if (!machine) return Unreadable(MachineKind::VirtualBox, QT_TRANSLATE_NOOP("reason", "it describes no machine"));
  std::map<std::string, std::string> locations;
  if (const XmlElement* registry = machine->child("MediaRegistry")) {
    if (const XmlElement* disks = registry->child("HardDisks")) CollectHardDisks(*disks, locations);
  }
  // Both places are tried, the one directly under Machine first, so files of either layout are
  // read.
  const XmlElement* controllers = machine->child("StorageControllers");
  if (!controllers) {
    if (const XmlElement* hardware = machine->child("Hardware")) controllers = hardware->child("StorageControllers");
  }
  const XmlElement* attached = nullptr;
  if (controllers) {
    for (const XmlElement* c : controllers->all("StorageController")) {
      // A controller without the Bootable attribute still counts; only one that carries it with a
      // value other than true is passed over.
      if (c->has("Bootable") && Lower(c->attribute("Bootable")) != "true") continue;
      // Within a controller the lowest port wins, then the lowest device: port 0 device 1 comes
      // before port 1 device 0. The comparison is strict, so a device with neither number readable
      // is never chosen.
      std::tuple<int, int> best{INT_MAX, INT_MAX};
      for (const XmlElement* a : c->all("AttachedDevice")) {
        if (a->attribute("type") != "HardDisk" || !a->child("Image")) continue;
        const std::tuple<int, int> at{Number(a->attribute("port")), Number(a->attribute("device"))};
        if (at < best) {
          best = at;
          attached = a;
        }
      }
      // Controllers are taken in document order, and the first with a hard disk settles it; a
      // lower port on a later controller does not count.
      if (attached) break;
    }
  }
  if (!attached) return Failure(kGeneralFailure, ReasonWith(kReasonMachineNoDisk, {"VirtualBox"}));
  // The attachment names its image only by uuid, so the path has to come from the registry
  // collected above.
  const auto found = locations.find(Lower(attached->child("Image")->attribute("uuid")));
  if (found == locations.end() || found->second.empty()) {
    return Unreadable(MachineKind::VirtualBox,
                      QT_TRANSLATE_NOOP("reason", "its disk is registered outside the file (in VirtualBox.xml)"));
  }
  MachineDisk out;
  out.disk = found->second;
  out.start = {"VBoxManage", "startvm", machine->attribute("name")};
  return out;
}

// --- VMware: lines of key = "value", keys in any case; in a value, |XX
// is the byte XX (hexadecimal).
std::string VmxValue(std::string_view v) {
  v = Trimmed(v);
  // The blanks are gone before the quotes are looked for, so those inside the quotes survive. The
  // size test keeps a lone quote from serving as both ends.
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    // For example |22 gives 2 * 16 + 2 = 34, the double quote. A bar without two hexadecimal
    // digits after it stays as written. Decoding happens after the text was cut into lines, so an
    // escaped line feed cannot start a new entry.
    if (v[i] == '|' && i + 2 < v.size() && HexDigitValue(v[i + 1]) >= 0 && HexDigitValue(v[i + 2]) >= 0) {
      out += static_cast<char>(HexDigitValue(v[i + 1]) * 16 + HexDigitValue(v[i + 2]));
      i += 2;
    } else {
      out += v[i];
    }
  }
  return out;
}

Opened<MachineDisk> ParseVmx(std::string_view text, const std::string& file) {
  std::map<std::string, std::string> entries;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trimmed(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line.front() == '#') continue;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    // Keys are stored lowered, so every lookup below must use lower case. Of a key given twice the
    // later line holds. Only the first '=' divides, so a value may contain more of them.
    entries[Lower(Trimmed(line.substr(0, eq)))] = VmxValue(line.substr(eq + 1));
  }
  auto value = [&](const std::string& key) {
    const auto it = entries.find(key);
    return it == entries.end() ? std::string() : it->second;
  };
  // The disks: BUSn:m.fileName, the buses in the order a BIOS of their
  // time boots them.
  static constexpr std::array<const char*, 4> kBuses = {"ide", "scsi", "sata", "nvme"};
  // The order is bus, controller, unit, smallest first: ide1:0 is {0, 1, 0} and beats scsi0:0,
  // which is {1, 0, 0}. Numbers are compared as such because the map runs in text order, where
  // scsi0:10 comes before scsi0:2.
  std::tuple<size_t, int, int> best{kBuses.size(), INT_MAX, INT_MAX};
  std::string disk;
  for (const auto& [key, name] : entries) {
    if (!EndsWith(key, ".filename")) continue;
    const std::string device = key.substr(0, key.size() - 9);  // "ide0:0"
    const size_t colon = device.find(':');
    if (colon == std::string::npos) continue;
    size_t bus = kBuses.size();
    for (size_t b = 0; b < kBuses.size(); ++b) {
      const size_t len = std::strlen(kBuses[b]);
      // The name must be a bus, at least one digit, then the colon. For "ide0:0" len is 3 and the
      // first character from there that is no digit is the colon at 4, so it matches; "ide:0"
      // fails because its colon is not past len.
      if (colon > len && device.compare(0, len, kBuses[b]) == 0 && device.find_first_not_of("0123456789", len) == colon)
        bus = b;
    }
    if (bus == kBuses.size()) continue;
    const std::string controller = device.substr(0, colon);
    const int controllerNumber = Number(controller.substr(std::strlen(kBuses[bus])));
    const int unit = Number(device.substr(colon + 1));
    if (controllerNumber == INT_MAX || unit == INT_MAX) continue;
    // A missing entry reads as "", so a device that does not state it is present is skipped.
    if (Lower(value(device + ".present")) != "true") continue;
    // A controller other than IDE is there only when it says so.
    if (bus != 0 && Lower(value(controller + ".present")) != "true") continue;
    const std::string type = Lower(value(device + ".devicetype"));
    if (type.find("cdrom") != std::string::npos || type == "atapi-cdrom" || EndsWith(Lower(name), ".iso")) continue;
    const std::tuple<size_t, int, int> at{bus, controllerNumber, unit};
    if (at < best) {
      best = at;
      disk = name;
    }
  }
  if (disk.empty()) return Failure(kGeneralFailure, ReasonWith(kReasonMachineNoDisk, {"VMware"}));
  MachineDisk out;
  out.disk = disk;
  out.start = {"vmrun", "start", file};
  return out;
}

// --- 86Box: an INI file; [Hard disks] hdd_01_fn is the first disk.
Opened<MachineDisk> Parse86Box(std::string_view text, const std::string& file) {
  std::string section;
  size_t start = 0;
  std::string disk;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trimmed(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    if (line.front() == '[') {
      // Without a closing bracket find gives npos, and substr then takes the rest of the line as
      // the section's name.
      section = Lower(Trimmed(line.substr(1, line.find(']') - 1)));
      continue;
    }
    const size_t eq = line.find('=');
    // The section is part of the test, so the same key under another heading is ignored.
    if (section != "hard disks" || eq == std::string_view::npos) continue;
    if (Lower(Trimmed(line.substr(0, eq))) == "hdd_01_fn") disk = std::string(Trimmed(line.substr(eq + 1)));
  }
  if (disk.empty()) return Failure(kGeneralFailure, ReasonWith(kReasonMachineNoDisk, {"86Box"}));
  MachineDisk out;
  out.disk = disk;
  const size_t slash = file.rfind('/');
  // The machine is started by its folder, not its file. For a file directly under the root slash
  // is 0, and max keeps one character so that the folder is "/" and not empty.
  out.start = {"86Box", "-P",
               slash == std::string::npos ? std::string(".") : file.substr(0, std::max<size_t>(slash, 1))};
  return out;
}

// The names disk images go by: a file outside the machine's folder is
// opened only under one of them.
bool DiskImageName(const std::string& path) {
  static constexpr const char* kKinds[] = {".img",   ".ima",  ".raw", ".dsk", ".vdi", ".vmdk", ".vhd", ".vhdx",
                                           ".qcow2", ".qcow", ".qed", ".hdd", ".hdi", ".hdx",  ".nhd"};
  const std::string name = Lower(BaseName(path));
  return std::any_of(std::begin(kKinds), std::end(kKinds), [&](const char* k) { return EndsWith(name, k); });
}

std::string RealPath(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return {};
  std::string out = real;
  std::free(real);
  return out;
}

}  // namespace

// Only characters on the plain list go unquoted; an empty word is quoted too, or it would vanish
// from the command. Inside single quotes a quote cannot be escaped, so the quoting is closed, an
// escaped quote added and the quoting reopened: it's becomes 'it'\''s'.
std::string ShellWord(const std::string& word) {
  const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '/' || c == ':' || c == '+' || c == '@' || c == '%' || c == ',';
  });
  if (plain) return word;
  std::string out = "'";
  for (char c : word) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

MachineKind MachineKindOf(const std::string& path) {
  const std::string name = Lower(BaseName(path));
  if (EndsWith(name, ".vbox")) return MachineKind::VirtualBox;
  if (EndsWith(name, ".vmx")) return MachineKind::VMware;
  // The whole name is compared here, because .cfg alone would claim the settings of many other
  // programs.
  if (name == "86box.cfg") return MachineKind::Box86;
  return MachineKind::None;
}

const char* MachineKindName(MachineKind kind) {
  switch (kind) {
    case MachineKind::VirtualBox: return "VirtualBox";
    case MachineKind::VMware: return "VMware";
    case MachineKind::Box86: return "86Box";
    case MachineKind::None: break;
  }
  return "";
}

Opened<MachineDisk> ParseMachineText(MachineKind kind, std::string_view text, const std::string& file) {
  // ReadMachineFile relies on this test: it stops reading once past the cap and leaves the refusal
  // to this function.
  if (text.size() > kMaxMachineFileBytes) {
    return Unreadable(kind, QT_TRANSLATE_NOOP("reason", "the file is larger than Tovaki reads"));
  }
  switch (kind) {
    case MachineKind::VirtualBox: return ParseVbox(text);
    case MachineKind::VMware: return ParseVmx(text, file);
    case MachineKind::Box86: return Parse86Box(text, file);
    case MachineKind::None: break;
  }
  return Failure(kGeneralFailure, QT_TRANSLATE_NOOP("reason", "not a machine file"));
}

Opened<MachineDisk> ReadMachineFile(const std::string& path, MachineKind kind) {
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO; the S_ISREG test
  // then turns it away.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Unreadable(kind, std::strerror(errno));
  struct stat own {};
  std::string text;
  // Asked of the descriptor, so the answer, and the owner used further down, belong to the very
  // file being read.
  if (::fstat(fd, &own) != 0 || !S_ISREG(own.st_mode)) {
    ::close(fd);
    return Unreadable(kind, QT_TRANSLATE_NOOP("reason", "not a regular file"));
  }
  char buf[65536];
  ssize_t n = 0;
  // Text of exactly the cap is still followed by another read, so a longer file ends up over the
  // cap and is refused rather than cut short unnoticed.
  while ((n = ::read(fd, buf, sizeof buf)) > 0 && text.size() <= kMaxMachineFileBytes)
    text.append(buf, static_cast<size_t>(n));
  // The error is saved before close, which may change errno.
  const int readError = n < 0 ? errno : 0;
  ::close(fd);
  if (readError) return Unreadable(kind, std::strerror(readError));
  const std::string file = RealPath(path);
  auto parsed = ParseMachineText(kind, text, file.empty() ? path : file);
  if (!parsed.ok()) return parsed;
  MachineDisk disk = std::move(parsed.value);
  const size_t slash = file.rfind('/');
  const std::string folder = file.substr(0, std::max<size_t>(slash, 1));
  // front() needs a disk that is not empty; each parser fails rather than return an empty one.
  const std::string named = disk.disk.front() == '/' ? disk.disk : folder + "/" + disk.disk;
  const std::string real = RealPath(named);
  if (real.empty())
    return Failure(kGeneralFailure, ReasonWith(kReasonMachineDiskMissing, {named, std::strerror(errno)}));
  struct stat st {};
  if (::stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return Failure(kGeneralFailure, ReasonWith(kReasonMachineDiskKind, {named}));
  }
  // Both paths are resolved, so a symbolic link or ".." leading out of the folder counts as
  // outside. The added slash keeps neighbours apart: for the folder /vm/a, /vm/ab/x.img is
  // outside.
  disk.outside = !real.starts_with(folder == "/" ? folder : folder + "/");
  // Elsewhere on the host, a machine file names only its owner's disk
  // images: a hostile file would otherwise make Tovaki write any file its
  // user may.
  if (disk.outside && (st.st_uid != own.st_uid || !DiskImageName(real))) {
    return Failure(kGeneralFailure, ReasonWith(kReasonMachineDiskElsewhere, {named}));
  }
  disk.disk = real;
  return disk;
}

bool MachineStartInstalled(const std::vector<std::string>& start) {
  // The empty test comes first because front() on an empty vector is undefined.
  return !start.empty() && !vm::FindProgram(start.front().c_str()).empty();
}

}  // namespace dos::machine
