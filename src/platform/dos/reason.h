// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The reasons the drives give are written in English and shown in the
// user's language by the window that shows them (win::ShownReason). Each is
// marked where it is written, QT_TRANSLATE_NOOP("reason", ...), for the
// translation files; one made of parts is a format with %1, %2 ... carried
// with its parts (Reason), each translated on its own where it is shown.
#pragma once

#include <initializer_list>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Qt's own marker, for the sources that do without Qt.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace dos {

inline constexpr const char* kReasonCannotLockFolder =
    QT_TRANSLATE_NOOP("reason", "the drive folder cannot be locked: %1");
inline constexpr const char* kReasonCannotLockImage =
    QT_TRANSLATE_NOOP("reason", "the disk image cannot be locked: %1");
inline constexpr const char* kReasonCannotOpenImage = QT_TRANSLATE_NOOP("reason", "cannot open the disk image: %1");
inline constexpr const char* kReasonCannotReadImage = QT_TRANSLATE_NOOP("reason", "cannot read the image: %1");
inline constexpr const char* kReasonCannotReachImage = QT_TRANSLATE_NOOP("reason", "cannot reach the disk image: %1");
inline constexpr const char* kReasonDamaged = QT_TRANSLATE_NOOP("reason", "the %1 in the disk image is damaged");
inline constexpr const char* kReasonChainDamaged =
    QT_TRANSLATE_NOOP("reason", "the cluster chain of %1 in the disk image is damaged (fsck.fat can mend it)");
inline constexpr const char* kReasonDamagedBoot = QT_TRANSLATE_NOOP("reason", "damaged boot sector: %1");
inline constexpr const char* kReasonBytesPerSector = QT_TRANSLATE_NOOP("reason", "bytes per sector %1");
inline constexpr const char* kReasonSectorsPerCluster = QT_TRANSLATE_NOOP("reason", "sectors per cluster %1");
inline constexpr const char* kReasonMediaByte = QT_TRANSLATE_NOOP("reason", "media byte %1");
inline constexpr const char* kReasonTooLarge =
    QT_TRANSLATE_NOOP("reason", "the file is %1 bytes, larger than the %2 bytes an options file may have");
inline constexpr const char* kReasonNoPartition = QT_TRANSLATE_NOOP("reason", "partition number %1 is not 1 to 16");
inline constexpr const char* kReasonDosError = QT_TRANSLATE_NOOP("reason", "DOS error %1");
inline constexpr const char* kReasonNotMapped = QT_TRANSLATE_NOOP("reason", "drive %1: is not mapped");
inline constexpr const char* kReasonHeader = QT_TRANSLATE_NOOP("reason", "%1 header: %2");
inline constexpr const char* kReasonSectorSize =
    QT_TRANSLATE_NOOP("reason", "a sector size of %1 bytes is not 256, 512, 1024 or 2048");
inline constexpr const char* kReasonHeaderSize =
    QT_TRANSLATE_NOOP("reason", "a header size of %1 bytes is not a multiple of 256 from 512 bytes to 1 MiB");
inline constexpr const char* kReasonNoFatVolume =
    QT_TRANSLATE_NOOP("reason", "no FAT file system or partition table in the image");
inline constexpr const char* kReasonPartitionMissing = QT_TRANSLATE_NOOP("reason", "partition %1 does not exist");
inline constexpr const char* kReasonMbrPartitionMissing =
    QT_TRANSLATE_NOOP("reason", "partition %1 does not exist (1 to 4)");
inline constexpr const char* kReasonPartitionExtended =
    QT_TRANSLATE_NOOP("reason", "partition %1 is an extended partition");
inline constexpr const char* kReasonPartitionPastImage =
    QT_TRANSLATE_NOOP("reason", "partition %1 runs past the end of the image (truncated?)");
inline constexpr const char* kReasonPartitionPastDisk =
    QT_TRANSLATE_NOOP("reason", "partition %1 runs past the end of the disk (truncated?)");
inline constexpr const char* kReasonPartitionOverlaps =
    QT_TRANSLATE_NOOP("reason", "partition %1 overlaps partition %2 in the partition table");
inline constexpr const char* kReasonInPartition = QT_TRANSLATE_NOOP("reason", "partition %1: %2");
inline constexpr const char* kReasonFreeStart = QT_TRANSLATE_NOOP(
    "reason", "the file allocation table in the disk image calls the first cluster of %1 free (fsck.fat can mend it)");
inline constexpr const char* kReasonServedImage = QT_TRANSLATE_NOOP("reason", "%1 image: %2");
inline constexpr const char* kReasonNeedsQemuNbd =
    QT_TRANSLATE_NOOP("reason", "a %1 image is opened with qemu-nbd: install the package %2");
inline constexpr const char* kReasonNotInstalled =
    QT_TRANSLATE_NOOP("reason", "%1 is not installed (Debian package %2)");
inline constexpr const char* kReasonLibnbdLacks = QT_TRANSLATE_NOOP("reason", "the installed libnbd lacks %1");
inline constexpr const char* kReasonTooSlow = QT_TRANSLATE_NOOP("reason", "%1 did not %2 within %3 seconds");
inline constexpr const char* kReasonQemuCheck = QT_TRANSLATE_NOOP("reason", "damaged (qemu-img check: %1)");
inline constexpr const char* kReasonNotAFile =
    QT_TRANSLATE_NOOP("reason", "the image names something that is not a file: %1");
inline constexpr const char* kReasonUnreadableName =
    QT_TRANSLATE_NOOP("reason", "the image names a file whose name Tovaki cannot read: %1");
inline constexpr const char* kReasonCannotLookAt =
    QT_TRANSLATE_NOOP("reason", "the image names a file Tovaki cannot look at: %1");
inline constexpr const char* kReasonNotRegular =
    QT_TRANSLATE_NOOP("reason", "the image names something that is not a regular file: %1");
inline constexpr const char* kReasonOutside =
    QT_TRANSLATE_NOOP("reason", "the image opens a file outside its own folder: %1");
inline constexpr const char* kReasonDidNotRun = QT_TRANSLATE_NOOP("reason", "%1 did not run");
inline constexpr const char* kReasonCrashed = QT_TRANSLATE_NOOP("reason", "%1 crashed");
inline constexpr const char* kReasonHardLink =
    QT_TRANSLATE_NOOP("reason", "the image names a file that has other names too (hard links): %1");
inline constexpr const char* kReasonOthersFile =
    QT_TRANSLATE_NOOP("reason", "the image names a file that belongs to another user: %1");
inline constexpr const char* kReasonNoConfinement = QT_TRANSLATE_NOOP(
    "reason", "this kernel cannot confine QEMU's programs (Landlock, Linux 5.13 or later), so no such image is opened");
inline constexpr const char* kReasonCannotConfine = QT_TRANSLATE_NOOP("reason", "cannot confine QEMU's programs: %1");
inline constexpr const char* kReasonHeldByTovaki =
    QT_TRANSLATE_NOOP("reason", "another Tovaki has held the disk image for %1 seconds");
inline constexpr const char* kReasonLongChain = QT_TRANSLATE_NOOP("reason", "the image has more than %1 backing files");
inline constexpr const char* kReasonLoop = QT_TRANSLATE_NOOP("reason", "the image's backing files form a loop: %1");
inline constexpr const char* kReasonLibvirtLacks = QT_TRANSLATE_NOOP("reason", "the installed libvirt lacks %1");
inline constexpr const char* kReasonLibvirt = QT_TRANSLATE_NOOP("reason", "libvirt: %1: %2");
inline constexpr const char* kReasonDomainUnreadable =
    QT_TRANSLATE_NOOP("reason", "the domain's description cannot be read: %1");
inline constexpr const char* kReasonDomainDiskKind =
    QT_TRANSLATE_NOOP("reason", "the domain's boot disk is of type %1, not a file or a block device");
inline constexpr const char* kReasonDomainRunning =
    QT_TRANSLATE_NOOP("reason", "the domain %1 is running: shut it down first, e.g. %2");
inline constexpr const char* kReasonDomainPaused =
    QT_TRANSLATE_NOOP("reason", "the domain %1 is paused: shut it down first, e.g. %2");
inline constexpr const char* kReasonDomainFormat =
    QT_TRANSLATE_NOOP("reason", "the domain gives its disk the format %1, but the disk is %2");
inline constexpr const char* kReasonDeviceMounted =
    QT_TRANSLATE_NOOP("reason", "the device is mounted at %1: open that folder instead, or unmount it first");
inline constexpr const char* kReasonDeviceDenied = QT_TRANSLATE_NOOP(
    "reason",
    "cannot open the device: %1 (a user reaches a disk as a member of the group disk, or when udisks gives it)");
inline constexpr const char* kReasonMachineUnreadable =
    QT_TRANSLATE_NOOP("reason", "the %1 machine file cannot be read: %2");
inline constexpr const char* kReasonMachineNoDisk = QT_TRANSLATE_NOOP("reason", "the %1 machine has no hard disk");
inline constexpr const char* kReasonMachineDiskMissing = QT_TRANSLATE_NOOP("reason", "the machine's disk %1: %2");
inline constexpr const char* kReasonMachineDiskKind =
    QT_TRANSLATE_NOOP("reason", "the machine's disk %1 is not a regular file");
inline constexpr const char* kReasonMachineDiskElsewhere = QT_TRANSLATE_NOOP(
    "reason", "the machine's disk %1 lies outside its folder and is not a disk image of the machine file's owner");
inline constexpr const char* kReasonMachineDiskOutside =
    QT_TRANSLATE_NOOP("reason", "the machine's disk lies outside its folder: %1");

// The format with %1, %2 ... replaced by the parts, in one pass (a part
// that holds "%2" stays as it is; a %N without its part stays too): the
// one filler of the program's texts, a reason's or any other, in English or
// translated.
inline std::string ReasonWith(std::string_view format, std::span<const std::string_view> parts) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    const size_t n = i + 1 < format.size() ? static_cast<size_t>(format[i + 1] - '1') : parts.size();
    if (format[i] == '%' && n < parts.size()) {
      out += parts[n];
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}
inline std::string ReasonWith(std::string_view format, std::initializer_list<std::string_view> parts) {
  return ReasonWith(format, std::span<const std::string_view>(parts.begin(), parts.size()));
}

// A reason as it was written: its format and its parts, each a reason of
// its own, so that the window showing it translates the format and each
// part, never the sentence they make. A leaf is a text with no parts: a
// marked one (a format without %N) is translated, any other (a path, the
// host's error text) is shown as it is.
struct Reason {
  std::string format;
  std::vector<Reason> parts;

  Reason() = default;
  Reason(std::string text) : format(std::move(text)) {}
  Reason(const char* text) : format(text) {}
  Reason(std::string text, std::vector<Reason> of) : format(std::move(text)), parts(std::move(of)) {}

  // translate(format) gives a format's text in the language wanted, or the
  // format itself when it has none.
  template <class Translate>
  std::string textIn(const Translate& translate) const {
    std::vector<std::string> shown;
    shown.reserve(parts.size());
    for (const Reason& part : parts) shown.push_back(part.textIn(translate));
    const std::vector<std::string_view> views(shown.begin(), shown.end());
    // A text holding a NUL (a name from a hostile image) is no marked one,
    // and would not pass whole as a C string.
    if (format.find('\0') != std::string::npos) return ReasonWith(format, views);
    return ReasonWith(translate(format.c_str()), views);
  }
  // As written, in English.
  std::string text() const {
    return textIn([](const char* written) { return std::string_view(written); });
  }
  bool empty() const { return format.empty() && parts.empty(); }
  friend bool operator==(const Reason& r, std::string_view text) { return r.text() == text; }
  friend std::ostream& operator<<(std::ostream& out, const Reason& r) { return out << r.text(); }
};

// A reason made of parts, format marked QT_TRANSLATE_NOOP("reason", ...).
inline Reason ReasonWith(const char* format, std::initializer_list<Reason> parts) { return Reason(format, parts); }

}  // namespace dos
