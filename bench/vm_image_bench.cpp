// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// One full load and one full save of the boot options through a qcow2
// image, against the same disk as a raw image, in the same run: the
// ratios qcow2/raw, and the share of the qcow2 figures that is only the
// start and end of its server (qemu-nbd, one per access).
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "bootopts/store.h"
#include "bootopts/testing.h"
#include "option_keys.h"
#include "platform/dos/dos.h"
#include "platform/dos/drive.h"
#include "platform/dos/image_drive.h"
#include "platform/dos/vm/nbd_image_io.h"
#include "platform/dos/vm/qemu_files.h"
#include "platform/win/profile.h"
#include "temp_folder.h"

namespace {

using benchkeys::kReadKeys;
using benchkeys::kWriteKeys;
using Clock = std::chrono::steady_clock;

void Shell(const std::string& command) {
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

// A sparse 512 MiB FAT32 disk holding the stock MSDOS.SYS (+r +s +h) as
// C: (raw) and the same disk converted to qcow2 as D:.
class TwoDisks {
 public:
  TwoDisks() {
    dir_ = benchtemp::MakeTempFolder("tovaki-vm-bench");
    raw_ = dir_ + "/win95.img";
    qcow2_ = dir_ + "/win95.qcow2";
    const std::string i = "-i '" + raw_ + "' ";
    ::setenv("MTOOLS_SKIP_CHECK", "1", 1);
    Shell("mkfs.fat -F 32 -s 8 -n TOVAKI95 -C '" + raw_ + "' " + std::to_string(512 * 1024) + " >/dev/null");
    Shell("mcopy " + i + "'" TOVAKI_SAMPLE_MSDOS_SYS "' ::MSDOS.SYS");
    Shell("mattrib " + i + "+r +s +h ::MSDOS.SYS");
    Shell("qemu-img convert -f raw -O qcow2 '" + raw_ + "' '" + qcow2_ + "'");
    dos::UnmountAllDrives();
    for (const auto& [letter, path] : {std::pair{'C', raw_}, std::pair{'D', qcow2_}}) {
      auto [drive, opened] = dos::OpenImageDrive(path, 0);
      const std::string error = opened.reason.text();
      if (!drive) throw std::runtime_error(error);
      dos::MountDrive(letter, std::move(drive));
    }
  }
  ~TwoDisks() {
    dos::UnmountAllDrives();
    Shell("rm -rf '" + dir_ + "'");
  }
  const std::string& qcow2() const { return qcow2_; }

 private:
  std::string dir_, raw_, qcow2_;
};

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

void Load(const char* file) {
  bootopts::ResetStoreState();
  std::strcpy(bootopts::OptionsFileName, file);
  bootopts::BeginOptionsAccess();
  for (const char* key : kReadKeys) {
    benchmark::DoNotOptimize(win::GetPrivateProfileInt("Options", key, 0, bootopts::OptionsFileName));
  }
  bootopts::EndOptionsAccess();
}

void Save(const char* file, int64_t i) {
  bootopts::ResetStoreState();
  std::strcpy(bootopts::OptionsFileName, file);
  bootopts::BeginOptionsAccess();
  for (const char* key : kWriteKeys) {
    win::WritePrivateProfileString("Options", key, (i & 1) ? "1" : "0", bootopts::OptionsFileName);
  }
  bootopts::EndOptionsAccess();
}

// Each iteration: a load and a save on each disk, and one bare start and
// end of the qcow2 image's server. Time per iteration is all of it; the
// counters are the figures that matter.
void BM_Qcow2AgainstRaw(benchmark::State& state) {
  TwoDisks disks;
  dos::vm::ServedImage image;
  image.path = disks.qcow2();
  image.folder = image.path.substr(0, image.path.rfind('/'));
  image.format = dos::vm::VmFormat::Qcow2;
  struct stat st {};
  if (::stat(image.path.c_str(), &st) != 0) throw std::runtime_error("no image");
  image.device = st.st_dev;
  image.inode = st.st_ino;
  dos::vm::ImageFiles files;
  dos::vm::Confinement walls;
  if (const dos::Result r = dos::vm::InspectImageFiles(image, false, files); !r.ok())
    throw std::runtime_error(r.reason.text());
  if (const dos::Result r = dos::vm::WallsFor(image, files, true, walls); !r.ok())
    throw std::runtime_error(r.reason.text());
  dos::vm::NbdImageIo server(image);
  double rawLoad = 0, qLoad = 0, rawSave = 0, qSave = 0, start = 0;
  int64_t i = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    Load("C:\\MSDOS.SYS");
    const auto t1 = Clock::now();
    Load("D:\\MSDOS.SYS");
    const auto t2 = Clock::now();
    Save("C:\\MSDOS.SYS", i);
    const auto t3 = Clock::now();
    Save("D:\\MSDOS.SYS", i);
    const auto t4 = Clock::now();
    // D:'s server lingers after its access, holding the image's locks: the
    // bare server is timed without it.
    dos::LetGoOfAllDrives();
    const auto bare = Clock::now();
    if (const dos::Result r = server.connect(false, true, walls); !r.ok()) throw std::runtime_error(r.reason.text());
    server.disconnect();
    const auto t5 = Clock::now();
    rawLoad += Seconds(t0, t1);
    qLoad += Seconds(t1, t2);
    rawSave += Seconds(t2, t3);
    qSave += Seconds(t3, t4);
    start += Seconds(bare, t5);
    ++i;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["raw_load_us"] = rawLoad / n * 1e6;
  state.counters["qcow2_load_us"] = qLoad / n * 1e6;
  state.counters["raw_save_us"] = rawSave / n * 1e6;
  state.counters["qcow2_save_us"] = qSave / n * 1e6;
  state.counters["load_ratio"] = qLoad / rawLoad;
  state.counters["save_ratio"] = qSave / rawSave;
  state.counters["server_us"] = start / n * 1e6;
  // One server per access: a load is one access, a save one.
  state.counters["server_share_load"] = start / qLoad;
  state.counters["server_share_save"] = start / qSave;
}

BENCHMARK(BM_Qcow2AgainstRaw)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
