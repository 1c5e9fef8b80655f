// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "helpwindow.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "platform/win/language.h"
#include "render.h"

namespace win::helpviewer {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("TovakiHelpViewer"));
  auto* layout = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  contentsButton_ = new QPushButton(tr("目次 / Contents"), this);
  backButton_ = new QPushButton(tr("← 戻る / Back"), this);
  forwardButton_ = new QPushButton(tr("進む / Forward →"), this);
  for (QPushButton* button : {contentsButton_, backButton_, forwardButton_}) {
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  buttons->addStretch();
  layout->addLayout(buttons);
  browser_ = new QTextBrowser(this);
  // Links name topics of the file, never anything outside it.
  browser_->setOpenLinks(false);
  browser_->setOpenExternalLinks(false);
  layout->addWidget(browser_);

  connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::FollowLink);
  connect(contentsButton_, &QPushButton::clicked, this, [this] { Go(std::nullopt); });
  connect(backButton_, &QPushButton::clicked, this, [this] { Step(-1); });
  connect(forwardButton_, &QPushButton::clicked, this, [this] { Step(+1); });
  // The keys of a browser: Alt+Left and Alt+Right step, Esc puts it away.
  connect(new QShortcut(QKeySequence::Back, this), &QShortcut::activated, this, [this] { Step(-1); });
  connect(new QShortcut(QKeySequence::Forward, this), &QShortcut::activated, this, [this] { Step(+1); });
  connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
}

void HelpWindow::Present(const QString& path, std::shared_ptr<const HelpFile> file, std::optional<uint32_t> context) {
  if (path != path_) {
    history_.clear();
    position_ = 0;
  }
  path_ = path;
  file_ = std::move(file);
  // The file is read afresh for every request and may have changed: drop
  // the steps that no longer lead anywhere, staying at the same place.
  std::vector<std::optional<uint32_t>> kept;
  size_t keptPosition = 0;
  for (size_t i = 0; i < history_.size(); ++i) {
    if (!file_->Target(history_[i])) continue;
    kept.push_back(history_[i]);
    if (i <= position_) keptPosition = kept.size() - 1;
  }
  history_ = std::move(kept);
  position_ = keptPosition;
  Go(context);
  if (!placed_) {
    // First showing: a readable size that fits the screen, in its middle.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
      const QRect area = screen->availableGeometry();
      resize(std::min(680, area.width() * 85 / 100), std::min(560, area.height() * 85 / 100));
      move(area.center() - QPoint(width() / 2, height() / 2));
    }
    placed_ = true;
  }
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

QString HelpWindow::CurrentTitle() const {
  if (!file_) return {};
  const Topic* topic = file_->Target(current_);
  return topic ? TitleIn(topic->titles, ShownLanguages(*file_, UiLanguage())) : QString();
}

void HelpWindow::Go(std::optional<uint32_t> context) {
  if (history_.empty() || history_[position_] != context) {
    if (!history_.empty()) history_.resize(position_ + 1);
    history_.push_back(context);
    position_ = history_.size() - 1;
  }
  Display(context);
}

void HelpWindow::Display(std::optional<uint32_t> context) {
  const Topic* topic = file_->Target(context);
  if (!topic) return;
  current_ = context;
  const QStringList shown = ShownLanguages(*file_, UiLanguage());
  browser_->setHtml(TopicHtml(*file_, *topic, shown));
  setWindowTitle(TitleIn(file_->titles, shown) + QStringLiteral(" - ") + TitleIn(topic->titles, shown));
  backButton_->setEnabled(position_ > 0);
  forwardButton_->setEnabled(position_ + 1 < history_.size());
}

void HelpWindow::FollowLink(const QUrl& url) {
  const auto topic = TopicOfUrl(url);
  if (topic && file_ && file_->Target(*topic)) Go(*topic);
}

void HelpWindow::Step(int delta) {
  if (history_.empty()) return;
  if (delta < 0 && position_ == 0) return;
  if (delta > 0 && position_ + 1 >= history_.size()) return;
  position_ = delta < 0 ? position_ - 1 : position_ + 1;
  Display(history_[position_]);
}

}  // namespace win::helpviewer
