// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The cost of one full load and one full save of the boot options on a
// sparse FAT32 disk image, at several image sizes: neither may grow with
// the image (a load reads no whole FAT; a save writes only the sectors it
// changes). Counters per iteration: bytes read and written by the process
// (from /proc/self/io), and whether the save crossed cluster boundaries.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "bootopts/store.h"
#include "bootopts/testing.h"
#include "option_keys.h"
#include "platform/dos/dos.h"
#include "platform/dos/drive.h"
#include "platform/dos/image_drive.h"
#include "platform/win/profile.h"
#include "temp_folder.h"

namespace {

using benchkeys::kReadKeys;
using benchkeys::kWriteKeys;

void Shell(const std::string& command) {
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

// rchar and wchar: bytes through read and write calls, whatever the cache.
struct ProcIo {
  uint64_t read = 0, written = 0;
  static ProcIo Now() {
    ProcIo io;
    std::ifstream in("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (in >> key >> value) {
      if (key == "rchar:") io.read = value;
      if (key == "wchar:") io.written = value;
    }
    return io;
  }
};

// A sparse FAT32 image of `mib` MiB with 4 KiB clusters, holding the stock
// MSDOS.SYS (+r +s +h) among other files, mounted as drive C:.
class ImageMachine {
 public:
  explicit ImageMachine(int64_t mib) {
    dir_ = benchtemp::MakeTempFolder("tovaki-image-bench");
    image_ = dir_ + "/win95.img";
    const std::string i = "-i '" + image_ + "' ";
    ::setenv("MTOOLS_SKIP_CHECK", "1", 1);
    Shell("mkfs.fat -F 32 -s 8 -n TOVAKI95 -C '" + image_ + "' " + std::to_string(mib * 1024) + " >/dev/null");
    Shell("head -c 300000 /dev/zero > '" + dir_ + "/IO.SYS' && mcopy " + i + "'" + dir_ + "/IO.SYS' ::IO.SYS");
    Shell("mcopy " + i + "'" TOVAKI_SAMPLE_MSDOS_SYS "' ::MSDOS.SYS");
    Shell("mattrib " + i + "+r +s +h ::IO.SYS ::MSDOS.SYS");
    auto [drive, opened] = dos::OpenImageDrive(image_, 0);
    const std::string error = opened.reason.text();
    if (!drive) throw std::runtime_error(error);
    dos::UnmountAllDrives();
    dos::MountDrive('C', std::move(drive));
    bootopts::ResetStoreState();
    std::strcpy(bootopts::OptionsFileName, "C:\\MSDOS.SYS");
  }
  ~ImageMachine() {
    dos::UnmountAllDrives();
    Shell("rm -rf '" + dir_ + "'");
  }

 private:
  std::string dir_, image_;
};

void Load() {
  bootopts::BeginOptionsAccess();
  for (const char* key : kReadKeys) {
    benchmark::DoNotOptimize(win::GetPrivateProfileInt(bootopts::kOptionsSection, key, 0, bootopts::OptionsFileName));
  }
  bootopts::EndOptionsAccess();
}

void BM_ImageLoad(benchmark::State& state) {
  ImageMachine machine(state.range(0));
  const ProcIo before = ProcIo::Now();
  for (auto _ : state) Load();
  const ProcIo after = ProcIo::Now();
  const double n = static_cast<double>(state.iterations());
  state.counters["read_bytes"] = static_cast<double>(after.read - before.read) / n;
  state.counters["written_bytes"] = static_cast<double>(after.written - before.written) / n;
}

// Every save changes a value; every other one also adds or drops a long
// comment-like value, so the file grows and shrinks across clusters.
void BM_ImageSave(benchmark::State& state) {
  ImageMachine machine(state.range(0));
  const std::string longValue(9000, '9');
  int64_t i = 0;
  const ProcIo before = ProcIo::Now();
  for (auto _ : state) {
    bootopts::BeginOptionsAccess();
    for (const char* key : kWriteKeys) {
      win::WritePrivateProfileString(bootopts::kOptionsSection, key, (i & 1) ? "1" : "0", bootopts::OptionsFileName);
    }
    win::WritePrivateProfileString(bootopts::kOptionsSection, "BenchPad", (i & 2) ? longValue.c_str() : "0",
                                   bootopts::OptionsFileName);
    bootopts::EndOptionsAccess();
    ++i;
  }
  const ProcIo after = ProcIo::Now();
  const double n = static_cast<double>(state.iterations());
  state.counters["read_bytes"] = static_cast<double>(after.read - before.read) / n;
  state.counters["written_bytes"] = static_cast<double>(after.written - before.written) / n;
}

// 512 MiB, 2 GiB, 8 GiB: the figures should stay flat.
BENCHMARK(BM_ImageLoad)->Arg(512)->Arg(2048)->Arg(8192)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImageSave)->Arg(512)->Arg(2048)->Arg(8192)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
