// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Event handlers as the class library binds them: a closure taking the
// sender. Every handler runs through Dispatch, so an error raised inside it
// reaches the application's error box instead of unwinding through Qt.
#pragma once

#include <functional>

class QObject;

namespace vcl {

using TNotifyEvent = std::function<void(QObject* sender)>;

// Runs handler (if bound) for sender; an exception it raises is shown by
// Application->ShowException and swallowed.
void Dispatch(const TNotifyEvent& handler, QObject* sender);

}  // namespace vcl
