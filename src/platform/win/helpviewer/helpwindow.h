// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The help viewer's window: one topic at a time, links between topics,
// back and forward through the topics seen.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "helpfile.h"

class QPushButton;
class QTextBrowser;
class QUrl;

namespace win::helpviewer {

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  // A top-level window (owned by parent when one is given).
  explicit HelpWindow(QWidget* parent = nullptr);

  // Shows the topic (none: the contents) of the file read from path, which
  // must hold it, and brings the window to the front.
  void Present(const QString& path, std::shared_ptr<const HelpFile> file, std::optional<uint32_t> context);

  const QString& FilePath() const { return path_; }
  // The topic shown: none for the contents.
  std::optional<uint32_t> CurrentContext() const { return current_; }
  bool ShowingContents() const { return file_ && !current_; }
  QString CurrentTitle() const;

  QTextBrowser* Browser() const { return browser_; }
  QPushButton* ContentsButton() const { return contentsButton_; }
  QPushButton* BackButton() const { return backButton_; }
  QPushButton* ForwardButton() const { return forwardButton_; }

 private:
  void Go(std::optional<uint32_t> context);  // a new step in the history
  void Display(std::optional<uint32_t> context);
  void FollowLink(const QUrl& url);
  void Step(int delta);

  QTextBrowser* browser_;
  QPushButton* contentsButton_;
  QPushButton* backButton_;
  QPushButton* forwardButton_;
  QString path_;
  std::shared_ptr<const HelpFile> file_;
  std::optional<uint32_t> current_;
  std::vector<std::optional<uint32_t>> history_;
  size_t position_ = 0;
  bool placed_ = false;
};

}  // namespace win::helpviewer
