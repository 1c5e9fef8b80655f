// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The help file format: what a good file gives, what a malformed one is
// refused for, and the rich text a topic becomes.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <set>
#include <string>

#include "platform/win/helpviewer/helpfile.h"
#include "platform/win/helpviewer/render.h"
#include "platform/win/language.h"

namespace {

using win::helpviewer::Block;
using win::helpviewer::HelpFile;
using win::helpviewer::ParseHelpFile;
using win::helpviewer::Span;
using win::helpviewer::Topic;

// A file that fails to parse is reported with its line and reason, but the check does not stop the
// test. The caller then gets an empty HelpFile, so a later Find on it may return null.
HelpFile Parse(const std::string& text) {
  auto result = ParseHelpFile(QByteArray::fromStdString(text));
  EXPECT_TRUE(result.file) << "line " << result.errorLine << ": " << result.error.toStdString();
  return result.file ? std::move(*result.file) : HelpFile{};
}

// Joins the text of the spans and drops their kind and target, so code and links read as plain
// words and the tests must check the kinds separately.
QString Plain(const Block& block) {
  QString text;
  for (const Span& span : block.spans) text += span.text;
  return text;
}

// One sample holds each kind of block, and its contents link forward to topics defined further
// down, so links can be resolved only once the whole file is read.
TEST(HelpFileTest, ReadsTopicsBlocksAndInlineMarkup) {
  const HelpFile file = Parse(
      "# a comment before anything\n"
      "@help Tovaki ヘルプ / Help\n"
      "@contents 目次 / Contents\n"
      "- [[15000]]\n"
      "- [[4000|the menu]]\n"
      "\n"
      "@topic 15000 起動モード / Start mode\n"
      "Windows 95 を起動するか\n"
      "以前の MS-DOS を起動するか。\n"
      "Chooses what starts:\n"
      "   Windows 95 or the previous `MS-DOS`.\n"
      "# a comment inside a topic\n"
      "\n"
      "== Values\n"
      "- `BootWin=1` starts Windows 95,\n"
      "  the default.\n"
      "- `BootWin=0` starts the previous DOS; see [[4000]] and [[contents]].\n"
      "| [Options]\n"
      "|   BootWin=1\n"
      "|\n"
      "| ;comment\n"
      "@topic 4000 Menu\n"
      "Entries.\n");

  EXPECT_EQ(file.title, QStringLiteral("Tovaki ヘルプ / Help"));
  EXPECT_EQ(file.contents.title, QStringLiteral("目次 / Contents"));
  // The contents page carries no number. Target therefore takes an optional, and an empty one
  // leads to the page held in the file itself, while Find returns null for a number no topic has.
  EXPECT_FALSE(file.contents.context);
  ASSERT_EQ(file.topics.size(), 2u);
  ASSERT_NE(file.Find(15000), nullptr);
  EXPECT_EQ(file.Find(4000)->title, QStringLiteral("Menu"));
  EXPECT_EQ(file.Find(1), nullptr);
  EXPECT_EQ(file.Target(std::nullopt), &file.contents);

  ASSERT_EQ(file.contents.blocks.size(), 2u);
  EXPECT_EQ(file.contents.blocks[0].kind, Block::Kind::Item);
  ASSERT_EQ(file.contents.blocks[1].spans.size(), 1u);
  EXPECT_EQ(file.contents.blocks[1].spans[0].kind, Span::Kind::Link);
  // The bar splits a link into target and label: [[4000|the menu]] keeps 4000 as the target and
  // shows only the label.
  EXPECT_EQ(file.contents.blocks[1].spans[0].target, 4000u);
  EXPECT_EQ(file.contents.blocks[1].spans[0].text, QStringLiteral("the menu"));

  // This refers into file, which must outlive it. The five blocks are a paragraph, a heading, two
  // items and the preformatted lines.
  const Topic& topic = *file.Find(15000);
  ASSERT_EQ(topic.blocks.size(), 5u);
  EXPECT_EQ(topic.blocks[0].kind, Block::Kind::Paragraph);
  // Japanese lines join without a blank, English ones with one; the
  // comment line neither ends nor joins the paragraph.
  EXPECT_EQ(Plain(topic.blocks[0]),
            QStringLiteral("Windows 95 を起動するか以前の MS-DOS を起動するか。Chooses what starts: Windows 95 or "
                           "the previous MS-DOS."));
  // The full stop after the code span MS-DOS becomes a text span of its own, so closing a code
  // span must not swallow what follows.
  EXPECT_EQ(topic.blocks[0].spans.back().kind, Span::Kind::Text);
  EXPECT_EQ(topic.blocks[1].kind, Block::Kind::Heading);
  EXPECT_EQ(Plain(topic.blocks[1]), QStringLiteral("Values"));
  EXPECT_EQ(topic.blocks[2].kind, Block::Kind::Item);
  EXPECT_EQ(Plain(topic.blocks[2]), QStringLiteral("BootWin=1 starts Windows 95, the default."));
  // The item marker is stripped before the spans are cut, which leaves the code span first. The
  // indented line after it continues the same item.
  EXPECT_EQ(topic.blocks[2].spans[0].kind, Span::Kind::Code);
  EXPECT_EQ(topic.blocks[3].kind, Block::Kind::Item);
  const auto& links = topic.blocks[3].spans;
  int linkCount = 0;
  // The comparison adds 0 or 1, so this counts [[4000]] and [[contents]] and passes over the text
  // and code between them.
  for (const Span& span : links) linkCount += span.kind == Span::Kind::Link;
  EXPECT_EQ(linkCount, 2);
  EXPECT_EQ(topic.blocks[4].kind, Block::Kind::Preformatted);
  // Only the bar and one blank after it are removed, so three blanks leave an indent of two and a
  // lone bar gives an empty line. Inline markup does not matter here, but line breaks do.
  EXPECT_EQ(Plain(topic.blocks[4]), QStringLiteral("[Options]\n  BootWin=1\n\n;comment"));
}

// A byte order mark left in place would hide the @help directive, and a carriage return left in
// place would show up at the end of each title compared here.
TEST(HelpFileTest, ToleratesCrLfAndAByteOrderMark) {
  const HelpFile file =
      Parse("\xEF\xBB\xBF@help T\r\n@contents C\r\nSee [[7000]].\r\n@topic 7000 Cancel\r\nCloses.\r\n");
  EXPECT_EQ(file.title, QStringLiteral("T"));
  ASSERT_NE(file.Find(7000), nullptr);
  EXPECT_EQ(file.Find(7000)->title, QStringLiteral("Cancel"));
  EXPECT_EQ(Plain(file.Find(7000)->blocks.at(0)), QStringLiteral("Closes."));
}

TEST(HelpFileTest, RefusesMalformedFilesAtTheLineAtFault) {
  struct Case {
    const char* what;
    std::string text;
    int line;
  };
  const std::string head = "@help T\n@contents C\n";  // lines 1 and 2
  // 4294967296 is one more than a 32-bit unsigned number can hold, so it must be refused and not
  // wrap to 0. The last row passes its length of 6, since a string built from the literal alone
  // would end at the first NUL.
  const Case cases[] = {
      {"empty file", "", 0},
      {"no @help line", "@contents C\n", 1},
      {"@help twice", head + "@help again\n", 3},
      {"@help without a title", "@help\n@contents C\n", 1},
      {"text before any topic", "@help T\nstray text\n@contents C\n", 2},
      {"no contents", "@help T\n@topic 1 One\n", 0},
      {"two contents", head + "@contents again\n", 3},
      {"letters as number", head + "@topic abc Title\n", 3},
      {"negative number", head + "@topic -5 Title\n", 3},
      {"number 0", head + "@topic 0 Title\n", 3},
      {"number too big", head + "@topic 4294967296 Title\n", 3},
      {"topic without title", head + "@topic 15\n", 3},
      {"number twice", head + "@topic 15 A\n@topic 15 B\n", 4},
      {"unknown directive", head + "@topik 15 A\n", 3},
      {"unclosed link", head + "@topic 15 A\nsee [[4000\n", 4},
      {"link over two lines", head + "@topic 15 A\nsee [[40\n00]]\n", 4},
      {"bad link target", head + "@topic 15 A\nsee [[four]]\n", 4},
      {"empty link label", head + "@topic 15 A\nsee [[15|]]\n", 4},
      {"link to a missing topic", head + "@topic 15 A\nok [[15]]\n\nsee [[4000]]\n", 6},
      {"unclosed code", head + "@topic 15 A\n`BootWin=1\n", 4},
      {"not UTF-8", head + "@topic 15 \x8B\x4E\x93\xAE\n", 0},  // Shift-JIS, not UTF-8
      {"a NUL byte", std::string("?_\x03\x00\x01\x00", 6), 0},  // a binary help file
  };
  for (const Case& c : cases) {
    const auto result = ParseHelpFile(QByteArray::fromStdString(c.text));
    EXPECT_FALSE(result.file) << c.what;
    EXPECT_EQ(result.errorLine, c.line) << c.what;
    EXPECT_FALSE(result.error.isEmpty()) << c.what;
  }
}

// Markup characters in a topic are data, so they must be escaped in text, code, preformatted lines
// and titles alike. The file has no language tags, so the list of languages is passed empty.
TEST(HelpFileTest, RendersEscapedTextListsAndTopicLinks) {
  const HelpFile file = Parse(
      "@help T\n@contents Contents <all>\n- [[12000]]\n@topic 12000 Page Menu\n"
      "A & B <i>not markup</i> `x<y`\n- one\n- two [[contents|back]]\n\nafter\n| a < b\n");
  const QString html = win::helpviewer::TopicHtml(file, *file.Find(12000), {});
  EXPECT_TRUE(html.contains(QStringLiteral("<h2>Page Menu</h2>")));
  EXPECT_TRUE(html.contains(QStringLiteral("A &amp; B &lt;i&gt;not markup&lt;/i&gt; <code>x&lt;y</code>")));
  // A blank line ends the list, so the next line becomes a paragraph after the closing tag and
  // does not continue the last item.
  EXPECT_TRUE(html.contains(
      QStringLiteral("<ul>\n<li>one</li>\n<li>two <a href=\"topic:contents\">back</a></li>\n</ul>\n<p>after</p>")));
  EXPECT_TRUE(html.contains(QStringLiteral("<pre>a &lt; b</pre>")));
  // Every topic but the contents ends in a link back to it.
  EXPECT_TRUE(html.contains(QStringLiteral("<a href=\"topic:contents\">Contents &lt;all&gt;</a></p>\n</body>")));

  // A link without a label takes the title of its target, so [[12000]] reads Page Menu. The
  // contents page must not carry the rule found only where a link back is needed.
  const QString contents = win::helpviewer::TopicHtml(file, file.contents, {});
  EXPECT_TRUE(contents.contains(QStringLiteral("<a href=\"topic:12000\">Page Menu</a>")));
  EXPECT_FALSE(contents.contains(QStringLiteral("<hr>")));

  using win::helpviewer::TopicOfUrl;
  using Link = std::optional<std::optional<uint32_t>>;
  // The two optionals answer two questions. An empty outer one means the URL leads to no topic; a
  // filled outer one with an empty inner one means the contents.
  EXPECT_EQ(TopicOfUrl(QUrl(QStringLiteral("topic:12000"))), Link(12000u));
  EXPECT_EQ(TopicOfUrl(QUrl(QStringLiteral("topic:contents"))), Link(std::optional<uint32_t>()));
  EXPECT_FALSE(TopicOfUrl(QUrl(QStringLiteral("https://example.com/"))).has_value());
  EXPECT_FALSE(TopicOfUrl(QUrl(QStringLiteral("topic:x"))).has_value());
}

}  // namespace

namespace {

// A topic in two languages: titles, blocks and a heading tagged, a list
// for both.
const char kTwoLanguages[] =
    "@help [ja] ヘルプ [en] Help\n"
    "@contents [ja] 目次 [en] Contents\n"
    "@lang ja\n説明。\n\n@lang en\nAbout.\n\n@lang\n== [ja] ページ [en] Pages\n- [[12000]]\n"
    "@topic 12000 [ja] メニュー [en] Menu\n"
    "@lang ja 日本語\n本文 [[contents]]。\n== 小見出し\n"
    "@lang en English\nText, see [[12000]].\n";

// A title tagged in both languages keeps its parts in titles, while the plain title joins them
// with a slash.
TEST(HelpFileTest, TitlesBlocksAndTextTaggedByLanguage) {
  const HelpFile file = Parse(kTwoLanguages);
  EXPECT_EQ(file.languages, QStringList({QStringLiteral("ja"), QStringLiteral("en")}));
  EXPECT_EQ(file.title, QStringLiteral("ヘルプ / Help"));
  const win::helpviewer::Topic& menu = *file.Find(12000);
  ASSERT_EQ(menu.titles.size(), 2u);
  EXPECT_EQ(menu.titles[0].language, QStringLiteral("ja"));
  EXPECT_EQ(menu.titles[1].text, QStringLiteral("Menu"));
  ASSERT_EQ(menu.blocks.size(), 5u);  // heading, text, sub-heading; heading, text
  // Words after the code in an @lang line become a heading block marked as a language heading,
  // which lets the renderer leave it out when a single language is shown.
  EXPECT_TRUE(menu.blocks[0].languageHeading);
  // The tag holds until the next @lang, so the sub-heading is Japanese too.
  EXPECT_EQ(menu.blocks[2].language, QStringLiteral("ja"));
  EXPECT_EQ(menu.blocks[4].language, QStringLiteral("en"));

  using win::helpviewer::ShownLanguages;
  using win::helpviewer::TopicHtml;
  const QStringList english = ShownLanguages(file, QStringLiteral("en"));
  EXPECT_EQ(english, QStringList{QStringLiteral("en")});
  EXPECT_EQ(ShownLanguages(file, QStringLiteral("de")), english) << "English for a language the file lacks";
  EXPECT_EQ(ShownLanguages(file, QStringLiteral("ja")), QStringList{QStringLiteral("ja")});
  // This special value asks for no single language but for the texts as written, so both are
  // shown.
  const QStringList japanese = ShownLanguages(file, QString::fromUtf16(win::kTextsAsWritten));
  EXPECT_EQ(japanese, QStringList({QStringLiteral("ja"), QStringLiteral("en")})) << "as written: both, Japanese first";

  const QString en = TopicHtml(file, menu, english);
  EXPECT_TRUE(en.contains(QStringLiteral("<h2>Menu</h2>")));
  EXPECT_TRUE(en.contains(QStringLiteral("<p>Text, see <a href=\"topic:12000\">Menu</a>.</p>")));
  EXPECT_TRUE(en.contains(QStringLiteral("<a href=\"topic:contents\">Contents</a></p>\n</body>")));
  EXPECT_FALSE(en.contains(QStringLiteral("English"))) << "no language heading over one language";
  EXPECT_FALSE(en.contains(QStringLiteral("本文")));
  // A bare @lang ends the tagging, so the Pages heading and the list below it belong to both
  // languages. The heading still shows only its English part here.
  const QString enContents = TopicHtml(file, file.contents, english);
  EXPECT_TRUE(enContents.contains(QStringLiteral("<h3>Pages</h3>")));
  EXPECT_TRUE(enContents.contains(QStringLiteral("<p>About.</p>")));
  EXPECT_FALSE(enContents.contains(QStringLiteral("説明")));

  // With two languages shown, titles are joined again, even those a link borrows from its target,
  // and the language headings appear to keep the two texts apart.
  const QString ja = TopicHtml(file, menu, japanese);
  EXPECT_TRUE(ja.contains(QStringLiteral("<h2>メニュー / Menu</h2>")));
  const qsizetype jaAt =
      ja.indexOf(QStringLiteral("<h3>日本語</h3>\n<p>本文 <a href=\"topic:contents\">目次 / Contents</a>。</p>"));
  const qsizetype enAt = ja.indexOf(QStringLiteral("<h3>English</h3>\n<p>Text, see"));
  // indexOf gives -1 when the text is missing, so this check must stand beside the next one, which
  // a missing Japanese part would otherwise satisfy.
  EXPECT_GE(jaAt, 0);
  EXPECT_GT(enAt, jaAt) << "the Japanese first";
  EXPECT_TRUE(TopicHtml(file, file.contents, japanese).contains(QStringLiteral("<h3>ページ / Pages</h3>")));
}

// The contents page counts as a topic here, so @lang is refused only before it. In the last case
// the tag [en] has no words after it, and the whole title is refused although its Japanese part is
// good.
TEST(HelpFileTest, BadLanguageTagsAreRefused) {
  const struct {
    const char* what;
    const char* text;
    int line;
  } cases[] = {
      {"@lang outside a topic", "@help T\n@lang ja\n@contents C\n", 2},
      {"a language that is no code", "@help T\n@contents C\n@lang Japanese\n", 3},
      {"an empty title part", "@help T\n@contents [ja] 目次 [en]\n", 2},
  };
  for (const auto& c : cases) {
    const auto result = ParseHelpFile(QByteArray(c.text));
    EXPECT_FALSE(result.file) << c.what;
    EXPECT_EQ(result.errorLine, c.line) << c.what;
  }
}

}  // namespace
