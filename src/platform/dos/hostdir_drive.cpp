#include "hostdir_drive.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace dos {

namespace {

constexpr const char* kDosAttribXattr = "user.DOSATTRIB";
constexpr uint16_t kKeptInXattr = faHidden | faSysFile | faArchive;
constexpr uint16_t kSettable = faReadOnly | faHidden | faSysFile | faArchive;

// A file descriptor closed on every way out.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now and reports the result (a delayed write error shows here).
  int close() {
    const int r = ::close(fd_);
    fd_ = -1;
    return r;
  }

 private:
  int fd_;
};

int16_t Fail(int err, int16_t notFound = kFileNotFound) {
  SetLastErrorReason(std::strerror(err));
  switch (err) {
    case ENOENT:
      return static_cast<int16_t>(-notFound);
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return -kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return -kAccessDenied;
    case ENOSPC:
    case EDQUOT:
      return -kDiskFull;
    default:
      return -kGeneralFailure;
  }
}

int16_t FailWith(int16_t code, const char* reason) {
  SetLastErrorReason(reason);
  return static_cast<int16_t>(-code);
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

bool OnVfat(const std::string& hostPath) {
  struct statfs sfs {};
  return ::statfs(hostPath.c_str(), &sfs) == 0 && sfs.f_type == MSDOS_SUPER_MAGIC;
}

// The hex number at the start of a user.DOSATTRIB value: Wine writes the
// bare text "0x27", Samba the same text followed by a zero and a binary
// part of its own.
bool ParseDosAttrib(const char* value, ssize_t len, uint32_t& attr) {
  if (len < 3 || value[0] != '0' || (value[1] != 'x' && value[1] != 'X')) return false;
  uint32_t v = 0;
  ssize_t i = 2;
  for (; i < len && i < 10; ++i) {
    const char c = value[i];
    int digit = 0;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else break;
    v = v * 16 + static_cast<uint32_t>(digit);
  }
  if (i == 2) return false;
  attr = v;
  return true;
}

// What user.DOSATTRIB of the file says: 1 found (attr set), 0 absent or
// unreadable as attributes, -1 the file system keeps no user attributes.
int ReadDosAttribXattr(const std::string& hostPath, uint32_t& attr) {
  std::vector<char> buf(256);
  ssize_t n = ::getxattr(hostPath.c_str(), kDosAttribXattr, buf.data(), buf.size());
  if (n < 0 && errno == ERANGE) {
    // A longer blob than Samba writes today; only its start matters.
    const ssize_t size = ::getxattr(hostPath.c_str(), kDosAttribXattr, nullptr, 0);
    if (size > 0) {
      buf.resize(static_cast<size_t>(size));
      n = ::getxattr(hostPath.c_str(), kDosAttribXattr, buf.data(), buf.size());
    }
  }
  if (n >= 0) return ParseDosAttrib(buf.data(), n, attr) ? 1 : 0;
  if (errno == ENOTSUP) return -1;
  return 0;
}

// The FAT attribute byte of a file on a vfat mount, or -error.
int32_t VfatGetAttr(const std::string& hostPath, bool isDir) {
  Fd fd(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | (isDir ? O_DIRECTORY : 0)));
  if (fd.get() < 0) return Fail(errno);
  uint32_t attr = 0;
  if (::ioctl(fd.get(), FAT_IOCTL_GET_ATTRIBUTES, &attr) != 0) return Fail(errno);
  return static_cast<int32_t>(attr & 0x3F);
}

int16_t VfatSetAttr(const std::string& hostPath, bool isDir, uint16_t attr) {
  Fd fd(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | (isDir ? O_DIRECTORY : 0)));
  if (fd.get() < 0) return Fail(errno);
  uint32_t value = attr & kSettable;
  if (isDir) value |= ATTR_DIR;
  if (::ioctl(fd.get(), FAT_IOCTL_SET_ATTRIBUTES, &value) != 0) return Fail(errno);
  return 0;
}

// The DOS attribute word of an existing host file, or -error.
int16_t HostAttr(const std::string& hostPath, const struct stat& st) {
  const bool isDir = S_ISDIR(st.st_mode);
  if (OnVfat(hostPath)) {
    const int32_t a = VfatGetAttr(hostPath, isDir);
    return static_cast<int16_t>(a);
  }
  uint16_t attr = isDir ? faDirectory : 0;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) attr |= faReadOnly;
  uint32_t stored = 0;
  if (ReadDosAttribXattr(hostPath, stored) == 1) {
    attr |= static_cast<uint16_t>(stored & kKeptInXattr);
  } else if (!isDir) {
    // Nothing recorded: a file as every DOS copy leaves it.
    attr |= faArchive;
  }
  return static_cast<int16_t>(attr);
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

// Extended attributes of the old file (DOS attributes, ACLs, labels) go
// with its content to the new one; what cannot be copied is left behind.
void CopyXattrs(const std::string& from, int toFd) {
  ssize_t len = ::listxattr(from.c_str(), nullptr, 0);
  if (len <= 0) return;
  std::vector<char> names(static_cast<size_t>(len));
  len = ::listxattr(from.c_str(), names.data(), names.size());
  if (len <= 0) return;
  std::vector<char> value;
  for (ssize_t i = 0; i < len;) {
    const char* name = names.data() + i;
    i += static_cast<ssize_t>(std::strlen(name)) + 1;
    const ssize_t vlen = ::getxattr(from.c_str(), name, nullptr, 0);
    if (vlen < 0) continue;
    value.resize(static_cast<size_t>(vlen) + 1);
    const ssize_t got = ::getxattr(from.c_str(), name, value.data(), value.size());
    if (got < 0) continue;
    ::fsetxattr(toFd, name, value.data(), static_cast<size_t>(got), 0);
  }
}

mode_t CurrentUmask() {
  const mode_t m = ::umask(0);
  ::umask(m);
  return m;
}

std::string ParentOf(const std::string& hostPath) {
  const size_t slash = hostPath.rfind('/');
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}

void SyncDirectory(const std::string& dir) {
  Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

class HostDirDrive final : public Drive {
 public:
  explicit HostDirDrive(std::string root) : root_(std::move(root)) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
  }

  int16_t findFirst(std::string_view path, uint16_t attrMask, SearchRec& rec) override {
    Lookup l;
    if (const int16_t r = lookup(path, l); r != 0) return r;
    if (l.isRoot) return FailWith(kFileNotFound, "No such file or directory");
    struct stat st {};
    if (::stat(l.host.c_str(), &st) != 0) return Fail(errno);
    // A host directory has no volume label.
    if (attrMask == faVolumeID) return FailWith(kFileNotFound, "No such file or directory");
    const int16_t attr = HostAttr(l.host, st);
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
    struct stat st {};
    if (::stat(l.host.c_str(), &st) != 0) return Fail(errno);
    return HostAttr(l.host, st);
  }

  int16_t setAttr(std::string_view path, uint16_t attr) override {
    // DOS refuses to make an entry a directory or a volume label this way.
    if (attr & ~kSettable) return FailWith(kAccessDenied, "these attributes cannot be set");
    Lookup l;
    if (const int16_t r = lookup(path, l); r != 0) return r;
    if (l.isRoot) return FailWith(kPathNotFound, "the root directory has no attributes");
    struct stat st {};
    if (::stat(l.host.c_str(), &st) != 0) return Fail(errno);
    const bool isDir = S_ISDIR(st.st_mode);
    if (OnVfat(l.host)) return VfatSetAttr(l.host, isDir, attr);

    const int16_t current = HostAttr(l.host, st);
    if (current < 0) return current;
    const uint16_t wanted = static_cast<uint16_t>(attr | (isDir ? faDirectory : 0));
    if (static_cast<uint16_t>(current) == wanted) return 0;

    const mode_t writeBits = S_IWUSR | S_IWGRP | S_IWOTH;
    const bool makeReadOnly = (attr & faReadOnly) && (st.st_mode & writeBits);
    const bool makeWritable = !(attr & faReadOnly) && !(st.st_mode & writeBits);
    // Write permission first when it is being given, last when it is being
    // taken: changing user.DOSATTRIB needs it.
    if (makeWritable && ::chmod(l.host.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0) return Fail(errno);

    int16_t result = 0;
    if ((static_cast<uint16_t>(current) & kKeptInXattr) != (attr & kKeptInXattr)) {
      char text[16];
      const int len = std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(wanted));
      if (::setxattr(l.host.c_str(), kDosAttribXattr, text, static_cast<size_t>(len), 0) != 0) {
        if (errno == ENOTSUP) {
          // Such a file system reads as archive only; that much is no loss.
          if (attr & (faHidden | faSysFile)) {
            result = FailWith(kAccessDenied,
                              "the host file system cannot keep the hidden and system attributes");
          }
        } else {
          result = Fail(errno);
        }
      }
    }
    if (makeReadOnly && ::chmod(l.host.c_str(), st.st_mode & 07777 & ~writeBits) != 0) return Fail(errno);
    return result;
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
      if (::stat(target.c_str(), &old) != 0) return Fail(errno);
      if (!S_ISREG(old.st_mode)) {
        return FailWith(kAccessDenied, S_ISDIR(old.st_mode) ? "Is a directory" : "not a regular file");
      }
      exists = true;
      // Replacing goes round the old file's own permissions; ask them as
      // writing it in place would: DOS refuses to write a read-only file,
      // and a file that this user may not write is not theirs to replace.
      bool readOnly = (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
      if (OnVfat(target)) {
        const int32_t fat = VfatGetAttr(target, false);
        if (fat < 0) return static_cast<int16_t>(fat);
        readOnly = (fat & faReadOnly) != 0;
      }
      if (readOnly) return FailWith(kAccessDenied, "the file is read-only");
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
      CopyXattrs(target, fd.get());
      if (OnVfat(dir)) {
        const int32_t fat = VfatGetAttr(target, false);
        if (fat >= 0) {
          uint32_t value = static_cast<uint32_t>(fat) & kSettable;
          ::ioctl(fd.get(), FAT_IOCTL_SET_ATTRIBUTES, &value);
        }
      }
      if (::fchmod(fd.get(), old.st_mode & 07777) != 0 && !OnVfat(dir)) return abandon(errno);
    } else if (!OnVfat(dir)) {
      if (::fchmod(fd.get(), 0666 & ~CurrentUmask()) != 0) return abandon(errno);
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
};

}  // namespace

std::unique_ptr<Drive> OpenHostDirectory(const std::string& root) {
  return std::make_unique<HostDirDrive>(root);
}

}  // namespace dos
