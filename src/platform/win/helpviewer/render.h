// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// One help topic as rich text for the viewer.
#pragma once

#include <QString>
#include <QUrl>
#include <cstdint>
#include <optional>

#include "helpfile.h"

namespace win::helpviewer {

// The topic's title, its blocks and, except on the contents, a link back to
// the contents, in the languages shown (see ShownLanguages). Links are
// "topic:NUMBER" and "topic:contents".
QString TopicHtml(const HelpFile& file, const Topic& topic, const QStringList& shown);

QUrl TopicUrl(std::optional<uint32_t> context);
// The topic a link names: outer none when it is no topic link; inner none
// for the contents.
std::optional<std::optional<uint32_t>> TopicOfUrl(const QUrl& url);

}  // namespace win::helpviewer
