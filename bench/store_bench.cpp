// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The cost of one full load (15 profile reads) and one full save (14
// profile writes) inside one access, on the stock MSDOS.SYS and on a 1 MB
// file, with the file opens, reads and writes that each makes.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bootopts/store.h"
#include "bootopts/testing.h"
#include "option_keys.h"
#include "platform/dos/dos.h"
#include "platform/dos/drive.h"
#include "platform/dos/hostdir_drive.h"
#include "platform/dos/testing.h"
#include "platform/win/profile.h"
#include "temp_folder.h"

namespace {

using benchkeys::kReadKeys;
using benchkeys::kWriteKeys;

std::string StockBytes() {
  std::ifstream in(TOVAKI_SAMPLE_MSDOS_SYS, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The stock file grown to nearly 1 MB (the largest options file read) with
// comment lines after its sections, as a file that other tools have filled
// with notes.
std::string LargeBytes() {
  std::string bytes = StockBytes();
  const std::string line = ";" + std::string(69, 'x') + "\r\n";
  while (bytes.size() + line.size() < (1u << 20) - 1024) bytes += line;
  return bytes;
}

// A drive C: in a temporary folder holding MSDOS.SYS read-only, hidden and
// system, as Windows 95 leaves it.
class Machine {
 public:
  explicit Machine(const std::string& bytes) {
    dir_ = benchtemp::MakeTempFolder("tovaki-bench");
    const std::string file = dir_ + "/MSDOS.SYS";
    std::ofstream(file, std::ios::binary) << bytes;
    ::setxattr(file.c_str(), "user.DOSATTRIB", "0x6", 3, 0);
    ::chmod(file.c_str(), 0444);
    dos::UnmountAllDrives();
    dos::MountDrive('C', dos::OpenHostDirectory(dir_));
    bootopts::ResetStoreState();
    std::strcpy(bootopts::OptionsFileName, "C:\\MSDOS.SYS");
  }
  ~Machine() {
    dos::UnmountAllDrives();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::string dir_;
};

void Report(benchmark::State& state) {
  const dos::IoCounters& io = dos::GetIoCounters();
  const auto perIteration = benchmark::Counter::kAvgIterations;
  state.counters["opens"] = benchmark::Counter(static_cast<double>(io.opens), perIteration);
  state.counters["reads"] = benchmark::Counter(static_cast<double>(io.reads), perIteration);
  state.counters["writes"] = benchmark::Counter(static_cast<double>(io.writes), perIteration);
}

void FullLoad(benchmark::State& state, const std::string& bytes) {
  Machine machine(bytes);
  dos::ResetIoCounters();
  for (auto _ : state) {
    bootopts::BeginOptionsAccess();
    unsigned sum = 0;
    for (const char* key : kReadKeys) {
      sum += win::GetPrivateProfileInt(bootopts::kOptionsSection, key, 1, bootopts::OptionsFileName);
    }
    bootopts::EndOptionsAccess();
    benchmark::DoNotOptimize(sum);
  }
  Report(state);
}

void FullSave(benchmark::State& state, const std::string& bytes) {
  Machine machine(bytes);
  dos::ResetIoCounters();
  bool on = false;
  for (auto _ : state) {
    // Every save changes every key, so each one really writes the file.
    on = !on;
    bootopts::BeginOptionsAccess();
    for (const char* key : kWriteKeys) {
      win::WritePrivateProfileString(bootopts::kOptionsSection, key, on ? "1" : "0", bootopts::OptionsFileName);
    }
    bootopts::EndOptionsAccess();
  }
  Report(state);
}

void BM_LoadStock(benchmark::State& state) { FullLoad(state, StockBytes()); }
void BM_SaveStock(benchmark::State& state) { FullSave(state, StockBytes()); }
void BM_Load1MB(benchmark::State& state) { FullLoad(state, LargeBytes()); }
void BM_Save1MB(benchmark::State& state) { FullSave(state, LargeBytes()); }

BENCHMARK(BM_LoadStock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveStock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load1MB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save1MB)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
