// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "vm_format.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/dos/bytes.h"
#include "platform/dos/reason.h"

namespace dos::vm {

namespace {

using Bytes = std::span<const uint8_t>;

bool HasAt(Bytes b, size_t at, std::string_view magic) {
  if (b.size() < at + magic.size()) return false;
  return std::equal(magic.begin(), magic.end(), b.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char m, uint8_t c) { return static_cast<uint8_t>(m) == c; });
}

bool Contains(Bytes b, std::string_view text) {
  const auto it = std::search(b.begin(), b.end(), text.begin(), text.end(),
                              [](uint8_t c, char t) { return c == static_cast<uint8_t>(t); });
  return it != b.end();
}

// VDI header (VirtualBox, version 1.1): the signature follows a 64-byte
// text; image type 4 is a differencing image, which also names its parent
// by UUID.
namespace vdi {
constexpr size_t kSignature = 64;  // 0xBEDA107F, little-endian
constexpr uint32_t kSignatureValue = 0xBEDA107F;
constexpr size_t kImageType = 76;
constexpr uint32_t kTypeDifferencing = 4;
constexpr size_t kParentUuid = 440;  // 16 bytes
}  // namespace vdi

// VHD footer (the last 512 bytes; a dynamic disk also keeps a copy at the
// start): cookie "conectix", disk type big-endian at 60, then at 64 the
// ones' complement of the sum of every other byte of the footer.
namespace vhd {
constexpr size_t kFooterBytes = 512;
constexpr size_t kDiskType = 60;
constexpr size_t kChecksum = 64;
constexpr uint32_t kTypeDifferencing = 4;
}  // namespace vhd

// qcow2 header, big-endian: magic "QFI\xfb", version at 4 (2 or 3),
// cluster bits at 20, L1 table offset at 40, refcount table offset at 48;
// version 3 adds the refcount order at 96 and the header length at 100.
namespace qcow2 {
constexpr size_t kVersion = 4, kClusterBits = 20, kL1Offset = 40, kRefcountOffset = 48;
constexpr size_t kRefcountOrder = 96, kHeaderLength = 100, kV3HeaderBytes = 104;
}  // namespace qcow2

// The boot signature that a boot sector and a partition table end with:
// what opening a file as a raw disk needs.
bool RawDiskSignature(Bytes head) { return head.size() >= 512 && head[510] == 0x55 && head[511] == 0xAA; }

bool VhdFooterSound(Bytes footer) {
  if (footer.size() < vhd::kFooterBytes || !HasAt(footer, 0, "conectix")) return false;
  uint32_t sum = 0;
  for (size_t i = 0; i < vhd::kFooterBytes; ++i) {
    if (i < vhd::kChecksum || i >= vhd::kChecksum + 4) sum += footer[i];
  }
  return ~sum == Be32(footer, vhd::kChecksum);
}

bool Qcow2HeaderSound(Bytes h) {
  if (h.size() < qcow2::kV3HeaderBytes) return false;
  const uint32_t version = Be32(h, qcow2::kVersion);
  const uint32_t bits = Be32(h, qcow2::kClusterBits);
  if ((version != 2 && version != 3) || bits < 9 || bits > 21) return false;
  const uint64_t cluster = uint64_t{1} << bits;
  // The tables start on cluster boundaries, the refcount table never at 0
  // (where the header is).
  const uint64_t refcounts = Be64(h, qcow2::kRefcountOffset);
  if (refcounts == 0 || refcounts % cluster != 0 || Be64(h, qcow2::kL1Offset) % cluster != 0) return false;
  if (version == 3) {
    const uint32_t length = Be32(h, qcow2::kHeaderLength);
    if (Be32(h, qcow2::kRefcountOrder) > 6 || length < qcow2::kV3HeaderBytes || length > cluster) return false;
  }
  return true;
}

// QED header, little-endian: magic "QED\0", cluster size at 4 (a power of
// two, 4 KiB to 64 MiB), L2 table size in clusters at 8 (a power of two up
// to 16), header size in clusters at 12, L1 table offset at 40.
namespace qed {
constexpr size_t kClusterSize = 4, kTableSize = 8, kHeaderSize = 12, kL1Offset = 40, kHeaderBytes = 64;
}  // namespace qed

bool QedHeaderSound(Bytes h) {
  if (h.size() < qed::kHeaderBytes) return false;
  const uint32_t cluster = Le32(h, qed::kClusterSize), table = Le32(h, qed::kTableSize);
  const auto powerOfTwo = [](uint32_t v) { return v != 0 && (v & (v - 1)) == 0; };
  if (!powerOfTwo(cluster) || cluster < 4096 || cluster > (64u << 20)) return false;
  if (!powerOfTwo(table) || table > 16 || Le32(h, qed::kHeaderSize) == 0) return false;
  const uint64_t l1 = Le64(h, qed::kL1Offset);
  return l1 != 0 && l1 % cluster == 0;
}

// Parallels header: the signature (16), version at 16 (2), heads at 20,
// cylinders at 24, sectors per block at 28.
namespace parallels {
constexpr size_t kVersion = 16, kBlockSectors = 28, kHeaderBytes = 64;
}  // namespace parallels

bool ParallelsHeaderSound(Bytes h) {
  return h.size() >= parallels::kHeaderBytes && Le32(h, parallels::kVersion) == 2 &&
         Le32(h, parallels::kBlockSectors) != 0;
}

// VMDK sparse extent header: "KDMV", flags at 8 (bit 16: compressed
// grains, as only stream-optimised disks have), then the embedded
// descriptor's sector offset and size at 28 and 36.
namespace vmdk {
constexpr size_t kFlags = 8;
constexpr uint32_t kCompressedGrains = 1u << 16;
constexpr size_t kDescriptorOffset = 28;
constexpr size_t kDescriptorSize = 36;
}  // namespace vmdk

// The VMDK sparse header's version (1 to 3) and its 512 grain table
// entries per grain table, at 4 and 44, as every writer of the format has
// them.
bool VmdkHeaderSound(Bytes h) {
  if (h.size() < 48) return false;
  const uint32_t version = Le32(h, 4);
  return version >= 1 && version <= 3 && Le32(h, 44) == 512;
}

// VDI: version 1.1 (0x00010001 at 68) with its 400-byte header (at 72).
bool VdiHeaderSound(Bytes h) { return h.size() >= 76 && Le32(h, 68) == 0x00010001 && Le32(h, 72) == 400; }

FormatProbe Vdi(Bytes head) {
  FormatProbe p{VmFormat::Vdi, {}};
  const bool differencing =
      (head.size() >= vdi::kImageType + 4 && Le32(head, vdi::kImageType) == vdi::kTypeDifferencing) ||
      (head.size() >= vdi::kParentUuid + 16 &&
       std::any_of(head.begin() + vdi::kParentUuid, head.begin() + vdi::kParentUuid + 16,
                   [](uint8_t c) { return c != 0; }));
  if (differencing)
    p.refusal = QT_TRANSLATE_NOOP(
        "reason", "a differencing VDI image (a snapshot of another) cannot be opened: clone it to a whole image first");
  return p;
}

FormatProbe Vhd(Bytes footer) {
  FormatProbe p{VmFormat::Vhd, {}};
  if (footer.size() >= vhd::kDiskType + 4 && Be32(footer, vhd::kDiskType) == vhd::kTypeDifferencing)
    p.refusal = QT_TRANSLATE_NOOP(
        "reason", "a differencing VHD image (a snapshot of another) cannot be opened: merge it into its parent first");
  return p;
}

FormatProbe Vmdk(Bytes head) {
  FormatProbe p{VmFormat::Vmdk, {}};
  bool stream = false;
  if (HasAt(head, 0, "KDMV") && head.size() >= vmdk::kDescriptorSize + 8) {
    stream = (Le32(head, vmdk::kFlags) & vmdk::kCompressedGrains) != 0;
    const uint64_t at = Le64(head, vmdk::kDescriptorOffset) * 512;
    const uint64_t size = Le64(head, vmdk::kDescriptorSize) * 512;
    if (at > 0 && at < head.size()) {
      const Bytes descriptor =
          head.subspan(static_cast<size_t>(at), static_cast<size_t>(std::min<uint64_t>(size, head.size() - at)));
      stream = stream || Contains(descriptor, "streamOptimized");
    }
  } else {
    stream = Contains(head, "streamOptimized");  // a descriptor file
  }
  if (stream)
    p.refusal = QT_TRANSLATE_NOOP(
        "reason", "a stream-optimised VMDK image cannot be written: convert it to a monolithic sparse VMDK first");
  return p;
}

using Found = std::optional<FormatProbe>;
using Probe = Found (*)(Bytes head, Bytes tail, bool rawDisk);

Found Qcow2At(Bytes head, Bytes, bool raw) {
  if (HasAt(head, 0, "QFI\xfb") && (Qcow2HeaderSound(head) || !raw)) return FormatProbe{VmFormat::Qcow2, {}};
  return std::nullopt;
}

// VHDX: its identifier's creator text fills bytes 8 to 519, where a raw
// disk has its boot signature; its headers lie past what is read here.
Found VhdxAt(Bytes head, Bytes, bool raw) {
  if (HasAt(head, 0, "vhdxfile") && !raw) return FormatProbe{VmFormat::Vhdx, {}};
  return std::nullopt;
}

// The signature of version 2 disks, and of the newer kind.
Found ParallelsAt(Bytes head, Bytes, bool raw) {
  if ((HasAt(head, 0, "WithoutFreeSpace") || HasAt(head, 0, "WithouFreSpacExt")) &&
      (ParallelsHeaderSound(head) || !raw))
    return FormatProbe{VmFormat::Parallels, {}};
  return std::nullopt;
}

Found QedAt(Bytes head, Bytes, bool raw) {
  if (HasAt(head, 0, std::string_view("QED\0", 4)) && (QedHeaderSound(head) || !raw))
    return FormatProbe{VmFormat::Qed, {}};
  return std::nullopt;
}

Found VdiAt(Bytes head, Bytes, bool raw) {
  if (head.size() >= vdi::kSignature + 4 && Le32(head, vdi::kSignature) == vdi::kSignatureValue &&
      (VdiHeaderSound(head) || !raw))
    return Vdi(head);
  return std::nullopt;
}

Found VmdkAt(Bytes head, Bytes, bool raw) {
  if ((HasAt(head, 0, "KDMV") && (VmdkHeaderSound(head) || !raw)) ||
      ((HasAt(head, 0, "COWD") || HasAt(head, 0, "# Disk DescriptorFile")) && !raw))
    return Vmdk(head);
  return std::nullopt;
}

// The footer at the end is the one that counts; a dynamic disk's copy at
// the start finds a file whose end was cut off.
Found VhdAt(Bytes head, Bytes tail, bool raw) {
  if (tail.size() >= vhd::kFooterBytes) {
    const Bytes footer = tail.subspan(tail.size() - vhd::kFooterBytes);
    if (HasAt(footer, 0, "conectix") && (VhdFooterSound(footer) || !raw)) return Vhd(footer);
  }
  if (HasAt(head, 0, "conectix") && (VhdFooterSound(head) || !raw)) return Vhd(head);
  return std::nullopt;
}

// The kinds with a magic at the file's start first, VHD (whose footer is at
// the end) last; what none claims is raw.
constexpr Probe kProbes[] = {Qcow2At, VhdxAt, ParallelsAt, QedAt, VdiAt, VmdkAt, VhdAt};

}  // namespace

FormatProbe DetectVmFormat(Bytes head, Bytes tail) {
  // A raw disk's boot code or last sector may happen to start with a
  // magic: a header that fails its checks is believed only where the file
  // could not be a raw disk anyway (QEMU then says what is wrong with it).
  const bool raw = RawDiskSignature(head);
  for (const Probe probe : kProbes) {
    if (auto found = probe(head, tail, raw)) return *found;
  }
  return {VmFormat::Raw, {}};
}

}  // namespace dos::vm
