// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "image_drive.h"
#include "platform/dos/reason.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

#include "platform/dos/fat/disk_container.h"
#include "platform/dos/fat/fat_volume.h"
#include "platform/dos/fd.h"
#include "platform/dos/image/block_device.h"
#include "platform/dos/image/image_identity.h"
#include "platform/dos/vm/nbd_image_io.h"
#include "platform/dos/vm/qemu_files.h"
#include "platform/dos/vm/qemu_tools.h"
#include "platform/dos/fat/vm_format.h"

namespace dos {

namespace {

using fat::FatVolume;

// Open-file-description locks on the whole file: the kind QEMU takes on
// its disk images, so a running machine and we keep out of each other's way.
// A refusal is -kNotReady: without the lock nothing is safe, whatever kept
// us from it; only the reason differs, someone else holding a lock or the
// host unable to lock this file at all.
Result LockWhole(int fd, short type) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;
  if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return {};
  const int err = errno;
  return Failure(kNotReady, (err == EAGAIN || err == EACCES) ? std::string(kImageInUseReason)
                                                             : ReasonWith(kReasonCannotLockImage, {std::strerror(err)}));
}

// True when some other open file description holds any lock on the file.
bool LockedByOther(int fd) {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;
  if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;
  return fl.l_type != F_UNLCK;
}

fat::DosStamp Now() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&t, &local)) return fat::ToDosStamp(1980, 1, 1, 0, 0, 0);
  return fat::ToDosStamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                         local.tm_sec);
}

// QEMU's look at a served image before any server starts on it: which
// files it opens, and unless only looking, its check. Both again at every
// access: the files may have changed since the last one.
// -kNotReady when QEMU's image lock was refused.
Result VetServed(const vm::ServedImage& image, bool lookOnly) {
  if (Result r = vm::InspectImageFiles(image, lookOnly); !r.ok() || lookOnly) return r;
  return vm::CheckImage(image);
}

// The refusal of QEMU's image lock: another program has the image open.
bool LockRefused(const Result& r) { return r.code == -kNotReady; }

// A raw image, and the sectors behind an emulator's disk header
// (container), are read and written in place; any other format through a
// server of its own (nbd_), started for each access.
class ImageDrive final : public Drive {
 public:
  ImageDrive(std::string name, const std::string& path, Fd fd, bool writable,
             std::unique_ptr<vm::NbdImageIo> nbd = nullptr, std::string format = "",
             const fat::DiskContainer* container = nullptr)
      : name_(std::move(name)),
        fd_(std::move(fd)),
        identity_(path, fd_.get()),
        io_(fd_.get(), writable),
        nbd_(std::move(nbd)),
        format_(std::move(format)) {
    if (container) window_.emplace(io_, container->dataOffset, container->dataBytes);
  }
  ImageDrive(const ImageDrive&) = delete;
  ImageDrive& operator=(const ImageDrive&) = delete;

  // Finds the FAT volume; a served image's server is stopped after.
  Result openVolume(int partition, const fat::DiskGeometry* chs) {
    auto opened = FatVolume::Open(io(), partition, chs);
    volume_ = std::move(opened.value);
    if (nbd_) nbd_->disconnect();
    return opened.result;
  }
  bool pc98() const { return volume_ && volume_->location().pc98; }
  const std::string& format() const { return format_; }
  bool inUse() const { return LockedByOther(fd_.get()); }
  // What was read while another program held the image is not what the
  // image holds: nothing is written on the strength of it, however free
  // the image is later.
  void openedInUse() { openedInUse_ = true; }
  bool wasInUseAtOpen() const { return openedInUse_; }
  // The file opened read-only: the user may not write it, or its mount is
  // read-only.
  bool readOnly() const { return !io_.writable(); }

  // An access holds the image's lock (or its server) throughout; a call
  // outside an access is an access of its own, so the image is never read
  // or written without the lock.
  Result openAccess() override {
    // A file put in the image's place, or none there, is not the drive we
    // opened: nothing is read from or written to the old one.
    if (Result there = identity_.stillThere(); !there.ok()) return there;
    if (nbd_) {
      if (Result r = startServer(); !r.ok()) return r;
      return volume_->refresh();
    }
    // A read-write descriptor takes the write lock; a read-only one cannot,
    // so it checks that nobody holds one and keeps others from writing.
    const Result lock = io_.writable()         ? LockWhole(fd_.get(), F_WRLCK)
                        : LockedByOther(fd_.get()) ? Failure(kNotReady, kImageInUseReason)
                                                   : LockWhole(fd_.get(), F_RDLCK);
    locked_ = lock.ok();
    if (!locked_) return lock;
    return volume_->refresh();
  }

  void closeAccess(bool) override {
    if (locked_ || (nbd_ && nbd_->connected())) writeHeldAttributes();
    held_.clear();
    if (nbd_) nbd_->disconnect();
    if (locked_) LockWhole(fd_.get(), F_UNLCK);
    locked_ = false;
  }

  Result findFirst(std::string_view path, uint16_t attrMask, SearchRec& rec) override {
    return withAccess([&]() -> Result {
      std::array<char, 11> pattern;
      if (Result r = rootName(path, true, pattern); !r.ok()) return r;
      fat::RootEntry e;
      if (Result r = volume_->find(pattern, attrMask, e); !r.ok()) return r;
      rec.attr = attrOf(e);
      rec.size = e.size();
      rec.name = fat::DisplayName(e.name());
      return {};
    });
  }

  Result getAttr(std::string_view path) override {
    return withAccess([&]() -> Result {
      fat::RootEntry e;
      if (Result r = lookUp(path, e); !r.ok()) return r;
      return Result{attrOf(e), {}};
    });
  }

  Result setAttr(std::string_view path, uint16_t attr) override {
    return withAccess([&]() -> Result {
      fat::RootEntry e;
      if (Result r = lookUp(path, e); !r.ok()) return r;
      // As DOS: the directory and volume bits are not the caller's to
      // change; the reserved bits 6 and 7 are kept as they are.
      constexpr uint8_t kFixed = faDirectory | faVolumeID;
      if ((attr & kFixed) != (e.attr() & kFixed)) return Failure(kAccessDenied, QT_TRANSLATE_NOOP("reason", "that attribute cannot be set"));
      const uint8_t wanted = static_cast<uint8_t>((attr & 0x27) | (e.attr() & 0xD8));
      if (!io().writable()) return Failure(kAccessDenied, QT_TRANSLATE_NOOP("reason", "the disk image is read-only"));
      if (openedInUse_) return Failure(kNotReady, kImageWasInUseReason);
      // Held until the access ends: a replace needs no attribute lifted,
      // so the entry never carries the access's archive-only state, and a
      // process killed in the middle leaves the file its own attributes.
      held_.hold(e.name(), wanted);
      return {};
    });
  }

  Result readFile(std::string_view path, std::string& bytes) override {
    return withAccess([&]() -> Result {
      fat::RootEntry e;
      if (Result r = lookUp(path, e); !r.ok()) return r;
      if (e.size() > kMaxWholeFileSize) return RefuseTooLarge(e.size());
      return volume_->readFile(e, bytes);
    });
  }

  Result replaceFile(std::string_view path, std::string_view bytes) override {
    return withAccess([&]() -> Result {
      std::array<char, 11> name;
      if (Result r = rootName(path, false, name); !r.ok()) return r;
      if (openedInUse_) return Failure(kNotReady, kImageWasInUseReason);
      // Checked again right before writing: the access may have been long.
      if (Result there = identity_.stillThere(); !there.ok()) return there;
      return volume_->replaceFile(name, bytes, Now());
    });
  }

  std::string describe() const override { return name_; }

 private:
  fat::ImageIo& io() {
    if (nbd_) return *nbd_;
    if (window_) return *window_;
    return io_;
  }

  // QEMU takes its own locks as the server opens the image; a lock someone
  // else holds is seen first, so no server starts against a running machine.
  Result startServer() {
    if (LockedByOther(fd_.get())) return Failure(kNotReady, kImageInUseReason);
    Result r = VetServed(nbd_->image(), false);
    if (r.ok()) r = nbd_->connect();
    if (r.ok()) return {};
    return Failure(kNotReady, r.reason.empty() || LockRefused(r) ? std::string(kImageInUseReason)
                                                                 : ReasonWith(kReasonServedImage, {format_, r.reason}));
  }

  // The attribute byte as this access sees it.
  uint8_t attrOf(const fat::RootEntry& e) const {
    return static_cast<uint8_t>(held_.find(e.name()).value_or(e.attr()));
  }

  // The attributes set during the access reach the image at its end, one
  // directory sector write each where they differ from the entry's. A
  // failure leaves the entry as it is, with its own attributes.
  void writeHeldAttributes() {
    if (!identity_.stillThere().ok()) return;
    held_.release([&](const std::array<char, 11>& name, uint16_t attr) {
      fat::RootEntry e;
      if (!volume_->find(name, faAnyFile, e).ok() || e.attr() == attr) return;
      volume_->setAttr(e, static_cast<uint8_t>(attr));
    });
  }

  static Result rootName(std::string_view path, bool wildcards, std::array<char, 11>& out) {
    if (path.empty() || path[0] != '\\') return Failure(kPathNotFound, QT_TRANSLATE_NOOP("reason", "path not found"));
    path.remove_prefix(1);
    if (path.find('\\') != std::string_view::npos)
      return Failure(kPathNotFound, QT_TRANSLATE_NOOP("reason", "only the root directory of a disk image is reached"));
    const auto name = fat::ToStoredName(path, wildcards);
    if (!name) return Failure(path.empty() ? kPathNotFound : kFileNotFound, QT_TRANSLATE_NOOP("reason", "not a DOS file name"));
    out = *name;
    return {};
  }

  Result lookUp(std::string_view path, fat::RootEntry& e) {
    std::array<char, 11> name;
    if (Result r = rootName(path, false, name); !r.ok()) return r;
    return volume_->find(name, faAnyFile, e);
  }

  std::string name_;
  Fd fd_;
  HostFileIdentity identity_;
  fat::FileImageIo io_;
  std::optional<fat::WindowImageIo> window_;  // the sectors behind a container's header
  std::unique_ptr<vm::NbdImageIo> nbd_;
  std::string format_;  // for messages: "qcow2"; "" for a raw image
  std::unique_ptr<FatVolume> volume_;
  bool locked_ = false;
  bool openedInUse_ = false;
  HeldAttributes<std::array<char, 11>> held_;  // by stored name
};

// What the file's own bytes say it is: an emulator's disk behind a header,
// or a format (raw among them). Its start and end are read once for both.
struct FileKind {
  fat::ContainerProbe container;
  vm::FormatProbe format;
};
static_assert(fat::kContainerHeadBytes <= vm::kFormatHeadBytes);

FileKind ProbeKind(int fd, uint64_t size) {
  std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(size, vm::kFormatHeadBytes)));
  std::vector<uint8_t> tail(static_cast<size_t>(std::min<uint64_t>(size, vm::kFormatTailBytes)));
  fat::FileImageIo file(fd, false);
  if (file.read(0, head) != 0 || file.read(size - tail.size(), tail) != 0) return {};
  FileKind kind;
  kind.container =
      fat::ProbeDiskContainer(std::span(head).first(std::min(head.size(), fat::kContainerHeadBytes)), size);
  if (!kind.container.container && kind.container.refusal.empty()) kind.format = vm::DetectVmFormat(head, tail);
  return kind;
}

// A served image is looked over by QEMU before anything reads it, and
// opened once to find its FAT volume. An image in use by another program
// is only looked at (read-only, shared), as a raw one is read without its
// lock.
Opened<std::unique_ptr<vm::NbdImageIo>> OpenServed(const vm::ServedImage& image, int fd, bool writable,
                                                   const vm::FormatProbe& probe, bool& inUse) {
  const std::string format = vm::VmFormatName(probe.format);
  if (!probe.refusal.empty()) return Failure(kGeneralFailure, probe.refusal);
  if (vm::FindProgram("qemu-nbd").empty()) {
    return Failure(kGeneralFailure, ReasonWith(kReasonNeedsQemuNbd, {format, vm::kQemuToolsPackage}));
  }
  inUse = LockedByOther(fd);
  Result r = VetServed(image, inUse);
  if (LockRefused(r) && !inUse) {
    inUse = true;
    r = VetServed(image, true);
  }
  if (!r.ok()) return Failure(kGeneralFailure, ReasonWith(kReasonServedImage, {format, r.reason}));
  auto nbd = std::make_unique<vm::NbdImageIo>(image, writable);
  r = nbd->connect(inUse);
  if (LockRefused(r) && !inUse) {
    inUse = true;
    r = nbd->connect(true);
  }
  if (!r.ok()) return Failure(kGeneralFailure, ReasonWith(kReasonServedImage, {format, r.reason}));
  return nbd;
}

// The file an open descriptor is, by its real path; "" when the kernel
// cannot say.
std::string RealPathOf(int fd) {
  char buf[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf - 1);
  if (n <= 0 || buf[0] != '/') return "";
  return std::string(buf, static_cast<size_t>(n));
}

}  // namespace

bool IsPc98Disk(const Drive& drive) {
  const auto* image = dynamic_cast<const ImageDrive*>(&drive);
  return image && image->pc98();
}

std::string ImageFormatOf(const Drive& drive) {
  const auto* image = dynamic_cast<const ImageDrive*>(&drive);
  if (!image) return {};
  for (auto f : {vm::VmFormat::Qcow2, vm::VmFormat::Vdi, vm::VmFormat::Vhd, vm::VmFormat::Vhdx, vm::VmFormat::Vmdk,
                 vm::VmFormat::Parallels, vm::VmFormat::Qed}) {
    if (image->format() == vm::VmFormatName(f)) return vm::QemuDriverName(f);
  }
  return vm::QemuDriverName(vm::VmFormat::Raw);
}

bool WasInUseAtOpen(const Drive& drive) {
  const auto* image = dynamic_cast<const ImageDrive*>(&drive);
  return image && image->wasInUseAtOpen();
}

bool IsReadOnlyImage(const Drive& drive) {
  const auto* image = dynamic_cast<const ImageDrive*>(&drive);
  return image && image->readOnly();
}

Opened<std::unique_ptr<Drive>> OpenImageDrive(const std::string& path, int partition) {
  if (partition < 0 || partition > kMaxPartition) {
    return Failure(kGeneralFailure, ReasonWith(kReasonNoPartition, {std::to_string(partition)}));
  }
  bool writable = true;
  auto file = OpenDiskFile(path, writable);
  if (!file.ok()) return file.result;
  Fd fd = std::move(file.value);
  struct stat st {};
  ::fstat(fd.get(), &st);
  const bool device = S_ISBLK(st.st_mode);
  if (device) st.st_size = static_cast<off_t>(fat::FileImageIo(fd.get(), false).size());
  const std::string name = partition ? path + "@" + std::to_string(partition) : path;
  const FileKind kind = ProbeKind(fd.get(), static_cast<uint64_t>(st.st_size));
  const fat::ContainerProbe& container = kind.container;
  const vm::FormatProbe& probe = kind.format;
  if (!container.refusal.empty()) return Failure(kGeneralFailure, container.refusal);
  std::unique_ptr<ImageDrive> drive;
  const fat::DiskGeometry* chs = nullptr;
  bool inUse = false;
  if (container.container) {
    drive = std::make_unique<ImageDrive>(name, path, std::move(fd), writable, nullptr, "", &*container.container);
    chs = &container.container->geometry;
  } else if (probe.format == vm::VmFormat::Raw) {
    drive = std::make_unique<ImageDrive>(name, path, std::move(fd), writable);
  } else if (device) {
    // QEMU's look at the files an image opens is made for files.
    return Failure(kGeneralFailure, ReasonWith(kReasonServedImage, {vm::VmFormatName(probe.format),
                                                                    QT_TRANSLATE_NOOP("reason", "on a block device, Tovaki opens raw disks only")}));
  } else {
    vm::ServedImage image;
    image.path = RealPathOf(fd.get());
    image.folder = image.path.substr(0, std::max<size_t>(image.path.rfind('/'), 1));
    image.format = probe.format;
    image.owner = st.st_uid;
    image.group = st.st_gid;
    if (image.path.empty()) {
      return Failure(kGeneralFailure, QT_TRANSLATE_NOOP("reason", "cannot tell where the disk image is"));
    }
    auto served = OpenServed(image, fd.get(), writable, probe, inUse);
    if (!served.ok()) return served.result;
    drive = std::make_unique<ImageDrive>(name, path, std::move(fd), writable, std::move(served.value),
                                         vm::VmFormatName(probe.format));
  }
  if (Result r = drive->openVolume(partition, chs); !r.ok()) return r;
  if (inUse || drive->inUse()) drive->openedInUse();
  return {std::move(drive)};
}

}  // namespace dos
