// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The tests' and the fuzzers' disk image: sparse, in memory.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "platform/dos/fat/image_io.h"

namespace testutil {

// Unwritten bytes read as zero. failAfterWrites makes the write after the
// next n fail once (ENOSPC), as a host disk that fills up under a save; the
// writes that put things back then succeed.
class MemoryImageIo final : public dos::fat::ImageIo {
 public:
  explicit MemoryImageIo(uint64_t size) : size_(size) {}
  int read(uint64_t offset, std::span<uint8_t> out) override;
  int write(uint64_t offset, std::span<const uint8_t> in) override;
  int reserve(uint64_t, uint64_t) override { return 0; }
  int sync() override { return 0; }
  uint64_t size() const override { return size_; }
  bool writable() const override { return true; }

  void failAfterWrites(long n) { writesLeft_ = n; }
  long writeCount() const { return writes_; }

 private:
  static constexpr uint64_t kBlock = 4096;
  uint64_t size_;
  long writesLeft_ = -1;
  long writes_ = 0;
  std::map<uint64_t, std::vector<uint8_t>> blocks_;
};

}  // namespace testutil
