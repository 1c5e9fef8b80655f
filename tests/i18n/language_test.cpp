// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Which language the user's locale picks.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include "platform/dos/reason.h"
#include "platform/win/language.h"
#include "support/testutil.h"

namespace {

struct Case {
  const char* what;
  QStringList uiLanguages;
  QString messagesLocale;
  QStringList translations;
  QString expected;
};

TEST(UiLanguage, FollowsTheUsersLanguagesWithTheTextsAsWrittenUnderC) {
  const QStringList both{QStringLiteral("en"), QStringLiteral("ja")}, en{QStringLiteral("en")};
  const QString asWritten = QString::fromUtf16(win::kTextsAsWritten);
  const Case cases[] = {
      {"Japanese locale", {"ja-JP", "ja"}, "ja_JP.UTF-8", both, "ja"},
      {"English locale", {"en-US", "en"}, "en_US.UTF-8", both, "en"},
      {"British English", {"en-GB", "en"}, "en_GB.UTF-8", both, "en"},
      {"German, no German translation", {"de-DE", "de"}, "de_DE.UTF-8", both, "en"},
      {"LANGUAGE=ja:en: Japanese comes first", {"ja", "en"}, "en_US.UTF-8", both, "ja"},
      {"LANGUAGE=en:ja under a Japanese locale", {"en", "ja"}, "ja_JP.UTF-8", both, "en"},
      {"LANGUAGE=fr:ja: the first one we have", {"fr", "ja"}, "fr_FR.UTF-8", both, "ja"},
      {"Japanese without a Japanese translation: as written", {"ja", "en"}, "ja_JP.UTF-8", en, asWritten},
      {"C whatever LANGUAGE says", {"ja"}, "C", both, asWritten},
      {"POSIX", {"en"}, "POSIX", both, asWritten},
      {"C.UTF-8", {"en"}, "C.UTF-8", both, asWritten},
      {"no locale set at all", {"en"}, "", both, asWritten},
      {"a third language", {"de-AT", "de"}, "de_AT.UTF-8", {"de", "en", "ja"}, "de"},
      {"a third language after English", {"en", "de"}, "de_DE.UTF-8", {"de", "en", "ja"}, "en"},
      {"no translations built in", {"en-US"}, "en_US.UTF-8", {}, "en"},
      {"an empty list", {}, "en_US.UTF-8", both, "en"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(win::ChooseUiLanguage(c.uiLanguages, c.messagesLocale, c.translations), c.expected);
  }
}

// A third language is one more file; what it has not translated yet reads
// in English, not in the Japanese the texts are written in.
TEST(UiLanguage, AThirdLanguageFallsBackToEnglish) {
  testutil::TempDir dir;
  const QString folder = QString::fromStdString(dir.path());
  ASSERT_TRUE(QFile::copy(QStringLiteral(":/i18n/tovaki_en.qm"), folder + QStringLiteral("/tovaki_en.qm")));
  testutil::WriteBytes(dir.file("tovaki_de.ts"),
                       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                       "<TS version=\"2.1\" language=\"de\" sourcelanguage=\"ja\">\n<context>\n"
                       "<name>TMultPageDlg</name>\n<message><source>\xe8\xb5\xb7\xe5\x8b\x95\xe3\x83\xa2\xe3\x83\xbc"
                       "\xe3\x83\x89</source><translation>Startmodus</translation></message>\n</context>\n</TS>\n");
  QProcess lrelease;
  lrelease.start(QStringLiteral(TOVAKI_LRELEASE),
                 {QString::fromStdString(dir.file("tovaki_de.ts")), QStringLiteral("-qm"),
                  QString::fromStdString(dir.file("tovaki_de.qm"))});
  ASSERT_TRUE(lrelease.waitForFinished(60000));
  ASSERT_EQ(lrelease.exitCode(), 0);

  win::LoadUiTranslation(QStringLiteral("de"), folder);
  EXPECT_EQ(win::UiLanguage(), QStringLiteral("de"));
  EXPECT_EQ(QCoreApplication::translate("TMultPageDlg", "起動モード"), QStringLiteral("Startmodus"));
  EXPECT_EQ(QCoreApplication::translate("TMultPageDlg", "有効"), QStringLiteral("Enabled"));
  win::LoadUiTranslation(QStringLiteral("ja"));
  EXPECT_EQ(QCoreApplication::translate("TMultPageDlg", "有効"), QStringLiteral("有効"));
}

// Each language with Qt's own texts in it (the standard buttons, the
// context menus), and the command line's messages translated before any
// application object exists as after.
TEST(UiLanguage, QtsOwnTextsAndOursInTheLanguageLoaded) {
  const struct {
    const char* language;
    const char* cancel;  // QPlatformTheme's standard button
    const char* noValue;
  } cases[] = {
      {"ja", "キャンセル", "値が指定されていません"},
      {"en", "Cancel", "missing value"},
      {"C", "Cancel", "missing value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    win::LoadUiTranslation(QString::fromUtf8(c.language));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancel));
    EXPECT_EQ(win::ShownReason("missing value"), QString::fromUtf8(c.noValue));
  }
  win::LoadUiTranslation(QString::fromUtf16(win::kTextsAsWritten));
}

// A drive's reason, made as the drives make it, shown in Japanese with its
// parts translated on their own; what is not ours (the C library's text, a
// file name holding "%2") stays as it is; and as written, English.
TEST(UiLanguage, AReasonIsShownWithItsPartsTranslated) {
  const struct {
    dos::Reason reason;
    const char* japanese;
  } cases[] = {
      {"the disk image is read-only", "ディスク イメージは読み取り専用です"},
      {dos::ReasonWith(dos::kReasonDamagedBoot, {dos::ReasonWith(dos::kReasonBytesPerSector, {"3"})}),
       "ブート セクタが壊れています: セクタあたりのバイト数が 3 です"},
      {dos::ReasonWith(dos::kReasonTooLarge, {"70000", "65536"}),
       "ファイルのサイズが 70000 バイトあり、オプション ファイルの上限の 65536 バイトを超えています"},
      {dos::ReasonWith(dos::kReasonDamaged, {"root directory"}), "ディスク イメージの ルート フォルダ が壊れています"},
      {dos::ReasonWith(dos::kReasonChainDamaged, {"%2.SYS"}),
       "ディスク イメージの %2.SYS のクラスタ チェーンが壊れています (fsck.fat で修復できます)"},
      {dos::ReasonWith(dos::kReasonCannotReadImage, {"Input/output error"}),
       "イメージを読み取れません: Input/output error"},
      {"a reason nobody wrote", "a reason nobody wrote"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason.text());
    win::LoadUiTranslation(QStringLiteral("ja"));
    EXPECT_EQ(win::ShownReason(c.reason), QString::fromUtf8(c.japanese));
    win::LoadUiTranslation(QString::fromUtf16(win::kTextsAsWritten));
    EXPECT_EQ(win::ShownReason(c.reason), QString::fromStdString(c.reason.text()));
  }
}

// A reason is translated by its format, whichever format it is, and its
// parts are translated as what they are, never taken apart again: a file
// named like a reason, or a part whose text holds a format's words, stays
// as it was given.
TEST(UiLanguage, AReasonIsTranslatedByItsFormatNotByItsText) {
  const struct {
    dos::Reason reason;
    const char* japanese;
  } cases[] = {
      {dos::ReasonWith(QT_TRANSLATE_NOOP("reason", "drive %1: is given twice"), {"C"}),
       "ドライブ C: が 2 回指定されています"},
      {dos::ReasonWith(dos::kReasonLoop, {"DOS error 5"}),
       "イメージの元のファイル (バッキング ファイル) が循環しています: DOS error 5"},
      {dos::ReasonWith(dos::kReasonServedImage,
                       {"qcow2", dos::ReasonWith(dos::kReasonCannotReadImage, {"Input/output error"})}),
       "qcow2 イメージ: イメージを読み取れません: Input/output error"},
  };
  win::LoadUiTranslation(QStringLiteral("ja"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.japanese);
    EXPECT_EQ(win::ShownReason(c.reason), QString::fromUtf8(c.japanese));
  }
  // A part holding a NUL (a hostile image's file name) is shown whole.
  const std::string named("A\0B", 3);
  EXPECT_EQ(win::ShownReason(dos::ReasonWith(dos::kReasonLoop, {named})).toStdString(),
            "イメージの元のファイル (バッキング ファイル) が循環しています: " + named);
  win::LoadUiTranslation(QString::fromUtf16(win::kTextsAsWritten));
}

}  // namespace
