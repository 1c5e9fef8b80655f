// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The form.
#pragma once

#include <QPointer>
#include <QWidget>

#include "controls.h"
#include "events.h"

class QEventLoop;

namespace vcl {

class TBitBtn;

// A top-level dialog window: fixed size, title bar with the close box only,
// centred on the screen when first shown. Enter presses the focused button
// or else the default button (kind OK), Esc the cancel button (kind Cancel),
// never with Shift, Ctrl or Alt held; F1 asks for help by the help context
// of the focused control or its nearest parent that has one. Tab, Shift+Tab
// and the arrow keys move the focus by the controls' "tabOrder" numbers
// (focus.h). Ctrl+Tab and Ctrl+Page Down select the next tab of the form's
// tab set, Ctrl+Shift+Tab and Ctrl+Page Up the previous one, wrapping
// round, as a click on that tab would.
//
// Fonts of the layout are face names (the face "System" stands for the
// Japanese gothic face installed) and the dynamic property "fontHeight" on
// any widget of the form: a negative pixel height as the layout gives it.
class TForm : public QWidget, public HelpContextProperty {
  Q_OBJECT
  Q_PROPERTY(int helpContext READ HelpContext WRITE SetHelpContext)

 public:
  explicit TForm(QWidget* parent = nullptr);
  ~TForm() override;

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;

  // Runs OnCreate under the error box (CreateForm calls it after the
  // constructor has read the layout and bound the handlers).
  void DoCreate();
  // Closes the form; closing the main form ends the application's run.
  void Close();

  // The control that gets the focus when the form shows; it follows the
  // focus while the form is in use.
  QWidget* ActiveControl() const { return activeControl_; }
  void SetActiveControl(QWidget* control);

  // After the layout is read: scale every position, size and font from the
  // design screen (120 pixels per inch) to this screen. Once per form; the
  // first show does it if it has not been done.
  void ScaleFromDesign();
  bool Scaled() const { return scaled_; }
  // Device pixels per layout pixel (1 until scaled), and Qt's units per
  // layout pixel (that over the device pixel ratio).
  double DesignScale() const { return designScale_; }
  double LayoutUnit() const { return layoutUnit_; }

  // The result a button's kind stores on a press (mrNone when none);
  // a nonzero result ends ShowModal.
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int result);
  // Shows the form modal to the application until ModalResult is set
  // (closing the form sets mrCancel); returns it.
  int ShowModal();

  // The buttons that Enter and Esc press (kinds OK and Cancel), or null.
  TBitBtn* DefaultButton() const;
  TBitBtn* CancelButton() const;

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  // Keys are taken before the focused control sees them.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool handleKey(QWidget* receiver, QKeyEvent* event);
  bool switchPage(bool forward);
  void centreOnScreen();

  QPointer<QWidget> activeControl_;
  bool shown_ = false;
  bool scaled_ = false;
  double designScale_ = 1;
  double layoutUnit_ = 1;
  // Centred before the window manager framed the window: centre again
  // once the frame is known.
  bool centrePending_ = false;
  int modalResult_ = 0;
  QEventLoop* modalLoop_ = nullptr;
};

// Results of a modal dialog.
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4 };

}  // namespace vcl
