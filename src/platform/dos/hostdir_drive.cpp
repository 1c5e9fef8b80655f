// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "hostdir_drive.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "host_attr.h"
#include "host_fd.h"

namespace dos {

namespace {

constexpr uint16_t kSettable = faReadOnly | faHidden | faSysFile | faArchive;

int16_t Fail(int err, int16_t notFound = kFileNotFound) { return HostFail(err, notFound); }
int16_t FailWith(int16_t code, const char* reason) { return HostFailWith(code, reason); }

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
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

std::string ParentOf(const std::string& hostPath) {
  const size_t slash = hostPath.rfind('/');
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}

void SyncDirectory(const std::string& dir) {
  Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

// The entry at hostPath (links followed) as a descriptor and its stat.
int16_t OpenEntry(const std::string& hostPath, Fd& fd, struct stat& st) {
  fd.reset(::open(hostPath.c_str(), O_PATH | O_CLOEXEC));
  if (!fd.ok() || ::fstat(fd.get(), &st) != 0) return Fail(errno);
  return 0;
}

class HostDirDrive final : public Drive {
 public:
  explicit HostDirDrive(std::string root) : root_(std::move(root)) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
    Fd rootFd(::open(root_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    attrs_ = AttrStoreFor(rootFd.get());
  }

  int16_t findFirst(std::string_view path, uint16_t attrMask, SearchRec& rec) override {
    Lookup l;
    if (const int16_t r = lookup(path, l); r != 0) return r;
    if (l.isRoot) return FailWith(kFileNotFound, "No such file or directory");
    Fd fd;
    struct stat st {};
    if (const int16_t r = OpenEntry(l.host, fd, st); r != 0) return r;
    // A host directory has no volume label.
    if (attrMask == faVolumeID) return FailWith(kFileNotFound, "No such file or directory");
    const int16_t attr = attrs_->get(fd.get(), st);
    if (attr < 0) return attr;
    // Hidden, system and directory entries show only when the mask admits them.
    if (static_cast<uint16_t>(attr) & (faHidden | faSysFile | faDirectory) & ~attrMask) {
      return FailWith(kFileNotFound, "No such file or directory");
    }
    rec.attr = static_cast<uint8_t>(attr);
    rec.size = S_ISDIR(st.st_mode) ? 0
               : st.st_size > static_cast<off_t>(UINT32_MAX) ? UINT32_MAX
                                                              : static_cast<uint32_t>(st.st_size);
    rec.name.clear();
    for (char c : l.name) rec.name += Upper(c);
    return 0;
  }

  int16_t getAttr(std::string_view path) override {
    Lookup l;
    if (const int16_t r = lookup(path, l); r != 0) return r;
    if (l.isRoot) return FailWith(kPathNotFound, "the root directory has no attributes");
    Fd fd;
    struct stat st {};
    if (const int16_t r = OpenEntry(l.host, fd, st); r != 0) return r;
    return attrs_->get(fd.get(), st);
  }

  int16_t setAttr(std::string_view path, uint16_t attr) override {
    // DOS refuses to make an entry a directory or a volume label this way.
    if (attr & ~kSettable) return FailWith(kAccessDenied, "these attributes cannot be set");
    Lookup l;
    if (const int16_t r = lookup(path, l); r != 0) return r;
    if (l.isRoot) return FailWith(kPathNotFound, "the root directory has no attributes");
    Fd fd;
    struct stat st {};
    if (const int16_t r = OpenEntry(l.host, fd, st); r != 0) return r;
    return attrs_->set(fd.get(), st, attr);
  }

  int16_t readFile(std::string_view path, std::string& bytes) override {
    Lookup l;
    if (const int16_t r = lookup(path, l); r != 0) return r;
    if (l.isRoot) return FailWith(kAccessDenied, "Is a directory");
    NoteFileOpen();
    Fd fd(::open(l.host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) return Fail(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return Fail(errno);
    // A device or a pipe under the name would never end.
    if (!S_ISREG(st.st_mode)) return FailWith(kAccessDenied, S_ISDIR(st.st_mode) ? "Is a directory" : "not a regular file");
    std::string out;
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
      const ssize_t n = ::read(fd.get(), buf, sizeof buf);
      if (n < 0) {
        if (errno == EINTR) continue;
        return Fail(errno);
      }
      if (n == 0) break;
      out.append(buf, static_cast<size_t>(n));
    }
    bytes = std::move(out);
    return 0;
  }

  int16_t replaceFile(std::string_view path, std::string_view bytes) override {
    Lookup l;
    if (const int16_t r = lookup(path, l, /*mayBeMissing=*/true); r != 0) return r;
    if (l.isRoot) return FailWith(kAccessDenied, "Is a directory");

    std::string target = l.host;
    Fd oldFd;
    struct stat old {};
    bool exists = false;
    if (l.exists) {
      struct stat lst {};
      if (::lstat(target.c_str(), &lst) != 0) return Fail(errno);
      if (S_ISLNK(lst.st_mode)) {
        // Replace the file the link points at and keep the link.
        char* real = ::realpath(target.c_str(), nullptr);
        if (!real) return Fail(errno);
        target = real;
        std::free(real);
      }
      if (const int16_t r = OpenEntry(target, oldFd, old); r != 0) return r;
      if (!S_ISREG(old.st_mode)) {
        return FailWith(kAccessDenied, S_ISDIR(old.st_mode) ? "Is a directory" : "not a regular file");
      }
      exists = true;
      // Replacing goes round the old file's own permissions; ask them as
      // writing it in place would: DOS refuses to write a read-only file,
      // and a file that this user may not write is not theirs to replace.
      const int16_t attr = attrs_->get(oldFd.get(), old);
      if (attr < 0) return attr;
      if (attr & faReadOnly) return FailWith(kAccessDenied, "the file is read-only");
      if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return Fail(errno);
    }

    const std::string dir = ParentOf(target);
    std::string temp = dir + "/.tovaki-XXXXXX";
    NoteFileOpen();
    Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0) return Fail(errno, kPathNotFound);

    auto abandon = [&](int err) {
      const int16_t code = Fail(err);
      ::unlink(temp.c_str());
      return code;
    };
    if (!WriteAll(fd.get(), bytes)) return abandon(errno);
    if (exists) {
      struct stat mine {};
      if (::fstat(fd.get(), &mine) == 0 && (mine.st_uid != old.st_uid || mine.st_gid != old.st_gid)) {
        // Only root may give a file away; anyone else keeps it as their own.
        if (::fchown(fd.get(), old.st_uid, old.st_gid) != 0) {
          [[maybe_unused]] int ignored = ::fchown(fd.get(), static_cast<uid_t>(-1), old.st_gid);
        }
      }
      if (const int16_t r = attrs_->carryOver(oldFd.get(), old, fd.get()); r != 0) {
        ::unlink(temp.c_str());
        return r;
      }
    } else if (const int16_t r = attrs_->initNew(fd.get()); r != 0) {
      ::unlink(temp.c_str());
      return r;
    }
    if (::fsync(fd.get()) != 0) return abandon(errno);
    if (fd.close() != 0) return abandon(errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) return abandon(errno);
    SyncDirectory(dir);
    SetLastErrorReason("");
    return 0;
  }

  std::string describe() const override { return root_; }

  std::string hostPlace(std::string_view path) const override {
    Lookup l;
    if (lookup(path, l, true) == 0) return l.host;
    std::string out = root_;
    for (char c : path) out += c == '\\' ? '/' : c;
    return out;
  }

 private:
  struct Lookup {
    std::string host;  // host path of the entry (or where it would be made)
    std::string name;  // its real name, or the DOS name when it is missing
    bool exists = false;
    bool isRoot = false;
  };

  // Finds an entry of hostDir named name without regard to letter case. An
  // entry of exactly that name wins over others that differ in case only.
  static int16_t findEntry(const std::string& hostDir, std::string_view name, std::string& real) {
    std::string exact = hostDir;
    exact += '/';
    exact.append(name);
    struct stat st {};
    if (::lstat(exact.c_str(), &st) == 0) {
      real = std::string(name);
      return 0;
    }
    DIR* d = ::opendir(hostDir.c_str());
    if (!d) return Fail(errno, kPathNotFound);
    int16_t result = -kFileNotFound;
    errno = 0;
    while (const dirent* e = ::readdir(d)) {
      const std::string_view entry(e->d_name);
      if (entry == "." || entry == "..") continue;
      if (SameName(entry, name)) {
        real = std::string(entry);
        result = 0;
        break;
      }
    }
    ::closedir(d);
    return result;
  }

  // Walks path ("\A\B") component by component. Missing last component: -2,
  // or success with exists false when mayBeMissing; a missing or
  // non-directory component on the way: -3.
  int16_t lookup(std::string_view path, Lookup& out, bool mayBeMissing = false) const {
    out = Lookup{};
    out.host = root_;
    if (path.empty() || path == "\\") {
      out.isRoot = true;
      out.exists = true;
      return 0;
    }
    size_t pos = path.front() == '\\' ? 1 : 0;
    while (pos <= path.size()) {
      size_t end = path.find('\\', pos);
      if (end == std::string_view::npos) end = path.size();
      const std::string_view comp = path.substr(pos, end - pos);
      const bool last = end == path.size();
      std::string real;
      const int16_t r = findEntry(out.host, comp, real);
      if (r == -kFileNotFound) {
        if (!last) return FailWith(kPathNotFound, "No such file or directory");
        out.host += '/';
        out.host.append(comp);
        out.name = std::string(comp);
        if (mayBeMissing) return 0;
        return FailWith(kFileNotFound, "No such file or directory");
      }
      if (r != 0) return r;
      out.host += '/';
      out.host += real;
      out.name = real;
      if (last) {
        out.exists = true;
        return 0;
      }
      struct stat st {};
      if (::stat(out.host.c_str(), &st) != 0) return Fail(errno, kPathNotFound);
      if (!S_ISDIR(st.st_mode)) return FailWith(kPathNotFound, "Not a directory");
      pos = end + 1;
    }
    return FailWith(kPathNotFound, "No such file or directory");
  }

  std::string root_;
  std::unique_ptr<HostAttrStore> attrs_;
};

}  // namespace

std::unique_ptr<Drive> OpenHostDirectory(const std::string& root) {
  return std::make_unique<HostDirDrive>(root);
}

}  // namespace dos
