// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// What the fuzz targets share: a sparse in-memory image, the calls that a
// load and a save make on it, and the oracle that judges a save.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/image/fat_volume.h"

namespace fuzzimage {

// Large enough for the seed volumes; the image is sparse, so its size
// costs nothing until written.
inline constexpr uint64_t kImageSize = 64ull << 20;

// The files and directories of a volume, walked on its bytes alone (no
// code of the volume's own), so a save can be judged by what it left.
class Tree {
 public:
  struct Node {
    std::string path;  // "\\DIR\\NAME.EXT", with "#N" for the Nth entry of a name used before
    bool dir = false;
    bool judged = true;  // false for files too long for the walk (over 64 clusters)
    bool sound = false;  // chain as long as the size needs (a directory: to its end), no loop
    uint32_t first = 0;  // the entry's first cluster, sound or not
    std::vector<uint32_t> chain;
    std::vector<uint32_t> via;  // the chains of the directories above it
    std::string bytes;  // a file's content; a directory's entries
  };

  Tree(dos::fat::ImageIo& io, const dos::fat::FatVolume& v) : io_(io), geo_(v.geometry()), at_(v.location().offset) {
    using namespace dos::fat;
    std::string root;
    if (geo_.type == FatType::Fat32) {
      rootChain_ = chainToEnd(geo_.rootCluster, 4096);
      root = clusters(rootChain_, uint64_t{rootChain_.size()} * geo_.bytesPerCluster());
    } else {
      root = read(sector(geo_.firstRootSector()), uint64_t{geo_.rootEntries} * kDirEntrySize);
    }
    walk(root, "", {}, 0);
  }

  const std::vector<Node>& nodes() const { return nodes_; }
  const std::vector<uint32_t>& rootChain() const { return rootChain_; }
  bool full() const { return nodes_.size() >= kMaxNodes; }
  const Node* find(const std::string& path) const {
    for (const Node& n : nodes_) {
      if (n.path == path) return &n;
    }
    return nullptr;
  }

 private:
  uint64_t sector(uint64_t s) const { return at_ + s * geo_.bytesPerSector; }

  std::string read(uint64_t offset, uint64_t n) const {
    std::string out(n, '\0');
    if (io_.read(offset, std::span(reinterpret_cast<uint8_t*>(out.data()), out.size())) != 0) out.clear();
    return out;
  }

  uint32_t fat(uint32_t c) const {
    using dos::fat::FatType;
    const uint64_t base = sector(geo_.reservedSectors + uint64_t{geo_.activeFat} * geo_.sectorsPerFat);
    if (geo_.type == FatType::Fat12) {
      const std::string b = read(base + c + c / 2, 2);
      if (b.size() != 2) return 0;
      const uint32_t v = static_cast<uint8_t>(b[0]) | (static_cast<uint8_t>(b[1]) << 8);
      return (c & 1) ? v >> 4 : v & 0x0FFF;
    }
    const size_t width = geo_.type == FatType::Fat16 ? 2 : 4;
    const std::string b = read(base + uint64_t{c} * width, width);
    if (b.size() != width) return 0;
    uint32_t v = 0;
    for (size_t i = width; i-- > 0;) v = (v << 8) | static_cast<uint8_t>(b[i]);
    return geo_.type == FatType::Fat16 ? v : v & 0x0FFFFFFF;
  }

  bool isCluster(uint32_t c) const { return c >= 2 && c <= geo_.maxCluster(); }
  bool isEnd(uint32_t v) const {
    using dos::fat::FatType;
    return v >= (geo_.type == FatType::Fat12 ? 0x0FF8u : geo_.type == FatType::Fat16 ? 0xFFF8u : 0x0FFFFFF8u);
  }

  // Up to `limit` clusters, to the end marker; empty when the chain breaks.
  std::vector<uint32_t> chainToEnd(uint32_t c, size_t limit) const {
    std::vector<uint32_t> chain;
    std::set<uint32_t> seen;
    while (isCluster(c) && seen.insert(c).second && chain.size() < limit) {
      chain.push_back(c);
      const uint32_t next = fat(c);
      if (isEnd(next)) return chain;
      c = next;
    }
    return {};
  }

  std::string clusters(const std::vector<uint32_t>& chain, uint64_t bytes) const {
    std::string out;
    for (uint32_t c : chain) {
      const uint64_t n = std::min<uint64_t>(geo_.bytesPerCluster(), bytes - out.size());
      out += read(sector(geo_.clusterSector(c)), n);
    }
    return out;
  }

  void walk(const std::string& dir, const std::string& prefix, const std::vector<uint32_t>& via, int depth) {
    using namespace dos::fat;
    for (size_t at = 0; at + kDirEntrySize <= dir.size() && !full(); at += kDirEntrySize) {
      const Bytes e(reinterpret_cast<const uint8_t*>(dir.data()) + at, kDirEntrySize);
      const EntryKind kind = ClassifyEntry(e);
      if (kind == EntryKind::End) return;
      if (kind != EntryKind::File) continue;
      // Names are matched without regard to case, as the volume matches them.
      std::string name = DisplayName(StoredName(e));
      for (char& ch : name) ch = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
      if (name == "." || name == "..") continue;
      Node n;
      n.path = prefix + "\\" + name;
      if (const int k = seen_[n.path]++; k > 0) n.path += "#" + std::to_string(k);
      n.dir = e[dirent::kAttr] & 0x10;
      n.via = via;
      const uint32_t first = FirstCluster(e, geo_.type);
      n.first = first;
      if (n.dir) {
        n.chain = chainToEnd(first, 64);
        n.sound = !n.chain.empty();
        n.bytes = clusters(n.chain, uint64_t{n.chain.size()} * geo_.bytesPerCluster());
      } else {
        const uint64_t size = Le32(e, dirent::kSize);
        const uint64_t need = (size + geo_.bytesPerCluster() - 1) / geo_.bytesPerCluster();
        n.judged = need <= 64;
        if (n.judged) {
          const std::vector<uint32_t> chain = chainToEnd(first, need);
          n.sound = need == 0 ? first == 0 : chain.size() == need;
          if (n.sound) n.chain = chain;
          if (n.sound) n.bytes = clusters(n.chain, size);
        }
      }
      nodes_.push_back(n);
      if (n.dir && n.sound && depth < 3) {
        std::vector<uint32_t> below = via;
        below.insert(below.end(), n.chain.begin(), n.chain.end());
        walk(n.bytes, n.path, below, depth + 1);
      }
    }
  }

  dos::fat::ImageIo& io_;
  dos::fat::Geometry geo_;
  uint64_t at_;
  std::vector<uint32_t> rootChain_;
  static constexpr size_t kMaxNodes = 256;
  std::vector<Node> nodes_;
  std::map<std::string, int> seen_;
};

inline bool Shares(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  const std::set<uint32_t> s(a.begin(), a.end());
  for (uint32_t c : b) {
    if (s.count(c)) return true;
  }
  return false;
}

// A load and a save as the drive makes them. A save that reports success
// must read back, and must leave every other sound file and directory, in
// the root or below it, with the same chain and bytes. The root's other
// entries and the FAT32 root directory may not share a cluster with the
// saved file's old chain at all (such a save must be refused). Left out
// of the judgment: files below the root that are cross-linked with it
// (only the root is checked for that), and files cross-linked with the
// root directory itself, whose bytes change with every entry written.
inline void LoadAndSave(dos::fat::ImageIo& io, int partition) {
  using namespace dos::fat;
  std::string error;
  auto volume = FatVolume::Open(io, partition, error);
  if (!volume) return;
  const DosStamp stamp = ToDosStamp(1995, 8, 24, 12, 0, 0);
  const auto msdos = *ToStoredName("MSDOS.SYS", false);
  RootEntry entry;
  std::string bytes;
  if (volume->find(msdos, 0x3F, entry).ok()) {
    volume->readFile(entry, bytes);
    volume->setAttr(entry, 0x20);
  }
  volume->find(*ToStoredName("*.*", true), 0x3F, entry);

  const std::string next = bytes + std::string(700, 'x');
  for (const char* name : {"MSDOS.SYS", "NEW.INI"}) {
    const auto stored = *ToStoredName(name, false);
    const std::string self = std::string("\\") + name;
    const Tree before(io, *volume);
    const Tree::Node* self0 = before.find(self);
    if (!volume->replaceFile(stored, next, stamp).ok()) continue;
    // Only a chain as long as its size needs is replaced. (The walk judges
    // files of up to 64 clusters.)
    if (self0 && self0->judged && !self0->sound) std::abort();
    const std::vector<uint32_t> old = self0 ? self0->chain : std::vector<uint32_t>{};
    if (Shares(old, before.rootChain())) std::abort();  // freed part of the root directory
    std::string back;
    if (!volume->refresh().ok() || !volume->find(stored, 0x3F, entry).ok() || !volume->readFile(entry, back).ok() ||
        back != next) {
      std::abort();  // a save that reported success did not stick
    }
    const Tree after(io, *volume);
    // No cluster that another root entry starts in was taken, whatever the
    // FAT said of it.
    if (const Tree::Node* mine = after.find(self); mine && mine->sound) {
      const std::set<uint32_t> taken(mine->chain.begin(), mine->chain.end());
      for (const Tree::Node& n : before.nodes()) {
        if (n.via.empty() && n.path != self && taken.count(n.first)) std::abort();
      }
    }
    for (const Tree::Node& n : before.nodes()) {
      if (n.path == self || !n.sound) continue;
      // Cross-linked with the root directory: its bytes are the root's.
      if (Shares(n.chain, before.rootChain()) || Shares(n.via, before.rootChain())) continue;
      const bool inRoot = n.via.empty();
      if (Shares(n.chain, old)) {
        if (inRoot) std::abort();  // saved over a chain another root entry shares
        continue;
      }
      if (Shares(n.via, old)) continue;  // below such a directory
      const Tree::Node* now = after.find(n.path);
      if (!now && after.full()) continue;
      if (!now || now->chain != n.chain || now->bytes != n.bytes) std::abort();  // another file changed
    }
  }
}

}  // namespace fuzzimage
