// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "vm_image_fixture.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "image/image_fixture.h"

namespace vmtest {

using imagetest::Quote;
using imagetest::Run;

// Like the other helpers here that return text, this one folds the tool's stderr into the result,
// so a test can compare with "" and have the reason printed. Paths and options are quoted; the
// format names go into the shell line bare and must be plain words.
std::string Convert(const std::string& from, const std::string& fromFormat, const std::string& to,
                    const std::string& toFormat, const std::string& options) {
  const std::string o = options.empty() ? "" : " -o " + Quote(options);
  const auto r =
      Run("qemu-img convert -f " + fromFormat + " -O " + toFormat + o + " " + Quote(from) + " " + Quote(to) + " 2>&1");
  return r.status == 0 ? "" : "qemu-img convert failed: " + r.output;
}

std::string QemuCheck(const std::string& image, const std::string& format) {
  const auto r = Run("qemu-img check -f " + format + " " + Quote(image) + " 2>&1");
  // 0 clean, 3 leaked clusters only, 63 no check for the format.
  if (r.status == 0 || r.status == 3 || r.status == 63) return "";
  return "qemu-img check: " + std::to_string(r.status) + ": " + r.output;
}

// The conversion runs once, here, so the view is a snapshot: a later write to the image does not
// show in it.
RawView::RawView(const std::string& image, const std::string& format, const std::string& path, uint64_t volumeOffset)
    : path_(path), offset_(volumeOffset) {
  const std::string failed = Convert(image, format, path, "raw");
  if (!failed.empty()) throw std::runtime_error(failed);
}

// mtools takes a byte offset after "@@", so a volume at 32256 in back.img reads as
// back.img@@32256. The result is already quoted.
std::string RawView::mtools() const { return Quote(offset_ ? path_ + "@@" + std::to_string(offset_) : path_); }

std::string RawView::type(const std::string& name) const {
  const auto r = Run("mtype -i " + mtools() + " " + Quote("::" + name) + " 2>&1");
  return r.status == 0 ? r.output : "?" + r.output;
}

std::string RawView::attributes(const std::string& name) const { return imagetest::MattribLetters(mtools(), name); }

std::string RawView::fsck() const {
  std::string target = path_;
  if (offset_) {
    // fsck.fat checks whole files only: give it the volume alone.
    target = path_ + ".vol";
    // skip counts 512-byte blocks, so the offset must be a multiple of 512: 32256 gives skip=63.
    // The copy runs to the end of the disk.
    Run("dd if=" + Quote(path_) + " of=" + Quote(target) + " bs=512 skip=" + std::to_string(offset_ / 512) +
        " conv=sparse status=none");
  }
  const auto r = Run("fsck.fat -n " + Quote(target) + " 2>&1");
  if (offset_) std::filesystem::remove(target);
  size_t lines = 0;
  for (char c : r.output) lines += c == '\n';
  // A clean run prints two lines, the version and the summary. More lines mean a finding, even
  // with exit status 0.
  if (r.status == 0 && lines <= 2) return "";
  return r.output.empty() ? "fsck.fat failed" : r.output;
}

std::vector<pid_t> QemuProcessesOn(const std::string& path) {
  std::vector<pid_t> found;
  DIR* d = ::opendir("/proc");
  if (!d) return found;
  while (const dirent* e = ::readdir(d)) {
    // atol gives 0 for names that are not numbers, which drops the other entries of /proc.
    const pid_t pid = static_cast<pid_t>(std::atol(e->d_name));
    if (pid <= 0) continue;
    // Read by hand: a process that ends meanwhile fails the read.
    std::string cmdline;
    const int fd = ::open((std::string("/proc/") + e->d_name + "/cmdline").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) cmdline.append(buf, static_cast<size_t>(n));
    ::close(fd);
    const std::string program = cmdline.substr(0, cmdline.find('\0'));
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    const std::string base = program.substr(program.rfind('/') + 1);
    // A plain substring match over all arguments: /tmp/a also finds a process working on
    // /tmp/a.vm.
    if ((base == "qemu-nbd" || base == "qemu-img") && cmdline.find(path) != std::string::npos) found.push_back(pid);
  }
  ::closedir(d);
  return found;
}

// A name not listed, such as qcow2, comes back unchanged.
std::string FormatName(const std::string& qemuFormat) {
  if (qemuFormat == "vdi") return "VDI";
  if (qemuFormat == "vpc") return "VHD";
  if (qemuFormat == "vhdx") return "VHDX";
  if (qemuFormat == "vmdk") return "VMDK";
  if (qemuFormat == "parallels") return "Parallels";
  if (qemuFormat == "qed") return "QED";
  return qemuFormat;
}

}  // namespace vmtest
