// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The first sectors of an image: the format they are told to be in, an
// emulator's disk header, boot sector, partition tables (MBR and PC-98),
// and the volume they lead to.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_image.h"
#include "support/memory_image_io.h"
#include "platform/dos/fat/disk_container.h"
#include "platform/dos/fat/pc98_table.h"
#include "platform/dos/fat/vm_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dos::fat;
  using namespace dos::vm;
  const Bytes bytes(data, size);
  // The input's end stands for the file's end.
  const size_t tail = size < kFormatTailBytes ? size : kFormatTailBytes;
  DetectVmFormat(bytes.first(size < kFormatHeadBytes ? size : kFormatHeadBytes), bytes.last(tail));
  dos::Reason error;
  ParseBootSector(bytes, error);
  ParsePartitionTable(bytes);
  for (size_t at = 0; at + kDirEntrySize <= size && at < 4096; at += kDirEntrySize) {
    const Bytes e = bytes.subspan(at, kDirEntrySize);
    ClassifyEntry(e);
    DisplayName(StoredName(e));
  }
  ProbeDiskContainer(bytes, size);
  ProbeDiskContainer(bytes, uint64_t{size} << 20);
  // A geometry from the input's last bytes, small enough to reach the table.
  const DiskGeometry chs{512, size > 2 ? 1u + data[size - 2] % 64 : 17u, size > 3 ? 1u + data[size - 3] % 16 : 4u, 0};
  if (size > 512) ParsePc98Table(bytes.subspan(512), chs);

  const std::string_view text(reinterpret_cast<const char*>(data), size < 16 ? size : 16);
  ToStoredName(text, false);
  ToStoredName(text, true);

  testutil::MemoryImageIo io(fuzzimage::kImageSize > size ? fuzzimage::kImageSize : size);
  io.write(0, bytes);
  const int partition = size > 0 ? data[size - 1] % 5 : 0;
  fuzzimage::LoadAndSave(io, partition);
  LocateVolume(io, size > 0 ? data[size - 1] % 17 : 0, &chs);
  return 0;
}
