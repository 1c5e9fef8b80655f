// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "spin.h"

#include <QAccessible>
#include <QApplication>
#include <QBasicTimer>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <cmath>
#include <limits>
#include <utility>

#include "accessible.h"
#include "controls.h"
#include "scale.h"

namespace vcl {

bool ParseSpinText(const QString& text, int* value) {
  int i = 0;
  const int n = static_cast<int>(text.size());
  bool negative = false;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  if (i == n) return false;
  long long v = 0;
  for (; i < n; ++i) {
    const char16_t c = text[i].unicode();
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + (c - u'0');
    if (v > 1LL + std::numeric_limits<int>::max()) return false;
  }
  if (negative) v = -v;
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  *value = static_cast<int>(v);
  return true;
}

bool SpinEditAccepts(QChar c, bool editorEnabled) {
  const char16_t u = c.unicode();
  if (u == u'\r' || u == u'\n') return false;  // Enter
  if (!editorEnabled) return u < 0x20 && u != 0x08;
  if (u < 0x20) return true;
  if (u >= u'0' && u <= u'9') return true;
  if (u == u'+' || u == u'-') return true;
  return QLocale().decimalPoint() == QString(c);
}

namespace {

// The text field of a spin edit: the typing filter, the keys that stay here,
// and the whole text selected when the focus comes other than by the mouse.
class SpinText : public QLineEdit {
 public:
  explicit SpinText(TSpinEdit* owner) : QLineEdit(owner), owner_(owner) {}

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    const int key = e->key();
    const auto mods = e->modifiers();
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
      owner_->Step(key == Qt::Key_Up ? 1 : -1);
      e->accept();
      return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Beep();
      e->accept();
      return;
    }
    if (key == Qt::Key_Escape) {
      e->accept();
      return;
    }
    const bool typingOff = !owner_->EditorEnabled();
    if (typingOff && (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut))) {
      e->accept();
      return;
    }
    if (typingOff && (key == Qt::Key_Backspace || key == Qt::Key_Delete)) {
      Beep();
      e->accept();
      return;
    }
    // Keys that only delete, and Ctrl shortcuts (copy, select all ...),
    // type no character.
    const QString typed = e->text();
    const bool editingKey = key == Qt::Key_Delete || key == Qt::Key_Backspace;
    const bool shortcut = mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier);
    if (!typed.isEmpty() && !editingKey && !shortcut) {
      for (QChar c : typed) {
        if (!SpinEditAccepts(c, owner_->EditorEnabled())) {
          Beep();
          e->accept();
          return;
        }
      }
    }
    QLineEdit::keyPressEvent(e);
  }

  void inputMethodEvent(QInputMethodEvent* e) override {
    const QString commit = e->commitString();
    bool ok = true;
    for (QChar c : commit) ok = ok && SpinEditAccepts(c, owner_->EditorEnabled());
    // A read-only field still lets a composition replace the selection.
    if (!ok || !owner_->EditorEnabled()) {
      if (!commit.isEmpty()) Beep();
      e->accept();
      return;
    }
    QLineEdit::inputMethodEvent(e);
  }

  // With typing off the field is read-only, which hides Qt's caret; the
  // caret still shows and moves, as in any edit field.
  void paintEvent(QPaintEvent* e) override {
    QLineEdit::paintEvent(e);
    if (!isReadOnly() || !hasFocus() || !caretOn_ || hasSelectedText()) return;
    QPainter p(this);
    const QRect c = cursorRect();
    p.fillRect(QRect(c.center().x(), c.top(), 1, c.height()), palette().text());
  }

  void timerEvent(QTimerEvent* e) override {
    if (e->timerId() != blink_.timerId()) return QLineEdit::timerEvent(e);
    caretOn_ = !caretOn_;
    update();
  }

  void focusInEvent(QFocusEvent* e) override {
    QLineEdit::focusInEvent(e);
    caretOn_ = true;
    if (const int flash = QApplication::cursorFlashTime(); flash > 0) blink_.start(flash / 2, this);
    switch (e->reason()) {
      case Qt::MouseFocusReason:
      case Qt::PopupFocusReason:
      case Qt::ActiveWindowFocusReason: break;
      default: selectAll(); break;
    }
  }

  void focusOutEvent(QFocusEvent* e) override {
    QLineEdit::focusOutEvent(e);
    blink_.stop();
    if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason) owner_->ApplyLimits();
  }

 private:
  TSpinEdit* owner_;
  QBasicTimer blink_;
  bool caretOn_ = true;
};

QToolButton* MakeArrow(TSpinEdit* owner, Qt::ArrowType arrow) {
  auto* b = new QToolButton(owner);
  b->setArrowType(arrow);
  b->setFocusPolicy(Qt::NoFocus);
  // A click steps once on release over the arrow; held down it repeats.
  b->setAutoRepeat(true);
  b->setAutoRepeatDelay(400);
  b->setAutoRepeatInterval(100);
  return b;
}

}  // namespace

TSpinEdit::TSpinEdit(QWidget* parent)
    : QWidget(parent),
      edit_(new SpinText(this)),
      up_(MakeArrow(this, Qt::UpArrow)),
      down_(MakeArrow(this, Qt::DownArrow)) {
  InitControl(this);
  // The control itself holds the focus and hands keys, focus changes and
  // input methods to its field: to the rest of the system (screen readers
  // among them) it is one spin button.
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  edit_->setFocusProxy(this);
  edit_->setText(QStringLiteral("0"));
  announced_ = edit_->text();
  connect(edit_, &QLineEdit::textChanged, this, [this](const QString& now) {
    // Told before the handler runs: a change it makes in turn follows.
    const QString before = std::exchange(announced_, now);
    if (QAccessible::isActive()) AnnounceText(before, now);
    Dispatch(OnChange, this);
  });
  connect(edit_, &QLineEdit::cursorPositionChanged, this, [this](int, int now) {
    if (!QAccessible::isActive()) return;
    QAccessibleTextCursorEvent moved(this, now);
    QAccessible::updateAccessibility(&moved);
  });
  connect(edit_, &QLineEdit::selectionChanged, this, [this] {
    if (!QAccessible::isActive() || focusMoving_) return;
    const int start = edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
    QAccessibleTextSelectionEvent selected(this, start, edit_->hasSelectedText() ? edit_->selectionEnd() : start);
    selected.setCursorPosition(edit_->cursorPosition());
    QAccessible::updateAccessibility(&selected);
  });
  for (QToolButton* b : {up_, down_}) {
    connect(b, &QToolButton::pressed, this, [this] {
      if (!edit_->hasFocus()) edit_->setFocus(Qt::MouseFocusReason);
    });
  }
  connect(up_, &QToolButton::clicked, this, [this] { Step(1); });
  connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
  resize(70, 24);
}

// The spin button's own text events (its field's go nowhere): the part
// that changed, then the new number.
void TSpinEdit::AnnounceText(const QString& before, const QString& now) {
  qsizetype head = 0;
  while (head < before.size() && head < now.size() && before[head] == now[head]) ++head;
  qsizetype tail = 0;
  while (tail < before.size() - head && tail < now.size() - head &&
         before[before.size() - 1 - tail] == now[now.size() - 1 - tail])
    ++tail;
  const QString removed = before.mid(head, before.size() - head - tail);
  const QString inserted = now.mid(head, now.size() - head - tail);
  const int at = static_cast<int>(head);
  if (!removed.isEmpty() && !inserted.isEmpty()) {
    QAccessibleTextUpdateEvent replaced(this, at, removed, inserted);
    replaced.setCursorPosition(edit_->cursorPosition());
    QAccessible::updateAccessibility(&replaced);
  } else if (!removed.isEmpty()) {
    QAccessibleTextRemoveEvent gone(this, at, removed);
    gone.setCursorPosition(edit_->cursorPosition());
    QAccessible::updateAccessibility(&gone);
  } else if (!inserted.isEmpty()) {
    QAccessibleTextInsertEvent added(this, at, inserted);
    added.setCursorPosition(edit_->cursorPosition());
    QAccessible::updateAccessibility(&added);
  }
  // A text that is no number (an emptied field) has no value to tell: the
  // number it reads as would be heard in place of the text. Readers say
  // nothing of a spin button's text changes, only of its number, so an
  // emptied field is told as blank.
  int number = 0;
  if (!ParseSpinText(now, &number)) {
    if (now.isEmpty() && hasFocus()) Announce(window(), QCoreApplication::translate("vcl", "空白"));
    return;
  }
  QAccessibleValueChangeEvent changed(this, number);
  QAccessible::updateAccessibility(&changed);
}

QString TSpinEdit::Text() const { return edit_->text(); }

void TSpinEdit::SetText(const QString& text) {
  if (text != edit_->text()) edit_->setText(text);
}

int TSpinEdit::Value() const {
  int v = 0;
  return ParseSpinText(edit_->text(), &v) ? v : min_;
}

int TSpinEdit::clamp(long long v) const {
  if (min_ != max_) {
    if (v < min_) v = min_;
    if (v > max_) v = max_;
  }
  if (v < std::numeric_limits<int>::min()) v = std::numeric_limits<int>::min();
  if (v > std::numeric_limits<int>::max()) v = std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

void TSpinEdit::SetValue(int value) { SetText(QString::number(clamp(value))); }

void TSpinEdit::Step(int steps) {
  SetValue(clamp(static_cast<long long>(Value()) + static_cast<long long>(steps) * increment_));
}

void TSpinEdit::ApplyLimits() {
  const int v = Value();
  if (clamp(v) != v) SetValue(v);
}

void TSpinEdit::SetEditorEnabled(bool on) {
  editorEnabled_ = on;
  // Read-only, every way of editing is closed at once: typing, paste, cut,
  // undo and redo by key or context menu, drops, the middle-button paste,
  // input methods. Code and the arrows still set the text.
  edit_->setReadOnly(!on);
  setAttribute(Qt::WA_InputMethodEnabled, on);
}

// What the field would get, had it the focus itself.
void TSpinEdit::keyPressEvent(QKeyEvent* e) { static_cast<QObject*>(edit_)->event(e); }
void TSpinEdit::keyReleaseEvent(QKeyEvent* e) { static_cast<QObject*>(edit_)->event(e); }
void TSpinEdit::focusInEvent(QFocusEvent* e) {
  focusMoving_ = true;
  static_cast<QObject*>(edit_)->event(e);
  focusMoving_ = false;
  QWidget::focusInEvent(e);
}
void TSpinEdit::focusOutEvent(QFocusEvent* e) {
  focusMoving_ = true;
  static_cast<QObject*>(edit_)->event(e);
  focusMoving_ = false;
  QWidget::focusOutEvent(e);
}
void TSpinEdit::inputMethodEvent(QInputMethodEvent* e) { static_cast<QObject*>(edit_)->event(e); }
QVariant TSpinEdit::inputMethodQuery(Qt::InputMethodQuery query) const { return edit_->inputMethodQuery(query); }

int TSpinEdit::ButtonWidth() const { return qMax(1, static_cast<int>(std::lround(kButtonWidth * LayoutUnitOf(this)))); }
int TSpinEdit::TextGap() const { return qMax(1, static_cast<int>(std::lround(kTextGap * LayoutUnitOf(this)))); }

void TSpinEdit::resizeEvent(QResizeEvent*) {
  const int w = width(), h = height();
  const int arrows = ButtonWidth(), gap = TextGap();
  edit_->setGeometry(0, 0, w, h);
  QStyleOptionFrame opt;
  opt.initFrom(edit_);
  opt.rect = edit_->rect();
  opt.lineWidth = edit_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit_);
  opt.features = QStyleOptionFrame::None;
  // The arrows stand inside the field's sunken frame, as Windows 95 puts
  // an up-down control in its edit.
  const int frame = edit_->hasFrame() ? opt.lineWidth : 0;
  const int inner = h - 2 * frame;
  up_->setGeometry(w - frame - arrows, frame, arrows, inner / 2);
  down_->setGeometry(w - frame - arrows, frame + inner / 2, arrows, inner - inner / 2);
  // The field's text ends the gap left of the arrows: QLineEdit
  // keeps its frame and a 2-pixel inner margin to the right of the text.
  const QRect contents = edit_->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit_);
  const int innerMargin = 2;
  const int textRight = w - frame - arrows - gap - 1;
  const int right = contents.right() - innerMargin - textRight;
  QMargins m = edit_->textMargins();
  m.setRight(right > 0 ? right : 0);
  edit_->setTextMargins(m);
}

}  // namespace vcl
