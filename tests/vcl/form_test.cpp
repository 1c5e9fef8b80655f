// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The form and the application object: frame, first show, closing and the
// run, creation under the error box, hints, the substitute face.
#include <QAccessible>
#include <QDialog>
#include <QFontInfo>
#include <QHelpEvent>
#include <QProxyStyle>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QToolTip>
#include <stdexcept>

#include "platform/vcl/application.h"
#include "platform/vcl/look.h"
#include "platform/vcl/scale.h"
#include "platform/vcl/testing.h"
#include "platform/win/help.h"
#include "platform/win/language.h"
#include <QStyle>
#include <vector>

#include "platform/win/testing.h"
#include "test_form.h"

namespace {

using vcltest::TestForm;

// Scaling must come before the first show, because the expected size, the fixed limits and the
// centred position are all read from the form as it then appears on the screen.
TEST(Form, DialogFrameFixedSizeCentredOnScreen) {
  TestForm form;
  // The resolution is a global setting, so 120 is in force only around ScaleFromDesign and is put
  // back to 0 before anything is shown. The size of 603 by 359 belongs to this value.
  vcl::SetScreenPixelsPerInch(120);
  form.ScaleFromDesign();
  vcl::SetScreenPixelsPerInch(0);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const Qt::WindowFlags flags = form.windowFlags();
  EXPECT_TRUE(flags & Qt::Dialog);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(form.size(), QSize(603, 359));
  // Equal minimum and maximum are what keep the user from resizing the window.
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  const QRect screen = form.screen()->geometry();
  // The whole frame is centred, title bar included. The two pixels of tolerance take up the
  // rounding when odd sizes are halved.
  EXPECT_NEAR(form.frameGeometry().center().x(), screen.center().x(), 2);
  EXPECT_NEAR(form.frameGeometry().center().y(), screen.center().y(), 2);
}

// OnShow belongs to the first show only. Hiding and showing the form again must not run it a
// second time, while the focus inside the form has to survive.
TEST(Form, OnShowOnceAndActiveControlFocused) {
  TestForm form;
  int shows = 0;
  form.OnShow = [&](QObject* sender) {
    EXPECT_EQ(sender, &form);
    ++shows;
  };
  ASSERT_TRUE(vcltest::ShowActive(&form));
  EXPECT_EQ(vcltest::FocusedName(), "OKBtn");
  form.hide();
  form.show();
  EXPECT_EQ(shows, 1);
  // Asks the form for its own focus widget rather than the application, because nothing waits here
  // for the window to become active again after the second show.
  EXPECT_EQ(form.focusWidget(), form.OKBtn);
}

// OKBtn is the active control of the test form. Once it is disabled before the show, the focus
// must go to the next button that can take it rather than nowhere.
TEST(Form, DisabledActiveControlLeavesTheFocusToTheFirstTabStop) {
  TestForm form;
  form.OKBtn->setEnabled(false);
  ASSERT_TRUE(vcltest::ShowActive(&form));
  EXPECT_EQ(vcltest::FocusedName(), "CancelBtn");
}

TEST(Application, FirstFormIsTheMainFormWithItsWindowCreated) {
  vcl::TApplication* app = vcl::Application;
  ASSERT_NE(app, nullptr);
  TestForm* main = nullptr;
  TestForm* second = nullptr;
  // CreateForm takes the pointer by reference, constructs the form and stores it there. The first
  // form made this way becomes the main form, and the second must not displace it.
  app->CreateForm(main);
  app->CreateForm(second);
  EXPECT_EQ(app->MainForm(), main);
  // The window system's window exists after creation although the form has not been shown.
  EXPECT_TRUE(main->testAttribute(Qt::WA_WState_Created));
  EXPECT_FALSE(main->isVisible());
  // The second form goes first, then the main form, whose deletion has to clear the application's
  // pointer. A stale one would reach into the tests that follow.
  delete second;
  delete main;
  EXPECT_EQ(app->MainForm(), nullptr);
}

// A form whose OnCreate can be told to fail. The handler is only assigned in the constructor and
// runs later, when CreateForm calls it on the finished object, so an exception from it does not
// undo the construction.
class CreatingForm : public TestForm {
 public:
  explicit CreatingForm(bool fail) {
    OnCreate = [this, fail](QObject*) {
      // Set before the throw, so the flag proves that the handler ran even when it fails.
      created = true;
      if (fail) throw std::runtime_error("cannot read the options");
    };
  }
  bool created = false;
};

TEST(Application, ErrorInOnCreateIsShownAndTheFormStillCreated) {
  QString text, title;
  // Has to be arranged before CreateForm, because the error box blocks inside that call until
  // something closes it.
  vcltest::WhenModal([&](QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      text = box->text();
      title = box->windowTitle();
    }
    // Stands outside the if so that a modal window of another type is closed too. Otherwise the
    // test would hang instead of failing on the empty text.
    modal->close();
  });
  // CreateForm constructs with the default constructor; build it the same
  // way through a subclass that fails.
  struct Failing : CreatingForm {
    Failing() : CreatingForm(true) {}
  };
  Failing* form = nullptr;
  vcl::Application->CreateForm(form);
  // The form must be handed back and be the main form although its OnCreate threw: the error is
  // reported, and the program goes on with the form it has.
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->created);
  EXPECT_EQ(text, QStringLiteral("cannot read the options"));
  EXPECT_EQ(title, QStringLiteral("Tovaki"));
  EXPECT_EQ(vcl::Application->MainForm(), form);
  delete form;
}

TEST(Application, RunShowsTheMainFormUntilItIsClosed) {
  struct Plain : CreatingForm {
    Plain() : CreatingForm(false) {}
  };
  Plain* form = nullptr;
  vcl::Application->CreateForm(form);
  int shows = 0;
  bool visibleInLoop = false;
  // Setting OnShow after CreateForm is early enough, since creation makes the window without
  // showing it and Run does the showing.
  form->OnShow = [&](QObject*) { ++shows; };
  // The window's close command, as the window manager sends it.
  QTimer::singleShot(50, [&] {
    visibleInLoop = form->isVisible();
    QCloseEvent close;
    // sendEvent delivers the event before it returns, so an event on the stack is fine here. With
    // postEvent it would have to be allocated on the heap.
    QApplication::sendEvent(form, &close);
  });
  vcltest::RunGuard guard;
  EXPECT_EQ(vcl::Application->Run(), 0);
  EXPECT_FALSE(guard.fired);
  EXPECT_TRUE(vcl::Application->Terminated());
  EXPECT_TRUE(visibleInLoop);
  EXPECT_EQ(shows, 1);
  delete form;
}

TEST(Application, CloseFromAHandlerEndsTheRun) {
  struct Plain : CreatingForm {
    Plain() : CreatingForm(false) {}
  };
  Plain* form = nullptr;
  vcl::Application->CreateForm(form);
  // The handler closes the form while the button's own Press is still on the call stack, so
  // closing must not delete the form or leave the handler early.
  form->CancelBtn->OnClick = [form](QObject*) { form->Close(); };
  int afterClose = 0;
  QTimer::singleShot(50, [&] {
    form->CancelBtn->Press();
    ++afterClose;  // the handler returns before the run ends
  });
  vcltest::RunGuard guard;
  vcl::Application->Run();
  EXPECT_FALSE(guard.fired);
  // A count of 1 shows that Press returned to its caller in the ordinary way after Close had asked
  // for the end.
  EXPECT_EQ(afterClose, 1);
  EXPECT_TRUE(vcl::Application->Terminated());
  delete form;
}

TEST(Application, CloseDuringCreationEndsTheRunAtOnce) {
  struct Closing : TestForm {
    Closing() {
      // Close is called before Run has begun, so the request must be remembered. No timer ends
      // this run: Run has to notice by itself and return 0.
      OnCreate = [this](QObject*) { Close(); };
    }
  };
  Closing* form = nullptr;
  vcl::Application->CreateForm(form);
  vcltest::RunGuard guard;
  EXPECT_EQ(vcl::Application->Run(), 0);
  EXPECT_FALSE(guard.fired);
  delete form;
}

TEST(Form, ClosingAnotherFormOnlyHidesIt) {
  struct Plain : CreatingForm {
    Plain() : CreatingForm(false) {}
  };
  Plain* main = nullptr;
  vcl::Application->CreateForm(main);
  // The main form is made first, so this one cannot take its place. Closing it hides it and must
  // leave the application running.
  TestForm other;
  other.show();
  other.Close();
  EXPECT_FALSE(other.isVisible());
  EXPECT_FALSE(vcl::Application->Terminated());
  delete main;
}

TEST(Application, MessageBoxOwnedByTheMainFormRestoresTheActiveWindow) {
  struct Plain : CreatingForm {
    Plain() : CreatingForm(false) {}
  };
  Plain* main = nullptr;
  vcl::Application->CreateForm(main);
  // The main form is made active beforehand, so that the last check can tell whether the box gave
  // the activation back.
  ASSERT_TRUE(vcltest::ShowActive(main));
  QWidget* parent = nullptr;
  QString caption;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  bool mainBlocked = false;
  QAccessible::Role role = QAccessible::NoRole;
  QString iconName, name;
  // What the box looks like can be read only while it is open, so the callback copies it into
  // locals and the checks follow once MessageBox has returned.
  vcltest::WhenModal([&](QWidget* modal) {
    parent = modal->parentWidget();
    caption = modal->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) icon = box->icon();
    // To a screen reader: an alert, its icon named by its kind.
    role = QAccessible::queryAccessibleInterface(modal)->role();
    name = QAccessible::queryAccessibleInterface(modal)->text(QAccessible::Name);
    // The icon is found as the label that carries a pixmap; the label with the message text has
    // none.
    for (QLabel* l : modal->findChildren<QLabel*>())
      if (!l->pixmap().isNull()) iconName = QAccessible::queryAccessibleInterface(l)->text(QAccessible::Name);
    mainBlocked = QApplication::activeModalWidget() == modal && modal->isModal();
    modal->close();
  });
  // The flag 0x10 is what selects the critical icon checked below. The result is 1 although the
  // box was closed without a click on its button.
  EXPECT_EQ(vcl::Application->MessageBox("再起動できません", "Warning", 0x10), 1);
  EXPECT_EQ(parent, main);
  EXPECT_EQ(caption, QStringLiteral("Warning"));
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_EQ(role, QAccessible::AlertMessage);
  // Caption and text are joined by a Japanese full stop, so a screen reader pauses between them.
  EXPECT_EQ(name, QStringLiteral("Warning。再起動できません")) << "its caption and text read as one";
  EXPECT_EQ(iconName, QStringLiteral("エラー"));
  EXPECT_TRUE(mainBlocked);
  EXPECT_TRUE(QTest::qWaitForWindowActive(main));
  delete main;
}

TEST(Application, HelpCommandNamesTheMainFormAndTheHelpFile) {
  struct Plain : CreatingForm {
    Plain() : CreatingForm(false) {}
  };
  Plain* main = nullptr;
  vcl::Application->CreateForm(main);
  std::vector<win::WinHelpCall> calls;
  // The listener refers to a local vector, so it has to be removed before the function ends.
  win::SetWinHelpListener([&](const win::WinHelpCall& c) { calls.push_back(c); });
  vcl::Application->SetHelpFile(QStringLiteral("vcltest-b.hlp"));
  vcl::Application->HelpCommand(win::HELP_INDEX, 0);
  // The file is changed between the two requests, so each record must show the name that was set
  // when its own request was made.
  vcl::Application->SetHelpFile(QStringLiteral("VCLTEST-A.HLP"));
  // HelpContext arrives at the listener as a HELP_CONTEXT command with the topic as its data, so
  // 4000 comes out as 4000.
  vcl::Application->HelpContext(4000);
  win::SetWinHelpListener(nullptr);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].owner, main);
  EXPECT_EQ(calls[0].file, "vcltest-b.hlp");
  EXPECT_EQ(calls[0].command, win::HELP_INDEX);
  EXPECT_EQ(calls[0].data, 0ul);
  EXPECT_EQ(calls[1].file, "VCLTEST-A.HLP");
  EXPECT_EQ(calls[1].command, win::HELP_CONTEXT);
  EXPECT_EQ(calls[1].data, 4000ul);
  delete main;
}

TEST(Hints, ToolTipIsTheHintAndNoHintShowsNone) {
  TestForm form;
  // Qt hands a tooltip event that a widget does not accept on to its parent. Without a guard
  // against this the label would show the hint of GroupA, "BootWin".
  auto* bare = new vcl::TLabel(form.GroupA);  // no hint, in a box that has one
  bare->setGeometry(200, 5, 60, 20);
  bare->setText(QStringLiteral("(sec)"));
  ASSERT_TRUE(vcltest::ShowActive(&form));
  form.Notebook->SetPageIndex(1);
  // Asks for a tip by sending the help event itself, so neither the mouse pointer nor the hover
  // delay plays a part. An empty string means that no tip appeared.
  const auto tipOver = [](QWidget* w) -> QString {
    QToolTip::hideText();
    // A tip may stay visible for a moment after hideText. Without the wait the one from the call
    // before could be taken for the answer to this one.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    const QPoint at(w->width() / 2, w->height() / 2);
    QHelpEvent help(QEvent::ToolTip, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  EXPECT_EQ(tipOver(form.A1), QStringLiteral("A1=1"));
  EXPECT_EQ(tipOver(form.GroupA), QStringLiteral("BootWin"));
  EXPECT_EQ(tipOver(form.Caption), QStringLiteral("Windows Version"));
  // The inner line edit is the widget under the pointer, so it has to answer with the hint that
  // was set on the spin edit around it.
  EXPECT_EQ(tipOver(form.Delay->Editor()), QStringLiteral("BootMenuDelay=n")) << "the field shows its spin edit's hint";
  EXPECT_EQ(tipOver(bare), QString()) << "not its parent's";
  EXPECT_EQ(tipOver(form.Notebook), QString());
  EXPECT_EQ(tipOver(form.TabSet), QString());
  QToolTip::hideText();
}

TEST(Hints, AccessibleDescriptionsAndStates) {
  TestForm form;
  // The flag gets a hint to show that a description does not get in the way of the checked state.
  // That state is read twice from one interface, so it must come from the live control.
  form.Flag->SetHint(QStringLiteral("flag"));
  form.show();
  QAccessibleInterface* spin = QAccessible::queryAccessibleInterface(form.Delay);
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->text(QAccessible::Description), QStringLiteral("BootMenuDelay=n"));
  QAccessibleInterface* box = QAccessible::queryAccessibleInterface(form.GroupA);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(QAccessible::Name), QStringLiteral("起動モード"));
  EXPECT_EQ(box->text(QAccessible::Description), QStringLiteral("BootWin"));
  QAccessibleInterface* check = QAccessible::queryAccessibleInterface(form.Flag);
  ASSERT_NE(check, nullptr);
  EXPECT_FALSE(check->state().checked);
  form.Flag->SetChecked(true);
  EXPECT_TRUE(check->state().checked);
  QAccessibleInterface* label = QAccessible::queryAccessibleInterface(form.Caption);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(QAccessible::Name), QStringLiteral("Version"));
}

TEST(Label, WidthFollowsTheCaption) {
  TestForm form;
  form.ScaleFromDesign();
  // Taken before the captions change, because only the width may follow the text. The longer
  // caption comes first, so the second one proves that the label also shrinks.
  const int height = form.Caption->height();
  form.Caption->SetCaption(QStringLiteral("Windows 3.95 (Windows 95)"));
  const int wide = form.Caption->width();
  EXPECT_EQ(wide, form.Caption->fontMetrics().horizontalAdvance(form.Caption->text()));
  form.Caption->SetCaption(QStringLiteral("3.10"));
  EXPECT_LT(form.Caption->width(), wide);
  EXPECT_EQ(form.Caption->height(), height);
  EXPECT_EQ(form.Caption->Caption(), QStringLiteral("3.10"));
}

TEST(CheckBox, HandlerRunsWhenTheStateChanges) {
  TestForm form;
  int clicks = 0;
  form.Flag->OnClick = [&](QObject*) { ++clicks; };
  // Of the three calls the second changes nothing, so the handler runs for the first and the third
  // only, which makes 2.
  form.Flag->SetChecked(true);
  form.Flag->SetChecked(true);
  form.Flag->SetChecked(false);
  EXPECT_EQ(clicks, 2);
}

TEST(Fonts, SystemFaceIsTheGothicThatShowsTheCaptions) {
  QFont system(QStringLiteral("System"));
  system.setPixelSize(17);
  // QFontInfo tells which face was really found, whereas the QFont would just repeat the name
  // "System" that was asked for.
  EXPECT_EQ(QFontInfo(system).family(), QStringLiteral("IPAGothic"));
  // A raw font is one physical face without Qt's fallback to others, so a character missing from
  // the Gothic cannot be hidden by another font that has it.
  const QRawFont raw = QRawFont::fromFont(system);
  ASSERT_TRUE(raw.isValid());
  const QString texts[] = {
      QStringLiteral("Command.com,Drvspace.bin共有ﾒﾓﾘ ﾄｯﾌﾟ"), QStringLiteral("標準ブート ＋ BootLog.txt 記録"),
      QStringLiteral("ｷｬﾝｾﾙ 確認 再起動しますか？"), QStringLiteral("ロゴ (\"Starting Windows 95\") 待機秒数")};
  const QFontMetrics fm(system);
  for (const QString& text : texts) {
    // Going through single QChar units is enough for these texts, since none of their characters
    // needs a surrogate pair.
    for (QChar ch : text) {
      EXPECT_TRUE(raw.supportsCharacter(ch)) << QString(ch).toStdString();
      EXPECT_TRUE(fm.inFontUcs4(ch.unicode())) << QString(ch).toStdString();
    }
  }
  TestForm form;
  form.ScaleFromDesign();
  EXPECT_EQ(QFontInfo(form.GroupA->font()).family(), QStringLiteral("IPAGothic"));
}

// One face in every window, the System face of the language: under
// Japanese the Gothic, under English Wine's look-alike of the Windows face,
// proportional, whose backslash is a backslash (not the yen sign of code
// page 932); drawn unsmoothed in whole pixels.
TEST(Fonts, EachLanguageHasOneFaceInEveryWindow) {
  // Loading a language changes the font of the whole application. Japanese comes last, so the
  // process is left with the Gothic that the other font test expects.
  const struct {
    const char* language;
    const char* face;
    bool proportional;
  } cases[] = {{"en", "Tahoma", true}, {"ja", "IPAGothic", false}};
  for (const auto& c : cases) {
    win::LoadUiTranslation(QString::fromLatin1(c.language));
    QFont system(QStringLiteral("System"));
    system.setPixelSize(16);
    EXPECT_EQ(QFontInfo(system).family(), QString::fromLatin1(c.face)) << c.language;
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), QString::fromLatin1(c.face)) << c.language;
    // The strategy is a set of flags, so only the bit in question is compared.
    EXPECT_EQ(QApplication::font().styleStrategy() & QFont::NoAntialias, QFont::NoAntialias);
    EXPECT_EQ(QApplication::font().hintingPreference(), QFont::PreferFullHinting);
    // Built after the language is loaded, because a new box takes its font from what the
    // application has at that moment.
    QMessageBox box;
    EXPECT_EQ(QFontInfo(box.font()).family(), QString::fromLatin1(c.face)) << "boxes too";
    TestForm form;
    form.ScaleFromDesign();
    EXPECT_EQ(QFontInfo(form.GroupA->font()).family(), QString::fromLatin1(c.face));
    EXPECT_TRUE(form.GroupA->font().styleStrategy() & QFont::NoAntialias) << "inherited by the forms";
    const QFontMetrics fm(system);
    // In a proportional face "l" and "W" differ in width, in the Gothic they are equal. Comparing
    // the result with the flag tests both directions in one line.
    EXPECT_EQ(fm.horizontalAdvance(QStringLiteral("l")) != fm.horizontalAdvance(QStringLiteral("W")), c.proportional)
        << c.language;
    if (c.proportional) {
      const QRawFont raw = QRawFont::fromFont(system);
      // A face in the manner of code page 932 would draw both characters with the same glyph.
      // Different glyph indexes show that the backslash has its own.
      EXPECT_NE(raw.glyphIndexesForString(QStringLiteral("\\")), raw.glyphIndexesForString(QStringLiteral("¥")))
          << "a backslash of its own";
      EXPECT_TRUE(raw.supportsCharacter(u'\\'));
    }
  }
}

// A style named on the command line or in the environment, so that the
// classic look stands back (the command line's reading: tests/cli).
TEST(Look, StyleNamedByUserOnTheCommandLineOrInTheEnvironment) {
  // Cleared first, since the environment the tests are started from may have set it and would turn
  // the first expectation around.
  qunsetenv("QT_STYLE_OVERRIDE");
  EXPECT_FALSE(vcl::StyleNamedByUser(false));
  EXPECT_TRUE(vcl::StyleNamedByUser(true));
  qputenv("QT_STYLE_OVERRIDE", "fusion");
  EXPECT_TRUE(vcl::StyleNamedByUser(false));
  // Removed again, because the variable belongs to the whole process and would otherwise still be
  // set for later tests.
  qunsetenv("QT_STYLE_OVERRIDE");
}

// The look our windows get: Qt's Windows style, the Windows 95 colours.
// Qt's own boxes and dialogs draw their default push button as ours do:
// the black frame, then the whole bevel inside it, black and dark grey.
TEST(Look, QtsDefaultPushButtonHasTheWholeBevelInsideItsFrame) {
  QDialog dialog;
  auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
  ok->setDefault(true);
  ok->setGeometry(10, 10, 80, 30);
  dialog.resize(100, 50);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const QImage shot = ok->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // QImage::pixel fills the top byte with the alpha value, so it is masked off to allow comparison
  // with plain RGB numbers.
  const auto rgb = [&](int x, int y) { return shot.pixel(x, y) & 0xFFFFFF; };
  const int w = shot.width(), h = shot.height();
  // Read from the edge inwards. On a button of 80 by 30 this is the column x = 20 at y = 29, 28
  // and 27: the black frame, the black outer line of the bevel, the dark grey inner one. A quarter
  // of the way along keeps clear of the corners, where the edges meet.
  EXPECT_EQ((std::vector<QRgb>{rgb(w / 4, h - 1), rgb(w / 4, h - 2), rgb(w / 4, h - 3)}),
            (std::vector<QRgb>{0x000000, 0x000000, 0x808080}))
      << "bottom";
  EXPECT_EQ((std::vector<QRgb>{rgb(w - 1, h / 4), rgb(w - 2, h / 4), rgb(w - 3, h / 4)}),
            (std::vector<QRgb>{0x000000, 0x000000, 0x808080}))
      << "right";
  // On the lit side the white line follows the frame at once, so two pixels are enough.
  EXPECT_EQ((std::vector<QRgb>{rgb(w / 4, 0), rgb(w / 4, 1)}), (std::vector<QRgb>{0x000000, 0xFFFFFF})) << "top";
}

TEST(Look, WindowsStyleInTheWindows95Colours) {
  // The application's style is a proxy that adjusts details, so the Windows style has to be looked
  // for beneath it, as its base.
  const auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
  ASSERT_NE(proxy, nullptr);
  EXPECT_EQ(proxy->baseStyle()->name().toLower(), QStringLiteral("windows"));
  const QPalette p = QApplication::palette();
  const std::pair<QPalette::ColorRole, QRgb> roles[] = {
      {QPalette::Window, 0xC0C0C0}, {QPalette::Button, 0xC0C0C0},    {QPalette::Base, 0xFFFFFF},
      {QPalette::Light, 0xFFFFFF},  {QPalette::Midlight, 0xC0C0C0},  {QPalette::Dark, 0x808080},
      {QPalette::Shadow, 0x000000}, {QPalette::Highlight, 0x000080}, {QPalette::HighlightedText, 0xFFFFFF},
  };
  // Light and Dark, Midlight and Shadow are the colours of the bevels, so a wrong value here also
  // shows up in the pixel checks of the buttons.
  for (const auto& [role, rgb] : roles) EXPECT_EQ(p.color(role).rgb() & 0xFFFFFF, rgb) << role;
  // Asked for the disabled group explicitly, because the loop above reads only the palette's
  // current group.
  EXPECT_EQ(p.color(QPalette::Disabled, QPalette::ButtonText).rgb() & 0xFFFFFF, 0x808080u);
  EXPECT_TRUE(QApplication::style()->styleHint(QStyle::SH_EtchDisabledText)) << "disabled captions engraved";
}

}  // namespace
