// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "helpfile.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <set>
#include <utility>

#include "platform/win/language.h"

namespace win::helpviewer {

// The contents topic is not in this list, so no number finds it. The pointer holds only while
// topics is unchanged.
const Topic* HelpFile::Find(uint32_t context) const {
  for (const Topic& topic : topics)
    if (topic.context == context) return &topic;
  return nullptr;
}

// Null only for a number that no topic has; without a number there is always the contents.
const Topic* HelpFile::Target(std::optional<uint32_t> context) const { return context ? Find(*context) : &contents; }

// For the texts as written, the source language leads, even if the file lacks it, and the file's
// others follow in their order. For any other ui the result is that one language, else the
// fallback alone, else all that the file has.
QStringList ShownLanguages(const HelpFile& file, const QString& ui) {
  if (ui == QString::fromUtf16(kTextsAsWritten)) {
    const QString source = QString::fromUtf16(kSourceLanguage);
    QStringList all{source};
    for (const QString& language : file.languages)
      if (language != source) all.append(language);
    return all;
  }
  if (file.languages.contains(ui)) return {ui};
  const QString fallback = QString::fromUtf16(kFallbackLanguage);
  if (file.languages.contains(fallback)) return {fallback};
  return file.languages;
}

// The order follows shown, not the file: a title "[ja] 目次 [en] Contents" gives "Contents / 目次" for
// {en, ja}. Untagged parts come first, and if nothing matches, all parts are joined so that the
// title is not lost.
QString TitleIn(const std::vector<TitleText>& titles, const QStringList& shown) {
  QStringList parts;
  for (const TitleText& t : titles)
    if (t.language.isEmpty()) parts.append(t.text);
  for (const QString& language : shown)
    for (const TitleText& t : titles)
      if (t.language == language) parts.append(t.text);
  if (parts.isEmpty())
    for (const TitleText& t : titles) parts.append(t.text);
  return parts.join(QStringLiteral(" / "));
}

namespace {

struct Failure {
  int line;
  QString message;
};

// A context number: decimal digits only, 1 to 4294967295.
std::optional<uint32_t> ParseNumber(QStringView text) {
  // Ten digits reach at most 9999999999, which 64 bits hold, so the sum below cannot overflow
  // before the range check. Leading zeros count towards the ten.
  if (text.isEmpty() || text.size() > 10) return std::nullopt;
  uint64_t value = 0;
  for (QChar c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c.unicode() - u'0');
  }
  if (value == 0 || value > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(value);
}

// A language tag: "[ja] " at the start of a text or after a blank.
const QRegularExpression& LanguageTag() {
  // The blank before a tag is only looked at, while the blanks after it belong to the match, so
  // text read from the end of the match starts at its first character. "a[ja] b" and "[ja]b" hold
  // no tag.
  static const QRegularExpression tag(QStringLiteral("(?:^|(?<=\\s))\\[([a-z]{2,3})\\](?:\\s+|$)"));
  return tag;
}

// A link may name a topic that comes later in the file, so links are collected here and checked
// once all lines are read.
struct PendingLink {
  int line;
  std::optional<uint32_t> target;
};

// Reads the file line by line into file_, keeping the current topic, block and language between
// lines. The first failure ends the reading, and Run then returns an empty file.
class Parser {
 public:
  std::optional<Failure> failure;

  HelpFile Run(const QString& text) {
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size() && !failure; ++i) {
      QString line = lines[i];
      if (line.endsWith(u'\r')) line.chop(1);
      lineNo_ = i + 1;
      Line(line);
    }
    if (failure) return {};
    if (!haveTitle_) Fail(0, QStringLiteral("no @help line"));
    if (!haveContents_) Fail(0, QStringLiteral("no @contents topic"));
    if (failure) return {};
    for (const PendingLink& link : links_) {
      // A link to the contents always resolves, so target holds a number wherever this fails.
      if (!file_.Target(link.target)) {
        Fail(link.line, QStringLiteral("link to a missing topic %1").arg(*link.target));
        return {};
      }
    }
    return std::move(file_);
  }

 private:
  void Fail(int line, QString message) {
    if (!failure) failure = Failure{line, std::move(message)};
  }

  void Line(const QString& line) {
    // Leaves before EndBlock, so a comment line in the middle of a paragraph does not split it.
    if (line.startsWith(u'#')) return;
    if (line.trimmed().isEmpty()) {
      EndBlock();
      return;
    }
    if (line.startsWith(u'@')) {
      Directive(line);
      return;
    }
    if (!CurrentTopic()) {
      Fail(lineNo_, QStringLiteral("text outside a topic"));
      return;
    }
    // Neither trimmed nor passed to Inline: indentation stays, and tags, links and backquotes are
    // plain characters here. Lines in a row grow the block's single span, parted by line breaks.
    if (line.startsWith(u'|')) {
      QString rest = line.mid(1);
      if (rest.startsWith(u' ')) rest.remove(0, 1);
      if (!block_ || block_->kind != Block::Kind::Preformatted) {
        StartBlock(Block::Kind::Preformatted);
        block_->spans.push_back(Span{Span::Kind::Text, rest, std::nullopt});
      } else {
        block_->spans.front().text += u'\n' + rest;
      }
      return;
    }
    if (line.startsWith(QStringLiteral("== "))) {
      StartBlock(Block::Kind::Heading);
      Inline(line.mid(3).trimmed());
      EndBlock();
      return;
    }
    if (line.startsWith(QStringLiteral("- "))) {
      StartBlock(Block::Kind::Item);
      Inline(line.mid(2).trimmed());
      // Unlike a heading, the item stays open, so plain lines below it continue it until a blank
      // line, a directive or another kind of block.
      return;
    }
    if (!block_ || block_->kind == Block::Kind::Preformatted) StartBlock(Block::Kind::Paragraph);
    Inline(line.trimmed());
  }

  void Directive(const QString& line) {
    const qsizetype blank = line.indexOf(u' ');
    const QString word = line.left(blank < 0 ? line.size() : blank);
    QString rest = blank < 0 ? QString() : line.mid(blank + 1).trimmed();
    if (word == u"@help") {
      if (haveTitle_) return Fail(lineNo_, QStringLiteral("@help must come first, once"));
      if (rest.isEmpty()) return Fail(lineNo_, QStringLiteral("@help without a title"));
      file_.titles = Titles(rest);
      file_.title = Joined(file_.titles);
      haveTitle_ = true;
      return;
    }
    if (!haveTitle_) return Fail(lineNo_, QStringLiteral("the file must start with @help"));
    // Must come before a topic is added, since block_ points into the blocks of the current one.
    EndBlock();
    if (word == u"@contents") {
      if (haveContents_) return Fail(lineNo_, QStringLiteral("a second @contents"));
      if (rest.isEmpty()) return Fail(lineNo_, QStringLiteral("topic without a title"));
      haveContents_ = true;
      file_.contents.titles = Titles(rest);
      file_.contents.title = Joined(file_.contents.titles);
      topic_ = &file_.contents;
      language_.clear();
      return;
    }
    if (word == u"@topic") {
      const qsizetype gap = rest.indexOf(u' ');
      const std::optional<uint32_t> number = ParseNumber(QStringView(rest).left(gap < 0 ? rest.size() : gap));
      if (!number) return Fail(lineNo_, QStringLiteral("bad context number"));
      const QString title = gap < 0 ? QString() : rest.mid(gap + 1).trimmed();
      if (title.isEmpty()) return Fail(lineNo_, QStringLiteral("topic without a title"));
      if (!numbers_.insert(*number).second)
        return Fail(lineNo_, QStringLiteral("context number %1 used twice").arg(*number));
      // Pointers into topics last only until the next push: keep an index.
      std::vector<TitleText> titles = Titles(title);
      // The parts of a braced list are evaluated left to right, so Joined still reads titles
      // before the last part moves them away.
      file_.topics.push_back(Topic{number, Joined(titles), {}, std::move(titles)});
      // CurrentTopic prefers topic_, so it has to be cleared for topicIndex_ to take effect.
      topic_ = nullptr;
      topicIndex_ = file_.topics.size() - 1;
      inTopics_ = true;
      language_.clear();
      return;
    }
    if (word == u"@lang") {
      if (!CurrentTopic()) return Fail(lineNo_, QStringLiteral("@lang outside a topic"));
      const qsizetype gap = rest.indexOf(u' ');
      const QString language = rest.left(gap < 0 ? rest.size() : gap);
      const QString name = gap < 0 ? QString() : rest.mid(gap + 1).trimmed();
      // The word is put in brackets to be tested by the same pattern as inline tags: "ja" becomes
      // "[ja]" and passes, "JA" fails. A bare @lang is allowed and clears the language.
      if (!language.isEmpty() && !LanguageTag().match(u'[' + language + u']').hasMatch())
        return Fail(lineNo_, QStringLiteral("bad language %1").arg(language));
      language_ = language;
      UseLanguage(language);
      if (!name.isEmpty()) {
        StartBlock(Block::Kind::Heading);
        block_->spans.push_back(Span{Span::Kind::Text, name, std::nullopt});
        block_->languageHeading = true;
        EndBlock();
      }
      return;
    }
    Fail(lineNo_, QStringLiteral("unknown directive %1").arg(word));
  }

  Topic* CurrentTopic() {
    if (topic_) return topic_;
    if (inTopics_) return &file_.topics[topicIndex_];
    return nullptr;
  }

  void StartBlock(Block::Kind kind) {
    Topic* topic = CurrentTopic();
    topic->blocks.push_back(Block{kind, {}, language_});
    // The next push may move the blocks, so this pointer is renewed with each one.
    block_ = &topic->blocks.back();
    // An inline tag holds to the end of its block, across joined lines, but not into the next
    // block.
    spanLanguage_.clear();
  }

  void UseLanguage(const QString& language) {
    // Keeps each language once, in the order of first use, which ShownLanguages hands on.
    if (!language.isEmpty() && !file_.languages.contains(language)) file_.languages.append(language);
  }

  // "[ja] 目次 [en] Contents" as its parts; text without tags is one part
  // for every language.
  std::vector<TitleText> Titles(const QString& text) {
    std::vector<TitleText> titles;
    QRegularExpressionMatchIterator it = LanguageTag().globalMatch(text);
    if (!it.hasNext()) return {TitleText{QString(), text}};
    qsizetype pos = 0;
    QString language;
    while (it.hasNext()) {
      const QRegularExpressionMatch m = it.next();
      const QString before = text.mid(pos, m.capturedStart() - pos).trimmed();
      // In "[ja] 目次 [en] Contents" the first tag has nothing before it and pos is 0, so nothing is
      // added. At the second, pos is 5 and "目次" is stored under ja; "Contents" follows after the
      // loop under en. With pos above 0 an empty part is stored too, so that "[ja] [en] Contents"
      // fails below as an empty title.
      if (!before.isEmpty() || pos > 0) titles.push_back(TitleText{language, before});
      language = m.captured(1);
      UseLanguage(language);
      pos = m.capturedEnd();
    }
    titles.push_back(TitleText{language, text.mid(pos).trimmed()});
    for (const TitleText& t : titles)
      if (t.text.isEmpty()) Fail(lineNo_, QStringLiteral("empty title"));
    return titles;
  }

  static QString Joined(const std::vector<TitleText>& titles) {
    QStringList parts;
    for (const TitleText& t : titles) parts.append(t.text);
    return parts.join(QStringLiteral(" / "));
  }
  void EndBlock() { block_ = nullptr; }

  // Appends one line's text to the current block, joined to what is there
  // by a blank, except between Japanese characters, which take none.
  void Inline(const QString& text) {
    std::vector<Span>& spans = block_->spans;
    if (!spans.empty() && !text.isEmpty()) {
      const QString& last = spans.back().text;
      const bool wideBefore = !last.isEmpty() && last.back().unicode() >= 0x2E80;
      const bool wideAfter = text.front().unicode() >= 0x2E80;
      // One wide character on either side of the line break is enough to leave out the blank.
      if (!wideBefore && !wideAfter)
        spans.push_back(Span{Span::Kind::Text, QStringLiteral(" "), std::nullopt, spanLanguage_});
    }
    qsizetype pos = 0;
    QString plain;
    auto flush = [&] {
      if (!plain.isEmpty()) spans.push_back(Span{Span::Kind::Text, plain, std::nullopt, spanLanguage_});
      plain.clear();
    };
    while (pos < text.size()) {
      // Anchored so that only a tag starting exactly at pos counts, not one further on; the
      // pattern can still look at the character before pos.
      const QRegularExpressionMatch tag = LanguageTag().match(text, pos, QRegularExpression::NormalMatch,
                                                              QRegularExpression::AnchorAtOffsetMatchOption);
      if (text[pos] == u'[' && tag.hasMatch()) {
        // Drops the blank that parted the text from the tag, then stores that text while
        // spanLanguage_ is still the old language.
        QString kept = plain.trimmed();
        plain = kept;
        flush();
        spanLanguage_ = tag.captured(1);
        UseLanguage(spanLanguage_);
        pos = tag.capturedEnd();
      } else if (text.mid(pos, 2) == u"[[") {
        const qsizetype end = text.indexOf(QStringLiteral("]]"), pos + 2);
        if (end < 0) return Fail(lineNo_, QStringLiteral("unclosed [["));
        const QString inner = text.mid(pos + 2, end - pos - 2);
        const qsizetype bar = inner.indexOf(u'|');
        const QString targetText = bar < 0 ? inner : inner.left(bar);
        const QString label = bar < 0 ? QString() : inner.mid(bar + 1).trimmed();
        // "[[12|Setup]]" links to 12 with the label "Setup". "[[12]]" is stored with an empty
        // label, but a bar with nothing after it is refused.
        if (bar >= 0 && label.isEmpty()) return Fail(lineNo_, QStringLiteral("link with an empty label"));
        std::optional<uint32_t> target;
        // For "contents" target stays empty, which Target reads as the contents topic.
        if (targetText != u"contents") {
          target = ParseNumber(targetText);
          if (!target) return Fail(lineNo_, QStringLiteral("bad link target"));
        }
        // The text collected so far goes in first, or it would end up behind the link.
        flush();
        spans.push_back(Span{Span::Kind::Link, label, target, spanLanguage_});
        links_.push_back(PendingLink{lineNo_, target});
        pos = end + 2;
      } else if (text[pos] == u'`') {
        // What stands between the backquotes is taken as it is, so "[[" or a tag in it has no
        // effect. The closing one must be on the same line.
        const qsizetype end = text.indexOf(u'`', pos + 1);
        if (end < 0) return Fail(lineNo_, QStringLiteral("unclosed `"));
        flush();
        spans.push_back(Span{Span::Kind::Code, text.mid(pos + 1, end - pos - 1), std::nullopt, spanLanguage_});
        pos = end + 1;
      } else {
        plain += text[pos];
        ++pos;
      }
    }
    flush();
  }

  HelpFile file_;
  bool haveTitle_ = false;
  bool haveContents_ = false;
  Topic* topic_ = nullptr;  // the contents while it is being read
  bool inTopics_ = false;
  size_t topicIndex_ = 0;
  Block* block_ = nullptr;
  QString language_;      // of the blocks that follow (@lang)
  QString spanLanguage_;  // of the text that follows in this block ([LANG])
  std::set<uint32_t> numbers_;
  std::vector<PendingLink> links_;
  int lineNo_ = 0;
};

}  // namespace

ParseResult ParseHelpFile(const QByteArray& bytes) {
  ParseResult result;
  // A zero byte is valid UTF-8, so the decoder would not report it.
  if (bytes.contains('\0')) {
    result.error = QStringLiteral("not a text file");
    return result;
  }
  QStringDecoder decode(QStringDecoder::Utf8);
  const QString text = decode(bytes);
  // Has an answer only after the conversion to QString above, which does the decoding.
  if (decode.hasError()) {
    result.error = QStringLiteral("not UTF-8");
    return result;
  }
  Parser parser;
  HelpFile file = parser.Run(text);
  if (parser.failure) {
    result.errorLine = parser.failure->line;
    result.error = parser.failure->message;
    return result;
  }
  result.file = std::move(file);
  return result;
}

}  // namespace win::helpviewer
