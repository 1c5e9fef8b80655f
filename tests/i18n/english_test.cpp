// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The program under an English (or any other non-Japanese) locale: every
// window, every box and the help speak English, and every English text
// fits the control the Japanese one was laid out for. Run with LANG and
// LANGUAGE set by CTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>

#include "dialog/harness.h"
#include "japanese.h"
#include "platform/win/help.h"
#include "platform/win/helpviewer/helpwindow.h"
#include "platform/win/language.h"
#include "platform/win/restart.h"
#include "platform/win/testing.h"

namespace {

using namespace dialogtest;

QStringList Japanese(const QStringList& texts) {
  QStringList found;
  for (const QString& text : texts)
    if (i18ntest::HasJapanese(text)) found << text;
  return found;
}

class EnglishTest : public ::testing::Test {
 protected:
  void SetUp() override { machine.Write(MsdosSys({"BootMulti=1", "Network=1"})); }
  void TearDown() override {
    delete win::HelpViewerWindow();
    win::SetRestartCommand({});
    CloseDialog();
  }
  Machine machine;
};

TEST_F(EnglishTest, TheLocaleChoosesEnglish) { EXPECT_EQ(win::UiLanguage(), QStringLiteral("en")); }

TEST_F(EnglishTest, NoJapaneseInAnyNameOrDescriptionOfTheDialog) {
  CountedDlg* dlg = OpenDialog();
  // Every page in turn, so that what only a shown page offers is read too.
  for (int page = 0; page < 4; ++page) {
    ClickTab(*dlg, page);
    const QStringList texts = AccessibleTexts(dlg);
    EXPECT_GT(texts.size(), 30);
    EXPECT_TRUE(Japanese(texts).isEmpty()) << "page " << page << ":\n" << Japanese(texts).join(u'\n').toStdString();
  }
  // And what the controls say themselves.
  for (QWidget* w : dlg->findChildren<QWidget*>()) {
    const QString caption = w->property("caption").toString() + w->property("text").toString() +
                            w->property("title").toString() + w->toolTip() + w->property("hint").toString();
    EXPECT_FALSE(i18ntest::HasJapanese(caption)) << w->objectName().toStdString() << ": " << caption.toStdString();
  }
}

TEST_F(EnglishTest, TheOptionsReadAsAnEnglishDialogSaysThem) {
  CountedDlg* dlg = OpenDialog();
  const struct {
    QWidget* control;
    const char* text;
  } cases[] = {
      {dlg->GroupBox5, "Startup mode"},
      {dlg->BootWin0, "Previous DOS"},
      {dlg->BootMenu0, "Hide"},
      {dlg->GroupBox1, "Function keys"},
      {dlg->BootKeys1, "Enabled"},
      {dlg->BootGUI1, "Start Windows"},
      {dlg->GroupBox2, "Load DriveSpace driver"},
      {dlg->GroupBox8, "Network"},
      {dlg->LoadTop0, "Don't load"},
      {dlg->GroupBox12, "Seconds to wait at \"Starting Windows 95\""},
  };
  for (const auto& c : cases) {
    auto* box = qobject_cast<QGroupBox*>(c.control);
    const QString text = box ? box->title() : qobject_cast<QAbstractButton*>(c.control)->text();
    EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.control->objectName().toStdString();
  }
  // The hints keep the key names; the start-up menu's say what each entry does.
  EXPECT_EQ(dlg->BootWin0->toolTip(), QStringLiteral("BootWin=0"));
  EXPECT_EQ(dlg->GroupBox8->toolTip(), QStringLiteral("Network"));
  EXPECT_EQ(dlg->BM4->toolTip(), QStringLiteral("Safe mode with network support"));
  // The texts the layout gives in English are the same in English.
  EXPECT_EQ(dlg->OKBtn->text(), QStringLiteral("Save"));
  EXPECT_EQ(dlg->BM2->text(), QStringLiteral("2. Logged(\\BOOTLOG.TXT)"));
  EXPECT_EQ(dlg->TabSet->Tabs(), QStringList({QStringLiteral("Windows 95 Startup Menu"), QStringLiteral("Menu"),
                                              QStringLiteral("Drive"), QStringLiteral("Others")}));
}

// Shorter words where needed, never a smaller layout: each caption fits the
// control the layout gives it, at the layout's font.
TEST_F(EnglishTest, EveryCaptionFitsItsControl) {
  CountedDlg* dlg = OpenDialog();
  for (QRadioButton* b : dlg->findChildren<QRadioButton*>()) {
    EXPECT_LE(b->sizeHint().width(), b->width())
        << b->objectName().toStdString() << " \"" << b->text().toStdString() << '"';
  }
  for (QGroupBox* g : dlg->findChildren<QGroupBox*>()) {
    // The caption stands on the frame's top edge, clear of both corners.
    const QFontMetrics fm(g->font());
    EXPECT_LE(fm.horizontalAdvance(g->title()) + 2 * fm.averageCharWidth(), g->width())
        << g->objectName().toStdString() << " \"" << g->title().toStdString() << '"';
  }
}

TEST_F(EnglishTest, TheConfirmationAndTheStopBoxInEnglish) {
  win::SetRestartCommand({"false"});
  CountedDlg* dlg = OpenDialog();
  const std::vector<SeenBox> boxes = AnswerModals([&] { Click(dlg->BitBtn1); }, {Qt::Key_Return, Qt::Key_Return});
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].title, QStringLiteral("Confirm"));
  EXPECT_EQ(boxes[0].text, QStringLiteral("  Restart the computer?  "));
  EXPECT_EQ(boxes[0].buttons, QStringList({QStringLiteral("OK"), QStringLiteral("Cancel")}));
  EXPECT_EQ(boxes[1].title, QStringLiteral("Warning"));
  EXPECT_EQ(boxes[1].text, QStringLiteral("Cannot restart the computer."));
  for (const SeenBox& box : boxes) {
    EXPECT_TRUE(Japanese(box.accessible).isEmpty()) << Japanese(box.accessible).join(u'\n').toStdString();
  }
}

TEST_F(EnglishTest, F1OpensTheTopicInEnglishOnly) {
  CountedDlg* dlg = OpenDialog();
  ClickTab(*dlg, 1);
  dlg->BootWin1->setFocus();
  QTest::keyClick(dlg->BootWin1, Qt::Key_F1);
  auto* viewer = win::HelpViewerWindow();
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->CurrentContext(), 15000u);
  EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Tovaki Help - Startup mode"));
  const QString text = viewer->Browser()->toPlainText();
  EXPECT_TRUE(text.contains(QStringLiteral("BootWin=0"))) << text.toStdString();
  EXPECT_FALSE(i18ntest::HasJapanese(text)) << text.toStdString();
  EXPECT_EQ(viewer->ContentsButton()->text(), QStringLiteral("Contents"));
  EXPECT_TRUE(Japanese(AccessibleTexts(viewer)).isEmpty())
      << Japanese(AccessibleTexts(viewer)).join(u'\n').toStdString();
  // The contents too.
  QTest::mouseClick(viewer->ContentsButton(), Qt::LeftButton);
  EXPECT_TRUE(viewer->ShowingContents());
  EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Tovaki Help - Contents"));
  EXPECT_FALSE(i18ntest::HasJapanese(viewer->Browser()->toPlainText()));
}

}  // namespace

namespace {

// Where every control stands, and in which font, as the language leaves it;
// a label's width follows its text, drawn in the language's face.
std::map<QString, QString> Geometry(QWidget* dlg) {
  std::map<QString, QString> out;
  for (QWidget* w : dlg->findChildren<QWidget*>()) {
    if (w->objectName().isEmpty()) continue;
    QRect r = w->geometry();
    if (qobject_cast<vcl::TLabel*>(w)) r.setWidth(0);
    const QFont f = w->font();
    out[w->objectName()] = QStringLiteral("%1,%2 %3x%4 %5 %6px bold=%7")
                               .arg(r.x())
                               .arg(r.y())
                               .arg(r.width())
                               .arg(r.height())
                               .arg(f.family())
                               .arg(f.pixelSize())
                               .arg(f.bold());
  }
  return out;
}

TEST_F(EnglishTest, TheSameLayoutAndFontsAsInJapanese) {
  win::LoadUiTranslation(QStringLiteral("ja"));
  CountedDlg* dlg = OpenDialog();
  ASSERT_EQ(dlg->GroupBox5->title(), QStringLiteral("起動モード"));
  const auto japanese = Geometry(dlg);
  const QSize japaneseSize = dlg->size();
  win::LoadUiTranslation(QStringLiteral("en"));
  dlg = OpenDialog();
  ASSERT_EQ(dlg->GroupBox5->title(), QStringLiteral("Startup mode"));
  EXPECT_EQ(Geometry(dlg), japanese);
  EXPECT_EQ(dlg->size(), japaneseSize);
  EXPECT_GT(japanese.size(), 60u);
}

}  // namespace
