// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Which language the user's locale picks.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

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

TEST(UiLanguage, FollowsTheUsersLanguagesWithJapaneseAsTheTextsAsWritten) {
  const QStringList en{QStringLiteral("en")};
  const Case cases[] = {
      {"Japanese locale", {"ja-JP", "ja"}, "ja_JP.UTF-8", en, "ja"},
      {"English locale", {"en-US", "en"}, "en_US.UTF-8", en, "en"},
      {"British English", {"en-GB", "en"}, "en_GB.UTF-8", en, "en"},
      {"German, no German translation", {"de-DE", "de"}, "de_DE.UTF-8", en, "en"},
      {"LANGUAGE=ja:en: Japanese comes first", {"ja", "en"}, "en_US.UTF-8", en, "ja"},
      {"LANGUAGE=en:ja under a Japanese locale", {"en", "ja"}, "ja_JP.UTF-8", en, "en"},
      {"LANGUAGE=fr:ja: the first one we have", {"fr", "ja"}, "fr_FR.UTF-8", en, "ja"},
      {"C whatever LANGUAGE says", {"en"}, "C", en, "ja"},
      {"POSIX", {"en"}, "POSIX", en, "ja"},
      {"C.UTF-8", {"en"}, "C.UTF-8", en, "ja"},
      {"no locale set at all", {"en"}, "", en, "ja"},
      {"a third language", {"de-AT", "de"}, "de_AT.UTF-8", {"de", "en"}, "de"},
      {"a third language after English", {"en", "de"}, "de_DE.UTF-8", {"de", "en"}, "en"},
      {"no translations built in", {"en-US"}, "en_US.UTF-8", {}, "en"},
      {"an empty list", {}, "en_US.UTF-8", en, "en"},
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
  lrelease.start(QStringLiteral(TOVAKI_LRELEASE), {QString::fromStdString(dir.file("tovaki_de.ts")), QStringLiteral("-qm"),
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

}  // namespace
