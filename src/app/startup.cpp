// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
#include "startup.h"

#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QString>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bootopts/store.h"
#include "platform/dos/dos.h"
#include "platform/dos/drive.h"
#include "app/command_line.h"
#include "platform/dos/image_drive.h"
#include "app/drive_chooser.h"
#include "app/host_options.h"
#include "platform/vcl/application.h"
#include "platform/win/language.h"
#include "platform/win/msgbox.h"
#include "platform/win/profile.h"

namespace app {

namespace {

void LoadProgramIcon() {
  const QString exeDir = QCoreApplication::applicationDirPath();
  const QString iconDir = QStringLiteral("/icons/hicolor/scalable/apps");
  for (const QString& dir :
       {exeDir, exeDir + QStringLiteral("/../share") + iconDir, QStringLiteral(TOVAKI_SHARE_DIR) + iconDir}) {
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

// Loads the icon at the pass of the event loop after the first window is
// exposed, so after it is mapped and drawn: the SVG engine and the
// renderings of every size the window system takes were a tenth of the time
// to the first window, and loaded at the first pass of the loop they still
// came before the map.
class IconAfterFirstExposure : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && watched->isWindowType() && static_cast<QWindow*>(watched)->isExposed()) {
      qApp->removeEventFilter(this);
      QTimer::singleShot(0, qApp, &LoadProgramIcon);
      deleteLater();
    }
    return false;
  }
};

}  // namespace

void SetProgramIcon() { qApp->installEventFilter(new IconAfterFirstExposure(qApp)); }

namespace {

bool Named(const char* variable) {
  const char* v = std::getenv(variable);
  return v && *v;
}

void SayNoDisplay(const QString& why) {
  const QString line =
      win::Translate("CommandLine", "the dialog needs a graphical session (%1); --print and --set work without one")
          .arg(why);
  std::fprintf(stderr, "tovaki: %s\n", line.toLocal8Bit().constData());
}

}  // namespace

bool HaveDisplay(const CommandLine& line) {
  std::string platform = !line.platform.empty()     ? line.platform
                         : Named("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM")
                                                    : "";
  const bool displayGiven = line.displayGiven;
  // "wayland;xcb" tries the first first; "xcb:option" carries options.
  platform = platform.substr(0, platform.find_first_of(";:"));
  const bool x = platform.empty() || platform == "xcb";
  const bool wayland = platform.empty() || platform.starts_with("wayland");
  if (!x && !wayland) return true;  // offscreen, vnc, a frame buffer: nothing to look for
  if (x && (displayGiven || Named("DISPLAY"))) return true;
  // Wayland named alone finds its default socket by itself.
  if (wayland && (Named("WAYLAND_DISPLAY") || !platform.empty())) return true;
  SayNoDisplay(platform.empty() ? win::Translate("CommandLine", "neither DISPLAY nor WAYLAND_DISPLAY is set")
                                : win::Translate("CommandLine", "DISPLAY is not set"));
  return false;
}

namespace {

// What Qt said while the window system was coming up.
struct HeldMessage {
  QtMsgType type;
  const char* file;
  int line;
  const char* function;
  const char* category;
  QString text;
};
std::vector<HeldMessage> g_held;
QtMessageHandler g_passOn = nullptr;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    g_held.push_back({type, context.file, context.line, context.function, context.category, text});
    return;
  }
  // Qt would abort now. Only a display it could not reach is ours to
  // explain; any other cause (a plugin that does not load) keeps Qt's words.
  bool unreachable = false;
  for (const HeldMessage& m : g_held) {
    unreachable = unreachable || m.text.contains(QStringLiteral("could not connect to display")) ||
                  m.text.contains(QStringLiteral("Failed to create wl_display"));
  }
  if (!unreachable) {
    DisplayOpened();
    qt_message_output(type, context, text);
    return;
  }
  const char* display = std::getenv("DISPLAY");
  SayNoDisplay(
      display && *display
          ? win::Translate("CommandLine", "the display %1 cannot be opened").arg(QString::fromLocal8Bit(display))
          : win::Translate("CommandLine", "no display can be opened"));
  std::fflush(stderr);
  ::_exit(1);
}

}  // namespace

void WatchDisplayOpening() { g_passOn = qInstallMessageHandler(HoldMessage); }

void DisplayOpened() {
  qInstallMessageHandler(g_passOn);
  for (const HeldMessage& m : g_held) {
    const QMessageLogContext context(m.file, m.line, m.function, m.category);
    if (g_passOn) {
      g_passOn(m.type, context, m.text);
    } else {
      qt_message_output(m.type, context, m.text);
    }
  }
  g_held.clear();
}

void ReportUnreadOptions(bool missingToo) {
  // Without this the dialog would show defaults that are not the
  // machine's, and a desktop user would never learn why.
  const auto& unread = win::LastUnreadFile();
  if (!vcl::Application) return;
  const bool missing = !unread && missingToo && bootopts::OptionsFileMissing();
  char letter = 0;
  std::string rest;
  const std::string file = unread ? unread->file : std::string(bootopts::OptionsFileName);
  const dos::Drive* drive = dos::SplitDosPath(file, letter, rest) ? dos::DriveAt(letter) : nullptr;
  const QString driveName =
      drive ? QStringLiteral("%1: (%2)").arg(QChar::fromLatin1(letter), QString::fromStdString(drive->describe()))
            : QString();
  QString text;
  if (missing) {
    const QString place =
        drive ? QString::fromStdString(drive->describe()) : QStringLiteral("%1:").arg(QChar::fromLatin1(letter));
    text = QCoreApplication::translate("Tovaki", "%1\n\nThe dialog shows the default settings, and Save is off.")
               .arg(host::NoOptionsFileText(place, QString::fromStdString(rest).remove(u'\\')));
  } else if (unread && drive) {
    text = QCoreApplication::translate("Tovaki",
                                       "Could not read %1 on drive %2: %3.\n\n"
                                       "The dialog shows the default settings, and Save is off.")
               .arg(QString::fromStdString(unread->file), driveName, win::ShownReason(unread->reason));
    if (unread->reason == dos::kImageInUseReason) {
      text += QStringLiteral("\n\n") +
              QCoreApplication::translate(
                  "Tovaki", "Shut down the virtual machine or emulator that uses it, then open the image again.");
    }
  } else if (unread) {
    // No drive to describe: the reason names it ("drive C: is not mapped").
    text = QCoreApplication::translate("Tovaki",
                                       "Could not read %1: %2.\n\n"
                                       "The dialog shows the default settings, and Save is off.")
               .arg(QString::fromStdString(unread->file), win::ShownReason(unread->reason));
  } else if (drive && dos::IsReadOnlyImage(*drive) && !bootopts::OptionsFileMissing()) {
    // Read, but a Save would fail only after the user's editing.
    text = QCoreApplication::translate("Tovaki",
                                       "%1 on drive %2 can be read but not saved: the disk image is read-only.\n\n"
                                       "Make the file writable, or open a copy.")
               .arg(QString::fromStdString(file), driveName);
  }
  if (text.isEmpty()) return;
  vcl::Application->MessageBox(text.toUtf8().constData(), vcl::Application->Title().toUtf8().constData(),
                               win::MB_OK | win::MB_ICONWARNING);
}

void ReportMachineNotices() {
  if (!vcl::Application || host::MachineNotices().empty()) return;
  QStringList lines;
  for (const dos::Reason& notice : host::MachineNotices()) lines << win::ShownReason(notice);
  vcl::Application->MessageBox(lines.join(u'\n').toUtf8().constData(), vcl::Application->Title().toUtf8().constData(),
                               win::MB_OK | win::MB_ICONINFORMATION);
}

}  // namespace app
