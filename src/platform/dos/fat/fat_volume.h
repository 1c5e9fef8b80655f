// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// One FAT12/16/32 volume inside a disk image: its root directory, reading a
// file whole and replacing it whole without ever leaving it torn.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "disk_container.h"
#include "platform/dos/dos.h"
#include "fat_layout.h"
#include "image_io.h"

namespace dos::fat {

// A live entry of the root directory and where it lies in the image.
struct RootEntry {
  uint64_t offset = 0;  // byte offset of the entry in the image
  std::array<uint8_t, kDirEntrySize> raw{};
  uint8_t attr() const { return raw[dirent::kAttr]; }
  uint32_t size() const { return Le32(raw, dirent::kSize); }
  std::array<char, 11> name() const { return StoredName(raw); }
};

// Where the volume lies in the image: a bare volume at offset 0, or the
// partition `partition` (1 to 4) of an MBR, or with 0 the first FAT one.
// A disk whose geometry is known (chs, from its container's header) may
// carry a PC-98 partition table instead, with partitions 1 to 16.
struct VolumeLocation {
  uint64_t offset = 0;
  uint64_t length = 0;  // bytes the volume may use
  int partition = 0;    // 0 for a bare volume
  bool pc98 = false;    // found through a PC-98 partition table
};
Opened<VolumeLocation> LocateVolume(ImageIo& io, int partition, const DiskGeometry* chs = nullptr);

class FatVolume {
 public:
  // No volume, and why (one line for the user), when there is no usable
  // one: no FAT, a damaged parameter block, a missing partition, a volume
  // that runs past the end of the image.
  static Opened<std::unique_ptr<FatVolume>> Open(ImageIo& io, int partition, const DiskGeometry* chs = nullptr);

  const Geometry& geometry() const { return geo_; }
  const VolumeLocation& location() const { return loc_; }

  // Forgets what was cached and reads the boot sector again; done at the
  // start of every access, since another program may have changed the
  // image in between.
  Result refresh();

  // The first live root entry (volume labels and long names skipped) that
  // matches pattern and whose hidden/system/directory bits attrMask admits.
  // -kFileNotFound when none does.
  Result find(const std::array<char, 11>& pattern, uint16_t attrMask, RootEntry& out);

  Result readFile(const RootEntry& entry, std::string& bytes);
  Result setAttr(const RootEntry& entry, uint8_t attr);
  // Replaces the file's content, creating it (archive only) when missing.
  // New content goes to free clusters first; one directory sector write
  // then switches to it; the old clusters are freed last. Any failure puts
  // back what was written, so the image is as before.
  Result replaceFile(const std::array<char, 11>& name, std::string_view bytes, const DosStamp& now);

 private:
  FatVolume(ImageIo& io, const VolumeLocation& loc, const Geometry& geo) : io_(io), loc_(loc), geo_(geo) {}

  struct PlannedWrite {
    uint64_t offset;
    std::vector<uint8_t> bytes;
  };
  using Phase = std::vector<PlannedWrite>;

  Result ioError(int err, bool writing) const;
  int readAt(uint64_t offset, std::span<uint8_t> out);
  uint64_t sectorOffset(uint64_t sector) const { return loc_.offset + sector * geo_.bytesPerSector; }

  // The FAT, read through a sector cache of the active copy.
  Result fatSector(uint32_t index, std::vector<uint8_t>*& sector);
  Result getFat(uint32_t cluster, uint32_t& value);
  Result setFat(uint32_t cluster, uint32_t value);
  uint32_t endOfChain() const;
  bool isEndOfChain(uint32_t value) const;
  bool isCluster(uint32_t value) const { return value >= 2 && value <= geo_.maxCluster(); }
  // Keeps a FAT sector's bytes as read, before its first change.
  void keepOriginal(uint32_t index);
  // The changed FAT sectors, into every copy. Where mirroring is on, every
  // copy must hold what the active one held before the change: copies
  // that differ there fail it, and nothing is planned.
  Result takeFatWrites(Phase& phase);
  uint64_t fatCopySector(uint32_t copy, uint32_t index) const {
    return uint64_t{geo_.reservedSectors} + uint64_t{copy} * geo_.sectorsPerFat + index;
  }

  // Slots of the root directory, in order, up to and including the end
  // marker; with `all` the slot after it too (what taking the end marker's
  // slot must look at), and on FAT32 the root's chain followed to its end.
  struct Slot {
    uint64_t offset;
    EntryKind kind;
    std::array<uint8_t, kDirEntrySize> raw;
  };
  Result rootSlots(std::vector<Slot>& slots, std::vector<uint32_t>* rootClusters, bool all);
  Result sectorWith(uint64_t offset, PlannedWrite& write);

  Result freeClusters(uint32_t count, std::vector<uint32_t>& out);
  // The first `clusters` clusters from first; sound when there are exactly
  // that many, each once, and the last ends the chain (0 clusters: first
  // is 0).
  Result sizedChain(uint32_t first, uint64_t clusters, std::vector<uint32_t>& chain, bool& sound);
  // The clusters of the root entry slots[index], proved to be its own: as
  // many as its size needs, ending there, and none of them in the root
  // directory's chain or reached by another live entry of the root
  // (slots before `live`). A chain that is not says so: damaged, and
  // nothing may be written.
  Result ownChain(const std::vector<Slot>& slots, size_t live, size_t index, const std::vector<uint32_t>& rootClusters,
                  std::vector<uint32_t>& chain);
  Result loadFsInfo();
  Result run(std::vector<Phase>& phases);

  // The steps of replaceFile, and what they find and plan.
  struct Replacement {
    std::vector<Slot> slots;
    std::vector<uint32_t> rootClusters;
    size_t end = 0;                  // the live part of the root directory ends here
    std::optional<size_t> existing;  // the file's slot
    std::optional<size_t> target;    // where its entry goes, unless extendRoot
    bool extendRoot = false;         // FAT32: into a new cluster of the root directory
    uint32_t need = 0;               // clusters of the new content
    std::vector<uint32_t> oldChain;
    std::vector<uint32_t> fresh;  // the new content's, then the root's new one
    uint64_t entryOffset = 0;
    std::vector<Phase> phases = std::vector<Phase>(3);
    std::optional<uint32_t> newFree;  // FSInfo after the run
    uint32_t newNext = 2;
  };
  Result placeEntry(const std::array<char, 11>& name, Replacement& r);
  Result takeClusters(size_t size, Replacement& r);
  Result planContent(std::string_view bytes, Replacement& r);
  Result planEntry(const std::array<char, 11>& name, size_t size, const DosStamp& now, Replacement& r);
  Result endDirectoryBehind(Replacement& r, PlannedWrite& dir);
  Result planRelease(Replacement& r);

  ImageIo& io_;
  VolumeLocation loc_;
  Geometry geo_;
  std::map<uint32_t, std::vector<uint8_t>> fatCache_;
  std::vector<uint8_t>* lastFat_ = nullptr;  // the sector of fatCache_ used last
  uint32_t lastFatIndex_ = 0;
  std::set<uint32_t> dirtyFat_;
  std::map<uint32_t, std::vector<uint8_t>> fatOriginal_;  // dirty sectors as read
  // FSInfo (FAT32): free count and next-free hint, checked before use.
  bool fsInfoLoaded_ = false;
  std::vector<uint8_t> fsInfo_;
  std::optional<uint32_t> freeCount_;
  uint32_t nextFree_ = 2;
};

}  // namespace dos::fat
