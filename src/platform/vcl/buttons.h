// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Push button with a glyph chosen by its kind.
#pragma once

#include <QPixmap>
#include <QPushButton>

#include "controls.h"
#include "events.h"

namespace vcl {

enum class TBitBtnKind { bkCustom = 0, bkOK = 1, bkCancel = 2, bkHelp = 3, bkRetry = 4 };

// Where glyph and caption stand in a button `width` wide: x of the glyph and
// x of the caption. margin -1 centres glyph and caption as one block;
// spacing -1 centres the caption in the room right of the glyph.
struct TBitBtnLayout {
  int glyphX;
  int captionX;
};
TBitBtnLayout LayoutBitBtn(int width, int glyphWidth, int captionWidth, int margin, int spacing);

// Kind OK is the form's default button, kind Cancel its cancel button; kind
// Help first looks for a help context on the button and its parents and
// opens it instead of running OnClick. The glyph (18 x 18, a greyed copy
// while disabled) stands `margin` pixels from the left edge (-1: glyph and
// caption centred as one block), `spacing` pixels before the caption (-1:
// caption centred in the room right of the glyph).
class TBitBtn : public QPushButton, public HelpContextProperty, public HintProperty<TBitBtn> {
  Q_OBJECT
  Q_PROPERTY(int helpContext READ HelpContext WRITE SetHelpContext)
  Q_PROPERTY(QString hint READ Hint WRITE SetHint)
  Q_PROPERTY(int kind READ KindNumber WRITE SetKindNumber)
  Q_PROPERTY(int glyphMargin READ Margin WRITE SetMargin)
  Q_PROPERTY(int glyphSpacing READ Spacing WRITE SetSpacing)

 public:
  explicit TBitBtn(QWidget* parent = nullptr);
  ~TBitBtn() override;
  TNotifyEvent OnClick;

  TBitBtnKind Kind() const { return kind_; }
  void SetKind(TBitBtnKind kind);
  int KindNumber() const { return static_cast<int>(kind_); }
  void SetKindNumber(int kind) { SetKind(static_cast<TBitBtnKind>(kind)); }
  int Margin() const { return margin_; }
  void SetMargin(int margin);
  int Spacing() const { return spacing_; }
  void SetSpacing(int spacing);
  int ModalResult() const;  // by kind: OK 1, Cancel 2, Retry 4, else 0

  // The button pressed as by a click (also Enter or Esc through the form).
  // A disabled button does nothing.
  void Press();

  // The glyph shown now (greyed while disabled), drawn in device pixels at
  // the form's scale, and where it and the caption are drawn.
  QPixmap Glyph() const;
  TBitBtnLayout Layout() const;
  // The default frame and the bevel, each line a pixel: the face starts
  // here.
  static constexpr int kFaceInset = 3;

  QSize sizeHint() const override;

  // Drawn as the default button, in a black frame: while it has the focus,
  // and for kind OK while no other push button has it.
  bool LooksDefault() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void runClick();
  int captionWidth() const;

  TBitBtnKind kind_ = TBitBtnKind::bkCustom;
  int margin_ = -1;
  int spacing_ = 4;
  QMetaObject::Connection focusWatch_;
};

}  // namespace vcl
