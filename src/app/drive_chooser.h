// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The window that asks for the Windows 95 drive when the program starts from
// the desktop menu without one (--ask-drive), and the drives opened lately
// that it offers first. These are kept in the user's settings
// ($XDG_CONFIG_HOME/tovaki/tovaki.conf): the one thing the host keeps of its
// own; the dialog itself still keeps no settings.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLineEdit;
class QListWidget;

namespace host {

// Asks until drive `letter` is mapped to a folder or a disk image the user
// chose (a choice without the options file in its root is named as such,
// to choose again or open anyway), and remembers it when it opened with the
// options file. False when the user
// cancelled: nothing is mapped and nothing written. When the drive given at
// start could not be used (RefusedBootDrive), the reason is shown first.
bool ChooseDrive(char letter);

// Start-up's step after ConfigureMachine: with --ask-drive, asks for the
// boot drive when it was not given (false when the user cancelled), or
// remembers the one given (a file manager's file) when it opened with the
// options file.
bool SettleBootDrive();

// "PATH has no MSDOS.SYS in its root: ...", the word for a drive without
// the options file (file: MSDOS.SYS or MSDOS.W40).
QString NoOptionsFileText(const QString& path, const QString& file);

// The drives opened lately, the latest first, as their PATH (FILE@N for a
// partition); RememberDrive puts one first and keeps the last few.
QStringList RecentDrives();
void RememberDrive(const QString& path);
inline constexpr int kRecentDrives = 5;

// The chooser itself: the recent drives, a field for a path (focused; Return
// opens what it names, a folder or an image file alike), buttons to browse
// for a folder or an image file, Open and Cancel.
class DriveChooser : public QDialog {
  Q_OBJECT

 public:
  explicit DriveChooser(char letter, QWidget* parent = nullptr);
  // The path typed or picked, with a leading "~/" made the home folder's.
  QString Path() const;
  // Puts path in the field, selected, so that typing replaces it.
  void SetPath(const QString& path);

 private:
  void browseFolder();
  void browseImage();

  QListWidget* recent_;
  QLineEdit* path_;
};

}  // namespace host
