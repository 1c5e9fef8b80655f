// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "fat_volume.h"
#include "platform/dos/reason.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "../dos.h"
#include "pc98_table.h"

namespace dos::fat {

namespace {

Result Damaged(const std::string& what) { return Failure(kGeneralFailure, ReasonWith(kReasonDamaged, {what})); }

Result ChainDamaged(Bytes entry) {
  return Failure(kGeneralFailure, ReasonWith(kReasonChainDamaged, {DisplayName(StoredName(entry))}));
}

// FSInfo sector fields (offset, size): 0 lead signature (4), 484 structure
// signature (4), 488 free cluster count (4), 492 next free hint (4),
// 508 trail signature (4).
constexpr size_t kFsiLead = 0, kFsiStruct = 484, kFsiFree = 488, kFsiNext = 492, kFsiTrail = 508;
constexpr uint32_t kFsiUnknown = 0xFFFFFFFF;

// The partition of a PC-98 table to open: `partition`, or with 0 the first
// whose first sector is a FAT boot sector. It must lie on the disk and share
// no sector with another entry, or a save into it would write into that one.
Opened<VolumeLocation> LocatePc98(ImageIo& io, const std::vector<Pc98Partition>& table, int partition,
                                  const DiskGeometry& chs) {
  const uint64_t sector = chs.sectorBytes;
  const Pc98Partition* chosen = nullptr;
  if (partition == 0) {
    std::vector<uint8_t> boot(kBootSectorMin);
    for (const Pc98Partition& p : table) {
      Reason ignored;
      if (p.endSector() * sector <= io.size() && io.read(p.firstSector * sector, boot) == 0 &&
          ParseBootSector(boot, ignored)) {
        chosen = &p;
        break;
      }
    }
    if (!chosen) {
      return Failure(kGeneralFailure, QT_TRANSLATE_NOOP("reason", "the PC-98 partition table holds no FAT partition"));
    }
  } else {
    for (const Pc98Partition& p : table) {
      if (p.number == partition) chosen = &p;
    }
    if (!chosen) {
      return Failure(kGeneralFailure, ReasonWith(kReasonPartitionMissing, {std::to_string(partition)}));
    }
  }
  const std::string number = std::to_string(chosen->number);
  if (chosen->endSector() > io.size() / sector) {
    return Failure(kGeneralFailure, ReasonWith(kReasonPartitionPastDisk, {number}));
  }
  for (const Pc98Partition& other : table) {
    if (&other != chosen && other.firstSector < chosen->endSector() && chosen->firstSector < other.endSector()) {
      return Failure(kGeneralFailure, ReasonWith(kReasonPartitionOverlaps, {number, std::to_string(other.number)}));
    }
  }
  return VolumeLocation{chosen->firstSector * sector, chosen->sectorCount * sector, chosen->number, true};
}

}  // namespace

Opened<VolumeLocation> LocateVolume(ImageIo& io, int partition, const DiskGeometry* chs) {
  const uint64_t size = io.size();
  if (size < kBootSectorMin) {
    return Failure(kGeneralFailure, QT_TRANSLATE_NOOP("reason", "the image is too short to hold a boot sector"));
  }
  std::vector<uint8_t> first(kBootSectorMin);
  if (const int err = io.read(0, first); err != 0) {
    return Failure(kGeneralFailure, ReasonWith(kReasonCannotReadImage, {std::strerror(err)}));
  }
  Reason bootError;
  if (ParseBootSector(first, bootError)) {
    // Its boot code could pass for a partition table: a sound boot sector
    // decides.
    if (partition == 0) return VolumeLocation{0, size, 0};
    return Failure(kGeneralFailure,
                   QT_TRANSLATE_NOOP("reason", "the image is a bare FAT volume, with no partition table"));
  }

  if (chs && size >= uint64_t{chs->sectorBytes} + kPc98TableBytes) {
    std::vector<uint8_t> pc98(kPc98TableBytes);
    if (io.read(chs->sectorBytes, pc98) == 0) {
      if (const auto entries = ParsePc98Table(pc98, *chs)) return LocatePc98(io, *entries, partition, *chs);
    }
  }

  const auto table = ParsePartitionTable(first);
  // A bare volume whose parameter block is damaged says so, rather than
  // being taken for a disk without FAT partitions.
  const bool damagedBoot = bootError.format == kReasonDamagedBoot;
  if (!table) {
    if (partition != 0) {
      return Failure(kGeneralFailure, QT_TRANSLATE_NOOP("reason", "the image has no partition table"));
    }
    return Failure(kGeneralFailure, damagedBoot ? bootError : Reason(kReasonNoFatVolume));
  }

  int chosen = partition;
  if (chosen == 0) {
    for (int i = 0; i < 4; ++i) {
      const PartitionEntry& e = (*table)[static_cast<size_t>(i)];
      if (IsFatPartitionType(e.type) && e.sectorCount != 0) {
        chosen = i + 1;
        break;
      }
    }
    if (chosen == 0) {
      return Failure(kGeneralFailure, damagedBoot
                                          ? bootError
                                          : QT_TRANSLATE_NOOP("reason", "the partition table holds no FAT partition"));
    }
  } else if (partition < 1 || partition > 4) {
    return Failure(kGeneralFailure, ReasonWith(kReasonMbrPartitionMissing, {std::to_string(partition)}));
  }
  const PartitionEntry& e = (*table)[static_cast<size_t>(chosen - 1)];
  const std::string number = std::to_string(chosen);
  if (e.type == 0 || e.sectorCount == 0) {
    return Failure(kGeneralFailure, ReasonWith(kReasonPartitionMissing, {number}));
  }
  if (IsExtendedPartitionType(e.type)) {
    return Failure(kGeneralFailure, ReasonWith(kReasonPartitionExtended, {number}));
  }
  VolumeLocation loc{uint64_t{e.firstLba} * kMbrSectorBytes, uint64_t{e.sectorCount} * kMbrSectorBytes, chosen};
  if (e.firstLba == 0 || loc.offset + loc.length > size) {
    return Failure(kGeneralFailure, ReasonWith(kReasonPartitionPastImage, {number}));
  }
  // A save into a partition that runs over another would write that
  // one's boot sector, FATs or files.
  const uint64_t end = uint64_t{e.firstLba} + e.sectorCount;
  for (int i = 0; i < 4; ++i) {
    const PartitionEntry& other = (*table)[static_cast<size_t>(i)];
    if (i == chosen - 1 || other.type == 0 || other.sectorCount == 0) continue;
    if (other.firstLba < end && e.firstLba < uint64_t{other.firstLba} + other.sectorCount) {
      return Failure(kGeneralFailure, ReasonWith(kReasonPartitionOverlaps, {number, std::to_string(i + 1)}));
    }
  }
  return loc;
}

Opened<std::unique_ptr<FatVolume>> FatVolume::Open(ImageIo& io, int partition, const DiskGeometry* chs) {
  const auto located = LocateVolume(io, partition, chs);
  if (!located.ok()) return located.result;
  const VolumeLocation& loc = located.value;
  std::unique_ptr<FatVolume> volume(new FatVolume(io, loc, Geometry{}));
  Result s = volume->refresh();
  if (!s.ok()) {
    if (loc.partition != 0) s.reason = ReasonWith(kReasonInPartition, {std::to_string(loc.partition), s.reason});
    return s;
  }
  return volume;
}

Result FatVolume::refresh() {
  fatCache_.clear();
  lastFat_ = nullptr;
  dirtyFat_.clear();
  fatOriginal_.clear();
  fsInfoLoaded_ = false;
  fsInfo_.clear();
  freeCount_.reset();
  nextFree_ = 2;
  std::vector<uint8_t> boot(kBootSectorMin);
  if (const int err = readAt(loc_.offset, boot); err != 0)
    return Failure(kGeneralFailure, QT_TRANSLATE_NOOP("reason", "cannot read the boot sector"));
  Reason error;
  const auto geo = ParseBootSector(boot, error);
  if (!geo) return Failure(kGeneralFailure, error);
  if (geo->volumeBytes() > loc_.length) {
    return Failure(kGeneralFailure,
                   loc_.partition != 0
                       ? QT_TRANSLATE_NOOP("reason", "the FAT volume is larger than its partition")
                       : QT_TRANSLATE_NOOP("reason", "the image is shorter than its FAT volume (truncated?)"));
  }
  geo_ = *geo;
  return {};
}

Result FatVolume::ioError(int err, bool writing) const {
  if (err == EBADF && !io_.writable())
    return Failure(kAccessDenied, QT_TRANSLATE_NOOP("reason", "the disk image is read-only"));
  const std::string text = std::strerror(err);
  switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return Failure(kDiskFull, text);
    case EACCES:
    case EPERM:
    case EROFS: return Failure(kAccessDenied, text);
    default: return Failure(writing ? kWriteFault : kGeneralFailure, text);
  }
}

int FatVolume::readAt(uint64_t offset, std::span<uint8_t> out) { return io_.read(offset, out); }

// ---- FAT ---------------------------------------------------------------

Result FatVolume::fatSector(uint32_t index, std::vector<uint8_t>*& sector) {
  if (index >= geo_.sectorsPerFat) return Damaged(QT_TRANSLATE_NOOP("reason", "file allocation table"));
  // Walks and scans take entry after entry from one sector.
  if (lastFat_ && lastFatIndex_ == index) {
    sector = lastFat_;
    return {};
  }
  auto it = fatCache_.find(index);
  if (it == fatCache_.end()) {
    std::vector<uint8_t> bytes(geo_.bytesPerSector);
    const uint64_t at = sectorOffset(fatCopySector(geo_.activeFat, index));
    if (const int err = readAt(at, bytes); err != 0) return ioError(err, false);
    it = fatCache_.emplace(index, std::move(bytes)).first;
  }
  sector = lastFat_ = &it->second;
  lastFatIndex_ = index;
  return {};
}

Result FatVolume::getFat(uint32_t cluster, uint32_t& value) {
  const uint32_t bps = geo_.bytesPerSector;
  std::vector<uint8_t>* s = nullptr;
  switch (geo_.type) {
    case FatType::Fat12: {
      const uint32_t off = cluster + cluster / 2;
      if (Result st = fatSector(off / bps, s); !st.ok()) return st;
      const uint32_t lo = (*s)[off % bps];
      // An entry may straddle two sectors.
      if (Result st = fatSector((off + 1) / bps, s); !st.ok()) return st;
      const uint32_t hi = (*s)[(off + 1) % bps];
      const uint32_t v = lo | (hi << 8);
      value = (cluster & 1) ? v >> 4 : v & 0x0FFF;
      return {};
    }
    case FatType::Fat16: {
      const uint32_t off = cluster * 2;
      if (Result st = fatSector(off / bps, s); !st.ok()) return st;
      value = Le16(*s, off % bps);
      return {};
    }
    case FatType::Fat32: {
      const uint64_t off = uint64_t{cluster} * 4;
      if (Result st = fatSector(static_cast<uint32_t>(off / bps), s); !st.ok()) return st;
      value = Le32(*s, off % bps) & 0x0FFFFFFF;
      return {};
    }
  }
  return Damaged(QT_TRANSLATE_NOOP("reason", "file allocation table"));
}

Result FatVolume::setFat(uint32_t cluster, uint32_t value) {
  const uint32_t bps = geo_.bytesPerSector;
  std::vector<uint8_t>* s = nullptr;
  switch (geo_.type) {
    case FatType::Fat12: {
      const uint32_t off = cluster + cluster / 2;
      std::vector<uint8_t>* s2 = nullptr;
      if (Result st = fatSector(off / bps, s); !st.ok()) return st;
      if (Result st = fatSector((off + 1) / bps, s2); !st.ok()) return st;
      keepOriginal(off / bps);
      keepOriginal((off + 1) / bps);
      uint8_t& lo = (*s)[off % bps];
      uint8_t& hi = (*s2)[(off + 1) % bps];
      if (cluster & 1) {
        lo = static_cast<uint8_t>((lo & 0x0F) | ((value << 4) & 0xF0));
        hi = static_cast<uint8_t>(value >> 4);
      } else {
        lo = static_cast<uint8_t>(value);
        hi = static_cast<uint8_t>((hi & 0xF0) | ((value >> 8) & 0x0F));
      }
      dirtyFat_.insert(off / bps);
      dirtyFat_.insert((off + 1) / bps);
      return {};
    }
    case FatType::Fat16: {
      const uint32_t off = cluster * 2;
      if (Result st = fatSector(off / bps, s); !st.ok()) return st;
      keepOriginal(off / bps);
      Put16(*s, off % bps, static_cast<uint16_t>(value));
      dirtyFat_.insert(off / bps);
      return {};
    }
    case FatType::Fat32: {
      const uint64_t off = uint64_t{cluster} * 4;
      const uint32_t index = static_cast<uint32_t>(off / bps);
      if (Result st = fatSector(index, s); !st.ok()) return st;
      keepOriginal(index);
      // The top four bits are reserved and kept.
      const uint32_t old = Le32(*s, off % bps);
      Put32(*s, off % bps, (old & 0xF0000000) | (value & 0x0FFFFFFF));
      dirtyFat_.insert(index);
      return {};
    }
  }
  return Damaged(QT_TRANSLATE_NOOP("reason", "file allocation table"));
}

uint32_t FatVolume::endOfChain() const {
  return geo_.type == FatType::Fat12 ? 0x0FFF : geo_.type == FatType::Fat16 ? 0xFFFF : 0x0FFFFFFF;
}

bool FatVolume::isEndOfChain(uint32_t v) const {
  return v >= (geo_.type == FatType::Fat12 ? 0x0FF8u : geo_.type == FatType::Fat16 ? 0xFFF8u : 0x0FFFFFF8u);
}

void FatVolume::keepOriginal(uint32_t index) { fatOriginal_.try_emplace(index, fatCache_.at(index)); }

Result FatVolume::takeFatWrites(Phase& phase) {
  // Mirrored copies that differ leave no way to tell which one is right:
  // the active copy may call free a cluster that the others give a file.
  // With mirroring off (FAT32) only the active copy is in use and the
  // others may be stale; they get the active copy's sectors all the same,
  // as fsck.fat and other readers take the first copy whatever the flags
  // say.
  if (geo_.fatMirroring) {
    std::vector<uint8_t> other(geo_.bytesPerSector);
    for (uint32_t index : dirtyFat_) {
      for (uint32_t copy = 0; copy < geo_.fatCount; ++copy) {
        if (copy == geo_.activeFat) continue;
        if (const int err = readAt(sectorOffset(fatCopySector(copy, index)), other); err != 0)
          return ioError(err, false);
        if (other != fatOriginal_.at(index))
          return Failure(
              kGeneralFailure,
              QT_TRANSLATE_NOOP("reason", "the FAT copies in the disk image differ (fsck.fat can mend them)"));
      }
    }
  }
  for (uint32_t index : dirtyFat_) {
    for (uint32_t copy = 0; copy < geo_.fatCount; ++copy)
      phase.push_back({sectorOffset(fatCopySector(copy, index)), fatCache_.at(index)});
  }
  dirtyFat_.clear();
  return {};
}

Result FatVolume::sizedChain(uint32_t first, uint64_t clusters, std::vector<uint32_t>& chain, bool& sound) {
  chain.clear();
  sound = false;
  if (clusters == 0) {
    sound = first == 0;
    return {};
  }
  std::set<uint32_t> seen;
  uint32_t c = first;
  for (uint64_t i = 0; i < clusters; ++i) {
    if (!isCluster(c) || !seen.insert(c).second) return {};
    chain.push_back(c);
    uint32_t next = 0;
    if (Result s = getFat(c, next); !s.ok()) return s;
    if (i + 1 == clusters) {
      sound = isEndOfChain(next);
      return {};
    }
    c = next;
  }
  return {};
}

Result FatVolume::ownChain(const std::vector<Slot>& slots, size_t live, size_t index,
                           const std::vector<uint32_t>& rootClusters, std::vector<uint32_t>& chain) {
  const uint32_t cb = geo_.bytesPerCluster();
  const auto clustersFor = [cb](uint64_t bytes) { return (bytes + cb - 1) / cb; };
  const auto& raw = slots[index].raw;
  bool sound = false;
  if (Result s = sizedChain(FirstCluster(raw, geo_.type), clustersFor(Le32(raw, dirent::kSize)), chain, sound); !s.ok())
    return s;
  const Result damaged = ChainDamaged(raw);
  // Its length matches its size exactly: a chain that runs on into another
  // file, a subdirectory or the root directory is caught here.
  if (!sound) return chain.clear(), damaged;
  const std::set<uint32_t> own(chain.begin(), chain.end());
  for (uint32_t c : rootClusters) {
    if (own.count(c)) return chain.clear(), damaged;
  }
  // No other entry of the root directory starts in it or reaches it, down
  // that entry's whole chain (even past its size, where fsck.fat sees the
  // two as cross-linked). A cluster an earlier walk passed had all that
  // follows it checked then: entries that share a chain cost it once.
  std::set<uint32_t> seen;
  for (size_t i = 0; i < live; ++i) {
    if (i == index || slots[i].kind != EntryKind::File) continue;
    uint32_t c = FirstCluster(slots[i].raw, geo_.type);
    while (isCluster(c) && seen.insert(c).second) {
      if (own.count(c)) return chain.clear(), damaged;
      uint32_t next = 0;
      if (Result s = getFat(c, next); !s.ok()) return chain.clear(), s;
      if (isEndOfChain(next)) break;
      c = next;
    }
  }
  return {};
}

Result FatVolume::loadFsInfo() {
  if (fsInfoLoaded_) return {};
  fsInfoLoaded_ = true;
  if (geo_.type != FatType::Fat32 || geo_.fsInfoSector == 0) return {};
  std::vector<uint8_t> s(geo_.bytesPerSector);
  if (const int err = readAt(sectorOffset(geo_.fsInfoSector), s); err != 0) return ioError(err, false);
  if (Le32(s, kFsiLead) != 0x41615252 || Le32(s, kFsiStruct) != 0x61417272 || Le32(s, kFsiTrail) != 0xAA550000)
    return {};  // no usable FSInfo: no hints, and none written
  const uint32_t free = Le32(s, kFsiFree);
  if (free <= geo_.clusterCount) freeCount_ = free;
  const uint32_t next = Le32(s, kFsiNext);
  if (isCluster(next)) nextFree_ = next;
  fsInfo_ = std::move(s);
  return {};
}

Result FatVolume::freeClusters(uint32_t count, std::vector<uint32_t>& out) {
  if (count == 0) return {};
  if (Result s = loadFsInfo(); !s.ok()) return s;
  // From the hint to the end, then from the start: a volume with free
  // space near the hint is never scanned whole.
  uint32_t c = isCluster(nextFree_) ? nextFree_ : 2;
  for (uint32_t n = 0; n < geo_.clusterCount && out.size() < count; ++n) {
    uint32_t v = 0;
    if (Result s = getFat(c, v); !s.ok()) return s;
    if (v == 0) out.push_back(c);
    c = c == geo_.maxCluster() ? 2 : c + 1;
  }
  if (out.size() < count) return Failure(kDiskFull, QT_TRANSLATE_NOOP("reason", "the disk image is full"));
  return {};
}

// ---- Root directory ----------------------------------------------------

Result FatVolume::rootSlots(std::vector<Slot>& slots, std::vector<uint32_t>* rootClusters, bool all) {
  const uint32_t bps = geo_.bytesPerSector;
  std::vector<uint8_t> buf;
  bool endSeen = false;
  auto scan = [&](uint64_t base, size_t entries) -> bool {  // false once the slots wanted are in
    for (size_t i = 0; i < entries; ++i) {
      Bytes e(buf.data() + i * kDirEntrySize, kDirEntrySize);
      Slot slot{base + i * kDirEntrySize, ClassifyEntry(e), {}};
      std::copy(e.begin(), e.end(), slot.raw.begin());
      slots.push_back(slot);
      if (endSeen) return false;
      if (slot.kind == EntryKind::End) {
        if (!all) return false;
        endSeen = true;
      }
    }
    return true;
  };
  if (geo_.type != FatType::Fat32) {
    buf.resize(bps);
    const uint32_t perSector = bps / kDirEntrySize;
    for (uint32_t i = 0; i < geo_.rootDirSectors; ++i) {
      const uint64_t at = sectorOffset(uint64_t{geo_.firstRootSector()} + i);
      if (const int err = readAt(at, buf); err != 0) return ioError(err, false);
      const size_t entries = std::min<size_t>(perSector, geo_.rootEntries - size_t{i} * perSector);
      if (!scan(at, entries)) break;
    }
    return {};
  }
  buf.resize(geo_.bytesPerCluster());
  std::set<uint32_t> seen;
  uint32_t c = geo_.rootCluster;
  // Past the slots wanted only the chain is followed: a damaged or looping
  // root is refused all the same, and its clusters are no file's to take.
  bool reading = true;
  for (;;) {
    if (!isCluster(c) || !seen.insert(c).second) return Damaged(QT_TRANSLATE_NOOP("reason", "root directory"));
    if (rootClusters) rootClusters->push_back(c);
    if (reading) {
      const uint64_t at = sectorOffset(geo_.clusterSector(c));
      if (const int err = readAt(at, buf); err != 0) return ioError(err, false);
      reading = scan(at, buf.size() / kDirEntrySize);
      if (!reading && !all) return {};
    }
    uint32_t next = 0;
    if (Result s = getFat(c, next); !s.ok()) return s;
    if (isEndOfChain(next)) return {};
    c = next;
  }
}

Result FatVolume::find(const std::array<char, 11>& pattern, uint16_t attrMask, RootEntry& out) {
  std::vector<Slot> slots;
  if (Result s = rootSlots(slots, nullptr, false); !s.ok()) return s;
  for (const Slot& slot : slots) {
    if (slot.kind != EntryKind::File) continue;
    if (!NameMatches(StoredName(slot.raw), pattern)) continue;
    const uint8_t special = slot.raw[dirent::kAttr] & (faHidden | faSysFile | faDirectory);
    if (special & ~attrMask) continue;
    out.offset = slot.offset;
    out.raw = slot.raw;
    return {};
  }
  return Failure(kFileNotFound, QT_TRANSLATE_NOOP("reason", "file not found"));
}

Result FatVolume::readFile(const RootEntry& entry, std::string& bytes) {
  bytes.clear();
  if (entry.attr() & faDirectory) return Failure(kAccessDenied, QT_TRANSLATE_NOOP("reason", "it is a directory"));
  const uint64_t size = entry.size();
  if (size == 0) return {};
  const uint32_t cb = geo_.bytesPerCluster();
  const uint64_t need = (size + cb - 1) / cb;
  if (need > geo_.clusterCount) return Damaged(QT_TRANSLATE_NOOP("reason", "file's size"));
  bytes.resize(static_cast<size_t>(size));
  uint32_t c = FirstCluster(entry.raw, geo_.type);
  for (uint64_t i = 0; i < need; ++i) {
    if (!isCluster(c)) return bytes.clear(), ChainDamaged(entry.raw);
    const uint64_t done = i * cb;
    const size_t n = static_cast<size_t>(std::min<uint64_t>(cb, size - done));
    std::span<uint8_t> out(reinterpret_cast<uint8_t*>(bytes.data()) + done, n);
    if (const int err = readAt(sectorOffset(geo_.clusterSector(c)), out); err != 0) {
      bytes.clear();
      return ioError(err, false);
    }
    if (i + 1 < need) {
      uint32_t next = 0;
      if (Result s = getFat(c, next); !s.ok()) return bytes.clear(), s;
      c = next;
    }
  }
  return {};
}

Result FatVolume::sectorWith(uint64_t offset, PlannedWrite& w) {
  const uint64_t bps = geo_.bytesPerSector;
  w.offset = loc_.offset + (offset - loc_.offset) / bps * bps;
  w.bytes.resize(bps);
  if (const int err = readAt(w.offset, w.bytes); err != 0) return ioError(err, false);
  return {};
}

Result FatVolume::setAttr(const RootEntry& entry, uint8_t attr) {
  if (!io_.writable()) return Failure(kAccessDenied, QT_TRANSLATE_NOOP("reason", "the disk image is read-only"));
  PlannedWrite w;
  if (Result s = sectorWith(entry.offset, w); !s.ok()) return s;
  w.bytes[entry.offset - w.offset + dirent::kAttr] = attr;
  std::vector<Phase> phases{{std::move(w)}};
  return run(phases);
}

Result FatVolume::replaceFile(const std::array<char, 11>& name, std::string_view bytes, const DosStamp& now) {
  if (!io_.writable()) return Failure(kAccessDenied, QT_TRANSLATE_NOOP("reason", "the disk image is read-only"));
  Replacement r;
  if (Result s = placeEntry(name, r); !s.ok()) return s;
  if (Result s = takeClusters(bytes.size(), r); !s.ok()) return s;
  // From here on the caches hold changes that reach the image only with
  // the phases' run.
  Result s = planContent(bytes, r);
  if (s.ok()) s = planEntry(name, bytes.size(), now, r);
  if (s.ok()) s = planRelease(r);
  if (s.ok()) s = run(r.phases);
  if (!s.ok()) {
    refresh();
    return s;
  }
  fatOriginal_.clear();  // the image now holds what the cache holds
  freeCount_ = r.newFree;
  nextFree_ = r.newNext;
  return {};
}

// The file's slot, if it has one, and where its entry goes.
Result FatVolume::placeEntry(const std::array<char, 11>& name, Replacement& r) {
  if (Result s = rootSlots(r.slots, &r.rootClusters, true); !s.ok()) return s;
  const auto& slots = r.slots;
  // The live part of the directory ends at the first end marker.
  r.end = static_cast<size_t>(
      std::find_if(slots.begin(), slots.end(), [](const Slot& s) { return s.kind == EntryKind::End; }) - slots.begin());
  for (size_t i = 0; i < r.end && !r.existing; ++i) {
    if (slots[i].kind == EntryKind::File && NameMatches(StoredName(slots[i].raw), name)) r.existing = i;
  }
  if (r.existing) {
    const uint8_t attr = slots[*r.existing].raw[dirent::kAttr];
    // A read-only file is replaced all the same, as on a host directory,
    // where the replacement is a rename.
    if (attr & faDirectory) return Failure(kAccessDenied, QT_TRANSLATE_NOOP("reason", "a directory has that name"));
    r.target = r.existing;
    return {};
  }
  // Where a new entry goes: a free slot not right behind live long-name
  // parts (they would attach to it), else the end marker's slot, else (FAT32)
  // a new cluster of the root directory.
  for (size_t i = 0; i < r.end && !r.target; ++i) {
    if (slots[i].kind == EntryKind::Free && (i == 0 || slots[i - 1].kind != EntryKind::LongName)) r.target = i;
  }
  if (!r.target && r.end < slots.size()) r.target = r.end;
  if (!r.target) {
    if (geo_.type != FatType::Fat32)
      return Failure(kAccessDenied, QT_TRANSLATE_NOOP("reason", "the root directory of the disk image is full"));
    r.extendRoot = true;
  }
  return {};
}

// The clusters the new content takes, and the old chain, taken and proved
// to be the file's alone before anything changes: freeing it must cost no
// other file.
Result FatVolume::takeClusters(size_t size, Replacement& r) {
  const uint32_t cb = geo_.bytesPerCluster();
  const uint64_t need64 = (uint64_t{size} + cb - 1) / cb;
  if (need64 > geo_.clusterCount) return Failure(kDiskFull, QT_TRANSLATE_NOOP("reason", "the disk image is full"));
  r.need = static_cast<uint32_t>(need64);
  if (r.existing) {
    if (Result s = ownChain(r.slots, r.end, *r.existing, r.rootClusters, r.oldChain); !s.ok()) return s;
  }
  if (Result s = loadFsInfo(); !s.ok()) return s;
  return freeClusters(r.need + (r.extendRoot ? 1 : 0), r.fresh);
}

// Phase 1: the new content into the new clusters, chained in the FAT(s).
Result FatVolume::planContent(std::string_view bytes, Replacement& r) {
  const uint32_t cb = geo_.bytesPerCluster();
  Phase& phase = r.phases[0];
  for (uint32_t i = 0; i < r.need; ++i) {
    std::vector<uint8_t> chunk(cb, 0);
    const size_t from = size_t{i} * cb;
    std::memcpy(chunk.data(), bytes.data() + from, std::min<size_t>(cb, bytes.size() - from));
    phase.push_back({sectorOffset(geo_.clusterSector(r.fresh[i])), std::move(chunk)});
    if (Result s = setFat(r.fresh[i], i + 1 < r.need ? r.fresh[i + 1] : endOfChain()); !s.ok()) return s;
  }
  if (r.extendRoot) {
    const uint32_t dirCluster = r.fresh[r.need];
    const uint64_t at = sectorOffset(geo_.clusterSector(dirCluster));
    phase.push_back({at, std::vector<uint8_t>(cb, 0)});
    if (Result s = setFat(dirCluster, endOfChain()); !s.ok()) return s;
    if (Result s = setFat(r.rootClusters.back(), dirCluster); !s.ok()) return s;
    r.entryOffset = at;
  } else {
    r.entryOffset = r.slots[*r.target].offset;
  }
  if (Result s = takeFatWrites(phase); !s.ok()) return s;
  // A cluster that the FAT calls free but a root entry starts in belongs
  // to that file: taking it would overwrite the file.
  const std::set<uint32_t> taken(r.fresh.begin(), r.fresh.end());
  for (size_t i = 0; i < r.end; ++i) {
    if (r.slots[i].kind == EntryKind::File && taken.count(FirstCluster(r.slots[i].raw, geo_.type)))
      return Failure(kGeneralFailure, ReasonWith(kReasonFreeStart, {DisplayName(StoredName(r.slots[i].raw))}));
  }
  return {};
}

// Phase 2: the directory entry, in one sector write.
Result FatVolume::planEntry(const std::array<char, 11>& name, size_t size, const DosStamp& now, Replacement& r) {
  PlannedWrite dir;
  if (r.extendRoot) {
    dir = {r.entryOffset, std::vector<uint8_t>(geo_.bytesPerSector, 0)};
  } else if (Result s = sectorWith(r.entryOffset, dir); !s.ok()) {
    return s;
  }
  std::span<uint8_t> e(dir.bytes.data() + (r.entryOffset - dir.offset), kDirEntrySize);
  if (!r.existing) {
    std::fill(e.begin(), e.end(), 0);
    for (size_t i = 0; i < 11; ++i) e[i] = static_cast<uint8_t>(name[i]);
    if (e[0] == 0xE5) e[0] = 0x05;
    e[dirent::kAttr] = faArchive;
    e[dirent::kCreateTenths] = now.tenths;
    Put16(e, dirent::kCreateTime, now.time);
    Put16(e, dirent::kCreateDate, now.date);
    if (Result s = endDirectoryBehind(r, dir); !s.ok()) return s;
  } else {
    e[dirent::kAttr] |= faArchive;
  }
  SetFirstCluster(e, r.need ? r.fresh[0] : 0, geo_.type);
  Put32(e, dirent::kSize, static_cast<uint32_t>(size));
  Put16(e, dirent::kWriteTime, now.time);
  Put16(e, dirent::kWriteDate, now.date);
  Put16(e, dirent::kAccessDate, now.date);
  r.phases[1].push_back(std::move(dir));
  return {};
}

// Taking the end marker's slot: the slot behind it must end the directory
// now (entries after an end marker may hold old bytes). In the entry's own
// sector, else in phase 1.
Result FatVolume::endDirectoryBehind(Replacement& r, PlannedWrite& dir) {
  const auto& slots = r.slots;
  if (!r.target || *r.target != r.end || r.end + 1 >= slots.size() || slots[r.end + 1].kind == EntryKind::End)
    return {};
  const uint64_t next = slots[r.end + 1].offset;
  if (next - dir.offset < dir.bytes.size()) {
    dir.bytes[next - dir.offset] = 0;
    return {};
  }
  PlannedWrite w;
  if (Result s = sectorWith(next, w); !s.ok()) return s;
  w.bytes[next - w.offset] = 0;
  r.phases[0].push_back(std::move(w));
  return {};
}

// Phase 3: the old clusters freed, and FSInfo's count and hint.
Result FatVolume::planRelease(Replacement& r) {
  for (uint32_t c : r.oldChain) {
    if (Result s = setFat(c, 0); !s.ok()) return s;
  }
  if (Result s = takeFatWrites(r.phases[2]); !s.ok()) return s;
  r.newFree = freeCount_;
  r.newNext = nextFree_;
  if (fsInfo_.empty()) return {};
  const int64_t allocated = static_cast<int64_t>(r.fresh.size());
  if (freeCount_) {
    const int64_t n = int64_t{*freeCount_} - allocated + static_cast<int64_t>(r.oldChain.size());
    r.newFree = (n < 0 || n > geo_.clusterCount) ? std::nullopt : std::optional<uint32_t>(static_cast<uint32_t>(n));
    Put32(fsInfo_, kFsiFree, r.newFree ? *r.newFree : kFsiUnknown);
  }
  if (!r.fresh.empty()) {
    r.newNext = r.fresh.back() == geo_.maxCluster() ? 2 : r.fresh.back() + 1;
    Put32(fsInfo_, kFsiNext, r.newNext);
  }
  r.phases[2].push_back({sectorOffset(geo_.fsInfoSector), fsInfo_});
  return {};
}

// Writes the phases in order, each flushed to disk before the next. Before
// the first write every range is reserved on the host, so a full host disk
// fails the save while nothing has changed; a write that fails anyway puts
// back what was written before it.
Result FatVolume::run(std::vector<Phase>& phases) {
  for (const Phase& phase : phases) {
    for (const PlannedWrite& w : phase) {
      if (const int err = io_.reserve(w.offset, w.bytes.size()); err != 0) return ioError(err, true);
    }
  }
  std::vector<PlannedWrite> undo;
  auto rollBack = [&](int err) {
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) io_.write(it->offset, it->bytes);
    io_.sync();
    return ioError(err, true);
  };
  for (const Phase& phase : phases) {
    if (phase.empty()) continue;
    for (const PlannedWrite& w : phase) {
      PlannedWrite old{w.offset, std::vector<uint8_t>(w.bytes.size())};
      if (const int err = readAt(old.offset, old.bytes); err != 0) return rollBack(err);
      undo.push_back(std::move(old));
      if (const int err = io_.write(w.offset, w.bytes); err != 0) return rollBack(err);
    }
    if (const int err = io_.sync(); err != 0) return rollBack(err);
  }
  return {};
}

}  // namespace dos::fat
