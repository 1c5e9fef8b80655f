// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Real FAT disk images for the tests, made with mkfs.fat (and sfdisk for a
// partitioned disk), filled and checked with mtools and fsck.fat.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/dos/fat/disk_container.h"
#include "support/testutil.h"

namespace imagetest {

// What image to make. Sizes in KiB.
struct ImageLayout {
  const char* label;  // for test names
  int fatBits;        // 12, 16, 32
  uint32_t volumeKiB;
  uint32_t sectorSize = 512;
  uint32_t clusterSectors = 0;  // 0: mkfs.fat's choice
  int partition = 0;            // 0: bare volume; else its MBR slot (1 to 4)
  const char* extraMkfs = "";
};

// Test names and messages show the label.
inline void PrintTo(const ImageLayout& layout, std::ostream* os) { *os << layout.label; }

// The image kinds that most tests run on.
const std::vector<ImageLayout>& StandardImages();

// One image file; `mtools()` names its volume for mtools' -i.
class Image {
 public:
  Image(const ImageLayout& layout, const std::string& path);
  const std::string& path() const { return path_; }
  const ImageLayout& layout() const { return layout_; }
  uint64_t volumeOffset() const { return offset_; }
  uint32_t clusterBytes() const;
  std::string mtools() const;

  // mtools' view of the volume.
  void put(const std::string& name, const std::string& bytes, const std::string& attrs = "");
  std::string type(const std::string& name) const;        // mtype
  std::string attributes(const std::string& name) const;  // "ASHR" letters mattrib shows
  std::string dir() const;                                // mdir -a
  // "" when fsck.fat -n finds nothing to complain about, else its report.
  std::string fsck() const;
  // fsck.fat -a: mends what it finds; its report.
  std::string mend();

  // Fills the rest of the volume with a file, leaving about `leaveBytes`.
  void fill(uint64_t leaveBytes);

 private:
  ImageLayout layout_;
  std::string path_;
  uint64_t offset_ = 0;
};

// The usual Windows 95 root: IO.SYS and MSDOS.SYS (+r +s +h), COMMAND.COM,
// a file with a long name, and a volume label.
void PopulateWin95(Image& image, const std::string& msdosSys);
std::string SampleMsdosSys();                 // the repository's sample file
std::string Pattern(size_t size, char seed);  // distinct filler bytes

// The attribute letters ("ASHR") mattrib shows for a file of the volume
// that mtools' -i names; "?" and mattrib's words when it fails.
std::string MattribLetters(const std::string& volume, const std::string& name);

// An emulator's disk header (HDI, HDX, NHD) for `dataBytes` of sectors,
// laid out as the emulators write it: HDI 4096 bytes, HDX 40, NHD 512.
std::string Header(dos::fat::ContainerKind kind, const dos::fat::DiskGeometry& geometry, uint64_t dataBytes);

// Runs a shell command; its output (stdout and stderr) and exit status.
struct RunResult {
  int status = -1;
  std::string output;
};
RunResult Run(const std::string& command);
using testutil::Quote;

}  // namespace imagetest
