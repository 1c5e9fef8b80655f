// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
#include "startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QString>

#include "platform/dos/dos.h"
#include "platform/dos/drive.h"
#include "platform/vcl/forms.h"
#include "platform/win/language.h"
#include "platform/win/msgbox.h"
#include "platform/win/profile.h"

namespace app {

void SetProgramIcon() {
  const QString exeDir = QCoreApplication::applicationDirPath();
  const QString iconDir = QStringLiteral("/icons/hicolor/scalable/apps");
  for (const QString& dir : {exeDir, exeDir + QStringLiteral("/../share") + iconDir,
                             QStringLiteral(TOVAKI_SHARE_DIR) + iconDir}) {
    const QString path = QDir(dir).filePath(QStringLiteral("tovaki.svg"));
    if (!QFileInfo(path).isFile()) continue;
    const QIcon icon(path);
    // Without the SVG plugin the icon would draw as nothing: a generic one
    // is better than a blank.
    if (icon.pixmap(32, 32).isNull()) continue;
    QApplication::setWindowIcon(icon);
    return;
  }
}

void ReportUnreadOptions() {
  // Without this the dialog would show defaults that are not the
  // machine's, and a desktop user would never learn why.
  const auto& unread = win::LastUnreadFile();
  if (!unread || !vcl::Application) return;
  char letter = 0;
  std::string rest;
  const dos::Drive* drive = dos::SplitDosPath(unread->file, letter, rest) ? dos::DriveAt(letter) : nullptr;
  const QString driveName = drive ? QStringLiteral("%1: (%2)").arg(QChar::fromLatin1(letter),
                                                                    QString::fromStdString(drive->describe()))
                                  : QStringLiteral("%1:").arg(QChar::fromLatin1(letter));
  const QString text =
      QCoreApplication::translate("Tovaki",
                                  "Could not read %1 on drive %2: %3.\n\n"
                                  "The dialog shows the default settings, and Save is off.")
          .arg(QString::fromStdString(unread->file), driveName, win::ShownReason(unread->reason));
  vcl::Application->MessageBox(text.toUtf8().constData(), vcl::Application->Title().toUtf8().constData(),
                               win::MB_OK | win::MB_ICONWARNING);
}

}  // namespace app
