// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The drives opened lately, in $XDG_CONFIG_HOME/tovaki/tovaki.conf. The
// folder and the file are read and replaced only when they are this user's
// own folder and regular file: a link there is never followed (a program run
// as root with another user's settings would replace what it names), a FIFO
// or device is never opened for reading (it would block before any window).
// The file keeps QSettings' format, which is read and written on a private
// copy, so that QSettings never opens the real path itself. A change holds
// a lock on the folder from its read to its rename.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <optional>
#include <string>

#include "drive_chooser.h"
#include "platform/dos/fd.h"

namespace host {

namespace {

const QString kRecentKey = QStringLiteral("Drives/Recent");
constexpr const char* kFileName = "tovaki.conf";

bool Ours(const struct stat& st, mode_t type) { return (st.st_mode & S_IFMT) == type && st.st_uid == ::geteuid(); }

// The folder of the settings, when it is a folder of this user (made when
// missing and create is set); not ok otherwise.
dos::Fd OpenSettingsFolder(bool create) {
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  const QByteArray path = QFile::encodeName(config + QStringLiteral("/tovaki"));
  if (create && QDir().mkpath(config)) ::mkdir(path.constData(), 0700);
  dos::Fd dir(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  if (!dir.ok() || ::fstat(dir.get(), &st) != 0 || !Ours(st, S_IFDIR)) return dos::Fd();
  return dir;
}

// What the settings file holds: empty when there is none; nullopt when the
// name is something else than a regular file of this user, or unreadable.
std::optional<QByteArray> ReadSettings(int dir) {
  // O_PATH opens nothing for reading, so a FIFO cannot block here.
  dos::Fd held(::openat(dir, kFileName, O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (!held.ok()) return errno == ENOENT ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
  struct stat st {};
  if (::fstat(held.get(), &st) != 0 || !Ours(st, S_IFREG)) return std::nullopt;
  // The very file just looked at, whatever took its name since.
  dos::Fd fd(::open(dos::FdPath(held.get()).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.ok()) return std::nullopt;
  QByteArray bytes;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return bytes;
    bytes.append(buf, n);
    // Far more than five paths: not a file of ours.
    if (bytes.size() > (1 << 20)) return std::nullopt;
  }
}

// Puts bytes in the place of the settings file, by a new file renamed over
// it, unless the name has become something else than this user's file.
void ReplaceSettings(int dir, const QByteArray& bytes) {
  std::string temp;
  dos::Fd fd;
  for (int tries = 0; tries < 100 && !fd.ok(); ++tries) {
    temp = ".tovaki.conf-" + std::to_string(::getpid()) + "-" + std::to_string(tries);
    fd.reset(::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.ok() && errno != EEXIST) return;
  }
  if (!fd.ok()) return;
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd.get(), bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  struct stat now {};
  const bool exists = ::fstatat(dir, kFileName, &now, AT_SYMLINK_NOFOLLOW) == 0;
  const bool mayReplace = exists ? Ours(now, S_IFREG) : errno == ENOENT;
  // The file keeps the permissions its user gave it.
  if (exists && mayReplace) ::fchmod(fd.get(), now.st_mode & 07777);
  if (done != bytes.size() || ::fsync(fd.get()) != 0 || fd.close() != 0 || !mayReplace ||
      ::renameat(dir, temp.c_str(), dir, kFileName) != 0) {
    ::unlinkat(dir, temp.c_str(), 0);
  }
}

// The recent list in bytes as QSettings keeps it; with change, the list
// is changed and the new bytes returned in bytes.
QStringList ListIn(QByteArray& bytes, const std::function<void(QStringList&)>& change = nullptr) {
  QTemporaryDir scratch;
  if (!scratch.isValid()) return {};
  const QString copy = scratch.filePath(QString::fromLatin1(kFileName));
  {
    QFile f(copy);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return {};
  }
  QStringList list;
  {
    QSettings settings(copy, QSettings::IniFormat);
    list = settings.value(kRecentKey).toStringList();
    if (!change) return list;
    change(list);
    settings.setValue(kRecentKey, list);
    settings.sync();
    if (settings.status() != QSettings::NoError) return {};
  }
  QFile f(copy);
  if (!f.open(QIODevice::ReadOnly)) return {};
  bytes = f.readAll();
  return list;
}

// The file of the part before "@N", which must still be there to be offered.
bool StillThere(const QString& path) {
  if (QFileInfo::exists(path)) return true;
  const qsizetype at = path.lastIndexOf(u'@');
  return at > 0 && QFileInfo(path.left(at)).isFile();
}

}  // namespace

QStringList RecentDrives() {
  const dos::Fd dir = OpenSettingsFolder(false);
  if (!dir.ok()) return {};
  std::optional<QByteArray> bytes = ReadSettings(dir.get());
  if (!bytes || bytes->isEmpty()) return {};
  QStringList out;
  for (const QString& path : ListIn(*bytes)) {
    if (!path.isEmpty() && !out.contains(path) && StillThere(path)) out << path;
  }
  return out.mid(0, kRecentDrives);
}

void RememberDrive(const QString& path) {
  const dos::Fd dir = OpenSettingsFolder(true);
  if (!dir.ok()) return;
  // Another instance's read, change and rename first: the list is changed
  // as that one left it, so both keep their drive. One that holds the
  // folder for long costs this one its entry, not its start.
  // A folder that takes no lock at all (some network file systems) is
  // changed as before, unlocked.
  if (dos::LockExclusiveWithin(dir.get(), std::chrono::seconds(2)) == EWOULDBLOCK) return;
  std::optional<QByteArray> bytes = ReadSettings(dir.get());
  if (!bytes) return;
  const QByteArray before = *bytes;
  ListIn(*bytes, [&](QStringList& list) {
    list.removeAll(path);
    list.prepend(path);
    list = list.mid(0, kRecentDrives);
  });
  if (*bytes != before) ReplaceSettings(dir.get(), *bytes);
}

}  // namespace host
