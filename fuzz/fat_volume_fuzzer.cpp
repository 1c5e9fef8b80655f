// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Whole volumes: the input is a list of chunks (offset as 4 bytes little
// endian, length as 2, then the bytes) laid into an otherwise zero image,
// so a seed holds only the sectors mkfs.fat and mtools wrote.
#include <cstddef>
#include <cstdint>

#include "fuzz_image.h"
#include "support/memory_image_io.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dos::fat;
  testutil::MemoryImageIo io(fuzzimage::kImageSize);
  size_t at = 0;
  while (at + 6 <= size) {
    const Bytes head(data + at, 6);
    const uint64_t offset = dos::Le32(head, 0);
    const size_t length = dos::Le16(head, 4);
    at += 6;
    const size_t n = length < size - at ? length : size - at;
    if (offset + n <= fuzzimage::kImageSize) io.write(offset, Bytes(data + at, n));
    at += n;
  }
  fuzzimage::LoadAndSave(io, 0);
  return 0;
}
