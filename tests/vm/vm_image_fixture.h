// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

// Virtual machine disk images for the tests, made and judged by QEMU's own
// qemu-img; their FAT volume judged by mtools and fsck.fat once converted
// back to raw.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vmtest {

// qemu-img convert; "" when it worked, else its output.
std::string Convert(const std::string& from, const std::string& fromFormat, const std::string& to,
                    const std::string& toFormat, const std::string& options = "");

// qemu-img check: "" when it reports no corruption (leaked clusters are
// harmless) or the format has no check, else its output.
std::string QemuCheck(const std::string& image, const std::string& format);

// The image's disk converted to the raw file `path`, seen through mtools;
// volumeOffset: where its FAT volume starts.
class RawView {
 public:
  RawView(const std::string& image, const std::string& format, const std::string& path, uint64_t volumeOffset);
  std::string type(const std::string& name) const;        // mtype; "?" + output when it fails
  std::string attributes(const std::string& name) const;  // the letters mattrib shows
  std::string fsck() const;                               // "" when fsck.fat -n is content

 private:
  std::string path_;
  uint64_t offset_;
  std::string mtools() const;
};

// The processes of QEMU's programs (qemu-nbd, qemu-img) whose command
// line names path.
std::vector<pid_t> QemuProcessesOn(const std::string& path);

// The Debian name of a qemu-img format, as the messages name it.
std::string FormatName(const std::string& qemuFormat);

}  // namespace vmtest
