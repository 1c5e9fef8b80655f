// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "render.h"

namespace win::helpviewer {

// Writes "topic:15" for topic 15 and "topic:contents" for none; TopicOfUrl reads both back.
QUrl TopicUrl(std::optional<uint32_t> context) {
  return QUrl(QStringLiteral("topic:") + (context ? QString::number(*context) : QStringLiteral("contents")));
}

// An outer none means the URL isn't a topic link; an inner none means the contents. Whether the
// topic exists is left to the caller.
std::optional<std::optional<uint32_t>> TopicOfUrl(const QUrl& url) {
  if (url.scheme() != u"topic") return std::nullopt;
  const QString path = url.path();
  if (path == u"contents") {
    // Built in place: gcc 12 takes a copied empty inner optional for an
    // uninitialised one.
    std::optional<std::optional<uint32_t>> contents;
    contents.emplace();
    return contents;
  }
  bool ok = false;
  // Fails for an empty path, for other text and for numbers above 4294967295.
  const uint number = path.toUInt(&ok);
  if (!ok) return std::nullopt;
  return std::optional<uint32_t>(number);
}

namespace {

bool Shown(const QString& language, const QStringList& shown) { return language.isEmpty() || shown.contains(language); }

QString SpansHtml(const HelpFile& file, const std::vector<Span>& spans, const QStringList& shown) {
  QString html;
  QString lastLanguage;
  for (const Span& span : spans) {
    if (!Shown(span.language, shown)) continue;
    // Two languages side by side, as the titles are.
    if (!span.language.isEmpty() && !lastLanguage.isEmpty() && span.language != lastLanguage)
      html += QStringLiteral(" / ");
    if (!span.language.isEmpty()) lastLanguage = span.language;
    switch (span.kind) {
      case Span::Kind::Text: html += span.text.toHtmlEscaped(); break;
      case Span::Kind::Code:
        html += QStringLiteral("<code>") + span.text.toHtmlEscaped() + QStringLiteral("</code>");
        break;
      case Span::Kind::Link: {
        const Topic* target = file.Target(span.target);
        // A label of its own wins, then the target's title in the languages shown.
        const QString label = !span.text.isEmpty() ? span.text : target ? TitleIn(target->titles, shown) : QString();
        // Both arguments go in at once, so a "%1" within the label stays as text.
        html += QStringLiteral("<a href=\"%1\">%2</a>").arg(TopicUrl(span.target).toString(), label.toHtmlEscaped());
        break;
      }
    }
  }
  return html;
}

}  // namespace

QString TopicHtml(const HelpFile& file, const Topic& topic, const QStringList& shown) {
  QString html = QStringLiteral("<html><body><h2>%1</h2>\n").arg(TitleIn(topic.titles, shown).toHtmlEscaped());
  bool inList = false;
  for (const Block& block : topic.blocks) {
    // Skipped before the list handling, so a hidden block between two items doesn't split their
    // list.
    if (!Shown(block.language, shown)) continue;
    // The language's name is needed only to tell several languages apart.
    if (block.languageHeading && shown.size() < 2) continue;
    // Items carry no list of their own: the first in a run opens it, and the next shown block of
    // another kind closes it.
    if (block.kind == Block::Kind::Item && !inList) html += QStringLiteral("<ul>\n");
    if (block.kind != Block::Kind::Item && inList) html += QStringLiteral("</ul>\n");
    inList = block.kind == Block::Kind::Item;
    const QString body = SpansHtml(file, block.spans, shown);
    switch (block.kind) {
      case Block::Kind::Paragraph: html += QStringLiteral("<p>%1</p>\n").arg(body); break;
      case Block::Kind::Heading: html += QStringLiteral("<h3>%1</h3>\n").arg(body); break;
      case Block::Kind::Item: html += QStringLiteral("<li>%1</li>\n").arg(body); break;
      case Block::Kind::Preformatted: html += QStringLiteral("<pre>%1</pre>\n").arg(body); break;
    }
  }
  // Closes a list that runs to the end of the topic.
  if (inList) html += QStringLiteral("</ul>\n");
  // The contents topic has no context number and so gets no link to itself.
  if (topic.context) {
    html += QStringLiteral("<hr><p><a href=\"%1\">%2</a></p>\n")
                .arg(TopicUrl(std::nullopt).toString(), TitleIn(file.contents.titles, shown).toHtmlEscaped());
  }
  html += QStringLiteral("</body></html>");
  return html;
}

}  // namespace win::helpviewer
