// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The command line's texts in the user's language, as bytes for the
// terminal. Written in English; a translation is looked up only for a line
// about to be printed.
#pragma once

#include <string>
#include <string_view>

// Qt's own marker, for the sources that do without Qt.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace app {

// text (marked with QT_TRANSLATE_NOOP(context, text)) in the user's
// language.
std::string Translated(const char* context, const char* text);

// A reason a drive or the command line gave (platform/dos/reason.h) in the
// user's language, its parts translated on their own.
std::string ShownReason(const std::string& reason);

// format with every %1 replaced by arg, in one pass.
std::string WithArg(std::string_view format, std::string_view arg);

}  // namespace app
