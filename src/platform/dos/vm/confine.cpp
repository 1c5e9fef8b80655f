// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "confine.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/landlock.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/dos/reason.h"

// Rights of later kernels than the headers may know.
#ifndef LANDLOCK_ACCESS_FS_REFER
#define LANDLOCK_ACCESS_FS_REFER (1ULL << 13)
#endif
#ifndef LANDLOCK_ACCESS_FS_TRUNCATE
#define LANDLOCK_ACCESS_FS_TRUNCATE (1ULL << 14)
#endif
#ifndef LANDLOCK_ACCESS_FS_IOCTL_DEV
#define LANDLOCK_ACCESS_FS_IOCTL_DEV (1ULL << 15)
#endif

namespace dos::vm {

namespace {

constexpr uint64_t kRead = LANDLOCK_ACCESS_FS_READ_FILE;
constexpr uint64_t kWrite = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_TRUNCATE;
constexpr uint64_t kRun = LANDLOCK_ACCESS_FS_EXECUTE;
constexpr uint64_t kList = LANDLOCK_ACCESS_FS_READ_DIR;

// Every file system right the kernel's Landlock version knows: all of them
// are taken away, then granted back where we say.
uint64_t HandledBy(int abi) {
  uint64_t all = (LANDLOCK_ACCESS_FS_MAKE_SYM << 1) - 1;  // version 1
  if (abi >= 2) all |= LANDLOCK_ACCESS_FS_REFER;
  if (abi >= 3) all |= LANDLOCK_ACCESS_FS_TRUNCATE;
  if (abi >= 5) all |= LANDLOCK_ACCESS_FS_IOCTL_DEV;
  return all;
}

// What QEMU's programs read to start: the loader, libraries, their
// configuration, and the devices they use.
struct SystemPlace {
  const char* path;
  uint64_t access;
};
constexpr SystemPlace kSystem[] = {
    {"/usr", kRead | kRun | kList},
    {"/lib", kRead | kRun | kList},
    {"/lib64", kRead | kRun | kList},
    {"/bin", kRead | kRun | kList},
    {"/sbin", kRead | kRun | kList},
    {"/etc", kRead | kList},
    {"/dev/null", kRead | LANDLOCK_ACCESS_FS_WRITE_FILE},
    {"/dev/urandom", kRead},
    {"/dev/random", kRead},
    {"/sys/devices/system", kRead | kList},
};

}  // namespace

Result Confinement::begin() {
  const long abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
  if (abi < 1) return Failure(kGeneralFailure, kReasonNoConfinement);
  abi_ = static_cast<int>(abi);
  landlock_ruleset_attr attr{};
  attr.handled_access_fs = HandledBy(abi_);
  ruleset_.reset(static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attr, sizeof attr, 0)));
  if (!ruleset_.ok()) return Failure(kGeneralFailure, kReasonNoConfinement);
  for (const SystemPlace& place : kSystem) {
    const Fd fd(::open(place.path, O_PATH | O_CLOEXEC));
    if (!fd.ok()) continue;  // not on this system
    if (Result r = add(fd.get(), place.access); !r.ok()) return r;
  }
  // Folders opened wide by whoever starts us, for the fault-injection
  // tests (a wrapper around qemu-nbd, its fault library and its trace).
  // No weaker than PATH, which the same environment sets.
  if (const char* openings = std::getenv("TOVAKI_WALL_OPENINGS")) {
    std::string_view rest = openings;
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      const std::string folder(rest.substr(0, colon));
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
      const Fd fd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
      if (fd.ok()) {
        if (Result r = add(fd.get(), HandledBy(abi_)); !r.ok()) return r;
      }
    }
  }
  return {};
}

Result Confinement::add(int fd, uint64_t access) {
  landlock_path_beneath_attr rule{};
  rule.allowed_access = access & HandledBy(abi_);
  rule.parent_fd = fd;
  if (::syscall(SYS_landlock_add_rule, ruleset_.get(), LANDLOCK_RULE_PATH_BENEATH, &rule, 0) != 0) {
    return Failure(kGeneralFailure, ReasonWith(kReasonCannotConfine, {std::strerror(errno)}));
  }
  return {};
}

Result Confinement::allowRead(int fd) { return add(fd, kRead); }
Result Confinement::allowWrite(int fd) { return add(fd, kRead | kWrite); }
Result Confinement::allowReadBeneath(int fd) { return add(fd, kRead | kList); }

void Confinement::runAs(uid_t uid, gid_t gid) {
  if (::geteuid() != 0 || uid == 0) return;
  drop_ = true;
  uid_ = uid;
  gid_ = gid;
  groups_ = {gid};
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(static_cast<size_t>(size > 0 ? size : 16384));
  passwd pw{};
  passwd* found = nullptr;
  if (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &found) != 0 || !found) return;
  gid_ = pw.pw_gid;
  int n = 64;
  std::vector<gid_t> list(static_cast<size_t>(n));
  if (::getgrouplist(pw.pw_name, pw.pw_gid, list.data(), &n) < 0) {
    list.resize(static_cast<size_t>(n));
    if (::getgrouplist(pw.pw_name, pw.pw_gid, list.data(), &n) < 0) return;
  }
  groups_.assign(list.begin(), list.begin() + n);
}

bool Confinement::enter() const {
  if (drop_ && (::setgroups(groups_.size(), groups_.data()) != 0 || ::setgid(gid_) != 0 || ::setuid(uid_) != 0)) {
    return false;
  }
  if (!ruleset_.ok()) return false;
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::syscall(SYS_landlock_restrict_self, ruleset_.get(), 0) == 0;
}

}  // namespace dos::vm
