// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Where a host folder keeps the DOS attributes of its files. A folder on a
// FAT volume mounted by Linux has the real attribute byte (the kernel's FAT
// ioctls); any other folder keeps read-only as the absence of write
// permission and hidden, system and archive in the extended attribute
// user.DOSATTRIB ("0x27"), as Wine and Samba keep them. A drive chooses its
// store once, from the file system its root is on.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <memory>

#include "platform/dos/dos.h"

namespace dos {

class HostAttrStore {
 public:
  virtual ~HostAttrStore() = default;

  // Every call takes a descriptor of the entry itself (O_PATH is enough)
  // and its fstat; nothing here resolves a name.

  // The entry's DOS attribute word (directory bit included), or -error
  // and why.
  virtual Result get(int fd, const struct stat& st) const = 0;
  // Gives the entry the settable bits of attr (read-only, hidden, system,
  // archive). 0, or -error and why.
  virtual Result set(int fd, const struct stat& st, uint16_t attr) const = 0;
  // A new file (open for writing, not yet in place) takes over what holds
  // the attributes of the old one (old, oldSt), so that renaming it over
  // the old file changes nothing but the content. 0, or -error with errno
  // as the call that failed left it (ENOSYS: the file system keeps no mode).
  virtual Result carryOver(int old, const struct stat& oldSt, int newFd) const = 0;
  // A new file that replaces nothing: archive only, and writable as the
  // umask allows. 0, or -error.
  virtual Result initNew(int newFd) const = 0;
};

// The store for a drive whose root is the directory rootFd.
std::unique_ptr<HostAttrStore> AttrStoreFor(int rootFd);

}  // namespace dos
