// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "image_drive.h"
#include "platform/dos/reason.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>
#include <future>
#include <optional>
#include <vector>

#include "platform/dos/fat/disk_container.h"
#include "platform/dos/fat/fat_volume.h"
#include "platform/dos/fd.h"
#include "platform/dos/image/block_device.h"
#include "platform/dos/image/image_identity.h"
#include "platform/dos/vm/alarm.h"
#include "platform/dos/vm/confine.h"
#include "platform/dos/vm/nbd_image_io.h"
#include "platform/dos/vm/nbd_library.h"
#include "platform/dos/vm/qemu_files.h"
#include "platform/dos/vm/qemu_tools.h"
#include "platform/dos/fat/vm_format.h"

namespace dos {

namespace {

using fat::FatVolume;

// A lock of the open-file-description kind, QEMU's kind, on len bytes
// from start (0: to the end of any file).
struct flock Range(short type, off_t start, off_t len) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = len;
  return fl;
}

// Our own lock on an image, taken before QEMU's (or the raw image's) and
// held while we use it: another Tovaki on the same image, a script run
// beside this one, waits for it instead of finding the image in use, a
// bounded time. One byte far past QEMU's lock bytes (100 to 300) and any
// FAT disk's end, of the same kind as the raw image's lock: not flock,
// which NFS turns into a whole-file lock that QEMU's and ours would
// collide with. Shared on a read-only descriptor, which cannot take a
// write lock (and never writes).
constexpr int kOwnLockSeconds = 30;
constexpr off_t kOwnLockByte = off_t{1} << 40;

int OwnLock(int fd, short type) {
  struct flock fl = Range(type, kOwnLockByte, 1);
  return ::fcntl(fd, F_OFD_SETLK, &fl) == 0 ? 0 : errno;
}

// Who holds the byte: another Tovaki holds just it; a lock over more (a
// whole-file lock) is another program's, not waited for.
bool HeldByAnotherProgram(int fd, short type) {
  struct flock fl = Range(type, kOwnLockByte, 1);
  return ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK && (fl.l_start != kOwnLockByte || fl.l_len != 1);
}

Result TakeOwnLock(int fd, bool writable) {
  const short type = writable ? F_WRLCK : F_RDLCK;
  const int err = LockWithin(
      [&] {
        const int e = OwnLock(fd, type);
        return (e == EAGAIN || e == EACCES) && HeldByAnotherProgram(fd, type) ? EBUSY : e;
      },
      std::chrono::seconds(kOwnLockSeconds));
  if (err == EBUSY) return Failure(kNotReady, kImageInUseReason);
  if (err == EWOULDBLOCK) return Failure(kNotReady, ReasonWith(kReasonHeldByTovaki, {std::to_string(kOwnLockSeconds)}));
  if (err != 0) return Failure(kNotReady, ReasonWith(kReasonCannotLockImage, {std::strerror(err)}));
  return {};
}

// A raw image's lock: the whole file, QEMU's lock bytes among it, so a
// running machine and we keep out of each other's way; all but our own
// lock's byte and one either side (the kernel would merge touching locks
// into one), so that another Tovaki finds that byte held as ours and waits.
// A refusal is -kNotReady: without the lock nothing is safe, whatever kept
// us from it; only the reason differs, someone else holding a lock or the
// host unable to lock this file at all.
Result LockWhole(int fd, short type) {
  struct flock below = Range(type, 0, kOwnLockByte - 1), above = Range(type, kOwnLockByte + 2, 0);
  int err = 0;
  if (::fcntl(fd, F_OFD_SETLK, &below) != 0) {
    err = errno;
  } else if (::fcntl(fd, F_OFD_SETLK, &above) != 0) {
    err = errno;
    struct flock undo = Range(F_UNLCK, 0, kOwnLockByte - 1);
    ::fcntl(fd, F_OFD_SETLK, &undo);
  }
  if (err == 0) return {};
  return Failure(kNotReady, (err == EAGAIN || err == EACCES)
                                ? std::string(kImageInUseReason)
                                : ReasonWith(kReasonCannotLockImage, {std::strerror(err)}));
}

// True when some other open file description holds any lock on the file.
bool LockedByOther(int fd) {
  struct flock fl = Range(F_WRLCK, 0, 0);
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

// How long a served image's server outlives an access: the accesses of one
// run (a script's, the dialog's load) follow each other closely and share
// one server; a dialog left open keeps no lock on the image.
constexpr auto kServerLinger = std::chrono::milliseconds(1500);

// The image file as a check saw it: the same file, neither grown nor
// written since, needs no check again.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = -1;
  timespec modified{}, changed{};
  bool operator==(const FileStamp& o) const {
    return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec;
  }
};

FileStamp StampOf(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return {};
  return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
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
  ~ImageDrive() override {
    linger_.reset();
    stopServing();
  }
  ImageDrive(const ImageDrive&) = delete;
  ImageDrive& operator=(const ImageDrive&) = delete;

  // A served image's first server, read-only: looked over by QEMU before
  // anything reads it. An image in use by another program is only looked
  // at (shared, QEMU's locking off), as a raw one is read without its lock.
  Result serveFirst(bool& inUse) {
    // Another program's lock is seen below: the image is then only looked at.
    const Result own = TakeOwnLock(fd_.get(), io_.writable());
    if (!own.ok() && own.reason != kImageInUseReason) return own;
    ownLocked_ = own.ok();
    // The client library loads while QEMU looks the image over.
    std::future<Result> client = std::async(std::launch::async, vm::nbdlib::Load);
    inUse = LockedByOther(fd_.get());
    Result r = vet(inUse);
    if (LockRefused(r) && !inUse) {
      inUse = true;
      r = vet(true);
    }
    const Result loaded = client.get();
    if (r.ok()) r = loaded;
    if (r.ok()) r = connect(inUse, false);
    if (LockRefused(r) && !inUse) {
      inUse = true;
      r = connect(true, false);
    }
    if (!r.ok()) return Failure(kGeneralFailure, ReasonWith(kReasonServedImage, {format_, r.reason}));
    servedStamp_ = StampOf(fd_.get());
    return {};
  }

  // Finds the FAT volume; a served image's server lingers after.
  Result openVolume(int partition, const fat::DiskGeometry* chs) {
    auto opened = FatVolume::Open(io(), partition, chs);
    volume_ = std::move(opened.value);
    if (nbd_) linger();
    return opened.result;
  }
  bool pc98() const { return volume_ && volume_->location().pc98; }
  const std::string& format() const { return format_; }
  // Another program holds the image: our own server's locks are not
  // another program's, and another Tovaki's access is waited for first.
  bool inUse() {
    if (nbd_) return !nbd_->connected() && LockedByOther(fd_.get());
    if (!TakeOwnLock(fd_.get(), io_.writable()).ok()) return true;
    const bool other = LockedByOther(fd_.get());
    OwnLock(fd_.get(), F_UNLCK);
    return other;
  }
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
      if (linger_) linger_->disarm();
      if (Result r = startServer(false); !r.ok()) return r;
      return volume_->refresh();
    }
    if (Result r = TakeOwnLock(fd_.get(), io_.writable()); !r.ok()) return r;
    ownLocked_ = true;
    // A read-write descriptor takes the write lock; a read-only one cannot,
    // so it checks that nobody holds one and keeps others from writing.
    const Result lock = io_.writable()             ? LockWhole(fd_.get(), F_WRLCK)
                        : LockedByOther(fd_.get()) ? Failure(kNotReady, kImageInUseReason)
                                                   : LockWhole(fd_.get(), F_RDLCK);
    locked_ = lock.ok();
    if (!locked_) return lock;
    return volume_->refresh();
  }

  void closeAccess(bool) override {
    if (locked_ || (nbd_ && nbd_->connected())) writeHeldAttributes();
    held_.clear();
    if (locked_) LockWhole(fd_.get(), F_UNLCK);
    locked_ = false;
    if (nbd_) {
      linger();
    } else {
      stopServing();
    }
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
      if ((attr & kFixed) != (e.attr() & kFixed))
        return Failure(kAccessDenied, QT_TRANSLATE_NOOP("reason", "that attribute cannot be set"));
      const uint8_t wanted = static_cast<uint8_t>((attr & 0x27) | (e.attr() & 0xD8));
      if (!io_.writable()) return Failure(kAccessDenied, QT_TRANSLATE_NOOP("reason", "the disk image is read-only"));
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
      if (Result r = writableNow(); !r.ok()) return r;
      const Result r = volume_->replaceFile(name, bytes, Now());
      if (r.ok() || !nbd_ || nbd_->serving()) return r;
      // The server ended in the middle (killed, or by the watchdog): it may
      // have written all of it. Looked at through a new one, the file as
      // it was meant to be is a save.
      fat::RootEntry e;
      std::string now;
      if (writableNow().ok() && volume_->find(name, faAnyFile, e).ok() && volume_->readFile(e, now).ok() &&
          now == bytes) {
        return {};
      }
      return r;
    });
  }

  void letGo() override {
    if (!nbd_ || inAccess()) return;
    if (linger_) linger_->disarm();
    stopServing();
  }

  std::string describe() const override { return name_; }

 private:
  fat::ImageIo& io() {
    if (nbd_) return *nbd_;
    if (window_) return *window_;
    return io_;
  }

  // QEMU's look at a served image before a server starts on it: which
  // files it opens, and unless only looking, its check. Again only when the
  // image file is another or has changed since the last look.
  // -kNotReady when QEMU's image lock was refused.
  Result vet(bool lookOnly) {
    const FileStamp now = StampOf(fd_.get());
    if (vetted_ && *vetted_ == now && (checked_ || lookOnly)) return {};
    vetted_.reset();
    if (Result r = vm::InspectImageFiles(nbd_->image(), lookOnly, files_); !r.ok()) return r;
    if (!lookOnly) {
      vm::Confinement walls;
      if (Result r = vm::WallsFor(nbd_->image(), files_, false, walls); !r.ok()) return r;
      if (Result r = vm::CheckImage(nbd_->image(), walls); !r.ok()) return r;
    }
    vetted_ = now;
    checked_ = !lookOnly;
    return {};
  }

  Result connect(bool lookOnly, bool writing) {
    vm::Confinement walls;
    if (Result r = vm::WallsFor(nbd_->image(), files_, writing, walls); !r.ok()) return r;
    return nbd_->connect(lookOnly, writing, walls);
  }

  // QEMU takes its own locks as the server opens the image; ours is taken
  // first, then a lock someone else holds is seen, so no server starts
  // against a running machine. Read-only unless writing.
  Result startServer(bool writing) {
    // The server of the last access serves this one too, unless it only
    // looks, or the image changed beneath it (not through it).
    if (nbd_->serving() && !nbd_->lookingOnly() && StampOf(fd_.get()) == servedStamp_ &&
        (nbd_->writable() || !writing)) {
      return {};
    }
    if (!ownLocked_) {
      if (Result r = TakeOwnLock(fd_.get(), io_.writable()); !r.ok()) return r;
      ownLocked_ = true;
    }
    nbd_->disconnect();  // the read-only one, when the access is to write
    if (LockedByOther(fd_.get())) return Failure(kNotReady, kImageInUseReason);
    Result r = vet(false);
    if (r.ok()) r = connect(false, writing);
    if (r.ok()) {
      servedStamp_ = StampOf(fd_.get());
      return {};
    }
    return Failure(kNotReady, r.reason.empty() || LockRefused(r) ? std::string(kImageInUseReason)
                                                                 : ReasonWith(kReasonServedImage, {format_, r.reason}));
  }

  // Before the first write of an access: a served image's server is
  // started again, for writing, and the volume read anew through it.
  Result writableNow() {
    if (!nbd_ || (nbd_->serving() && nbd_->writable())) return {};
    if (Result r = startServer(true); !r.ok()) return r;
    return volume_->refresh();
  }

  // After an access: what changed the image since the server started was
  // the server (it has held the image throughout), so neither it nor the
  // check is done again for that; the server ends after kServerLinger
  // without an access.
  void linger() {
    if (!nbd_->serving()) {
      stopServing();
      return;
    }
    const FileStamp now = StampOf(fd_.get());
    if (vetted_ && *vetted_ == servedStamp_) vetted_ = now;
    servedStamp_ = now;
    if (!linger_) linger_ = std::make_unique<vm::Alarm>([this] { stopServing(); });
    linger_->arm(kServerLinger);
  }

  // The server, and with it QEMU's locks, and then ours, let go.
  void stopServing() {
    if (nbd_) nbd_->disconnect();
    if (ownLocked_) OwnLock(fd_.get(), F_UNLCK);
    ownLocked_ = false;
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
      if (!writableNow().ok() || !volume_->find(name, faAnyFile, e).ok()) return;
      volume_->setAttr(e, static_cast<uint8_t>(attr));
    });
  }

  static Result rootName(std::string_view path, bool wildcards, std::array<char, 11>& out) {
    if (path.empty() || path[0] != '\\') return Failure(kPathNotFound, QT_TRANSLATE_NOOP("reason", "path not found"));
    path.remove_prefix(1);
    if (path.find('\\') != std::string_view::npos)
      return Failure(kPathNotFound, QT_TRANSLATE_NOOP("reason", "only the root directory of a disk image is reached"));
    const auto name = fat::ToStoredName(path, wildcards);
    if (!name)
      return Failure(path.empty() ? kPathNotFound : kFileNotFound, QT_TRANSLATE_NOOP("reason", "not a DOS file name"));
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
  vm::ImageFiles files_;             // what the last look approved
  std::optional<FileStamp> vetted_;  // the image file as that look saw it
  bool checked_ = false;             // and qemu-img check passed it
  FileStamp servedStamp_;            // the image file as the running server left it
  bool ownLocked_ = false;
  bool locked_ = false;
  // The server between accesses: stopped by linger_ unless an access
  // comes first (its disarm waits for a stop under way).
  std::unique_ptr<vm::Alarm> linger_;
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
    return Failure(kGeneralFailure,
                   ReasonWith(kReasonServedImage,
                              {vm::VmFormatName(probe.format),
                               QT_TRANSLATE_NOOP("reason", "on a block device, Tovaki opens raw disks only")}));
  } else {
    const std::string format = vm::VmFormatName(probe.format);
    if (!probe.refusal.empty()) {
      return Failure(kGeneralFailure, probe.refusal);
    }
    if (vm::FindProgram("qemu-nbd").empty()) {
      return Failure(kGeneralFailure, ReasonWith(kReasonNeedsQemuNbd, {format, vm::kQemuToolsPackage}));
    }
    vm::ServedImage image;
    image.path = RealPathOf(fd.get());
    image.folder = image.path.substr(0, std::max<size_t>(image.path.rfind('/'), 1));
    image.format = probe.format;
    image.owner = st.st_uid;
    image.group = st.st_gid;
    image.device = st.st_dev;
    image.inode = st.st_ino;
    if (image.path.empty()) {
      return Failure(kGeneralFailure, QT_TRANSLATE_NOOP("reason", "cannot tell where the disk image is"));
    }
    drive = std::make_unique<ImageDrive>(name, path, std::move(fd), writable, std::make_unique<vm::NbdImageIo>(image),
                                         format);
    if (Result r = drive->serveFirst(inUse); !r.ok()) return r;
  }
  if (Result r = drive->openVolume(partition, chs); !r.ok()) {
    if (!container.hint.empty() && r.reason == kReasonNoFatVolume) r.reason = container.hint;
    return r;
  }
  if (inUse || drive->inUse()) drive->openedInUse();
  return {std::move(drive)};
}

}  // namespace dos
