// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "memory_image_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace testutil {

// Keeps the image as 4096-byte blocks in a map keyed by offset / kBlock. Both calls walk a range
// in pieces, each ending at a block edge or at the range's end. write creates the blocks it
// touches, while read adds none and fills the gaps with zeros. A refused call returns an errno
// value before it copies a byte.
int MemoryImageIo::read(uint64_t offset, std::span<uint8_t> out) {
  if (offset > size_ || out.size() > size_ - offset) return EIO;
  size_t done = 0;
  while (done < out.size()) {
    const uint64_t at = offset + done;
    const uint64_t block = at / kBlock, within = at % kBlock;
    const size_t n = static_cast<size_t>(std::min<uint64_t>(kBlock - within, out.size() - done));
    auto it = blocks_.find(block);
    if (it == blocks_.end()) {
      std::memset(out.data() + done, 0, n);
    } else {
      std::memcpy(out.data() + done, it->second.data() + within, n);
    }
    done += n;
  }
  return 0;
}

int MemoryImageIo::write(uint64_t offset, std::span<const uint8_t> in) {
  if (offset > size_ || in.size() > size_ - offset) return EIO;
  // After failAfterWrites(2) two writes pass, the third finds 0 here, and -1 disarms the count.
  if (writesLeft_ == 0) {
    writesLeft_ = -1;
    return ENOSPC;
  }
  if (writesLeft_ > 0) --writesLeft_;
  ++writes_;
  size_t done = 0;
  while (done < in.size()) {
    const uint64_t at = offset + done;
    const uint64_t block = at / kBlock, within = at % kBlock;
    const size_t n = static_cast<size_t>(std::min<uint64_t>(kBlock - within, in.size() - done));
    auto& data = blocks_[block];
    if (data.empty()) data.assign(kBlock, 0);
    std::memcpy(data.data() + within, in.data() + done, n);
    done += n;
  }
  return 0;
}

}  // namespace testutil
