// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "locate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace win::helpviewer {

// Builds the list of folders to search and finds a help file in such a list. The list holds
// cleaned paths without repeats, in order of preference. FindHelpFile splits a name into folder
// and base, and stops at the first folder where FindIn has a match.
std::vector<QString> DefaultHelpDirs() {
  std::vector<QString> dirs;
  auto add = [&dirs](const QString& dir) {
    const QString clean = QDir::cleanPath(dir);
    for (const QString& known : dirs)
      if (known == clean) return;
    dirs.push_back(clean);
  };
  // applicationDirPath needs an application object; without one only the configured folder is
  // listed.
  if (QCoreApplication::instance()) {
    const QString exeDir = QCoreApplication::applicationDirPath();
    add(exeDir);
    add(exeDir + QStringLiteral("/../share/tovaki"));
  }
  add(QStringLiteral(TOVAKI_DATADIR));
  return dirs;
}

namespace {

QString FindIn(const QString& dir, const QString& base) {
  const QFileInfo exact(dir + u'/' + base);
  if (exact.isFile()) return exact.filePath();
  // Sorting by name makes the choice repeatable when several entries differ only in case.
  const QStringList entries = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QString& entry : entries)
    if (entry.compare(base, Qt::CaseInsensitive) == 0) return dir + u'/' + entry;
  return {};
}

}  // namespace

QString FindHelpFile(const QString& name, const std::vector<QString>& dirs) {
  QString path = name;
  path.replace(u'\\', u'/');
  const qsizetype slash = path.lastIndexOf(u'/');
  const QString base = path.mid(slash + 1);
  if (base.isEmpty() || base == u"." || base == u"..") return {};
  const QString folder = slash < 0 ? QString() : path.left(slash);
  // For "/a.txt" the part before the slash is empty, so the root stands in for it.
  if (slash >= 0 && QDir::isAbsolutePath(path)) return FindIn(folder.isEmpty() ? QStringLiteral("/") : folder, base);
  for (const QString& dir : dirs) {
    const QString found = FindIn(folder.isEmpty() ? dir : dir + u'/' + folder, base);
    if (!found.isEmpty()) return found;
  }
  return {};
}

}  // namespace win::helpviewer
