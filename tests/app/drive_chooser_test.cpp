// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The chooser that asks for the Windows 95 drive, through its real widgets:
// what the user types, the boxes it shows, what it maps and remembers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "app/testing.h"
#include "dos/dos_fixture.h"
#include "platform/dos/drive.h"
#include "app/drive_chooser.h"
#include "app/host_options.h"
#include "platform/win/language.h"
#include "platform/win/version.h"

namespace {

using dostest::Quote;
using dostest::Shell;

// What one step of the user sees: the window on top, and its text.
struct Seen {
  QString kind;  // "chooser", "box" or another window's class
  QString text;  // the box's text; the chooser's field
  bool fieldFocused = false;
  QStringList recent;
};

class Chooser : public ::testing::Test {
 protected:
  void SetUp() override {
    host::ResetMachine();
    qputenv("XDG_CONFIG_HOME", config_.path().c_str());
  }
  void TearDown() override {
    qunsetenv("XDG_CONFIG_HOME");
    host::ResetMachine();
  }

  // Runs ChooseDrive('C'); each window that comes up is recorded and
  // answered by the next step (the chooser gets keys typed into its focus,
  // a box a button by its text).
  bool choose(std::vector<std::function<void(QWidget*)>> steps) {
    size_t next = 0;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      QWidget* top = QApplication::activeModalWidget();
      // A window counts once it is up and active, as a user meets it.
      if (!top || !top->isVisible() || top == answered_ || QApplication::activeWindow() != top) return;
      Seen s;
      if (auto* box = qobject_cast<QMessageBox*>(top)) {
        s.kind = QStringLiteral("box");
        s.text = box->text();
      } else if (auto* field = top->findChild<QLineEdit*>(QStringLiteral("path"))) {
        s.kind = QStringLiteral("chooser");
        s.text = field->text();
        s.fieldFocused = QApplication::focusWidget() == field;
        auto* list = top->findChild<QListWidget*>(QStringLiteral("recent"));
        for (int i = 0; i < list->count(); ++i) s.recent << list->item(i)->text();
      } else {
        s.kind = QString::fromLatin1(top->metaObject()->className());
      }
      seen_.push_back(s);
      answered_ = top;
      if (next < steps.size()) {
        steps[next++](top);
      } else {
        QTest::keyClick(top, Qt::Key_Escape);
      }
    });
    timer.start();
    const bool chosen = host::ChooseDrive('C');
    timer.stop();
    return chosen;
  }

  static std::function<void(QWidget*)> Type(const std::string& text) {
    return [text](QWidget*) {
      QWidget* focus = QApplication::focusWidget();
      if (auto* field = qobject_cast<QLineEdit*>(focus)) field->clear();
      QTest::keyClicks(focus, QString::fromStdString(text));
      QTest::keyClick(focus, Qt::Key_Return);
    };
  }
  static std::function<void(QWidget*)> Press(const QString& button) {
    return [button](QWidget* box) {
      for (auto* b : box->findChildren<QPushButton*>()) {
        if (b->text().remove(u'&') == button) {
          b->click();
          return;
        }
      }
      ADD_FAILURE() << "no button " << button.toStdString();
    };
  }
  std::string settings() const {
    const std::string file = config_.file("tovaki/tovaki.conf");
    return testutil::Exists(file) ? testutil::ReadBytes(file) : std::string();
  }
  std::string makeDrive(const std::string& name, bool withOptions) const {
    const std::string dir = drives_.file(name);
    Shell("mkdir -p " + Quote(dir));
    if (withOptions) testutil::WriteBytes(dir + "/MSDOS.SYS", "[Options]\r\nBootMulti=1\r\n");
    return dir;
  }
  // A FAT image file at path with an options file in its root.
  bool makeImage(const std::string& path) const {
    const std::string file = drives_.file("MSDOS.SYS");
    return Shell("truncate -s 4M " + Quote(path) + " && mkfs.fat " + Quote(path) +
                 " >/dev/null && printf '[Options]\\r\\n' >" + Quote(file) + " && MTOOLS_SKIP_CHECK=1 mcopy -i " +
                 Quote(path) + " " + Quote(file) + " ::MSDOS.SYS") == 0;
  }

  testutil::TempDir config_;
  testutil::TempDir drives_;
  std::vector<Seen> seen_;
  QWidget* answered_ = nullptr;
};

TEST_F(Chooser, TypedFolderOrImageAndReturnOpensItAndIsRemembered) {
  const std::string folder = makeDrive("win95", true);
  ASSERT_TRUE(choose({Type(folder)}));
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_TRUE(seen_[0].fieldFocused);
  EXPECT_TRUE(seen_[0].recent.isEmpty());
  ASSERT_NE(dos::DriveAt('C'), nullptr);
  EXPECT_EQ(dos::DriveAt('C')->describe(), folder);

  // An image file, typed the same way.
  const std::string image = drives_.file("win95.img");
  ASSERT_TRUE(makeImage(image));
  host::ResetMachine();
  seen_.clear();
  answered_ = nullptr;
  ASSERT_TRUE(choose({Type(image)}));
  ASSERT_EQ(seen_.size(), 1u);
  // The latest first; the field starts with it.
  EXPECT_EQ(seen_[0].recent, QStringList{QString::fromStdString(folder)});
  EXPECT_EQ(seen_[0].text, QString::fromStdString(folder));
  EXPECT_EQ(dos::DriveAt('C')->describe(), image);
  EXPECT_EQ(host::RecentDrives(), (QStringList{QString::fromStdString(image), QString::fromStdString(folder)}));
  EXPECT_NE(settings().find(folder), std::string::npos) << settings();
}

TEST_F(Chooser, WithoutTheOptionsFileItSaysSoToChooseAgainOrOpenAnyway) {
  const std::string empty = makeDrive("empty", false);
  const std::string good = makeDrive("good", true);
  ASSERT_TRUE(choose({Type(empty), Press(QStringLiteral("Choose Again")), Type(good)}));
  ASSERT_EQ(seen_.size(), 3u);
  EXPECT_EQ(seen_[1].kind, QStringLiteral("box"));
  EXPECT_TRUE(seen_[1].text.contains(QString::fromStdString(empty))) << seen_[1].text.toStdString();
  EXPECT_TRUE(seen_[1].text.contains(QStringLiteral("no MSDOS.SYS"))) << seen_[1].text.toStdString();
  EXPECT_EQ(seen_[2].text, QString::fromStdString(empty));  // the choice stays to be mended
  EXPECT_EQ(dos::DriveAt('C')->describe(), good);
  EXPECT_EQ(host::RecentDrives(), QStringList{QString::fromStdString(good)});

  host::ResetMachine();
  seen_.clear();
  answered_ = nullptr;
  win::SetReportedVersion(3, 10);  // older Windows: the file is MSDOS.W40
  ASSERT_TRUE(choose({Type(good), Press(QStringLiteral("Open Anyway"))}));
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_TRUE(seen_[1].text.contains(QStringLiteral("no MSDOS.W40"))) << seen_[1].text.toStdString();
  EXPECT_EQ(dos::DriveAt('C')->describe(), good);
}

// Only a drive that opened with its options file is offered again: not one
// opened anyway without it, nor an image a running machine holds, whether
// chosen in the window or handed over by a file manager.
TEST_F(Chooser, OnlyADriveThatOpenedWithItsOptionsFileIsRemembered) {
  const std::string empty = makeDrive("empty", false);
  ASSERT_TRUE(choose({Type(empty), Press(QStringLiteral("Open Anyway"))}));
  EXPECT_EQ(dos::DriveAt('C')->describe(), empty);
  EXPECT_TRUE(host::RecentDrives().isEmpty()) << host::RecentDrives().join(u' ').toStdString();

  const std::string image = drives_.file("held.img");
  ASSERT_TRUE(makeImage(image));
  auto machine = std::make_unique<testutil::HeldLikeQemu>(image);
  ASSERT_TRUE(machine->held());
  host::ResetMachine();
  seen_.clear();
  answered_ = nullptr;
  EXPECT_TRUE(choose({Type(image)}));
  EXPECT_EQ(seen_.size(), 1u) << "the dialog says why it cannot read it";
  EXPECT_TRUE(host::RecentDrives().isEmpty()) << host::RecentDrives().join(u' ').toStdString();

  const std::string good = makeDrive("good", true);
  for (const std::string& given : {empty, image, good}) {
    SCOPED_TRACE(given);
    host::ResetMachine();
    std::string arg0 = "tovaki", ask = "--ask-drive", path = given;
    char* argv[] = {arg0.data(), ask.data(), path.data(), nullptr};
    int argc = 3;
    ASSERT_EQ(host::ConfigureMachine(argc, argv), std::nullopt);
    ASSERT_TRUE(host::SettleBootDrive());
  }
  machine.reset();
  EXPECT_EQ(host::RecentDrives(), QStringList{QString::fromStdString(good)});
}

// Qt's own file dialog at its default size shows each detail of an image
// whole (its size, type and date), in English and in Japanese.
TEST_F(Chooser, TheFileDialogsColumnsFitWhatTheyShow) {
  const std::string image = drives_.file("win95.img");
  ASSERT_EQ(Shell("truncate -s 64M " + Quote(image)), 0);
  for (const QString& language : {QStringLiteral("en"), QStringLiteral("ja")}) {
    SCOPED_TRACE(language.toStdString());
    win::LoadUiTranslation(language);
    seen_.clear();
    answered_ = nullptr;
    std::vector<std::pair<int, int>> widths;  // each detail column: its width, its content's
    const auto browse = [&](QWidget* chooser) {
      chooser->findChild<QLineEdit*>(QStringLiteral("path"))->setText(QString::fromStdString(drives_.path()));
      for (auto* b : chooser->findChildren<QPushButton*>())
        if (b->text().contains(QStringLiteral("&I"), Qt::CaseInsensitive))
          QTimer::singleShot(0, b, &QPushButton::click);
    };
    const auto look = [&](QWidget* dialog) {
      auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
      // The image's details come in with the folder's reading, and the
      // columns are fitted at its end, queued after them.
      const auto detailsIn = [&] {
        const QModelIndex size = view->model()->index(0, 1, view->rootIndex());
        return size.isValid() && !size.data().toString().isEmpty();
      };
      if (view && QTest::qWaitFor(detailsIn)) {
        QCoreApplication::processEvents();
        QStyleOptionViewItem option;
        option.initFrom(view);
        for (int c = 1; c < view->header()->count(); ++c) {
          if (view->isColumnHidden(c)) continue;
          int content = 0;
          for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r) {
            const QModelIndex at = view->model()->index(r, c, view->rootIndex());
            content = std::max(content, view->itemDelegateForIndex(at)->sizeHint(option, at).width());
          }
          widths.emplace_back(view->columnWidth(c), content);
        }
      }
      QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
      // The offscreen platform gives the activation back to no window.
      dialog->parentWidget()->activateWindow();
    };
    EXPECT_FALSE(choose({browse, look}));
    ASSERT_FALSE(widths.empty()) << "no detail view";
    for (const auto& [width, content] : widths) EXPECT_GE(width, content);
  }
  win::LoadUiTranslation(QString::fromUtf16(win::kTextsAsWritten));
}

TEST_F(Chooser, WhatCannotBeADriveIsNamedAndCancelWritesNothing) {
  const std::string missing = drives_.file("no such folder");
  ASSERT_FALSE(choose({Type(missing), Press(QStringLiteral("OK"))}));  // then Esc: Cancel
  ASSERT_EQ(seen_.size(), 3u);
  EXPECT_EQ(seen_[1].kind, QStringLiteral("box"));
  EXPECT_TRUE(seen_[1].text.contains(QString::fromStdString(missing)));
  EXPECT_TRUE(seen_[1].text.contains(QStringLiteral("No such file or directory"))) << seen_[1].text.toStdString();
  EXPECT_FALSE(seen_[1].text.contains(QStringLiteral("::"))) << seen_[1].text.toStdString();
  EXPECT_EQ(dos::DriveAt('C'), nullptr);
  EXPECT_EQ(settings(), "");
}

// A desktop launch with a path that cannot be the drive: the reason first,
// in the box a typed path gets, then the chooser to pick another.
TEST_F(Chooser, DriveGivenAtStartThatCannotBeUsedIsNamedFirstThenAnotherIsChosen) {
  const std::string zeros = drives_.file("zeros.img");
  testutil::WriteBytes(zeros, std::string(1 << 20, '\0'));
  const std::string good = makeDrive("good", true);
  std::string arg0 = "tovaki", ask = "--ask-drive", path = zeros;
  char* argv[] = {arg0.data(), ask.data(), path.data(), nullptr};
  int argc = 3;
  ASSERT_EQ(host::ConfigureMachine(argc, argv), std::nullopt);
  ASSERT_EQ(host::DriveToAsk(), 'C');

  ASSERT_TRUE(choose({Press(QStringLiteral("OK")), Type(good)}));
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[0].kind, QStringLiteral("box"));
  EXPECT_EQ(seen_[0].text, QStringLiteral("Drive C: cannot be %1: no FAT file system or partition table in the image.")
                               .arg(QString::fromStdString(zeros)));
  EXPECT_EQ(seen_[1].kind, QStringLiteral("chooser"));
  EXPECT_EQ(seen_[1].text, QString::fromStdString(zeros));  // to be mended, or replaced by typing
  EXPECT_TRUE(seen_[1].fieldFocused);
  EXPECT_EQ(dos::DriveAt('C')->describe(), good);
  EXPECT_EQ(host::RecentDrives(), QStringList{QString::fromStdString(good)});
}

TEST_F(Chooser, RecentDrivesFirstTheLastFewThatStillExist) {
  std::vector<std::string> drives;
  for (int i = 0; i < 7; ++i) drives.push_back(makeDrive("d" + std::to_string(i), true));
  for (const auto& d : drives) host::RememberDrive(QString::fromStdString(d));
  Shell("rm -rf " + Quote(drives[6]));
  host::RememberDrive(QString::fromStdString(drives[4]));  // again: moves first, once
  const QStringList recent = host::RecentDrives();
  EXPECT_EQ(recent, (QStringList{QString::fromStdString(drives[4]), QString::fromStdString(drives[5]),
                                 QString::fromStdString(drives[3]), QString::fromStdString(drives[2])}));
  // Return alone opens the latest.
  ASSERT_TRUE(choose({[](QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }}));
  EXPECT_EQ(seen_[0].recent, recent);
  EXPECT_EQ(dos::DriveAt('C')->describe(), drives[4]);
}

// Instances remembering a drive at the same moment keep every entry: each
// changes the list as the last one left it.
TEST_F(Chooser, DrivesRememberedAtOnceAreAllKept) {
  std::vector<QString> drives;
  for (int i = 0; i < host::kRecentDrives; ++i) {
    drives.push_back(QString::fromStdString(makeDrive("at" + std::to_string(i), true)));
  }
  for (int trial = 0; trial < 20; ++trial) {
    SCOPED_TRACE(trial);
    ::unlink(config_.file("tovaki/tovaki.conf").c_str());
    std::vector<std::thread> instances;
    for (const QString& d : drives) instances.emplace_back([d] { host::RememberDrive(d); });
    for (auto& t : instances) t.join();
    QStringList recent = host::RecentDrives();
    recent.sort();
    QStringList all(drives.begin(), drives.end());
    all.sort();
    ASSERT_EQ(recent, all);
  }
}

// The settings are read and replaced only where they are this user's own
// regular file in this user's own folder: a link there is never followed,
// a FIFO never waited on, another user's file never replaced. Each place
// below holds a list that names a drive that exists.
struct ForeignCase {
  const char* what;
  const char* setup;  // run in XDG_CONFIG_HOME; "list" is a settings file
  bool fifo;
  bool otherUser;
};

void PrintTo(const ForeignCase& c, std::ostream* os) { *os << c.what; }

class ForeignSettings : public Chooser, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignSettings, AreNeitherReadNorReplaced) {
  const ForeignCase& c = GetParam();
  const std::string drive = makeDrive("win95", true);
  testutil::WriteBytes(config_.file("list"), "[Drives]\nRecent=" + drive + "\n");
  ASSERT_EQ(Shell("cd " + Quote(config_.path()) + " && mkdir -p elsewhere && " + c.setup), 0) << c.setup;
  if (c.otherUser && Shell("chown -R 65534 " + Quote(config_.file("tovaki")) + " 2>/dev/null") != 0) {
    GTEST_SKIP() << "only root can make a file someone else's";
  }
  const auto state = [&] {
    return dostest::ShellOutput(
        "cd " + Quote(config_.path()) +
        " && find . -exec stat -c '%n %F %a %u %s %N' {} + && find . -type f -exec sha256sum {} +");
  };
  const std::string before = state();

  // A reader that waits on the FIFO shows as one that a writer can meet.
  std::atomic<bool> done{false};
  std::atomic<bool> waitedOn{false};
  std::thread watcher;
  if (c.fifo) {
    watcher = std::thread([&] {
      const std::string fifo = config_.file("tovaki/tovaki.conf");
      while (!done) {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
          waitedOn = true;
          ::close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  }
  const QStringList recent = host::RecentDrives();
  host::RememberDrive(QString::fromStdString(drive));
  done = true;
  if (watcher.joinable()) watcher.join();

  EXPECT_FALSE(waitedOn) << "the FIFO was opened for reading";
  EXPECT_TRUE(recent.isEmpty()) << recent.join(u' ').toStdString();
  EXPECT_EQ(state(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForeignSettings,
    ::testing::Values(
        ForeignCase{"the file a link to a list",
                    "mkdir tovaki && mv list elsewhere/ && ln -s ../elsewhere/list tovaki/tovaki.conf", false, false},
        ForeignCase{"the file a link to nothing", "mkdir tovaki && ln -s ../elsewhere/new tovaki/tovaki.conf", false,
                    false},
        ForeignCase{"the folder a link", "mv list elsewhere/tovaki.conf && ln -s elsewhere tovaki", false, false},
        ForeignCase{"the file a FIFO", "mkdir tovaki && mkfifo tovaki/tovaki.conf", true, false},
        ForeignCase{"the file another user's", "mkdir tovaki && mv list tovaki/tovaki.conf", false, true}));

}  // namespace
