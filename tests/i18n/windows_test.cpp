// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Every window the program can show, in the language the locale picks:
// under Japanese no English word (the dialog's own captions, key names, file
// names and paths aside), under English no Japanese; and no caption cut
// off. Run with LANG and LANGUAGE set by CTest.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>
#include <filesystem>
#include <functional>
#include <set>

#include "app/startup.h"
#include "app/testing.h"
#include "bootopts/options.h"
#include "dialog/harness.h"
#include "japanese.h"
#include "app/drive_chooser.h"
#include "app/host_options.h"
#include "platform/win/help.h"
#include "platform/win/helpviewer/helpwindow.h"
#include "platform/win/language.h"
#include "platform/win/restart.h"
#include "platform/win/testing.h"
#include "support/testutil.h"

namespace {

using namespace dialogtest;

// The English words a Japanese window may hold: those of the dialog's own
// texts (its captions were English from the start), the keys, and names.
std::set<QString> AllowedWords() {
  std::set<QString> words{QStringLiteral("Tovaki"), QStringLiteral("MSDOS"), QStringLiteral("SYS"),
                          QStringLiteral("W40"), QStringLiteral("FAT")};
  for (const auto& o : bootopts::kOptions) {
    words.insert(QString::fromLatin1(o.readKey));
    if (o.writeKey) words.insert(QString::fromLatin1(o.writeKey));
  }
  QFile ts(QString::fromStdString(testutil::SourceDir()) + QStringLiteral("/translations/tovaki_ja.ts"));
  EXPECT_TRUE(ts.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&ts);
  QString context;
  static const QRegularExpression word(QStringLiteral("[A-Za-z][A-Za-z0-9-]*[A-Za-z0-9]"));
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == u"name") context = xml.readElementText();
    if (xml.name() == u"source" && (context == u"TMultPageDlg" || context == u"MessageDlg")) {
      for (const auto& m : word.globalMatch(xml.readElementText())) words.insert(m.captured());
    }
  }
  return words;
}

// The English words of a window's accessible names and descriptions, paths
// and file names taken out first.
QStringList EnglishWords(const QStringList& texts, const QStringList& paths) {
  static const std::set<QString> allowed = AllowedWords();
  static const QRegularExpression word(QStringLiteral("[A-Za-z][A-Za-z0-9-]*[A-Za-z0-9]"));
  static const QRegularExpression names(
      QStringLiteral(R"([A-Za-z]:\\\S*|/\S*|\*\.\S+|\S+\.[A-Za-z0-9]{1,4}\b|(?<!\S)--?[a-z][a-z-]*)"));
  QStringList found;
  for (QString text : texts) {
    text = text.mid(text.indexOf(QStringLiteral(": ")) + 2);  // "Role name: text"
    for (const QString& path : paths) text.remove(path);
    text.remove(names);
    for (const auto& m : word.globalMatch(text))
      if (!allowed.count(m.captured())) found << m.captured() + QStringLiteral(" in \"") + text + u'"';
  }
  return found;
}

bool Japanese() { return win::UiLanguage() == u"ja"; }

// What does not belong in a window of the language chosen.
QStringList Foreign(const QStringList& texts, const QStringList& paths) {
  if (Japanese()) return EnglishWords(texts, paths);
  QStringList found;
  for (const QString& text : texts)
    if (i18ntest::HasJapanese(text)) found << text;
  return found;
}

// The text expected in the language chosen.
QString Says(const char* japanese, const char* english) { return QString::fromUtf8(Japanese() ? japanese : english); }

// Captions wider than their control.
QStringList Clipped(QWidget* window) {
  QStringList out;
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
    if (b->isVisible() && !b->text().isEmpty() && b->sizeHint().width() > b->width())
      out << QStringLiteral("%1 %2 > %3").arg(b->text()).arg(b->sizeHint().width()).arg(b->width());
  }
  // A label's blanks at the end (the layout ends one caption with one)
  // show nothing: what counts is the text as drawn, up to its last letter.
  for (QLabel* l : window->findChildren<QLabel*>()) {
    // A mnemonic's "&" is no letter either.
    QString shown = l->text().trimmed();
    shown.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
    if (!l->isVisible() || l->wordWrap() || shown.isEmpty()) continue;
    const int ink = QFontMetrics(l->font()).horizontalAdvance(shown);
    if (ink > l->contentsRect().width())
      out << QStringLiteral("%1 %2 > %3").arg(l->text()).arg(ink).arg(l->contentsRect().width());
  }
  for (QGroupBox* g : window->findChildren<QGroupBox*>()) {
    const QFontMetrics fm(g->font());
    if (g->isVisible() && fm.horizontalAdvance(g->title()) + 2 * fm.averageCharWidth() > g->width()) out << g->title();
  }
  return out;
}

struct Seen {
  QString what;
  QStringList english, clipped;
};

class EveryWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("XDG_CONFIG_HOME", config.path().c_str());
    machine.Write(MsdosSys({"BootMulti=1", "Network=1"}));
  }
  void TearDown() override {
    delete win::HelpViewerWindow();
    win::SetRestartCommand({});
    CloseDialog();
    qunsetenv("XDG_CONFIG_HOME");
  }

  // Runs action; each modal window that comes up is read, then answered by
  // the next step (Esc once they run out).
  std::vector<Seen> Windows(const std::function<void()>& action,
                            std::vector<std::function<void(QWidget*)>> steps = {}) {
    std::vector<Seen> seen;
    QWidget* answered = nullptr;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      QWidget* top = QApplication::activeModalWidget();
      // A window is read once each time it comes to the top: the chooser
      // again after a file dialog it opened.
      if (!top || !top->isVisible() || top == answered) return;
      answered = top;
      seen.push_back(Read(top));
      const size_t next = seen.size() - 1;
      if (next < steps.size()) {
        steps[next](top);
      } else {
        QTest::keyClick(top->focusWidget() ? top->focusWidget() : top, Qt::Key_Escape);
      }
    });
    timer.start();
    action();
    timer.stop();
    return seen;
  }

  Seen Read(QWidget* window) {
    return {window->metaObject()->className() + QStringLiteral(" \"") + window->windowTitle() + u'"',
            Foreign(AccessibleTexts(window), {QString::fromStdString(machine.root()), QDir::homePath(),
                                              QDir::home().dirName(), QString::fromStdString(config.path())}),
            Clipped(window)};
  }

  static void Expect(const std::vector<Seen>& seen, size_t count) {
    EXPECT_EQ(seen.size(), count);
    for (const Seen& s : seen) {
      EXPECT_TRUE(s.english.isEmpty()) << s.what.toStdString() << ":\n" << s.english.join(u'\n').toStdString();
      EXPECT_TRUE(s.clipped.isEmpty()) << s.what.toStdString() << ":\n" << s.clipped.join(u'\n').toStdString();
    }
  }

  testutil::TempDir config;
  Machine machine;
};

TEST_F(EveryWindowTest, QtsOwnTextsInTheLanguageChosen) {
  // The standard buttons and the text fields' menu.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), Says("キャンセル", "Cancel"));
  EXPECT_TRUE(QCoreApplication::translate("QWidgetTextControl", "Select All").startsWith(Says("すべて", "Select All")));
}

TEST_F(EveryWindowTest, TheDialogOnEveryPageAndItsCaptionsFit) {
  CountedDlg* dlg = OpenDialog();
  for (int page = 0; page < 4; ++page) {
    ClickTab(*dlg, page);
    Expect({Read(dlg)}, 1);
  }
}

TEST_F(EveryWindowTest, TheWarningAtStartNamesTheReasonInItsLanguage) {
  ASSERT_EQ(::truncate((machine.root() + "/MSDOS.SYS").c_str(), (off_t{1} << 20) + 1), 0);
  OpenDialog(false);
  std::vector<SeenBox> boxes = AnswerModals([] { app::ReportUnreadOptions(); }, {Qt::Key_Return});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(
      boxes[0].text.contains(Says("を読み取れませんでした: ファイルのサイズが 1048577 バイトあり、"
                                  "オプション ファイルの上限の 1048576 バイトを超えています。",
                                  ": the file is 1048577 bytes, larger than the 1048576 bytes an options file "
                                  "may have.")))
      << boxes[0].text.toStdString();
  Expect(Windows([] { app::ReportUnreadOptions(); }, {[](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }}), 1);
}

TEST_F(EveryWindowTest, TheSaveErrorTheConfirmationAndTheStopBox) {
  win::SetRestartCommand({"false"});
  CountedDlg* dlg = OpenDialog();
  const auto enter = [](QWidget* w) { QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Return); };
  // Reboot, OK, and the stop box.
  Expect(Windows([&] { Click(dlg->BitBtn1); }, {enter, enter}), 2);
  // A drive folder gone before Save: the error box.
  const std::string gone = machine.root() + ".gone";
  std::filesystem::rename(machine.root(), gone);
  Expect(Windows([&] { Click(dlg->OKBtn); }, {enter}), 1);
  std::filesystem::rename(gone, machine.root());
}

TEST_F(EveryWindowTest, TheChooserAndItsTwoFileDialogs) {
  host::ResetMachine();
  const auto press = [](const QString& mnemonic) {
    return [mnemonic](QWidget* chooser) {
      // Browse from the drive folder, so that the file dialogs list nothing else.
      for (auto* b : chooser->findChildren<QAbstractButton*>())
        if (b->text().contains(mnemonic, Qt::CaseInsensitive)) QTimer::singleShot(0, b, &QAbstractButton::click);
    };
  };
  const auto esc = [](QWidget* w) { QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape); };
  const auto type = [&](QWidget* chooser) {
    chooser->findChild<QLineEdit*>(QStringLiteral("path"))->setText(QString::fromStdString(machine.root()));
    press(QStringLiteral("&D"))(chooser);
  };
  const std::vector<Seen> seen =
      Windows([] { EXPECT_FALSE(host::ChooseDrive('C')); }, {type, esc, press(QStringLiteral("&I")), esc});
  Expect(seen, 5);
  ASSERT_GE(seen.size(), 5u);
  EXPECT_TRUE(seen[1].what.startsWith(QStringLiteral("QFileDialog"))) << seen[1].what.toStdString();
  EXPECT_TRUE(seen[3].what.startsWith(QStringLiteral("QFileDialog"))) << seen[3].what.toStdString();
  host::ResetMachine();
}

TEST_F(EveryWindowTest, TheHelpViewerInOneLanguage) {
  // F1 on Reboot, the button a user is most likely to ask about.
  QTest::keyClick(OpenDialog()->BitBtn1, Qt::Key_F1);
  auto* viewer = win::HelpViewerWindow();
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->windowTitle(), Says("Tovaki ヘルプ - 再起動 (Reboot)", "Tovaki Help - Reboot"));
  EXPECT_EQ(viewer->ContentsButton()->text(), Says("目次", "Contents"));
  Expect({Read(viewer)}, 1);
}

}  // namespace
