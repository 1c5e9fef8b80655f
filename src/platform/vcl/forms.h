// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The form and the application object.
#pragma once

#include <QList>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>

#include "events.h"

class QApplication;
class QEventLoop;

namespace vcl {

class TBitBtn;

// Layout numbers are pixels at this many pixels per inch.
inline constexpr int kDesignPixelsPerInch = 120;

// The screen's pixels per inch that forms scale to, in device pixels: by
// default the primary screen's logical dots per inch times its device pixel
// ratio (the desktop's text resolution); tests set another (0 restores it).
// Layout numbers are device pixels; where Qt scales by a fractional device
// pixel ratio, fonts get fractional point sizes to keep their pixel height.
int ScreenPixelsPerInch();

// Turns Qt's own scaling of the windows off, before the application object
// is made, unless the environment decides it: forms scale themselves by
// their font, in device pixels, so that every line of a bevel stays one
// device pixel wide, as Windows 95 kept it at "large fonts". Fractional
// ratios (1.25 at 120 pixels per inch) drop or double such lines.
void UseDevicePixels();

// The DesignScale and LayoutUnit of w's form, 1 outside a form.
double DesignScaleOf(const QWidget* w);
double LayoutUnitOf(const QWidget* w);
void SetScreenPixelsPerInch(int ppi);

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
class TForm : public QWidget {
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

  int HelpContext() const { return helpContext_; }
  void SetHelpContext(int ctx) { helpContext_ = ctx; }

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

  int helpContext_ = 0;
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
enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };
enum TMsgDlgBtn : unsigned { mbOK = 1u << 0, mbCancel = 1u << 1 };

// The class library's message dialog: caption by type ("確認" for a
// confirmation), the type's icon, the text, and the buttons with their
// kinds' glyphs. Esc and the close command answer mrCancel.
int MessageDlg(const QString& text, TMsgDlgType type, unsigned buttons, int helpContext);

// Whether the user names a style: on the command line (onCommandLine, as
// its reading found -style NAME) or with QT_STYLE_OVERRIDE.
bool StyleNamedByUser(bool onCommandLine);

// The colours of Windows 95 in Qt's palette roles.
QPalette ClassicPalette();
// Qt's built-in "Windows" style in those colours, for all our windows.
void UseClassicLook();
// Whether UseClassicLook ran: our controls then draw their parts as
// Windows 95 does, else in the style the user chose.
bool ClassicLookInUse();

class TApplication : public QObject {
  Q_OBJECT

 public:
  // Needs a QApplication already constructed. Gives every window the look
  // of Windows 95 unless told that the user chose a style.
  explicit TApplication(bool classicLook = true);
  ~TApplication() override;

  QString Title() const { return title_; }
  void SetTitle(const QString& title);
  QString HelpFile() const { return helpFile_; }
  void SetHelpFile(const QString& file) { helpFile_ = file; }

  // Constructs the form (the constructor reads its layout and binds its
  // handlers), stores it in ref, runs its OnCreate; the first form created
  // is the main form and gets its window at once.
  template <class T>
  void CreateForm(T*& ref) {
    ref = new T();
    adoptForm(ref);
  }
  TForm* MainForm() const { return mainForm_; }

  // Shows the main form and dispatches events until it is closed.
  int Run();
  // Requested by closing the main form.
  void Terminate();
  bool Terminated() const { return terminated_; }

  // WinHelp with the main form as owner and the current help file.
  bool HelpCommand(unsigned command, unsigned long data);
  bool HelpContext(int context);

  // The system message box, owned by the main form.
  int MessageBox(const char* text, const char* caption, unsigned flags);

  // The error box: error icon, the error's text, the title as caption.
  void ShowException(const std::exception& error);

 private:
  friend class TForm;
  void adoptForm(TForm* form);
  void formDestroyed(TForm* form);

  QString title_;
  QString helpFile_;
  TForm* mainForm_ = nullptr;
  QList<TForm*> forms_;
  bool terminated_ = false;
  bool running_ = false;
};

extern TApplication* Application;

}  // namespace vcl
