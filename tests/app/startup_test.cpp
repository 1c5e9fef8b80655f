// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Start-up's word to the user when the options file cannot be read, with the
// dialog created as start-up creates it, on real drives.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "app/startup.h"
#include "dialog/harness.h"
#include "image/image_fixture.h"
#include "platform/dos/drive.h"
#include "platform/dos/image_drive.h"
#include "platform/win/profile.h"

namespace {

using dialogtest::MsdosSys;

class Startup : public ::testing::Test {
 protected:
  void TearDown() override { dialogtest::CloseDialog(); }

  // Creates the dialog, then runs the start-up step; the boxes it showed.
  std::vector<dialogtest::SeenBox> start() {
    dlg_ = dialogtest::OpenDialog(false);
    return dialogtest::AnswerModals([] { app::ReportUnreadOptions(); }, {Qt::Key_Return});
  }

  dialogtest::Machine machine_;
  TMultPageDlg* dlg_ = nullptr;
};

TEST_F(Startup, ReadableOrMissingFileSaysNothing) {
  EXPECT_TRUE(start().empty());  // no MSDOS.SYS: not a Windows 95 drive, as before
  EXPECT_FALSE(dlg_->OKBtn->isEnabled());
  machine_.Write(MsdosSys({"BootMulti=1"}));
  EXPECT_TRUE(start().empty());
  EXPECT_TRUE(dlg_->OKBtn->isEnabled());
}

// A drive a file manager handed over is expected to hold the file: its
// absence is said, as the chooser says it; a file that is there, nothing.
TEST_F(Startup, MissingFileIsNamedWhenTheDriveWasHandedOver) {
  dlg_ = dialogtest::OpenDialog(false);
  auto boxes = dialogtest::AnswerModals([] { app::ReportUnreadOptions(true); }, {Qt::Key_Return});
  EXPECT_FALSE(dlg_->OKBtn->isEnabled());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, QStringLiteral("Tovaki"));
  for (const QString& part : {QString::fromStdString(machine_.root()) + QStringLiteral(" has no MSDOS.SYS in its root"),
                              QStringLiteral("default settings"), QStringLiteral("Save is off")}) {
    EXPECT_TRUE(boxes[0].text.contains(part)) << boxes[0].text.toStdString();
  }
  dialogtest::CloseDialog();
  machine_.Write(MsdosSys({"BootMulti=1"}));
  dlg_ = dialogtest::OpenDialog(false);
  boxes = dialogtest::AnswerModals([] { app::ReportUnreadOptions(true); }, {Qt::Key_Return});
  EXPECT_TRUE(boxes.empty());
}

// A boot drive that was never given (only D: is): the reason names the
// drive, once.
TEST_F(Startup, UnmappedBootDriveIsNamedOnce) {
  dos::MountDrive('C', nullptr);
  dlg_ = dialogtest::OpenDialog(false);
  const auto boxes = dialogtest::AnswerModals([] { app::ReportUnreadOptions(); }, {Qt::Key_Return});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Could not read C:\\MSDOS.SYS: drive C: is not mapped.")))
      << boxes[0].text.toStdString();
  EXPECT_FALSE(boxes[0].text.contains(QStringLiteral("::"))) << boxes[0].text.toStdString();
}

TEST_F(Startup, TooLargeFileIsRefusedUnreadWithDefaultsSaveOffAndABox) {
  // A sparse 1 GiB MSDOS.SYS that would enable Save if it were read.
  const std::string head = MsdosSys({"BootMulti=1", "BootGUI=0", "Logo=0"});
  machine_.Write(head);
  constexpr off_t kGiB = off_t{1} << 30;
  ASSERT_EQ(::truncate(machine_.file().c_str(), kGiB), 0);

  const auto boxes = start();
  EXPECT_FALSE(dlg_->OKBtn->isEnabled());
  EXPECT_TRUE(dlg_->BootGUI1->Checked());
  EXPECT_TRUE(dlg_->Logo1->Checked());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, QStringLiteral("Tovaki"));
  for (const QString& part : {QStringLiteral("C:\\MSDOS.SYS"), QString::fromStdString(machine_.root()),
                              QStringLiteral("1073741824 bytes"), QStringLiteral("Save is off")}) {
    EXPECT_TRUE(boxes[0].text.contains(part)) << boxes[0].text.toStdString();
  }
  // Nothing was read in or written back dense.
  struct stat st {};
  ASSERT_EQ(::stat(machine_.file().c_str(), &st), 0);
  EXPECT_EQ(st.st_size, kGiB);
  EXPECT_LT(st.st_blocks * 512, 1 << 20);
  std::string start(head.size(), '\0');
  const int fd = ::open(machine_.file().c_str(), O_RDONLY);
  ASSERT_EQ(::read(fd, start.data(), start.size()), static_cast<ssize_t>(start.size()));
  ::close(fd);
  EXPECT_EQ(start, head);
}

TEST_F(Startup, BoxHasTheWarningIcon) {
  machine_.Write(MsdosSys({"BootMulti=1"}));
  ASSERT_EQ(::truncate(machine_.file().c_str(), (off_t{1} << 20) + 1), 0);
  dlg_ = dialogtest::OpenDialog(false);
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QTimer::singleShot(0, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      icon = box->icon();
      box->accept();
    }
  });
  app::ReportUnreadOptions();
  EXPECT_EQ(icon, QMessageBox::Warning);
}

// The box comes before the dialog is shown: it opens in the middle of the
// screen, where the dialog will, not at a corner.
TEST_F(Startup, BoxBeforeTheDialogIsCentredOnTheScreen) {
  machine_.Write(MsdosSys({"BootMulti=1"}));
  ASSERT_EQ(::truncate(machine_.file().c_str(), (off_t{1} << 20) + 1), 0);
  dlg_ = dialogtest::OpenDialog(false);
  ASSERT_FALSE(dlg_->isVisible());
  QRect at;
  QRect screen;
  QTimer::singleShot(0, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      at = box->frameGeometry();
      screen = box->screen()->geometry();
      box->accept();
    }
  });
  app::ReportUnreadOptions();
  ASSERT_FALSE(at.isEmpty());
  EXPECT_LE(std::abs(at.center().x() - screen.center().x()), 1) << at.x() << "," << at.y();
  EXPECT_LE(std::abs(at.center().y() - screen.center().y()), 1) << at.x() << "," << at.y();
}

TEST_F(Startup, ImageInUseByARunningMachineIsNamedWithItsReason) {
  testutil::TempDir dir;
  imagetest::Image image(imagetest::StandardImages().front(), dir.file("win95.img"));
  imagetest::PopulateWin95(image, MsdosSys({"BootMulti=1"}));
  auto machine = std::make_unique<testutil::HeldLikeQemu>(image.path());
  ASSERT_TRUE(machine->held());
  auto [drive, opened] = dos::OpenImageDrive(image.path(), 0);
  const std::string error = opened.reason.text();
  ASSERT_TRUE(drive) << error;
  dos::MountDrive('C', std::move(drive));

  const auto boxes = start();
  machine.reset();
  EXPECT_FALSE(dlg_->OKBtn->isEnabled());
  ASSERT_EQ(boxes.size(), 1u);
  for (const QString& part : {QStringLiteral("C:\\MSDOS.SYS"), QString::fromStdString(image.path()),
                              QString::fromLatin1(dos::kImageInUseReason),
                              QStringLiteral("Shut down the virtual machine or emulator that uses it, then open the "
                                             "image again.")}) {
    EXPECT_TRUE(boxes[0].text.contains(part)) << boxes[0].text.toStdString();
  }
}

// An image on a read-only mount (read-only for root too): its settings are
// shown, and the box says before any editing that Save cannot keep them,
// and what to do. The same image writable says nothing.
TEST_F(Startup, ReadOnlyImageIsNamedBeforeAnyEditing) {
  testutil::TempDir dir;
  const std::string src = dir.file("src"), mnt = dir.file("mnt");
  ASSERT_EQ(::mkdir(src.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(mnt.c_str(), 0755), 0);
  imagetest::Image image(imagetest::StandardImages().front(), src + "/win95.img");
  imagetest::PopulateWin95(image, MsdosSys({"BootMulti=1", "Logo=0"}));
  const auto mountAt = [&](const std::string& folder) {
    auto [drive, opened] = dos::OpenImageDrive(folder + "/win95.img", 0);
    ASSERT_TRUE(drive) << opened.reason;
    dos::MountDrive('C', std::move(drive));
  };
  mountAt(src);
  EXPECT_TRUE(start().empty());
  dialogtest::CloseDialog();

  if (::mount(src.c_str(), mnt.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    GTEST_SKIP() << "cannot bind-mount here: " << std::strerror(errno);
  }
  struct Unmount {
    std::string at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{mnt};
  if (::mount(nullptr, mnt.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
    GTEST_SKIP() << "cannot make the bind mount read-only: " << std::strerror(errno);
  }
  mountAt(mnt);
  const auto boxes = start();
  EXPECT_TRUE(dlg_->Logo0->Checked()) << "the image's own settings";
  ASSERT_EQ(boxes.size(), 1u);
  for (const QString& part : {QStringLiteral("C:\\MSDOS.SYS"), QString::fromStdString(mnt + "/win95.img"),
                              QStringLiteral("read-only"), QStringLiteral("Make the file writable, or open a copy.")}) {
    EXPECT_TRUE(boxes[0].text.contains(part)) << boxes[0].text.toStdString();
  }
  dialogtest::CloseDialog();
  dos::UnmountAllDrives();
}

// A drive whose read fails half-way with an error instead of a result.
class ThrowingDrive : public dos::Drive {
 public:
  dos::Result findFirst(std::string_view, uint16_t, dos::SearchRec&) override {
    return dos::Failure(dos::kFileNotFound, "No such file or directory");
  }
  dos::Result getAttr(std::string_view) override { return {dos::faArchive, {}}; }
  dos::Result setAttr(std::string_view, uint16_t) override { return {}; }
  dos::Result readFile(std::string_view, std::string&) override { throw std::bad_alloc(); }
  dos::Result replaceFile(std::string_view, std::string_view) override { return {}; }
  std::string describe() const override { return "throwing"; }
};

TEST_F(Startup, LoadCutShortByAnErrorLeavesSaveOff) {
  dos::MountDrive('C', std::make_unique<ThrowingDrive>());
  const auto boxes = dialogtest::AnswerModals([&] { dlg_ = dialogtest::OpenDialog(false); }, {Qt::Key_Return});
  ASSERT_EQ(boxes.size(), 1u);  // the error box of the class library
  EXPECT_FALSE(dlg_->OKBtn->isEnabled());
}

}  // namespace
