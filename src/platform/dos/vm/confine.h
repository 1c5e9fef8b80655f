// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

// The walls QEMU's programs run in. A served image names files by path, and
// a path can be made to mean another file between our look at it and
// QEMU's open; so the kernel, not a look at names, decides what QEMU opens:
// a Landlock ruleset that grants the very files (inodes) we approved and
// the system's programs and libraries, nothing else, applied in the child
// before it runs the program. Run by root on another user's image, the
// child also takes that user's uid, gid and groups, so that the kernel's
// own permission checks (ACLs included) decide what the owner could read.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/fd.h"

namespace dos::vm {

class Confinement {
 public:
  // The system's read-only part granted; a failure with one line when the
  // kernel offers no Landlock (before Linux 5.13, or left out of the
  // kernel's security modules).
  Result begin();
  // fd: a descriptor of a regular file (O_PATH will do).
  Result allowRead(int fd);
  Result allowWrite(int fd);
  // fd: a folder; every file beneath it may be read.
  Result allowReadBeneath(int fd);
  // The child runs as the user uid, with that user's groups (gid alone when
  // the user has no entry). Only when we are root and uid is not.
  void runAs(uid_t uid, gid_t gid);

  // In the forked child, before exec: only system calls. False when the
  // walls could not be put up (the child must then not run the program).
  bool enter() const;

 private:
  Result add(int fd, uint64_t access);
  Fd ruleset_;
  int abi_ = 0;
  bool drop_ = false;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  std::vector<gid_t> groups_;
};

}  // namespace dos::vm
