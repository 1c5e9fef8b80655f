// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The oracle of the volume fuzz targets. Built without coverage tracing:
// its own branches are no news about the code under test, and tracing them
// cost the targets a quarter of their speed.
#include "fuzz_image.h"
#include "platform/dos/dos.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace fuzzimage {

namespace {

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
    std::string bytes;          // a file's content; a directory's entries
  };

  Tree(dos::fat::ImageIo& io, const dos::fat::FatVolume& v) : io_(io), geo_(v.geometry()), at_(v.location().offset) {
    using namespace dos::fat;
    // The root is read only up to its end marker: past it the walk reads
    // nothing, and a fuzzed root may claim megabytes.
    std::string root;
    if (geo_.type == FatType::Fat32) {
      rootChain_ = chainToEnd(geo_.rootCluster, 4096);
      for (uint32_t c : rootChain_) {
        if (!appendToEnd(root, read(sector(geo_.clusterSector(c)), geo_.bytesPerCluster()))) break;
      }
    } else {
      const uint64_t bytes = uint64_t{geo_.rootEntries} * kDirEntrySize;
      for (uint64_t s = 0; s * geo_.bytesPerSector < bytes; ++s) {
        const uint64_t n = std::min<uint64_t>(geo_.bytesPerSector, bytes - s * geo_.bytesPerSector);
        if (!appendToEnd(root, read(sector(geo_.firstRootSector() + s), n))) break;
      }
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

  // Appends a piece of a directory; false when it holds the end marker (or
  // could not be read), so that nothing after it is needed.
  static bool appendToEnd(std::string& dir, const std::string& piece) {
    if (piece.empty()) return false;
    const size_t start = dir.size();
    dir += piece;
    for (size_t at = start; at + dos::fat::kDirEntrySize <= dir.size(); at += dos::fat::kDirEntrySize) {
      if (dir[at] == '\0') return false;
    }
    return true;
  }

  std::string read(uint64_t offset, uint64_t n) const {
    std::string out(n, '\0');
    if (io_.read(offset, std::span(reinterpret_cast<uint8_t*>(out.data()), out.size())) != 0) out.clear();
    return out;
  }

  // One byte of the active FAT, read a sector at a time: a walk follows
  // chains entry by entry, and one read per entry would be most of its cost.
  int fatByte(uint64_t at) const {
    const uint64_t bps = geo_.bytesPerSector;
    auto it = fatSectors_.find(at / bps);
    if (it == fatSectors_.end()) it = fatSectors_.emplace(at / bps, read(at / bps * bps, bps)).first;
    if (it->second.empty()) return -1;
    return static_cast<uint8_t>(it->second[at % bps]);
  }

  uint32_t fat(uint32_t c) const {
    using dos::fat::FatType;
    const uint64_t base = sector(geo_.reservedSectors + uint64_t{geo_.activeFat} * geo_.sectorsPerFat);
    const size_t width = geo_.type == FatType::Fat12 ? 2 : geo_.type == FatType::Fat16 ? 2 : 4;
    const uint64_t at = geo_.type == FatType::Fat12 ? base + c + c / 2 : base + uint64_t{c} * width;
    uint32_t v = 0;
    for (size_t i = width; i-- > 0;) {
      const int b = fatByte(at + i);
      if (b < 0) return 0;
      v = (v << 8) | static_cast<uint32_t>(b);
    }
    if (geo_.type == FatType::Fat12) return (c & 1) ? v >> 4 : v & 0x0FFF;
    return geo_.type == FatType::Fat16 ? v : v & 0x0FFFFFFF;
  }

  bool isCluster(uint32_t c) const { return c >= 2 && c <= geo_.maxCluster(); }
  bool isEnd(uint32_t v) const {
    using dos::fat::FatType;
    return v >= (geo_.type == FatType::Fat12 ? 0x0FF8u : geo_.type == FatType::Fat16 ? 0xFFF8u : 0x0FFFFFF8u);
  }

  // Up to `limit` clusters, to the end marker; empty when the chain breaks.
  // A loop runs into the limit, so needs no set of the clusters seen.
  std::vector<uint32_t> chainToEnd(uint32_t c, size_t limit) const {
    std::vector<uint32_t> chain;
    while (isCluster(c) && chain.size() < limit) {
      chain.push_back(c);
      const uint32_t next = fat(c);
      if (isEnd(next)) return chain;
      c = next;
    }
    return {};
  }

  // Read in place: a piece read apart is an allocation per cluster. A
  // piece that cannot be read adds nothing.
  std::string clusters(const std::vector<uint32_t>& chain, uint64_t bytes) const {
    std::string out;
    out.reserve(std::min<uint64_t>(bytes, uint64_t{chain.size()} * geo_.bytesPerCluster()));
    for (uint32_t c : chain) {
      const size_t at = out.size();
      const size_t n = std::min<uint64_t>(geo_.bytesPerCluster(), bytes - at);
      out.resize(at + n);
      if (io_.read(sector(geo_.clusterSector(c)), std::span(reinterpret_cast<uint8_t*>(out.data()) + at, n)) != 0) {
        out.resize(at);
      }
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
        const uint64_t size = dos::Le32(e, dirent::kSize);
        const uint64_t need = (size + geo_.bytesPerCluster() - 1) / geo_.bytesPerCluster();
        n.judged = need <= 64;
        if (n.judged) {
          const std::vector<uint32_t> chain = chainToEnd(first, need);
          n.sound = need == 0 ? first == 0 : chain.size() == need;
          if (n.sound) n.chain = chain;
          if (n.sound) n.bytes = clusters(n.chain, size);
        }
      }
      const bool descend = n.dir && n.sound && depth < 3;
      nodes_.push_back(std::move(n));
      if (descend) {
        const Node& d = nodes_.back();
        std::vector<uint32_t> below = via;
        below.insert(below.end(), d.chain.begin(), d.chain.end());
        const std::string bytes = d.bytes, path = d.path;
        walk(bytes, path, below, depth + 1);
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
  mutable std::unordered_map<uint64_t, std::string> fatSectors_;
};

bool Shares(const std::unordered_set<uint32_t>& a, const std::vector<uint32_t>& b) {
  for (uint32_t c : b) {
    if (a.count(c)) return true;
  }
  return false;
}

// The chains held against each other are of at most a few hundred
// clusters: a scan costs less than building a set.
bool Shares(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  for (uint32_t c : b) {
    if (std::find(a.begin(), a.end(), c) != a.end()) return true;
  }
  return false;
}

}  // namespace

void LoadAndSave(dos::fat::ImageIo& io, int partition) {
  using namespace dos::fat;
  auto volume = FatVolume::Open(io, partition).value;
  if (!volume) return;
  const DosStamp stamp = ToDosStamp(1995, 8, 24, 12, 0, 0);
  const auto msdos = *ToStoredName("MSDOS.SYS", false);
  RootEntry entry;
  std::string bytes;
  if (volume->find(msdos, 0x3F, entry).ok()) {
    // The drive refuses a file above the whole-file bound unread.
    if (entry.size() <= dos::kMaxWholeFileSize) volume->readFile(entry, bytes);
    volume->setAttr(entry, 0x20);
  }
  volume->find(*ToStoredName("*.*", true), 0x3F, entry);

  const std::string next = bytes + std::string(700, 'x');
  // The walk after one save is the walk before the next: the volume is
  // walked again only when a save failed, which may have left anything.
  std::optional<Tree> walked;
  for (const char* name : {"MSDOS.SYS", "NEW.INI"}) {
    const auto stored = *ToStoredName(name, false);
    const std::string self = std::string("\\") + name;
    if (!walked) walked.emplace(io, *volume);
    const Tree before = std::move(*walked);
    walked.reset();
    const Tree::Node* self0 = before.find(self);
    if (!volume->replaceFile(stored, next, stamp).ok()) continue;
    // Only a chain as long as its size needs is replaced. (The walk judges
    // files of up to 64 clusters.)
    if (self0 && self0->judged && !self0->sound) std::abort();
    const std::vector<uint32_t> old = self0 ? self0->chain : std::vector<uint32_t>{};
    // Built once: every node is held against the root's chain.
    const std::unordered_set<uint32_t> rootChain(before.rootChain().begin(), before.rootChain().end());
    if (Shares(rootChain, old)) std::abort();  // freed part of the root directory
    std::string back;
    if (!volume->refresh().ok() || !volume->find(stored, 0x3F, entry).ok() || !volume->readFile(entry, back).ok() ||
        back != next) {
      std::abort();  // a save that reported success did not stick
    }
    walked.emplace(io, *volume);
    const Tree& after = *walked;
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
      if (Shares(rootChain, n.chain) || Shares(rootChain, n.via)) continue;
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
