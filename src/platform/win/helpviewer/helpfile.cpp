// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "helpfile.h"

#include <QStringDecoder>
#include <QStringList>
#include <set>
#include <utility>

namespace win::helpviewer {

const Topic* HelpFile::Find(uint32_t context) const {
  for (const Topic& topic : topics)
    if (topic.context == context) return &topic;
  return nullptr;
}

const Topic* HelpFile::Target(std::optional<uint32_t> context) const {
  return context ? Find(*context) : &contents;
}

namespace {

struct Failure {
  int line;
  QString message;
};

// A context number: decimal digits only, 1 to 4294967295.
std::optional<uint32_t> ParseNumber(QStringView text) {
  if (text.isEmpty() || text.size() > 10) return std::nullopt;
  uint64_t value = 0;
  for (QChar c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c.unicode() - u'0');
  }
  if (value == 0 || value > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(value);
}

struct PendingLink {
  int line;
  std::optional<uint32_t> target;
};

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
      file_.title = rest;
      haveTitle_ = true;
      return;
    }
    if (!haveTitle_) return Fail(lineNo_, QStringLiteral("the file must start with @help"));
    EndBlock();
    if (word == u"@contents") {
      if (haveContents_) return Fail(lineNo_, QStringLiteral("a second @contents"));
      if (rest.isEmpty()) return Fail(lineNo_, QStringLiteral("topic without a title"));
      haveContents_ = true;
      file_.contents.title = rest;
      topic_ = &file_.contents;
      return;
    }
    if (word == u"@topic") {
      const qsizetype gap = rest.indexOf(u' ');
      const std::optional<uint32_t> number = ParseNumber(QStringView(rest).left(gap < 0 ? rest.size() : gap));
      if (!number) return Fail(lineNo_, QStringLiteral("bad context number"));
      const QString title = gap < 0 ? QString() : rest.mid(gap + 1).trimmed();
      if (title.isEmpty()) return Fail(lineNo_, QStringLiteral("topic without a title"));
      if (!numbers_.insert(*number).second) return Fail(lineNo_, QStringLiteral("context number %1 used twice").arg(*number));
      // Pointers into topics last only until the next push: keep an index.
      file_.topics.push_back(Topic{number, title, {}});
      topic_ = nullptr;
      topicIndex_ = file_.topics.size() - 1;
      inTopics_ = true;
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
    topic->blocks.push_back(Block{kind, {}});
    block_ = &topic->blocks.back();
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
      if (!wideBefore && !wideAfter) spans.push_back(Span{Span::Kind::Text, QStringLiteral(" "), std::nullopt});
    }
    qsizetype pos = 0;
    QString plain;
    auto flush = [&] {
      if (!plain.isEmpty()) spans.push_back(Span{Span::Kind::Text, plain, std::nullopt});
      plain.clear();
    };
    while (pos < text.size()) {
      if (text.mid(pos, 2) == u"[[") {
        const qsizetype end = text.indexOf(QStringLiteral("]]"), pos + 2);
        if (end < 0) return Fail(lineNo_, QStringLiteral("unclosed [["));
        const QString inner = text.mid(pos + 2, end - pos - 2);
        const qsizetype bar = inner.indexOf(u'|');
        const QString targetText = bar < 0 ? inner : inner.left(bar);
        const QString label = bar < 0 ? QString() : inner.mid(bar + 1).trimmed();
        if (bar >= 0 && label.isEmpty()) return Fail(lineNo_, QStringLiteral("link with an empty label"));
        std::optional<uint32_t> target;
        if (targetText != u"contents") {
          target = ParseNumber(targetText);
          if (!target) return Fail(lineNo_, QStringLiteral("bad link target"));
        }
        flush();
        spans.push_back(Span{Span::Kind::Link, label, target});
        links_.push_back(PendingLink{lineNo_, target});
        pos = end + 2;
      } else if (text[pos] == u'`') {
        const qsizetype end = text.indexOf(u'`', pos + 1);
        if (end < 0) return Fail(lineNo_, QStringLiteral("unclosed `"));
        flush();
        spans.push_back(Span{Span::Kind::Code, text.mid(pos + 1, end - pos - 1), std::nullopt});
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
  std::set<uint32_t> numbers_;
  std::vector<PendingLink> links_;
  int lineNo_ = 0;
};

}  // namespace

ParseResult ParseHelpFile(const QByteArray& bytes) {
  ParseResult result;
  if (bytes.contains('\0')) {
    result.error = QStringLiteral("not a text file");
    return result;
  }
  QStringDecoder decode(QStringDecoder::Utf8);
  const QString text = decode(bytes);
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
