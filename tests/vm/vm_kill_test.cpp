// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// A save on a qcow2 image, killed at each file call its server (qemu-nbd)
// makes: once the server itself, once the program while the server goes
// on. Afterwards qemu-img check finds no corruption, the image holds the
// old or the new MSDOS.SYS whole with its attributes, the other files are
// as they were, and the next run saves normally (or, where the kill left
// the FAT copies differing, once fsck.fat has mended them).
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <iostream>
#include <sstream>
#include <thread>

#include "image/image_fixture.h"
#include "killpoints.h"
#include "support/testutil.h"
#include "vm_image_fixture.h"

namespace {

using imagetest::Image;

// The socket folders libnbd makes for the servers it starts, always
// beneath /tmp: Tovaki starts its own and leaves none.
std::set<std::string> NbdSocketFolders() {
  std::set<std::string> found;
  if (DIR* d = ::opendir("/tmp")) {
    while (const dirent* e = ::readdir(d)) {
      if (std::strncmp(e->d_name, "libnbd", 6) == 0) found.insert(std::string("/tmp/") + e->d_name);
    }
    ::closedir(d);
  }
  return found;
}

// A killed program's server is killed with it, a moment later: until then
// it holds the image's locks.
void WaitUntilUnlocked(const std::string& path) {
  for (int i = 0; i < 500; ++i) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    const bool locked = ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    if (!locked) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// qemu-nbd on PATH as a script that runs the real one, with the fault
// library only in the instance named by TOVAKI_NBD_INSTANCE (counted in
// TOVAKI_NBD_COUNTER): the program's own calls are not counted, and the
// servers of the accesses before the save run undisturbed.
class ServerKillPoints {
 public:
  explicit ServerKillPoints(const testutil::TempDir& dir) : dir_(dir) {
    const imagetest::RunResult real = imagetest::Run("command -v qemu-nbd");
    std::string server = real.output.substr(0, real.output.find('\n'));
    ::mkdir(dir.file("bin").c_str(), 0755);
    ::mkdir(dir.file("none").c_str(), 0755);
    ::mkdir(dir.file("img").c_str(), 0755);
    testutil::WriteBytes(
        dir.file("bin/qemu-nbd"),
        "#!/bin/sh\n"
        "n=$(( $(cat \"$TOVAKI_NBD_COUNTER\" 2>/dev/null || echo 0) + 1 ))\n"
        "echo \"$n\" > \"$TOVAKI_NBD_COUNTER\"\n"
        "if [ \"$n\" = \"$TOVAKI_NBD_INSTANCE\" ]; then\n"
        "  export TOVAKI_KILL_UNDER=\"$TOVAKI_NBD_UNDER\" TOVAKI_KILL_AT=\"$TOVAKI_NBD_KILL_AT\"\n"
        "  export TOVAKI_KILL_TRACE=\"$TOVAKI_NBD_TRACE\" TOVAKI_KILL_PARENT=\"$TOVAKI_NBD_KILL_PARENT\"\n"
        "else\n"
        "  unset LD_PRELOAD TOVAKI_KILL_UNDER TOVAKI_KILL_AT TOVAKI_KILL_TRACE\n"
        "fi\n"
        "exec " +
            imagetest::Quote(server) + " \"$@\"\n");
    ::chmod(dir.file("bin/qemu-nbd").c_str(), 0755);
    oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.file("bin") + ":" + oldPath_).c_str(), 1);
    ::setenv("TOVAKI_NBD_COUNTER", dir.file("count").c_str(), 1);
    ::setenv("TOVAKI_NBD_UNDER", dir.file("img").c_str(), 1);
    // The wrapper, its counter, the fault library and its trace, inside
    // the walls QEMU's programs run in.
    ::setenv("TOVAKI_WALL_OPENINGS", (dir.path() + ":" + TOVAKI_BINARY_DIR).c_str(), 1);
  }
  ~ServerKillPoints() {
    ::setenv("PATH", oldPath_.c_str(), 1);
    for (const char* v : {"TOVAKI_WALL_OPENINGS", "TOVAKI_NBD_COUNTER", "TOVAKI_NBD_UNDER", "TOVAKI_NBD_INSTANCE",
                          "TOVAKI_NBD_KILL_AT", "TOVAKI_NBD_TRACE", "TOVAKI_NBD_KILL_PARENT"})
      ::unsetenv(v);
  }
  ServerKillPoints(const ServerKillPoints&) = delete;
  ServerKillPoints& operator=(const ServerKillPoints&) = delete;

  // One run of the driver; instance 0 disturbs no server. servers: how
  // many the run started.
  killpoints::Outcome run(const std::vector<std::string>& args, long instance, long killAt, bool killProgram,
                          const std::string& trace, long* servers = nullptr) {
    ::unlink(dir_.file("count").c_str());
    ::setenv("TOVAKI_NBD_INSTANCE", std::to_string(instance).c_str(), 1);
    ::setenv("TOVAKI_NBD_KILL_AT", std::to_string(killAt).c_str(), 1);
    ::setenv("TOVAKI_NBD_TRACE", trace.c_str(), 1);
    ::setenv("TOVAKI_NBD_KILL_PARENT", killProgram ? "1" : "0", 1);
    // The program's own calls fall beneath an empty folder: none counts.
    killpoints::Outcome o = killpoints::RunDriver(args, dir_.file("none"), 0);
    if (servers) {
      std::ifstream in(dir_.file("count"));
      *servers = 0;
      in >> *servers;
    }
    return o;
  }

 private:
  const testutil::TempDir& dir_;
  std::string oldPath_;
};

TEST(VmKill, EveryServerCallOfASaveKeepsTheFileWholeAndTheImageSound) {
  testutil::TempDir dir;
  ServerKillPoints points(dir);
  Image raw(imagetest::StandardImages()[1], dir.file("made.img"));
  imagetest::PopulateWin95(raw, imagetest::SampleMsdosSys());
  const std::string path = dir.file("img/win95.qcow2");
  ASSERT_EQ(vmtest::Convert(raw.path(), "raw", path, "qcow2"), "");
  const std::string before = testutil::ReadBytes(path);
  const std::string oldFile = raw.type("MSDOS.SYS");
  const std::vector<std::string> args = {"--drive", "C=" + path};

  long servers = 0;
  const killpoints::Outcome clean = points.run(args, 0, 0, false, "", &servers);
  ASSERT_EQ(clean.exitCode, 0) << clean.output;
  const std::string newFile = vmtest::RawView(path, "qcow2", dir.file("back.img"), 0).type("MSDOS.SYS");
  ASSERT_NE(newFile, oldFile);
  ASSERT_GE(servers, 2) << "the save's server is the last one";

  // The save's server, traced.
  testutil::WriteBytes(path, before);
  const std::string trace = dir.file("trace");
  ASSERT_EQ(points.run(args, servers, 0, false, trace).exitCode, 0);
  std::vector<std::string> calls;
  {
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) calls.push_back(line);
  }
  ASSERT_GT(calls.size(), 5u);

  // Every call that changes the file or its locks, and the first and the
  // last read: a kill at any other read finds what the one before it did.
  std::vector<size_t> kills;
  size_t firstRead = 0, lastRead = 0;
  for (size_t n = 1; n <= calls.size(); ++n) {
    if (calls[n - 1].find(" pread") == std::string::npos) {
      kills.push_back(n);
    } else {
      if (!firstRead) firstRead = n;
      lastRead = n;
    }
  }
  for (const size_t n : {firstRead, lastRead}) {
    if (n && std::find(kills.begin(), kills.end(), n) == kills.end()) kills.push_back(n);
  }
  std::sort(kills.begin(), kills.end());

  int oldKept = 0, newKept = 0, refusedUntilMended = 0;
  for (const bool killProgram : {false, true}) {
    for (const size_t n : kills) {
      SCOPED_TRACE(std::string(killProgram ? "program" : "server") + " killed at the server's " + calls[n - 1]);
      testutil::WriteBytes(path, before);
      const killpoints::Outcome o = points.run(args, servers, static_cast<long>(n), killProgram, "");
      if (killProgram) {
        EXPECT_TRUE(o.killed) << o.output;
      }
      WaitUntilUnlocked(path);

      EXPECT_EQ(vmtest::QemuCheck(path, "qcow2"), "");
      const vmtest::RawView now(path, "qcow2", dir.file("back.img"), 0);
      const std::string file = now.type("MSDOS.SYS");
      EXPECT_TRUE(file == oldFile || file == newFile) << "a torn file";
      (file == oldFile ? oldKept : newKept) += 1;
      // A save whose new file is there is not said to have failed.
      if (!killProgram && file == newFile) {
        EXPECT_EQ(o.exitCode, 0) << o.output;
      }
      EXPECT_EQ(now.attributes("MSDOS.SYS"), "ASHR");
      EXPECT_EQ(now.type("IO.SYS"), imagetest::Pattern(3000, 'i'));
      EXPECT_EQ(now.type("COMMAND.COM"), imagetest::Pattern(5000, 'c'));

      killpoints::Outcome next = points.run(args, 0, 0, false, "");
      if (next.exitCode != 0 && next.output.find("the FAT copies in the disk image differ") != std::string::npos) {
        EXPECT_NE(now.fsck().find("FATs differ"), std::string::npos) << "refused over copies that agree";
        const vmtest::RawView refused(path, "qcow2", dir.file("refused.img"), 0);
        EXPECT_TRUE(testutil::ReadBytes(dir.file("refused.img")) == testutil::ReadBytes(dir.file("back.img")))
            << "the refused save wrote";
        ++refusedUntilMended;
        ASSERT_EQ(imagetest::Run("fsck.fat -a " + imagetest::Quote(dir.file("refused.img")) + " >/dev/null").status, 1);
        ASSERT_EQ(vmtest::Convert(dir.file("refused.img"), "raw", path, "qcow2"), "");
        next = points.run(args, 0, 0, false, "");
      }
      EXPECT_EQ(next.exitCode, 0) << next.output;
    }
  }
  std::ostringstream figures;
  figures << "qcow2: " << calls.size() << " server calls in a save, " << kills.size()
          << " of them killed twice (server, program): old file kept " << oldKept << ", new file " << newKept
          << "; next save refused until fsck.fat -a " << refusedUntilMended;
  std::cout << figures.str() << std::endl;
  RecordProperty("figures", figures.str());
}

// `tovaki --set` on a qcow2 image, ended at a random moment by SIGKILL
// (most often) or by TERM, INT or HUP, many times within a bounded time:
// no server or qemu-img outlives it, no socket folder is left, and the
// image stays sound and usable.
TEST(VmKill, RandomKillsAndSignalsLeaveNoServerAndNoSocketFolder) {
  testutil::TempDir dir;
  Image raw(imagetest::StandardImages()[1], dir.file("made.img"));
  imagetest::PopulateWin95(raw, imagetest::SampleMsdosSys());
  const std::string path = dir.file("win95.qcow2");
  ASSERT_EQ(vmtest::Convert(raw.path(), "raw", path, "qcow2"), "");
  const std::set<std::string> foldersBefore = NbdSocketFolders();

  const std::string said = dir.file("said");
  auto start = [&](int value, bool keepWords = false) {
    const std::vector<std::string> args = {TOVAKI_PROGRAM, "--drive", "C=" + path, "--set",
                                           "BootDelay=" + std::to_string(value)};
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(keepWords ? ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600) : null, 2);
      ::unsetenv("DISPLAY");
      ::unsetenv("WAYLAND_DISPLAY");
      std::vector<char*> argv;
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      _exit(127);
    }
    return pid;
  };
  auto wait = [](pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
  };

  const auto cleanFrom = std::chrono::steady_clock::now();
  ASSERT_EQ(wait(start(1)), 0) << "an undisturbed run";
  const auto clean = std::chrono::steady_clock::now() - cleanFrom;

  std::random_device seedSource;
  const unsigned seed = seedSource();
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int64_t> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(clean).count() * 5 / 4);
  const int kSignals[] = {SIGKILL, SIGKILL, SIGKILL, SIGTERM, SIGINT, SIGHUP};
  std::uniform_int_distribution<size_t> which(0, std::size(kSignals) - 1);

  int runs = 0, ended = 0, serversLeft = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (runs < 100 && std::chrono::steady_clock::now() < until) {
    const int signal = kSignals[which(rng)];
    const pid_t pid = start(2 + runs % 5);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(rng)));
    ::kill(pid, signal);
    const int status = wait(pid);
    ++runs;
    ended += WIFSIGNALED(status) ? 1 : 0;
    // Killed with it, a moment later.
    std::vector<pid_t> left = vmtest::QemuProcessesOn(path);
    for (int i = 0; i < 300 && !left.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      left = vmtest::QemuProcessesOn(path);
    }
    serversLeft += static_cast<int>(left.size());
    for (const pid_t p : left) ::kill(p, SIGKILL);
  }
  std::set<std::string> foldersLeft;
  for (const std::string& f : NbdSocketFolders()) {
    if (!foldersBefore.count(f)) foldersLeft.insert(f);
  }

  EXPECT_EQ(serversLeft, 0) << "seed " << seed;
  EXPECT_TRUE(foldersLeft.empty()) << *foldersLeft.begin() << ", seed " << seed;
  WaitUntilUnlocked(path);
  EXPECT_EQ(vmtest::QemuCheck(path, "qcow2"), "");
  // The next run saves; or, where a kill fell between the writes of the two
  // FAT copies, it refuses until fsck.fat has mended them, and then saves.
  int next = wait(start(7, true));
  if (WIFEXITED(next) && WEXITSTATUS(next) == 1 &&
      testutil::ReadBytes(said).find("the FAT copies in the disk image differ") != std::string::npos) {
    ASSERT_EQ(vmtest::Convert(path, "qcow2", raw.path(), "raw"), "");
    raw.mend();
    ASSERT_EQ(vmtest::Convert(raw.path(), "raw", path, "qcow2"), "");
    next = wait(start(7, true));
  }
  EXPECT_EQ(next, 0) << "the next run: " << testutil::ReadBytes(said);
  std::ostringstream figures;
  figures << runs << " runs ended at random moments (" << ended << " before they finished): " << serversLeft
          << " QEMU processes and " << foldersLeft.size() << " socket folders left";
  std::cout << figures.str() << std::endl;
  RecordProperty("figures", figures.str());
}

}  // namespace
