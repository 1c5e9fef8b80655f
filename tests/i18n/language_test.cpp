// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Which language the user's locale picks.
#include <gtest/gtest.h>

#include "platform/win/language.h"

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

}  // namespace
