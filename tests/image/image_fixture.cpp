// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "image_fixture.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "support/testutil.h"

namespace imagetest {

// Creates FAT volumes, bare or inside an MBR partition table, by running command-line disk tools
// through the shell, then reads and changes them the same way. Image's constructor settles the
// volume's byte offset, and the later methods use it to find the volume inside the file. An Image
// keeps no disk contents in memory, so each query shows what the file holds at that moment,
// including what another program wrote. Commands go through Run(), or through MustRun() where a
// failure must throw.
const std::vector<ImageLayout>& StandardImages() {
  // Built once and shared, so the reference stays valid. The kill tests pick layouts by index (0,
  // 3 and 4), so inserting or reordering entries changes what they cover.
  static const std::vector<ImageLayout> images = {
      {"Fat12Floppy", 12, 1440},
      {"Fat16", 16, 16 * 1024, 512, 4},
      {"Fat16Sector4096", 16, 32 * 1024, 4096, 1},
      {"Fat32", 32, 40 * 1024, 512, 1},
      {"Fat16InMbr", 16, 16 * 1024, 512, 4, 1},
      {"Fat32InMbrSlot2", 32, 40 * 1024, 512, 1, 2},
  };
  return images;
}

// Only stdout reaches the pipe; callers that want error text append 2>&1 themselves. The status
// stays -1 when popen fails or the shell ends by a signal.
RunResult Run(const std::string& command) {
  RunResult r;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  const int status = ::pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Little-endian and in place: `b` must already reach past `at` + 1. Writing 512 at 284 stores
// 0x00, then 0x02.
static void Put16(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 2; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}
static void Put32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}
static void Put64(std::string& b, size_t at, uint64_t v) {
  for (int i = 0; i < 8; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

std::string Header(dos::fat::ContainerKind kind, const dos::fat::DiskGeometry& g, uint64_t dataBytes) {
  using dos::fat::ContainerKind;
  std::string h;
  // HDI and HDX both keep sector size, sectors, heads and cylinders at 16.
  const auto geometryAt16 = [&] {
    for (const auto& [at, v] :
         {std::pair<size_t, uint32_t>{16, g.sectorBytes}, {20, g.sectorsPerTrack}, {24, g.heads}, {28, g.cylinders}})
      Put32(h, at, v);
  };
  switch (kind) {
    case ContainerKind::Hdi:
      h.assign(4096, '\0');
      Put32(h, 4, 0);
      Put32(h, 8, 4096);
      Put32(h, 12, static_cast<uint32_t>(dataBytes));
      geometryAt16();
      break;
    case ContainerKind::Hdx:
      h.assign(40, '\0');
      Put64(h, 0, 0xD778A82044445459ull);
      Put64(h, 8, dataBytes);
      geometryAt16();
      break;
    case ContainerKind::Nhd:
      h.assign(512, '\0');
      std::memcpy(h.data(), "T98HDDIMAGE.R0", 14);
      std::memcpy(h.data() + 16, "made by the tests", 17);
      Put32(h, 272, 512);
      Put32(h, 276, g.cylinders);
      Put16(h, 280, g.heads);
      Put16(h, 282, g.sectorsPerTrack);
      Put16(h, 284, g.sectorBytes);
      break;
    // The empty string lets a caller still prepend the result to the sectors.
    default: break;  // a kind without an emulator's header
  }
  return h;
}

// In a pipeline the redirection and the exit status belong to the last command, so for the printf
// into sfdisk it is sfdisk that is judged.
static void MustRun(const std::string& command) {
  const RunResult r = Run(command + " 2>&1");
  if (r.status != 0) throw std::runtime_error(command + " failed: " + r.output);
}

Image::Image(const ImageLayout& layout, const std::string& path) : layout_(layout), path_(path) {
  ::setenv("MTOOLS_SKIP_CHECK", "1", 1);
  std::ostringstream mkfs;
  mkfs << "mkfs.fat -F " << layout.fatBits << " -S " << layout.sectorSize << " -n TOVAKI95 ";
  if (layout.clusterSectors) mkfs << "-s " << layout.clusterSectors << " ";
  mkfs << layout.extraMkfs << " ";
  if (layout.partition == 0) {
    MustRun(mkfs.str() + "-C " + Quote(path) + " " + std::to_string(layout.volumeKiB));
    return;
  }
  // Slots before ours hold small Linux partitions, so "the first FAT
  // partition" and "partition N" are told apart.
  const char* type = layout.fatBits == 12 ? "01" : layout.fatBits == 16 ? "0e" : "0c";
  std::ostringstream table;
  uint64_t start = 2048;
  // Each earlier slot takes 2048 sectors. For slot 2, slot 1 starts at 2048 and ours at 4096,
  // which makes offset_ 2097152. The doubled backslash leaves \n for the shell's printf to expand.
  for (int i = 1; i < layout.partition; ++i, start += 2048) table << "start=" << start << ", size=2048, type=83\\n";
  table << "start=" << start << ", size=" << uint64_t{layout.volumeKiB} * 2 << ", type=" << type << "\\n";
  offset_ = start * 512;
  // Leaves 1 MiB after the partition. The file must have its full size before sfdisk writes a
  // table that refers to it.
  const uint64_t total = offset_ + uint64_t{layout.volumeKiB} * 1024 + 1024 * 1024;
  MustRun("truncate -s " + std::to_string(total) + " " + Quote(path));
  MustRun("printf '" + table.str() + "' | sfdisk -q " + Quote(path));
  MustRun(mkfs.str() + "--offset " + std::to_string(start) + " " + Quote(path) + " " +
          std::to_string(layout.volumeKiB));
}

uint32_t Image::clusterBytes() const {
  // Boot sector bytes 11 and 12 hold the bytes per sector, low byte first, and byte 13 the sectors
  // per cluster: 512 * 4 gives 2048. The uint8_t casts keep values from 128 up from turning
  // negative.
  const std::string boot = testutil::ReadBytes(path_).substr(offset_, 14);
  const uint32_t bps = static_cast<uint8_t>(boot[11]) | (static_cast<uint8_t>(boot[12]) << 8);
  return bps * static_cast<uint8_t>(boot[13]);
}

std::string Image::mtools() const { return Quote(offset_ ? path_ + "@@" + std::to_string(offset_) : path_); }

void Image::put(const std::string& name, const std::string& bytes, const std::string& attrs) {
  const std::string tmp = path_ + ".put";
  testutil::WriteBytes(tmp, bytes);
  MustRun("mcopy -o -i " + mtools() + " " + Quote(tmp) + " " + Quote("::" + name));
  std::filesystem::remove(tmp);
  if (!attrs.empty()) MustRun("mattrib -i " + mtools() + " " + attrs + " " + Quote("::" + name));
}

std::string Image::type(const std::string& name) const {
  // stderr is not merged here, since the output is compared byte for byte with the file's
  // contents.
  const RunResult r = Run("mtype -i " + mtools() + " " + Quote("::" + name));
  if (r.status != 0) throw std::runtime_error("mtype " + name + " failed");
  return r.output;
}

std::string MattribLetters(const std::string& volume, const std::string& name) {
  const RunResult r = Run("mattrib -i " + volume + " " + Quote("::" + name) + " 2>&1");
  const size_t at = r.output.find("::");
  if (r.status != 0 || at == std::string::npos) return "?" + r.output;
  std::string letters;
  // The letters stand in columns before the "::" path, so dropping the spaces leaves a string such
  // as "ASHR".
  for (size_t i = 0; i < at; ++i) {
    if (r.output[i] != ' ') letters += r.output[i];
  }
  return letters;
}

std::string Image::attributes(const std::string& name) const { return MattribLetters(mtools(), name); }

std::string Image::dir() const { return Run("mdir -a -i " + mtools() + " :: 2>&1").output; }

// fsck.fat with `options` on the volume; it checks whole files only, so a
// partition is given to it alone and copied back.
static RunResult FsckVolume(const std::string& path, uint64_t offset, uint32_t volumeKiB, const std::string& options) {
  if (!offset) return Run("fsck.fat " + options + " " + Quote(path) + " 2>&1");
  const std::string target = path + ".vol";
  const std::string sectors = " count=" + std::to_string(uint64_t{volumeKiB} * 2) + " status=none";
  MustRun("dd if=" + Quote(path) + " of=" + Quote(target) + " bs=512 skip=" + std::to_string(offset / 512) + sectors +
          " conv=sparse");
  const RunResult r = Run("fsck.fat " + options + " " + Quote(target) + " 2>&1");
  // With -n the copy is unchanged, so only a repairing run is written back. conv=notrunc keeps
  // what follows the partition in the image.
  if (options != "-n") {
    MustRun("dd if=" + Quote(target) + " of=" + Quote(path) + " bs=512 seek=" + std::to_string(offset / 512) + sectors +
            " conv=notrunc");
  }
  std::filesystem::remove(target);
  return r;
}

std::string Image::mend() { return FsckVolume(path_, offset_, layout_.volumeKiB, "-a").output; }

std::string Image::fsck() const {
  const RunResult r = FsckVolume(path_, offset_, layout_.volumeKiB, "-n");
  // A clean check prints its version and one summary line.
  size_t lines = 0;
  for (char c : r.output) lines += c == '\n';
  if (r.status == 0 && lines <= 2) return "";
  return r.output.empty() ? "fsck.fat failed" : r.output;
}

void Image::fill(uint64_t leaveBytes) {
  const std::string listing = dir();
  const size_t at = listing.rfind("bytes free");
  if (at == std::string::npos) throw std::runtime_error("no free space in mdir output: " + listing);
  size_t begin = listing.rfind('\n', at);
  begin = begin == std::string::npos ? 0 : begin + 1;
  uint64_t free = 0;
  // Gathers digits across the gaps that mdir puts between groups, so "16 728 064" reads as
  // 16728064.
  for (size_t i = begin; i < at; ++i) {
    if (listing[i] >= '0' && listing[i] <= '9') free = free * 10 + static_cast<uint64_t>(listing[i] - '0');
  }
  if (free <= leaveBytes) return;
  const uint64_t cb = clusterBytes();
  // Rounds down to whole clusters so the file fits. With 10000 free, 3000 to leave and 2048-byte
  // clusters, it writes 6144 and leaves 3856.
  const uint64_t size = (free - leaveBytes) / cb * cb;
  put("FILLER.BIN", std::string(size, 'f'));
}

std::string SampleMsdosSys() { return testutil::ReadBytes(TOVAKI_SAMPLE_MSDOS_SYS); }

std::string Pattern(size_t size, char seed) {
  std::string s(size, '\0');
  // 7 and 61 share no factor, so the bytes repeat only after 61 positions, and a shifted block
  // shows up in a comparison.
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>(seed + static_cast<char>(i * 7 % 61));
  return s;
}

// DELETED.TXT goes in before MSDOS.SYS and is removed only after the last put, so no later file
// can take its freed entry.
void PopulateWin95(Image& image, const std::string& msdosSys) {
  image.put("IO.SYS", Pattern(3000, 'i'), "+r +s +h");
  image.put("DELETED.TXT", Pattern(100, 'd'));
  image.put("MSDOS.SYS", msdosSys, "+r +s +h");
  image.put("COMMAND.COM", Pattern(5000, 'c'));
  image.put("Long File Name.txt", Pattern(700, 'l'));
  // Leaves a deleted entry in the root for the scans to pass over.
  const RunResult r = Run("mdel -i " + image.mtools() + " ::DELETED.TXT 2>&1");
  if (r.status != 0) throw std::runtime_error("mdel failed: " + r.output);
}

}  // namespace imagetest
