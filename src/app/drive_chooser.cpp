// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
#include "drive_chooser.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "bootopts/options_file.h"
#include "host_options.h"
#include "platform/dos/disk_kind.h"
#include "platform/dos/dos.h"
#include "platform/dos/drive.h"
#include "platform/win/language.h"
#include "platform/win/version.h"

namespace host {

// Asks the user which folder or disk image is to be the boot drive, and goes on asking until a
// choice is settled or the user cancels. SettleBootDrive is the step at start-up: it opens the
// window through ChooseDrive or just remembers a path already given. The window itself maps
// nothing; typing, the recent list and the browse buttons all end in the text of path_, which
// ChooseDrive reads after exec() and hands to MapDrive. One window serves all rounds, so a refused
// path stays in the field to be corrected.
QString NoOptionsFileText(const QString& path, const QString& file) {
  return QCoreApplication::translate("DriveChooser", "%1 has no %2 in its root: it may not be a Windows 95 boot drive.")
      .arg(path, file);
}

DriveChooser::DriveChooser(char letter, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Tovaki"));
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(QCoreApplication::translate("DriveChooser",
                                                       "Which folder or disk image file is the Windows 95 drive %1? "
                                                       "A folder may be a copied drive or a mounted FAT volume.")
                               .arg(QStringLiteral("%1:").arg(QChar::fromLatin1(letter))),
                           this);
  intro->setWordWrap(true);
  layout->addWidget(intro);

  auto* recentLabel = new QLabel(QCoreApplication::translate("DriveChooser", "&Recent drives:"), this);
  recent_ = new QListWidget(this);
  recent_->setObjectName(QStringLiteral("recent"));
  recent_->addItems(RecentDrives());
  recentLabel->setBuddy(recent_);
  // Qt names a list by nothing of its own: by its label, as a field is.
  recent_->setAccessibleName(recentLabel->text().remove(QLatin1Char('&')));
  layout->addWidget(recentLabel);
  layout->addWidget(recent_);
  recentLabel->setVisible(recent_->count() > 0);
  recent_->setVisible(recent_->count() > 0);

  auto* pathLabel = new QLabel(QCoreApplication::translate("DriveChooser", "&Folder or image file:"), this);
  path_ = new QLineEdit(this);
  path_->setObjectName(QStringLiteral("path"));
  pathLabel->setBuddy(path_);
  layout->addWidget(pathLabel);
  layout->addWidget(path_);
  if (recent_->count() > 0) path_->setText(recent_->item(0)->text());
  path_->selectAll();

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* open =
      buttons->addButton(QCoreApplication::translate("DriveChooser", "&Open"), QDialogButtonBox::AcceptRole);
  open->setObjectName(QStringLiteral("open"));
  buttons->addButton(QDialogButtonBox::Cancel);
  QPushButton* folder = buttons->addButton(QCoreApplication::translate("DriveChooser", "Browse for a fol&der..."),
                                           QDialogButtonBox::ActionRole);
  QPushButton* image = buttons->addButton(QCoreApplication::translate("DriveChooser", "Browse for an &image..."),
                                          QDialogButtonBox::ActionRole);
  open->setDefault(true);
  layout->addWidget(buttons);

  connect(recent_, &QListWidget::currentTextChanged, path_, &QLineEdit::setText);
  connect(recent_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    path_->setText(item->text());
    accept();
  });
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (!path_->text().trimmed().isEmpty()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(folder, &QPushButton::clicked, this, &DriveChooser::browseFolder);
  connect(image, &QPushButton::clicked, this, &DriveChooser::browseImage);

  resize(560, sizeHint().height());
  path_->setFocus();
}

QString DriveChooser::Path() const {
  QString path = path_->text().trimmed();
  // No shell expands what is typed here. mid(1) drops the "~" and keeps the slash: with the home
  // folder /home/me, "~/win95.img" becomes "/home/me/win95.img". A form such as "~name/disk" is
  // left as it is.
  if (path == u"~" || path.startsWith(QStringLiteral("~/"))) path = QDir::homePath() + path.mid(1);
  return path;
}

namespace {

// The path picked in a file dialog, or "" when none was. Qt's own dialog
// (where the desktop offers none of its own) gives its detail columns
// fixed widths, too narrow for a size, a date or a type in Japanese
// ("64.…MiB"): each is fitted to its content whenever a folder has been
// read, and the name keeps what is left.
QString Pick(QFileDialog& dialog) {
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  auto* model = dialog.findChild<QFileSystemModel*>();
  if (view && model) {
    QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [view] {
      for (int column = 1; column < view->header()->count(); ++column) view->resizeColumnToContents(column);
    });
  }
  return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

}  // namespace

void DriveChooser::browseFolder() {
  QFileDialog dialog(this, QCoreApplication::translate("DriveChooser", "Windows 95 drive folder"), Path());
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  const QString dir = Pick(dialog);
  if (dir.isEmpty()) return;
  path_->setText(dir);
  accept();
}

void DriveChooser::browseImage() {
  QFileDialog dialog(this, QCoreApplication::translate("DriveChooser", "Windows 95 disk image"), Path(),
                     QCoreApplication::translate("DriveChooser", "Disk images (%1);;All files (*)")
                         .arg(QString::fromLatin1(dos::fat::DiskImageGlobs())));
  dialog.setFileMode(QFileDialog::ExistingFile);
  const QString file = Pick(dialog);
  if (file.isEmpty()) return;
  path_->setText(file);
  accept();
}

void DriveChooser::SetPath(const QString& path) {
  path_->setText(path);
  path_->selectAll();
}

namespace {

// Why path cannot be drive letter, in a box over the chooser.
void SayCannotBe(DriveChooser& chooser, const QString& path, char letter, const dos::Reason& reason) {
  QMessageBox::warning(&chooser, QStringLiteral("Tovaki"),
                       QCoreApplication::translate("DriveChooser", "Drive %1 cannot be %2: %3.")
                           .arg(QStringLiteral("%1:").arg(QChar::fromLatin1(letter)), path, win::ShownReason(reason)));
}

// DOS's answer to a search for the options file this machine's Windows
// keeps in the root of drive letter: 0 when it is there; name: its name.
int16_t FindOptionsFile(char letter, QString& name) {
  const std::string file =
      bootopts::OptionsFileFor(bootopts::WindowsVersion::FromWord(win::GetVersion()), letter, false);
  name = QString::fromLatin1(file.substr(3));  // after "C:\"
  dos::SearchRec rec;
  return dos::FindFile(file.c_str(), dos::faAnyFile & ~dos::faDirectory & ~dos::faVolumeID, rec);
}

}  // namespace

bool ChooseDrive(char letter) {
  DriveChooser chooser(letter);
  // The path the program was started with, when it could not be used: the
  // reason comes first, over the chooser, so that the user picks another.
  if (const auto& refused = RefusedBootDrive()) {
    const QString path = QString::fromStdString(refused->path);
    chooser.SetPath(path);
    chooser.setWindowModality(Qt::ApplicationModal);  // as exec() below shows it
    chooser.show();
    SayCannotBe(chooser, path, letter, refused->reason);
    chooser.activateWindow();  // the keys go to the field again
  }
  for (;;) {
    if (chooser.exec() != QDialog::Accepted) return false;
    const QString path = chooser.Path();
    dos::Reason reason;
    if (!MapDrive(letter, path.toStdString(), reason)) {
      SayCannotBe(chooser, path, letter, reason);
      continue;
    }
    QString name;
    const int16_t found = FindOptionsFile(letter, name);
    // Only a file that is surely not there is named: a drive that cannot
    // be read now says why once the dialog is created.
    if (found == -dos::kFileNotFound || found == -dos::kPathNotFound) {
      QMessageBox ask(QMessageBox::Question, QStringLiteral("Tovaki"), NoOptionsFileText(path, name),
                      QMessageBox::NoButton, &chooser);
      QPushButton* again =
          ask.addButton(QCoreApplication::translate("DriveChooser", "Choose &Again"), QMessageBox::RejectRole);
      ask.addButton(QCoreApplication::translate("DriveChooser", "Open &Anyway"), QMessageBox::AcceptRole);
      ask.setDefaultButton(again);
      ask.exec();
      if (ask.clickedButton() == again) {
        dos::MountDrive(letter, nullptr);
        continue;
      }
    }
    // Only a drive that opened with its options file is one to offer
    // again: not one in use, nor one opened anyway without the file.
    if (found == 0) RememberDrive(QString::fromStdString(ResolvedDrivePath(path.toStdString())));
    return true;
  }
}

bool SettleBootDrive() {
  if (const auto letter = DriveToAsk()) return ChooseDrive(*letter);
  QString name;
  const auto given = AskedDrivePath();
  if (given && FindOptionsFile(static_cast<char>('A' + dos::GetBootDrive() - 1), name) == 0) {
    RememberDrive(QString::fromStdString(*given));
  }
  return true;
}

}  // namespace host
