// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "helpwindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTextDocument>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "platform/win/fonts.h"
#include "platform/win/language.h"
#include "render.h"

namespace win::helpviewer {

namespace {

// To a screen reader the viewer is a window named by its title (the file's
// and the topic's), and the topic a read-only document it can read by
// character, word or line and follow the caret in.
class ViewerAccessible : public QAccessibleWidget {
 public:
  explicit ViewerAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Window) {}
  // The name is read from the window title on each request, so it follows every title set by
  // Display; other texts stay the widget's own.
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return widget()->windowTitle();
    return QAccessibleWidget::text(t);
  }
};

// Adds the text interface to the plain widget interface. It holds no state: each answer is
// computed from the browser's document and text cursor at the time of the call, so a newly
// displayed topic needs no update here.
class TopicAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit TopicAccessible(QTextBrowser* w) : QAccessibleWidget(w, QAccessible::Document) {}
  QTextBrowser* browser() const { return static_cast<QTextBrowser*>(widget()); }

  void* interface_cast(QAccessible::InterfaceType t) override {
    // The caller takes the returned pointer for a QAccessibleTextInterface, so it must be cast to
    // that base first; the second base need not share the object's own address.
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  // The topic's text is this object's; its scroll bars are no parts to read.
  int childCount() const override { return 0; }
  // Agrees with a child count of zero, as does the -1 from indexOfChild.
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    // The name is the topic's title alone, since the window already speaks the file's. A browser
    // outside a HelpWindow would get an empty name.
    if (t == QAccessible::Name) {
      const auto* viewer = qobject_cast<const HelpWindow*>(widget()->window());
      return viewer ? viewer->CurrentTitle() : QString();
    }
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.multiLine = true;
    s.selectableText = true;
    return s;
  }

  // Plain text has one character for each cursor position, a block's end becoming a newline, so
  // offsets into this string serve as QTextCursor positions throughout the class. Each call builds
  // the whole string anew.
  QString all() const { return browser()->document()->toPlainText(); }
  // A text cursor holds one selection at most, so 0 is the only valid index; for another index, or
  // with nothing selected, both ends come back as 0.
  void selection(int index, int* start, int* end) const override {
    const QTextCursor c = browser()->textCursor();
    *start = *end = 0;
    if (index != 0 || !c.hasSelection()) return;
    *start = c.selectionStart();
    *end = c.selectionEnd();
  }
  int selectionCount() const override { return browser()->textCursor().hasSelection() ? 1 : 0; }
  // Replaces the present selection instead of adding a second one.
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index != 0) return;
    QTextCursor c = browser()->textCursor();
    c.clearSelection();
    browser()->setTextCursor(c);
  }
  // The first setPosition drops the anchor, the second moves only the caret. With start 5 and end
  // 2 the caret lands at 2, while selection() still reports 2 to 5.
  void setSelection(int index, int start, int end) override {
    if (index != 0) return;
    QTextCursor c = browser()->textCursor();
    c.setPosition(qBound(0, start, characterCount()));
    c.setPosition(qBound(0, end, characterCount()), QTextCursor::KeepAnchor);
    browser()->setTextCursor(c);
  }
  int cursorPosition() const override { return browser()->textCursor().position(); }
  // Moving without KeepAnchor also drops a selection.
  void setCursorPosition(int position) override {
    QTextCursor c = browser()->textCursor();
    c.setPosition(qBound(0, position, characterCount()));
    browser()->setTextCursor(c);
  }
  // A negative end means the end of the text; other values are clamped. In a text of 10
  // characters, 8 to 20 gives the last two, and 6 to 4 gives an empty string because end can't
  // fall below start.
  QString text(int start, int end) const override {
    const QString text = all();
    start = qBound(0, start, int(text.size()));
    end = end < 0 ? int(text.size()) : qBound(start, end, int(text.size()));
    return text.mid(start, end - start);
  }
  int characterCount() const override { return int(all().size()); }
  QRect characterRect(int offset) const override {
    QTextCursor c(browser()->document());
    c.setPosition(qBound(0, offset, characterCount()));
    const QRect at = browser()->cursorRect(c);
    // cursorRect gives only the caret's place and height, so the width comes from the character's
    // advance in its font. At the end of the text there is no character, and the width becomes 1.
    const int width = QFontMetrics(c.charFormat().font()).horizontalAdvance(all().mid(offset, 1));
    return QRect(browser()->viewport()->mapToGlobal(at.topLeft()), QSize(qMax(1, width), at.height()));
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint local = browser()->viewport()->mapFromGlobal(point);
    // A point outside the visible part has no offset; without this test cursorForPosition would
    // still return the nearest position.
    if (!browser()->viewport()->rect().contains(local)) return -1;
    return browser()->cursorForPosition(local).position();
  }
  void scrollToSubstring(int start, int) override {
    QTextCursor c(browser()->document());
    c.setPosition(qBound(0, start, characterCount()));
    const QRect at = browser()->cursorRect(c);
    // The rectangle is relative to the viewport, so its top is added to the present scroll value:
    // at 300 with the text 120 below the top edge, the bar goes to 420. Text above the edge has a
    // negative top and scrolls back.
    browser()->verticalScrollBar()->setValue(browser()->verticalScrollBar()->value() + at.top());
  }
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return QString();
  }
};

// Called by Qt for objects of the whole program, so a text browser gets the topic interface only
// inside a HelpWindow. Null leaves the object to the other factories.
QAccessibleInterface* ViewerFactory(const QString&, QObject* object) {
  if (auto* viewer = qobject_cast<HelpWindow*>(object)) return new ViewerAccessible(viewer);
  auto* browser = qobject_cast<QTextBrowser*>(object);
  if (browser && qobject_cast<HelpWindow*>(browser->window())) return new TopicAccessible(browser);
  return nullptr;
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  // A static initialiser runs once per process, with the first window created.
  static const bool factory = [] {
    QAccessible::installFactory(&ViewerFactory);
    return true;
  }();
  (void)factory;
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

  // With link opening off, the browser still emits anchorClicked but loads nothing itself;
  // FollowLink decides what happens.
  connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::FollowLink);
  connect(contentsButton_, &QPushButton::clicked, this, [this] { Go(std::nullopt); });
  connect(backButton_, &QPushButton::clicked, this, [this] { Step(-1); });
  connect(forwardButton_, &QPushButton::clicked, this, [this] { Step(+1); });
  // The keys of a browser: Alt+Left and Alt+Right step, Esc puts it away.
  connect(new QShortcut(QKeySequence::Back, this), &QShortcut::activated, this, [this] { Step(-1); });
  connect(new QShortcut(QKeySequence::Forward, this), &QShortcut::activated, this, [this] { Step(+1); });
  connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
}

// Needs a non-null file. The history is brought in line with the new file before Go uses it, and
// the window is sized before it is first shown.
void HelpWindow::Present(const QString& path, std::shared_ptr<const HelpFile> file, std::optional<uint32_t> context) {
  // Context numbers mean nothing in another file, so its history starts empty.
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
    // Ends at the last surviving step at or before the old position. With steps 1, 5, 7, 9 and the
    // position on 7, losing 7 leaves 1, 5, 9 with the position on 5; losing 5 instead keeps it on
    // 7.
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
      // 680 x 560 at the layout's resolution, scaled as the dialog is.
      const int ppi = DesktopPixelsPerInch();
      const auto scaled = [ppi](int v) { return v * ppi / kDesignPixelsPerInch; };
      // At one and a half times the design resolution, 680 x 560 becomes 1020 x 840; on an
      // available area of 1366 x 728 the height is then cut to 618.
      resize(std::min(scaled(680), area.width() * 85 / 100), std::min(scaled(560), area.height() * 85 / 100));
      move(area.center() - QPoint(width() / 2, height() / 2));
    }
    placed_ = true;
  }
  // Clears the minimized bit alone, so a maximized window stays maximized.
  setWindowState(windowState() & ~Qt::WindowMinimized);
  // The topic asked for has the keyboard, and so a reader reads it.
  browser_->setFocus(Qt::OtherFocusReason);
  show();
  raise();
  activateWindow();
}

QString HelpWindow::CurrentTitle() const {
  // Nothing has been presented yet.
  if (!file_) return {};
  const Topic* topic = file_->Target(current_);
  return topic ? TitleIn(topic->titles, ShownLanguages(*file_, UiLanguage())) : QString();
}

// Works as a browser does: from the second of three steps, a new topic replaces the third. Asking
// for the topic already current adds no step and keeps the forward ones, but displays it again, as
// the file may have changed.
void HelpWindow::Go(std::optional<uint32_t> context) {
  if (history_.empty() || history_[position_] != context) {
    if (!history_.empty()) history_.resize(position_ + 1);
    history_.push_back(context);
    position_ = history_.size() - 1;
  }
  Display(context);
}

// Leaves the history alone; callers set position_ first, because the buttons are enabled from it.
void HelpWindow::Display(std::optional<uint32_t> context) {
  const Topic* topic = file_->Target(context);
  if (!topic) return;
  current_ = context;
  const QStringList shown = ShownLanguages(*file_, UiLanguage());
  browser_->setHtml(TopicHtml(*file_, *topic, shown));
  setWindowTitle(TitleIn(file_->titles, shown) + QStringLiteral(" - ") + TitleIn(topic->titles, shown));
  // current_ and the window title are already set here, so a screen reader that answers these
  // events by asking for the names gets the new ones.
  if (QAccessible::isActive()) {
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent retitled(browser_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&retitled);
  }
  backButton_->setEnabled(position_ > 0);
  forwardButton_->setEnabled(position_ + 1 < history_.size());
}

void HelpWindow::FollowLink(const QUrl& url) {
  const auto topic = TopicOfUrl(url);
  // The outer optional tells whether the link names a topic at all, the inner one is none for the
  // contents. Other links are ignored.
  if (topic && file_ && file_->Target(*topic)) Go(*topic);
}

// The shortcuts call this even when the buttons are disabled, so both ends are checked here. Only
// the position moves, which keeps the steps ahead for Forward.
void HelpWindow::Step(int delta) {
  if (history_.empty()) return;
  if (delta < 0 && position_ == 0) return;
  if (delta > 0 && position_ + 1 >= history_.size()) return;
  position_ = delta < 0 ? position_ - 1 : position_ + 1;
  Display(history_[position_]);
}

}  // namespace win::helpviewer
