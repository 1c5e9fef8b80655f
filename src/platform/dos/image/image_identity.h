// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Which host file a drive opened: an image may be renamed over, replaced
// or deleted while the dialog is open, and writing into the old, unlinked
// file would be a save that nobody ever sees.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/reason.h"

namespace dos {

class HostFileIdentity {
 public:
  // Records the file that fd (opened from path) is.
  HostFileIdentity(std::string path, int fd);

  // Success while path still names that file (same device and inode) and
  // the file is still linked; else -kNotReady with the reason for the user.
  Result stillThere() const;

 private:
  std::string path_;
  int fd_;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
};

// What a drive says when its image is no longer the file it opened.
inline constexpr const char* kImageReplacedReason =
    QT_TRANSLATE_NOOP("reason", "the disk image was replaced or removed since Tovaki opened it");

}  // namespace dos
