// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "platform/dos/hostdir_drive.h"
#include "platform/dos/reason.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/dos/ascii.h"
#include "host_attr.h"
#include "host_fd.h"
#include "host_path.h"

namespace dos {

namespace {

constexpr uint16_t kSettable = faReadOnly | faHidden | faSysFile | faArchive;

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Which names are ours: ".tovaki-" and six letters or digits.
constexpr std::string_view kTempPrefix = ".tovaki-";
constexpr size_t kTempNameLength = 14;

bool IsOurTempName(std::string_view name) {
  return name.size() == kTempNameLength && name.substr(0, kTempPrefix.size()) == kTempPrefix;
}

std::string NewTempName() {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[kTempNameLength - kTempPrefix.size()] = {};
  if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    const auto seed = static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(::time(nullptr));
    for (size_t i = 0; i < sizeof random; ++i) random[i] = static_cast<unsigned char>(seed >> (i * 5));
  }
  std::string name(kTempPrefix);
  for (unsigned char r : random) name += kChars[r % (sizeof kChars - 1)];
  return name;
}

bool HasCapability(int cap) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  return (data[cap / 32].effective & (1u << (cap % 32))) != 0;
}

// Whether this process may change the mode of a file like st (as the
// owner, or with the capability that lets root do it).
bool MayChangeMode(const struct stat& st) { return ::geteuid() == st.st_uid || HasCapability(CAP_FOWNER); }

// Temporary files of ours that nobody holds: a save killed before its
// rename leaves one. The writer holds a lock on its file until the rename.
void RemoveStaleTemps(int dirFd) {
  Fd listing(::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!listing.ok()) return;
  DIR* d = ::fdopendir(listing.get());
  if (!d) return;
  listing.release();
  std::vector<std::string> stale;
  while (const dirent* e = ::readdir(d)) {
    if (!IsOurTempName(e->d_name)) continue;
    Fd f(::openat(::dirfd(d), e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (!f.ok() || ::fstat(f.get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::flock(f.get(), LOCK_EX | LOCK_NB) == 0) stale.emplace_back(e->d_name);
  }
  for (const std::string& name : stale) ::unlinkat(::dirfd(d), name.c_str(), 0);
  ::closedir(d);
}

constexpr const char* kOutsideReason = QT_TRANSLATE_NOOP("reason", "the name leads outside the drive");
constexpr const char* kReplacedReason = QT_TRANSLATE_NOOP("reason", "the drive folder was replaced or removed");

// Errors of a name opened beneath the root: one that leads outside is as
// missing as one that is not there.
Result FailOpen(int err, int16_t notFound = kFileNotFound) {
  if (err == EXDEV) return Failure(notFound, kOutsideReason);
  return HostFail(err, notFound);
}

class HostDirDrive final : public Drive {
 public:
  explicit HostDirDrive(std::string root) : root_(std::move(root)) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
    // The folder named now is the drive for the whole run; every name is
    // resolved beneath this descriptor.
    rootFd_.reset(::open(root_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!rootFd_.ok() || ::fstat(rootFd_.get(), &rootSt_) != 0) {
      rootError_ = std::strerror(errno);
      rootFd_.reset();
    }
    attrs_ = AttrStoreFor(rootFd_.get());
  }

  Result findFirst(std::string_view path, uint16_t attrMask, SearchRec& rec) override {
    return withAccess([&]() -> Result {
      Entry e;
      if (Result r = openNamed(path, kFileNotFound, QT_TRANSLATE_NOOP("reason", "No such file or directory"), e);
          !r.ok())
        return r;
      const auto& [l, fd, st] = e;
      // A host directory has no volume label.
      if (attrMask == faVolumeID)
        return Failure(kFileNotFound, QT_TRANSLATE_NOOP("reason", "No such file or directory"));
      const Result attr = attrOf(l.rel, fd.get(), st);
      if (!attr.ok()) return attr;
      // Hidden, system and directory entries show only when the mask admits them.
      if (static_cast<uint16_t>(attr.code) & (faHidden | faSysFile | faDirectory) & ~attrMask) {
        return Failure(kFileNotFound, QT_TRANSLATE_NOOP("reason", "No such file or directory"));
      }
      rec.attr = static_cast<uint8_t>(attr.code);
      rec.size = S_ISDIR(st.st_mode)                           ? 0
                 : st.st_size > static_cast<off_t>(UINT32_MAX) ? UINT32_MAX
                                                               : static_cast<uint32_t>(st.st_size);
      rec.name.clear();
      for (char c : l.name) rec.name += UpperAscii(c);
      return {};
    });
  }

  Result getAttr(std::string_view path) override {
    return withAccess([&]() -> Result {
      Entry e;
      if (Result r =
              openNamed(path, kPathNotFound, QT_TRANSLATE_NOOP("reason", "the root directory has no attributes"), e);
          !r.ok())
        return r;
      return attrOf(e.l.rel, e.fd.get(), e.st);
    });
  }

  Result setAttr(std::string_view path, uint16_t attr) override {
    // Inside an access the change is kept here and reaches the file when
    // the access ends, and only if the attributes then differ from the
    // file's own: lifting them for the access and putting them back writes
    // nothing, so a program killed in between leaves them as they were.
    const bool defer = inAccess();
    return withAccess([&]() -> Result {
      Entry e;
      if (Result r =
              openNamed(path, kPathNotFound, QT_TRANSLATE_NOOP("reason", "the root directory has no attributes"), e);
          !r.ok())
        return r;
      // DOS refuses to make an entry a directory or a volume label this way;
      // a directory's word as read back, directory bit and all, puts back
      // what it had.
      const uint16_t own = S_ISDIR(e.st.st_mode) ? faDirectory : 0;
      if (attr & ~(kSettable | own))
        return Failure(kAccessDenied, QT_TRANSLATE_NOOP("reason", "these attributes cannot be set"));
      if (defer) {
        held_.hold(e.l.rel, static_cast<uint16_t>(attr | own));
        return {};
      }
      return attrs_->set(e.fd.get(), e.st, attr & kSettable);
    });
  }

  Result readFile(std::string_view path, std::string& bytes) override {
    return withAccess([&]() -> Result {
      Lookup l;
      if (Result r = lookup(path, l); !r.ok()) return r;
      if (l.isRoot) return Failure(kAccessDenied, QT_TRANSLATE_NOOP("reason", "Is a directory"));
      NoteFileOpen();
      Fd fd(OpenBeneath(rootFd_.get(), l.rel, O_RDONLY | O_NOCTTY | O_NONBLOCK));
      if (!fd.ok()) return FailOpen(errno);
      struct stat st {};
      if (::fstat(fd.get(), &st) != 0) return HostFail(errno);
      // A device or a pipe under the name would never end.
      if (!S_ISREG(st.st_mode)) {
        return Failure(kAccessDenied, S_ISDIR(st.st_mode) ? QT_TRANSLATE_NOOP("reason", "Is a directory")
                                                          : QT_TRANSLATE_NOOP("reason", "not a regular file"));
      }
      if (static_cast<uint64_t>(st.st_size) > kMaxWholeFileSize)
        return RefuseTooLarge(static_cast<uint64_t>(st.st_size));
      std::string out;
      out.reserve(static_cast<size_t>(st.st_size));
      char buf[65536];
      for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
          if (errno == EINTR) continue;
          return HostFail(errno);
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        // A file that grows while it is read stops at the limit too.
        if (out.size() > kMaxWholeFileSize) return RefuseTooLarge(out.size());
      }
      bytes = std::move(out);
      return {};
    });
  }

  Result replaceFile(std::string_view path, std::string_view bytes) override {
    return withAccess([&]() -> Result {
      Lookup l;
      if (Result r = lookup(path, l, /*mayBeMissing=*/true); !r.ok()) return r;
      if (l.isRoot) return Failure(kAccessDenied, QT_TRANSLATE_NOOP("reason", "Is a directory"));
      Target t;
      if (Result r = resolveTarget(l, t); !r.ok()) return r;
      return replaceIn(t, l.rel, bytes);
    });
  }

  std::string describe() const override { return root_; }

  std::string hostPlace(std::string_view path) const override {
    Lookup l;
    if (rootFd_.ok() && lookup(path, l, true).ok()) return l.rel.empty() ? root_ : root_ + "/" + l.rel;
    std::string out = root_;
    for (char c : path) out += c == '\\' ? '/' : c;
    return out;
  }

 private:
  struct Lookup {
    std::string rel;   // host path of the entry below the root (or where it would be made)
    std::string name;  // its real name, or the DOS name when it is missing
    bool exists = false;
    bool isRoot = false;
  };

  // The file a replace writes: its directory and name, links followed.
  struct Target {
    Fd dir;
    std::string name;
    bool exists = false;
  };

  // One access holds an advisory lock on the drive folder, so that two
  // programs never interleave their steps; a call outside an access is an
  // access of its own.
  Result openAccess() override {
    if (!rootFd_.ok()) return Failure(kNotReady, rootError_);
    // The folder named at start must still be the one we hold.
    struct stat now {};
    if (::stat(root_.c_str(), &now) != 0 || now.st_dev != rootSt_.st_dev || now.st_ino != rootSt_.st_ino) {
      return Failure(kNotReady, kReplacedReason);
    }
    Fd lock(::openat(rootFd_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!lock.ok()) return Failure(kNotReady, ReasonWith(kReasonCannotLockFolder, {std::strerror(errno)}));
    while (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      if (errno == EWOULDBLOCK) return Failure(kNotReady, kFolderInUseReason);
      return Failure(kNotReady, ReasonWith(kReasonCannotLockFolder, {std::strerror(errno)}));
    }
    lock_ = std::move(lock);
    RemoveStaleTemps(rootFd_.get());
    return {};
  }

  // What the access has set for rel, or what the file keeps.
  Result attrOf(const std::string& rel, int fd, const struct stat& st) const {
    if (const auto held = held_.find(rel)) return Result{static_cast<int16_t>(*held), {}};
    return attrs_->get(fd, st);
  }

  // The attributes set during the access reach the files, where they
  // differ from the files' own.
  void closeAccess(bool opened) override {
    if (opened) {
      held_.release([&](const std::string& rel, uint16_t attr) {
        Fd fd;
        struct stat st {};
        if (!openEntry(rel, fd, st).ok()) return;
        const Result now = attrs_->get(fd.get(), st);
        if (now.ok() && static_cast<uint16_t>(now.code) == attr) return;
        attrs_->set(fd.get(), st, static_cast<uint16_t>(attr & kSettable));
      });
    }
    held_.clear();
    lock_.reset();
  }

  Result openEntry(const std::string& rel, Fd& fd, struct stat& st) const {
    fd.reset(OpenBeneath(rootFd_.get(), rel, O_PATH));
    if (!fd.ok()) return FailOpen(errno);
    if (::fstat(fd.get(), &st) != 0) return HostFail(errno);
    return {};
  }

  // An existing entry that a DOS path names, looked up and held open.
  struct Entry {
    Lookup l;
    Fd fd;
    struct stat st {};
  };

  // The root itself is no such entry: it fails with rootCode.
  Result openNamed(std::string_view path, int16_t rootCode, const char* rootReason, Entry& e) {
    if (Result r = lookup(path, e.l); !r.ok()) return r;
    if (e.l.isRoot) return Failure(rootCode, rootReason);
    return openEntry(e.l.rel, e.fd, e.st);
  }

  // Follows the links of the entry l (each resolved beneath the root) to
  // the file that is to be written, or to where a missing one is made.
  Result resolveTarget(const Lookup& l, Target& t) const {
    std::string rel = l.rel;
    for (int hops = 0; hops <= 40; ++hops) {
      const size_t slash = rel.rfind('/');
      const std::string dirRel = slash == std::string::npos ? std::string() : rel.substr(0, slash);
      t.name = slash == std::string::npos ? rel : rel.substr(slash + 1);
      t.dir.reset(OpenBeneath(rootFd_.get(), dirRel, O_RDONLY | O_DIRECTORY));
      if (!t.dir.ok() && errno == EACCES) t.dir.reset(OpenBeneath(rootFd_.get(), dirRel, O_PATH | O_DIRECTORY));
      // A link's target that leaves the drive is as missing as the file.
      if (!t.dir.ok()) return FailOpen(errno, hops > 0 && errno == EXDEV ? kFileNotFound : kPathNotFound);
      struct stat lst {};
      if (::fstatat(t.dir.get(), t.name.c_str(), &lst, AT_SYMLINK_NOFOLLOW) != 0) {
        // A link to nothing is not followed into a new file.
        if (errno == ENOENT && hops == 0) {
          t.exists = false;
          return {};
        }
        return HostFail(errno);
      }
      if (!S_ISLNK(lst.st_mode)) {
        t.exists = true;
        return {};
      }
      // Replace the file the link points at and keep the link.
      std::vector<char> buf(PATH_MAX);
      const ssize_t n = ::readlinkat(t.dir.get(), t.name.c_str(), buf.data(), buf.size());
      if (n <= 0 || static_cast<size_t>(n) >= buf.size()) return HostFail(n < 0 ? errno : ENAMETOOLONG);
      const std::string to(buf.data(), static_cast<size_t>(n));
      if (to.front() == '/') return Failure(kFileNotFound, kOutsideReason);
      rel = dirRel.empty() ? to : dirRel + "/" + to;
    }
    return HostFail(ELOOP);
  }

  Result replaceIn(Target& t, const std::string& dosRel, std::string_view bytes) {
    const int dir = t.dir.get();
    Fd oldFd;
    struct stat old {};
    if (t.exists) {
      oldFd.reset(::openat(dir, t.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
      if (!oldFd.ok() || ::fstat(oldFd.get(), &old) != 0) return HostFail(errno);
      if (!S_ISREG(old.st_mode)) {
        return Failure(kAccessDenied, S_ISDIR(old.st_mode) ? QT_TRANSLATE_NOOP("reason", "Is a directory")
                                                           : QT_TRANSLATE_NOOP("reason", "not a regular file"));
      }
      // Replacing goes round the old file's own permissions; ask them as
      // writing it in place would: DOS refuses to write a read-only file,
      // and a file that this user may not write is not theirs to replace.
      // Write permission that the access lifted only here counts as given
      // when this user could give it.
      const Result attr = attrOf(dosRel, oldFd.get(), old);
      if (!attr.ok()) return attr;
      if (attr.code & faReadOnly) return Failure(kAccessDenied, QT_TRANSLATE_NOOP("reason", "the file is read-only"));
      const bool lifted = (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 && MayChangeMode(old);
      if (!lifted && ::faccessat(dir, t.name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
        return HostFail(errno);
      }
    }
    RemoveStaleTemps(dir);
    // A replace makes a new inode: a second hard link would keep the old
    // text. Such a file is written in place.
    if (t.exists && old.st_nlink > 1) return writeInPlace(t, oldFd.get(), old, bytes);
    Result r = replaceAtomically(t, oldFd.get(), old, bytes);
    if (r.code != kCannotReplace) return r;
    return writeInPlace(t, oldFd.get(), old, bytes);
  }

  static constexpr int16_t kCannotReplace = 1;

  // A new file beside the old one that takes its place by rename: either
  // the new bytes are all there or the old file is. kCannotReplace when the
  // new file cannot be made here (a folder this user may not write), cannot
  // keep the old one's owner and group, or cannot take its mode (a FUSE FAT
  // volume has no chmod), and the old one exists.
  Result replaceAtomically(Target& t, int oldFd, const struct stat& old, std::string_view bytes) {
    const int dir = t.dir.get();
    std::string temp;
    Fd fd;
    for (int tries = 0; tries < 100 && !fd.ok(); ++tries) {
      temp = NewTempName();
      fd.reset(::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
      if (!fd.ok() && errno != EEXIST) break;
    }
    if (!fd.ok()) {
      if (t.exists && (errno == EACCES || errno == EPERM)) return Result{kCannotReplace, {}};
      return HostFail(errno, kPathNotFound);
    }
    NoteFileOpen();
    // Held until the rename: a file of ours that nobody holds is stale.
    ::flock(fd.get(), LOCK_EX | LOCK_NB);

    auto abandon = [&](Result failed) {
      ::unlinkat(dir, temp.c_str(), 0);
      return failed;
    };
    if (t.exists) {
      struct stat mine {};
      if (::fstat(fd.get(), &mine) == 0 && (mine.st_uid != old.st_uid || mine.st_gid != old.st_gid)) {
        // Only root may give a file away; anyone else may only pick one of
        // their own groups.
        if (::fchown(fd.get(), old.st_uid, old.st_gid) != 0) {
          [[maybe_unused]] int ignored = ::fchown(fd.get(), static_cast<uid_t>(-1), old.st_gid);
        }
        if (::fstat(fd.get(), &mine) != 0 || mine.st_uid != old.st_uid || mine.st_gid != old.st_gid) {
          return abandon(Result{kCannotReplace, {}});
        }
      }
    }
    if (!WriteAll(fd.get(), bytes)) return abandon(HostFail(errno));
    if (t.exists) {
      // The new file has the old one's attributes before it takes its
      // place, so no moment leaves the name with fewer.
      if (Result r = attrs_->carryOver(oldFd, old, fd.get()); !r.ok()) {
        const int err = errno;
        const bool noModes = err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP;
        return abandon(noModes ? Result{kCannotReplace, {}} : r);
      }
    } else if (Result r = attrs_->initNew(fd.get()); !r.ok()) {
      return abandon(r);
    }
    if (::fsync(fd.get()) != 0) return abandon(HostFail(errno));
    if (::renameat(dir, temp.c_str(), dir, t.name.c_str()) != 0) return abandon(HostFail(errno));
    ::fsync(dir);
    if (fd.close() != 0) return HostFail(errno);
    return {};
  }

  // The old file's own inode gets the new bytes, flushed, as editors and
  // Qt's save-file class write where they cannot replace: owner, group,
  // links and every attribute stay, but a crash in the middle can leave the
  // file torn. Room for the new bytes is taken first, so a full disk stops
  // the write before an old byte is gone.
  Result writeInPlace(Target& t, int oldFd, const struct stat& old, std::string_view bytes) {
    // Write permission that the access lifted only in our books is given
    // for the open and taken back at once; the descriptor keeps it.
    const std::string path = FdPath(oldFd);
    const bool lifted = (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 &&
                        ::chmod(path.c_str(), (old.st_mode & 07777) | S_IWUSR) == 0;
    Fd fd(::openat(t.dir.get(), t.name.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    const int openErr = errno;
    if (lifted) ::chmod(path.c_str(), old.st_mode & 07777);
    if (!fd.ok()) return HostFail(openErr);
    NoteFileOpen();
    struct stat now {};
    if (::fstat(fd.get(), &now) != 0) return HostFail(errno);
    if (now.st_dev != old.st_dev || now.st_ino != old.st_ino) {
      return Failure(kAccessDenied, QT_TRANSLATE_NOOP("reason", "the file was replaced by another program"));
    }
    const auto size = static_cast<off_t>(bytes.size());
    if (size > now.st_size && ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS) {
      return HostFail(errno);
    }
    if (!WriteAll(fd.get(), bytes)) return HostFail(errno);
    // Only a longer old file needs cutting (a FUSE FAT volume refuses to
    // truncate a file to the size it has).
    if (now.st_size > size && ::ftruncate(fd.get(), size) != 0) return HostFail(errno);
    if (::fsync(fd.get()) != 0) return HostFail(errno);
    if (fd.close() != 0) return HostFail(errno);
    return {};
  }

  // Finds an entry of the directory dirRel named name without regard to
  // letter case. An entry of exactly that name wins over others that
  // differ in case only.
  Result findEntry(const std::string& dirRel, std::string_view name, std::string& real) const {
    Fd dir(OpenBeneath(rootFd_.get(), dirRel, O_PATH | O_DIRECTORY));
    if (!dir.ok()) return FailOpen(errno, kPathNotFound);
    const std::string exact(name);
    struct stat st {};
    if (::fstatat(dir.get(), exact.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
      real = exact;
      return {};
    }
    Fd listing(::openat(dir.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing.ok()) return HostFail(errno, kPathNotFound);
    DIR* d = ::fdopendir(listing.get());
    if (!d) return HostFail(errno, kPathNotFound);
    listing.release();
    Result result = Failure(kFileNotFound, QT_TRANSLATE_NOOP("reason", "No such file or directory"));
    while (const dirent* e = ::readdir(d)) {
      const std::string_view entry(e->d_name);
      if (entry == "." || entry == "..") continue;
      if (SameName(entry, name)) {
        real = std::string(entry);
        result = {};
        break;
      }
    }
    ::closedir(d);
    return result;
  }

  // Walks path ("\A\B") component by component. Missing last component: -2,
  // or success with exists false when mayBeMissing; a missing or
  // non-directory component on the way: -3.
  Result lookup(std::string_view path, Lookup& out, bool mayBeMissing = false) const {
    out = Lookup{};
    if (path.empty() || path == "\\") {
      out.isRoot = true;
      out.exists = true;
      return {};
    }
    size_t pos = path.front() == '\\' ? 1 : 0;
    while (pos <= path.size()) {
      size_t end = path.find('\\', pos);
      if (end == std::string_view::npos) end = path.size();
      const std::string_view comp = path.substr(pos, end - pos);
      const bool last = end == path.size();
      std::string real;
      Result r = findEntry(out.rel, comp, real);
      if (r.code == -kFileNotFound) {
        if (!last) return Failure(kPathNotFound, QT_TRANSLATE_NOOP("reason", "No such file or directory"));
        if (!out.rel.empty()) out.rel += '/';
        out.rel.append(comp);
        out.name = std::string(comp);
        if (mayBeMissing) return {};
        return Failure(kFileNotFound, QT_TRANSLATE_NOOP("reason", "No such file or directory"));
      }
      if (!r.ok()) return r;
      if (!out.rel.empty()) out.rel += '/';
      out.rel += real;
      out.name = real;
      if (last) {
        out.exists = true;
        return {};
      }
      pos = end + 1;
    }
    return Failure(kPathNotFound, QT_TRANSLATE_NOOP("reason", "No such file or directory"));
  }

  std::string root_;
  Fd rootFd_;
  struct stat rootSt_ {};
  std::string rootError_;
  std::unique_ptr<HostAttrStore> attrs_;

  Fd lock_;
  HeldAttributes<std::string> held_;  // by host path below the root
};

}  // namespace

std::unique_ptr<Drive> OpenHostDirectory(const std::string& root) { return std::make_unique<HostDirDrive>(root); }

}  // namespace dos
