// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "testutil.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testutil {

// Gives tests scratch folders, whole-file reads and writes, a held file lock and a child process
// with fewer capabilities. StateHome points XDG_STATE_HOME at a TempDir of its own and sets the
// saved value again before that folder is removed. RunUnprivileged forks first, so what
// DropPermissionOverrides takes away is lost to the child alone.
TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "tovaki-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
  // World-searchable, so a child that runs as another user can reach it.
  fs::permissions(path_, fs::perms::all);
}

TempDir::~TempDir() {
  std::error_code ec;
  // Children may have left read-only folders behind.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // The owner's bits go on before increment descends, since a folder must be readable to be
    // listed and writable to be emptied.
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(path_, ec);
}

StateHome::StateHome() {
  if (const char* was = std::getenv("XDG_STATE_HOME")) before_ = was;
  ::setenv("XDG_STATE_HOME", dir_.path().c_str(), 1);
}

StateHome::~StateHome() { ::setenv("XDG_STATE_HOME", before_.c_str(), 1); }

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  // No escape works inside single quotes, so a quote closes the word, adds \' and opens it again:
  // it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

static void DropPermissionOverrides() {
  if (geteuid() != 0) return;
  const int overrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER, CAP_LINUX_IMMUTABLE};
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (syscall(SYS_capget, &header, data) != 0) _exit(126);
  for (int cap : overrides) {
    // Root regains capabilities at exec from the bounding set, so clearing the three sets below
    // would not bind a program the step starts.
    prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
    // Version 3 spreads the capabilities over two 32-bit words: number 9 is bit 9 of data[0].
    const unsigned idx = static_cast<unsigned>(cap) / 32;
    const unsigned bit = 1u << (static_cast<unsigned>(cap) % 32);
    data[idx].effective &= ~bit;
    data[idx].permitted &= ~bit;
    data[idx].inheritable &= ~bit;
  }
  if (syscall(SYS_capset, &header, data) != 0) _exit(126);
}

HeldLikeQemu::HeldLikeQemu(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  // l_start and l_len stay zero, which covers the file to its end however far it grows.
  // F_OFD_SETLK fails at once instead of waiting, and held_ then stays false.
  held_ = fd_ >= 0 && ::fcntl(fd_, F_OFD_SETLK, &fl) == 0;
}

HeldLikeQemu::~HeldLikeQemu() {
  if (fd_ >= 0) ::close(fd_);
}

int RunUnprivileged(const std::function<int()>& step) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    DropPermissionOverrides();
    // _exit skips the exit handlers and stdio buffers copied from the parent. A status carries
    // eight bits, so a step's -1 arrives as 255.
    _exit(step() & 0xff);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

static std::string EnvOr(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  // A variable set to nothing counts as unset.
  return v && *v ? v : fallback;
}

std::string BinaryDir() { return EnvOr("TOVAKI_BINARY_DIR", "."); }
std::string SourceDir() { return EnvOr("TOVAKI_SOURCE_DIR", ".."); }

}  // namespace testutil
