// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "disk_container.h"

#include <algorithm>
#include <string_view>

#include "platform/dos/reason.h"
#include "fat_layout.h"

namespace dos::fat {

namespace {

// HDI header (all fields 32-bit little-endian): 0 reserved (0), 4 disk
// type, 8 header size (where the sectors start), 12 data size, 16 sector
// size, 20 sectors per track, 24 heads, 28 cylinders. No signature: the
// fields themselves must add up.
namespace hdi {
constexpr size_t kReserved = 0, kHeaderSize = 8, kDataSize = 12, kSectorSize = 16, kSectors = 20, kHeads = 24,
                 kCylinders = 28, kEnd = 32;
// A bigger header is no emulator's; it would only hide a raw disk.
constexpr uint32_t kMaxHeader = 1u << 20;
}  // namespace hdi

// HDX header: 0 signature (8), 8 data size (8), then 32-bit sector size,
// sectors per track, heads, cylinders and two translation fields; the
// sectors start at 40.
namespace hdx {
constexpr uint64_t kSignature = 0xD778A82044445459ull;
constexpr size_t kDataSize = 8, kSectorSize = 16, kSectors = 20, kHeads = 24, kCylinders = 28, kEnd = 40;
}  // namespace hdx

// NHD header: 0 "T98HDDIMAGE.R0" and a zero (15), 16 comment (256), 272
// header size (4), 276 cylinders (4), 280 heads (2), 282 sectors per track
// (2), 284 sector size (2).
namespace nhd {
constexpr std::string_view kSignature{"T98HDDIMAGE.R0\0", 15};
constexpr size_t kHeaderSize = 272, kCylinders = 276, kHeads = 280, kSectors = 282, kSectorSize = 284, kEnd = 286;
}  // namespace nhd

using Bytes = std::span<const uint8_t>;

bool SectorSizeAllowed(uint32_t bytes) { return bytes == 256 || bytes == 512 || bytes == 1024 || bytes == 2048; }

// The checks every kind shares: a geometry that multiplies out to no more
// than the data, and data that lies inside the file.
ContainerProbe Checked(DiskContainer c, uint64_t fileSize) {
  const std::string kind = ContainerName(c.kind);
  const DiskGeometry& g = c.geometry;
  auto lies = [&](Reason what) { return ContainerProbe{std::nullopt, ReasonWith(kReasonHeader, {kind, what}), {}}; };
  if (!SectorSizeAllowed(g.sectorBytes)) return lies(ReasonWith(kReasonSectorSize, {std::to_string(g.sectorBytes)}));
  if (g.sectorsPerTrack == 0 || g.heads == 0 || g.cylinders == 0)
    return lies(QT_TRANSLATE_NOOP("reason", "the geometry has a zero in it"));
  if (c.dataBytes == 0 || c.dataBytes % g.sectorBytes != 0)
    return lies(QT_TRANSLATE_NOOP("reason", "the data size is not a whole number of sectors"));
  if (const auto total = g.totalBytes(); !total || *total > c.dataBytes)
    return lies(QT_TRANSLATE_NOOP("reason", "its cylinders, heads and sectors do not fit in its data"));
  if (c.dataOffset > fileSize || c.dataBytes > fileSize - c.dataOffset)
    return lies(QT_TRANSLATE_NOOP("reason", "its data runs past the end of the file (truncated?)"));
  return ContainerProbe{c, {}, {}};
}

}  // namespace

std::optional<uint64_t> DiskGeometry::totalBytes() const {
  uint64_t total = sectorBytes;
  for (const uint64_t factor : {uint64_t{sectorsPerTrack}, uint64_t{heads}, uint64_t{cylinders}}) {
    if (__builtin_mul_overflow(total, factor, &total)) return std::nullopt;
  }
  return total;
}

ContainerProbe ProbeDiskContainer(Bytes head, uint64_t fileSize) {
  if (head.size() >= hdx::kEnd && Le64(head, 0) == hdx::kSignature) {
    DiskContainer c{ContainerKind::Hdx,
                    hdx::kEnd,
                    Le64(head, hdx::kDataSize),
                    {Le32(head, hdx::kSectorSize), Le32(head, hdx::kSectors), Le32(head, hdx::kHeads),
                     Le32(head, hdx::kCylinders)}};
    return Checked(c, fileSize);
  }
  if (head.size() >= nhd::kEnd && std::equal(nhd::kSignature.begin(), nhd::kSignature.end(), head.begin(),
                                             [](char s, uint8_t b) { return static_cast<uint8_t>(s) == b; })) {
    const uint32_t headerSize = Le32(head, nhd::kHeaderSize);
    if (headerSize < nhd::kEnd)
      return {std::nullopt,
              ReasonWith(kReasonHeader, {ContainerName(ContainerKind::Nhd),
                                         QT_TRANSLATE_NOOP("reason", "its header size is smaller than the header")}),
              {}};
    DiskContainer c{ContainerKind::Nhd,
                    headerSize,
                    0,
                    {Le16(head, nhd::kSectorSize), Le16(head, nhd::kSectors), Le16(head, nhd::kHeads),
                     Le32(head, nhd::kCylinders)}};
    // The header gives no data size: the geometry does.
    c.dataBytes = c.geometry.totalBytes().value_or(0);
    return Checked(c, fileSize);
  }
  // HDI has no signature: a header is taken as one only where its reserved
  // field is zero and its header size and sector size are of the kind
  // emulators write. A raw disk starts with boot code or a jump, not that.
  if (head.size() >= hdi::kEnd && Le32(head, hdi::kReserved) == 0) {
    const uint32_t headerSize = Le32(head, hdi::kHeaderSize);
    const uint32_t sectorSize = Le32(head, hdi::kSectorSize);
    if (headerSize >= 512 && headerSize <= hdi::kMaxHeader && headerSize % 256 == 0 && SectorSizeAllowed(sectorSize)) {
      DiskContainer c{ContainerKind::Hdi,
                      headerSize,
                      Le32(head, hdi::kDataSize),
                      {sectorSize, Le32(head, hdi::kSectors), Le32(head, hdi::kHeads), Le32(head, hdi::kCylinders)}};
      ContainerProbe p = Checked(c, fileSize);
      // Here the data size is stated as well as the geometry: they agree.
      if (p.container && *c.geometry.totalBytes() != c.dataBytes)
        return {
            std::nullopt,
            ReasonWith(kReasonHeader,
                       {ContainerName(ContainerKind::Hdi),
                        QT_TRANSLATE_NOOP("reason", "its data size does not match its cylinders, heads and sectors")}),
            {}};
      return p;
    }
    // The other fields add up, to the file too: an HDI header whose size
    // field or sector size is wrong, more likely than a raw disk's start.
    const DiskGeometry g{sectorSize, Le32(head, hdi::kSectors), Le32(head, hdi::kHeads), Le32(head, hdi::kCylinders)};
    const uint64_t data = Le32(head, hdi::kDataSize);
    const auto total = g.totalBytes();
    if (data != 0 && total && *total == data && uint64_t{headerSize} + data <= fileSize) {
      ContainerProbe p;
      p.hint = ReasonWith(
          kReasonHeader, {ContainerName(ContainerKind::Hdi),
                          SectorSizeAllowed(sectorSize) ? ReasonWith(kReasonHeaderSize, {std::to_string(headerSize)})
                                                        : ReasonWith(kReasonSectorSize, {std::to_string(sectorSize)})});
      return p;
    }
  }
  return {};
}

}  // namespace dos::fat
