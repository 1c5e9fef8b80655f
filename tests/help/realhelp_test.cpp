// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The help file that ships: it reads, it has a topic for every help context
// of the dialog, each about its own option, in Japanese and English, and
// the contents leads to every topic.
#include <gtest/gtest.h>

#include <QFile>
#include <set>

#include "i18n/japanese.h"
#include "platform/win/helpviewer/helpfile.h"
#include "platform/win/helpviewer/render.h"
#include "support/testutil.h"

namespace {

using win::helpviewer::HelpFile;
using win::helpviewer::Span;
using win::helpviewer::Topic;

// Loads the help file from the source tree through the real parser and checks the parsed result,
// not the raw text. Each test calls ShippedFile for a HelpFile of its own, so the tests share no
// state. Two of them flatten topics into one string with TextOf and search it; the last looks at
// titles, language tags and the rendered HTML. When the file does not parse, the failure is
// recorded with its line and the caller gets an empty HelpFile.
HelpFile ShippedFile() {
  QFile in(QString::fromStdString(testutil::SourceDir() + "/help/TOVAKI.HLP"));
  EXPECT_TRUE(in.open(QIODevice::ReadOnly));
  auto result = win::helpviewer::ParseHelpFile(in.readAll());
  EXPECT_TRUE(result.file) << "line " << result.errorLine << ": " << result.error.toStdString();
  // An ASSERT macro returns no value, so it cannot be used in a function with a result; the
  // condition keeps a missing file from being dereferenced after the EXPECT has failed.
  return result.file ? std::move(*result.file) : HelpFile{};
}

// The topic as the reader sees it: a link without a label of its own
// shows its target's title.
QString TextOf(const HelpFile& file, const Topic& topic) {
  QString text = topic.title;
  for (const auto& block : topic.blocks) {
    for (const Span& span : block.spans) {
      const Topic* target = span.kind == Span::Kind::Link && span.text.isEmpty() ? file.Target(span.target) : nullptr;
      // The blank keeps neighbouring spans from running together. It also means that a searched
      // phrase such as "BootGUI=1" must lie within one span to be found. An unlabelled link whose
      // target is not found adds the blank only.
      text += u' ' + (target ? target->title : span.text);
    }
  }
  return text;
}

// Looks for kana (0x3040 to 0x30FF) or a common ideograph (0x4E00 to 0x9FFF), one UTF-16 unit at a
// time; ヘ, 0x30D8, counts. One such character is enough.
bool HasJapanese(const QString& text) {
  for (QChar c : text)
    if ((c.unicode() >= 0x3040 && c.unicode() <= 0x30FF) || (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF))
      return true;
  return false;
}

TEST(ShippedHelpTest, EveryHelpContextOfTheDialogHasItsTopic) {
  const HelpFile file = ShippedFile();
  ASSERT_TRUE(file.title.startsWith(QStringLiteral("Tovaki ヘルプ")));
  // The context, and what its topic must speak of: the key, and for an
  // on/off option both of its values.
  struct Case {
    uint32_t context;
    const char* key;
    bool onOff;
  };
  // BootWin, DrvSpace and Logo stand here twice, under different contexts: only the rows marked
  // true must also show both values and the default.
  const Case cases[] = {
      {15, "BootMenuDelay", false},  {4000, "BootMenuDefault", false},
      {5000, "Startup menu", false}, {6000, "BootMulti", false},
      {7000, "Esc", false},          {11000, "--restart-command", false},
      {12000, "BootWin", false},     {13000, "DrvSpace", false},
      {14000, "Logo", false},        {15000, "BootWin", true},
      {16000, "BootMenu", true},     {17000, "BootKeys", true},
      {18000, "BootGUI", true},      {19000, "DrvSpace", true},
      {20000, "DblSpace", true},     {21000, "DoubleBuffer", true},
      {22000, "Network", true},      {23000, "Logo", true},
      {24000, "BootWarn", true},     {25000, "LoadTop", true},
      {26000, "BootDelay", false},
  };
  for (const Case& c : cases) {
    const Topic* topic = file.Find(c.context);
    // Ends the whole test, since the topic is dereferenced on the next line.
    ASSERT_NE(topic, nullptr) << c.context;
    const QString text = TextOf(file, *topic);
    EXPECT_TRUE(text.contains(QLatin1String(c.key))) << c.context;
    if (c.onOff) {
      // For BootGUI this searches for "BootGUI=1", and the next check for "BootGUI=0".
      EXPECT_TRUE(text.contains(QStringLiteral("%1=1").arg(QLatin1String(c.key)))) << c.context;
      EXPECT_TRUE(text.contains(QStringLiteral("%1=0").arg(QLatin1String(c.key)))) << c.context;
      EXPECT_TRUE(text.contains(QStringLiteral("既定値")) && text.contains(QStringLiteral("default")))
          << c.context << ": the default when the key is missing";
    }
  }
  // The two waits are easy to confuse: each says its own default.
  EXPECT_TRUE(TextOf(file, *file.Find(15)).contains(QStringLiteral("30")));
  // Find may be dereferenced unchecked here because the loop has already asserted that 15 and
  // 26000 have topics.
  EXPECT_TRUE(TextOf(file, *file.Find(26000)).contains(QStringLiteral("2 秒")));
}

TEST(ShippedHelpTest, EveryTopicIsInBothLanguagesAndReachedFromTheContents) {
  const HelpFile file = ShippedFile();
  std::set<uint32_t> linked;
  for (const auto& block : file.contents.blocks)
    for (const Span& span : block.spans)
      if (span.kind == Span::Kind::Link && span.target) linked.insert(*span.target);
  // With no topics the loop below would pass without checking anything.
  ASSERT_FALSE(file.topics.empty());
  for (const Topic& topic : file.topics) {
    const QString text = TextOf(file, topic);
    EXPECT_TRUE(HasJapanese(text)) << *topic.context;
    // The blanks around "the" keep it from matching inside a longer word such as "other".
    EXPECT_TRUE(text.contains(QStringLiteral("English")) || text.contains(QStringLiteral(" the "))) << *topic.context;
    EXPECT_TRUE(topic.title.contains(QStringLiteral(" / "))) << "title in both languages: " << *topic.context;
    EXPECT_TRUE(linked.count(*topic.context)) << "not in the contents: " << *topic.context;
  }
}

// Tagged by language: English readers see English only, Japanese readers
// the Japanese first.
TEST(ShippedHelpTest, EveryTopicTaggedByLanguageTheEnglishWithoutJapanese) {
  const HelpFile file = ShippedFile();
  const QString ja = QStringLiteral("ja"), en = QStringLiteral("en");
  EXPECT_EQ(file.languages, QStringList({ja, en}));
  // The contents page is checked like a topic, but has no context number, hence the fallback name
  // below. The pointers lead into file, which must outlive this list.
  std::vector<const Topic*> all{&file.contents};
  for (const Topic& topic : file.topics) all.push_back(&topic);
  const QStringList english = win::helpviewer::ShownLanguages(file, en);
  for (const Topic* topic : all) {
    const std::string name = topic->context ? std::to_string(*topic->context) : "contents";
    ASSERT_EQ(topic->titles.size(), 2u) << name;
    EXPECT_EQ(topic->titles[0].language, ja) << name;
    EXPECT_EQ(topic->titles[1].language, en) << name;
    EXPECT_FALSE(i18ntest::HasJapanese(topic->titles[1].text)) << name;
    int firstJa = -1, firstEn = -1, lastJa = -1;
    for (int i = 0; i < static_cast<int>(topic->blocks.size()); ++i) {
      const auto& block = topic->blocks[static_cast<size_t>(i)];
      if (block.language == ja) {
        if (firstJa < 0) firstJa = i;
        lastJa = i;
      }
      if (block.language == en && firstEn < 0) firstEn = i;
    }
    EXPECT_GE(firstJa, 0) << name << " has no Japanese";
    // Blocks ja, ja, en give lastJa 1 and firstEn 2, which passes; ja, en, ja gives 2 and 1, which
    // fails. Without any English firstEn stays -1 and fails too.
    EXPECT_GT(firstEn, lastJa) << name << ": the Japanese first, then the English";
    // The order check goes by tags alone; rendering also catches Japanese text that would reach an
    // English reader from a wrongly tagged block.
    const QString html = win::helpviewer::TopicHtml(file, *topic, english);
    EXPECT_FALSE(i18ntest::HasJapanese(html)) << name << " in English:\n" << html.toStdString();
  }
  EXPECT_EQ(win::helpviewer::TitleIn(file.titles, english), QStringLiteral("Tovaki Help"));
}

}  // namespace
