// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Whole-number edit field with up and down arrows.
#pragma once

#include <QWidget>
#include <limits>

#include "controls.h"
#include "events.h"

class QLineEdit;
class QToolButton;

namespace vcl {

// Keeps any text (a pasted "abc" stays); Value reads the text as a 32-bit
// number, or MinValue when it is none. Equal limits mean no limit. Typing
// takes digits, "+", "-", the decimal separator and control characters but
// Enter; with EditorEnabled false every printable character and Backspace
// beep, and paste and cut do nothing. Up/Down keys and the arrows step by
// Increment (holding an arrow repeats after 400 ms, then every 100 ms).
// Enter and Esc stay here. OnChange runs after every change of the text.
class TSpinEdit : public QWidget, public HelpContextProperty, public HintProperty<TSpinEdit> {
  Q_OBJECT
  Q_PROPERTY(int helpContext READ HelpContext WRITE SetHelpContext)
  Q_PROPERTY(QString hint READ Hint WRITE SetHint)
  Q_PROPERTY(int minValue READ MinValue WRITE SetMinValue)
  Q_PROPERTY(int maxValue READ MaxValue WRITE SetMaxValue)
  Q_PROPERTY(int value READ Value WRITE SetValue)
  Q_PROPERTY(int increment READ Increment WRITE SetIncrement)
  Q_PROPERTY(bool editorEnabled READ EditorEnabled WRITE SetEditorEnabled)

 public:
  explicit TSpinEdit(QWidget* parent = nullptr);
  TNotifyEvent OnChange;

  QString Text() const;
  void SetText(const QString& text);
  int Value() const;
  void SetValue(int value);
  int MinValue() const { return min_; }
  void SetMinValue(int v) { min_ = v; }
  int MaxValue() const { return max_; }
  void SetMaxValue(int v) { max_ = v; }
  int Increment() const { return increment_; }
  void SetIncrement(int v) { increment_ = v; }
  bool EditorEnabled() const { return editorEnabled_; }
  void SetEditorEnabled(bool on);

  // The range a screen reader is told while the limits set none: the
  // numbers the value really keeps, as its owner knows them (by default
  // the whole 32 bits).
  int ToldMinimum() const { return toldMin_; }
  int ToldMaximum() const { return toldMax_; }
  void SetToldRange(int min, int max) {
    toldMin_ = min;
    toldMax_ = max;
  }

  QLineEdit* Editor() const { return edit_; }
  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }

  // Value + steps * Increment, held within the limits and within 32 bits.
  void Step(int steps);
  // The limits, applied again (when the field loses the focus).
  void ApplyLimits();

  // Width of the arrow buttons and the gap left of them, in layout pixels;
  // and the same scaled with the form.
  static constexpr int kButtonWidth = 15;
  static constexpr int kTextGap = 2;
  int ButtonWidth() const;
  int TextGap() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 private:
  int clamp(long long v) const;
  void AnnounceText(const QString& before, const QString& now);

  QLineEdit* edit_;
  QToolButton* up_;
  QToolButton* down_;
  int min_ = 0;
  int max_ = 0;
  int toldMin_ = std::numeric_limits<int>::min();
  int toldMax_ = std::numeric_limits<int>::max();
  int increment_ = 1;
  bool editorEnabled_ = true;
  QString announced_;  // the text screen readers were last told of
  // The selection that the focus makes or takes away on its way in or
  // out is no news: the focus itself tells the field.
  bool focusMoving_ = false;
};

// The text as a 32-bit whole number: an optional sign and decimal digits,
// nothing else; false when it is none or does not fit.
bool ParseSpinText(const QString& text, int* value);

// Whether a typed character passes the spin edit's filter.
bool SpinEditAccepts(QChar c, bool editorEnabled);

}  // namespace vcl
