// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Form-level keys: Tab order, arrows, Enter and Esc, F1, and where the
// focus goes when the notebook turns a page.
#include "platform/vcl/application.h"
#include "platform/vcl/testing.h"
#include "platform/win/help.h"
#include "platform/win/testing.h"
#include "test_form.h"

namespace {

using vcltest::Focused;
using vcltest::FocusedName;
using vcltest::Key;
using vcltest::TestForm;

// Gives each test a new form that is shown, active and has the focus on OKBtn. The expected walks
// start from there, so a fatal failure in SetUp keeps the test body from running on a wrong
// footing.
class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TestForm>();
    ASSERT_TRUE(vcltest::ShowActive(form.get()));
    ASSERT_EQ(FocusedName(), "OKBtn") << "the active control has the focus";
  }
  // The names the focus visits with count presses of key.
  std::vector<std::string> Walk(Qt::Key key, int count, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // The starting control is not in the list: with the focus on OKBtn, the first name is where
    // the first press led. A later Walk goes on from where the last one ended.
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
      Key(form.get(), key, mods);
      names.push_back(FocusedName());
    }
    return names;
  }
  std::unique_ptr<TestForm> form;
};

using Names = std::vector<std::string>;

TEST_F(Keyboard, TabSkipsUncheckedRadiosHiddenAndNoFocusControls) {
  // Page 0 with no radio checked: nothing of it is reached; the hidden
  // check box and the tab set neither.
  EXPECT_EQ(Walk(Qt::Key_Tab, 5), (Names{"CancelBtn", "HelpBtn", "Delay", "OKBtn", "CancelBtn"}));
  // A checked radio button becomes the tab stop of its group. The second walk starts from
  // CancelBtn, where the first ended, and now finds R2 between Delay and OKBtn.
  form->R2->SetChecked(true);
  EXPECT_EQ(Walk(Qt::Key_Tab, 4), (Names{"HelpBtn", "Delay", "R2", "OKBtn"}));
}

TEST_F(Keyboard, TabGoesThroughContainersInTheirOrder) {
  form->Notebook->SetPageIndex(1);
  // GroupB (order 0) before GroupA (order 1), then Wait (2); the empty
  // panel (3) has nothing.
  EXPECT_EQ(Walk(Qt::Key_Tab, 7), (Names{"CancelBtn", "HelpBtn", "Delay", "B1", "A1", "Wait", "OKBtn"}));
  // Shift with Tab and Shift with Backtab are both tried, since a system may report the same keys
  // in either form. The second walk goes on backwards from B1, where the first stopped.
  EXPECT_EQ(Walk(Qt::Key_Tab, 3, Qt::ShiftModifier), (Names{"Wait", "A1", "B1"}));
  EXPECT_EQ(Walk(Qt::Key_Backtab, 2, Qt::ShiftModifier), (Names{"Delay", "HelpBtn"}));
}

TEST_F(Keyboard, TabPassesOverDisabledControls) {
  form->Notebook->SetPageIndex(1);
  form->HelpBtn->setEnabled(false);
  // B1 itself is not touched. It drops out because its parent is disabled, which in Qt disables
  // the children too.
  form->GroupB->setEnabled(false);
  EXPECT_EQ(Walk(Qt::Key_Tab, 5), (Names{"CancelBtn", "Delay", "A1", "Wait", "OKBtn"}));
}

TEST_F(Keyboard, ArrowsMoveAmongTheSameParentWrapping) {
  EXPECT_EQ(Walk(Qt::Key_Down, 4), (Names{"CancelBtn", "HelpBtn", "Delay", "Delay"}))
      << "Down inside the spin edit steps it";
  // The first three presses moved the focus. The fourth found it in the spin edit, which took the
  // key for itself and stepped its value down to -1.
  EXPECT_EQ(form->Delay->Value(), -1);
  // Back to the first button, since the arrows would otherwise go on working inside the spin edit.
  form->OKBtn->setFocus();
  EXPECT_EQ(Walk(Qt::Key_Up, 1), (Names{"Delay"})) << "wraps; the hidden check box is passed over";
  form->OKBtn->setFocus();
  EXPECT_EQ(Walk(Qt::Key_Left, 1), (Names{"Delay"}));
  EXPECT_EQ(form->Delay->Editor()->selectedText(), QStringLiteral("-1")) << "reached by key: all selected";
  // The first Left brought the focus into the field and selected its text. This one belongs to the
  // field: it moves the caret and so drops the selection.
  Key(form.get(), Qt::Key_Left);
  EXPECT_EQ(FocusedName(), "Delay") << "Left moves the caret inside the field";
  EXPECT_TRUE(form->Delay->Editor()->selectedText().isEmpty());
}

TEST_F(Keyboard, ArrowOntoARadioButtonChecksIt) {
  form->R1->SetChecked(true);
  // Checking R1 may have run its handler, so the counts are cleared afterwards and hold only what
  // the arrows cause.
  form->calls.count.clear();
  form->R1->setFocus();
  EXPECT_EQ(Walk(Qt::Key_Down, 2), (Names{"R2", "R3"}));
  EXPECT_TRUE(form->R3->Checked());
  EXPECT_FALSE(form->R2->Checked());
  EXPECT_EQ(form->calls["R2"], 1);
  EXPECT_EQ(form->calls["R3"], 1);
  // From R3, Up passes over R2 to R1, and the next Up wraps round to R3. R3 is thus reached twice
  // in all, R1 once, and the count of R2 stays at the 1 from the way down.
  form->R2->setEnabled(false);
  EXPECT_EQ(Walk(Qt::Key_Up, 1), (Names{"R1"})) << "the disabled button is passed over";
  EXPECT_EQ(Walk(Qt::Key_Up, 1), (Names{"R3"})) << "wraps around";
  EXPECT_EQ(form->calls["R2"], 1);
  EXPECT_EQ(form->calls["R1"], 1);
  EXPECT_EQ(form->calls["R3"], 2);
}

// One key press in one place and its expected effect. The first field serves as the test's name
// and must be unique and free of blanks.
struct EnterEscCase {
  const char* what;
  const char* focus;
  Qt::Key key;
  Qt::KeyboardModifiers mods;
  const char* pressed;  // handler that runs, "" none
  bool beep;
};

// Joins the prepared form with the table of cases, so every case gets a form of its own.
class EnterEsc : public Keyboard, public ::testing::WithParamInterface<EnterEscCase> {};

TEST_P(EnterEsc, PressesTheRightButton) {
  const EnterEscCase& c = GetParam();
  form->R1->SetChecked(true);
  // Wait is on the second page, the other controls named in the table are on the first or outside
  // the notebook. The page is turned before the target gets the focus.
  form->Notebook->SetPageIndex(std::string(c.focus) == "Wait" ? 1 : 0);
  QWidget* target = form->findChild<QWidget*>(QString::fromLatin1(c.focus));
  ASSERT_NE(target, nullptr);
  target->setFocus(Qt::OtherFocusReason);
  form->calls.count.clear();
  // The counter runs on over the whole process, so only the difference across the key press says
  // something about this case.
  const int beeps = vcl::BeepCount();
  Key(form.get(), c.key, c.mods);
  // All three handlers are checked each time. An empty expectation matches none of the names, so
  // it demands that no button was pressed at all.
  for (const char* handler : {"OKBtn", "CancelBtn", "HelpBtn"})
    EXPECT_EQ(form->calls[handler], std::string(c.pressed) == handler ? 1 : 0) << handler;
  EXPECT_EQ(vcl::BeepCount() - beeps, c.beep ? 1 : 0);
}

// A plain Enter presses the focused button, or OK from a control that is no button, and Esc
// presses Cancel. A spin edit keeps both, and only Enter beeps there. Shift, Ctrl or Alt turn
// either key off, while the keypad modifier does not count as one.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnterEsc,
    ::testing::Values(EnterEscCase{"enter_on_radio", "R1", Qt::Key_Return, {}, "OKBtn", false},
                      EnterEscCase{"keypad_enter_on_radio", "R1", Qt::Key_Enter, Qt::KeypadModifier, "OKBtn", false},
                      EnterEscCase{"enter_on_cancel", "CancelBtn", Qt::Key_Return, {}, "CancelBtn", false},
                      EnterEscCase{"enter_on_help", "HelpBtn", Qt::Key_Return, {}, "HelpBtn", false},
                      EnterEscCase{"esc_on_radio", "R1", Qt::Key_Escape, {}, "CancelBtn", false},
                      EnterEscCase{"esc_on_ok", "OKBtn", Qt::Key_Escape, {}, "CancelBtn", false},
                      EnterEscCase{"enter_in_spin", "Delay", Qt::Key_Return, {}, "", true},
                      EnterEscCase{"esc_in_spin", "Delay", Qt::Key_Escape, {}, "", false},
                      EnterEscCase{"enter_in_locked_spin", "Wait", Qt::Key_Return, {}, "", true},
                      EnterEscCase{"shift_enter", "R1", Qt::Key_Return, Qt::ShiftModifier, "", false},
                      EnterEscCase{"ctrl_enter", "R1", Qt::Key_Return, Qt::ControlModifier, "", false},
                      EnterEscCase{"alt_enter", "R1", Qt::Key_Return, Qt::AltModifier, "", false},
                      EnterEscCase{"shift_esc", "R1", Qt::Key_Escape, Qt::ShiftModifier, "", false},
                      EnterEscCase{"ctrl_esc", "R1", Qt::Key_Escape, Qt::ControlModifier, "", false}),
    [](const auto& param_info) { return std::string(param_info.param.what); });

// Key events are made on the stack and often land at the same address. A
// press that a spin edit kept must not hide a later, different press made
// at that address (here without a release in between) from the form.
TEST_F(Keyboard, APressAtTheAddressOfAnEarlierOneIsHandledOnItsOwn) {
  // Building both events in this buffer makes their addresses equal for certain, where separate
  // locals would only happen to share one. The alignment is needed for constructing a QKeyEvent in
  // raw bytes.
  alignas(QKeyEvent) unsigned char slot[sizeof(QKeyEvent)];
  auto press = [&](QWidget* to) {
    auto* e = new (slot) QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(to, e);
    // An object made by placement new is not destroyed by itself, so the destructor is called by
    // hand before the buffer is used again.
    e->~QKeyEvent();
  };
  QWidget* editor = form->Delay->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setFocus(Qt::OtherFocusReason);
  form->calls.count.clear();
  press(editor);
  EXPECT_EQ(form->calls["CancelBtn"], 0) << "Escape inside a spin edit is the spin edit's";
  // With no control focused, the next Escape is the form's own business. If the form recognised
  // events by address alone, it would take this one for the press the spin edit had kept.
  QApplication::focusWidget()->clearFocus();
  press(form.get());
  EXPECT_EQ(form->calls["CancelBtn"], 1) << "Escape at the form presses Cancel";
}

TEST_F(Keyboard, DisabledDefaultOrCancelButtonIsNotPressed) {
  form->R1->SetChecked(true);
  form->R1->setFocus();
  // With their targets disabled, Enter and Escape must do nothing, and neither may fall back on
  // another button's handler among these two.
  form->OKBtn->setEnabled(false);
  form->CancelBtn->setEnabled(false);
  Key(form.get(), Qt::Key_Return);
  Key(form.get(), Qt::Key_Escape);
  EXPECT_EQ(form->calls["OKBtn"], 0);
  EXPECT_EQ(form->calls["CancelBtn"], 0);
}

// The unnamed namespace keeps this type local to its source file, so the one of the same name in
// the button tests is a separate type. The listener points to this object, which must therefore
// not move while it listens.
struct HelpRecorder {
  std::vector<win::WinHelpCall> calls;
  HelpRecorder() {
    win::SetWinHelpListener([this](const win::WinHelpCall& c) { calls.push_back(c); });
  }
  // Ends the recording before the vector goes, so a help request made later cannot write to it.
  ~HelpRecorder() { win::SetWinHelpListener(nullptr); }
};

// A focused control, the modifiers held with F1, and the topic that must be requested.
struct F1Case {
  const char* focus;
  Qt::KeyboardModifiers mods;
  int topic;  // 0: no request
};

class F1 : public Keyboard, public ::testing::WithParamInterface<F1Case> {};

TEST_P(F1, AsksForTheNearestNonzeroContext) {
  const F1Case& c = GetParam();
  vcl::TApplication* app = vcl::Application;
  // The owner expected in the request is read from the application and not taken to be the form
  // under test.
  vcl::TForm* main = app->MainForm();
  app->SetHelpFile(QStringLiteral("VCLTEST-A.HLP"));
  form->R1->SetChecked(true);
  form->B0->SetChecked(true);
  QWidget* target = form->findChild<QWidget*>(QString::fromLatin1(c.focus));
  ASSERT_NE(target, nullptr);
  // The page is chosen from the target's place in the form, so that the target is visible when it
  // gets the focus.
  form->Notebook->SetPageIndex(form->Page1->isAncestorOf(target) ? 1 : 0);
  target->setFocus(Qt::OtherFocusReason);
  // Created only now, so requests are recorded from the key press alone and not from the
  // preparation.
  HelpRecorder help;
  Key(form.get(), Qt::Key_F1, c.mods);
  if (c.topic == 0) {
    EXPECT_TRUE(help.calls.empty());
    return;
  }
  // An unhandled key event travels from a widget to its parents. If the request were repeated at
  // each level, more than one record would appear here.
  ASSERT_EQ(help.calls.size(), 1u) << "once, not again for each parent";
  EXPECT_EQ(help.calls[0].owner, main);
  EXPECT_EQ(help.calls[0].file, "VCLTEST-A.HLP");
  EXPECT_EQ(help.calls[0].command, win::HELP_CONTEXT);
  EXPECT_EQ(help.calls[0].data, static_cast<unsigned long>(c.topic));
}

INSTANTIATE_TEST_SUITE_P(Cases, F1,
                         ::testing::Values(F1Case{"OKBtn", {}, 6000}, F1Case{"Delay", {}, 15},
                                           F1Case{"Wait", {}, 26000}, F1Case{"B1", {}, 17000}, F1Case{"B0", {}, 17000},
                                           F1Case{"R1", {}, 4000}, F1Case{"HelpBtn", {}, 0},
                                           F1Case{"OKBtn", Qt::ShiftModifier, 0},
                                           F1Case{"OKBtn", Qt::ControlModifier, 0},
                                           F1Case{"OKBtn", Qt::AltModifier, 0}),
                         [](const auto& param_info) {
                           const Qt::KeyboardModifiers m = param_info.param.mods;
                           // OKBtn occurs four times in the table, and test names have to be
                           // unique. The modifier makes the difference: OKBtn, OKBtn_shift,
                           // OKBtn_ctrl and OKBtn_alt.
                           return std::string(param_info.param.focus) + (m & Qt::ShiftModifier     ? "_shift"
                                                                         : m & Qt::ControlModifier ? "_ctrl"
                                                                         : m & Qt::AltModifier     ? "_alt"
                                                                                                   : "");
                         });

TEST_F(Keyboard, F1NamesTheHelpFileSetLast) {
  HelpRecorder help;
  vcl::Application->SetHelpFile(QStringLiteral("vcltest-b.hlp"));
  Key(form.get(), Qt::Key_F1);
  ASSERT_EQ(help.calls.size(), 1u);
  EXPECT_EQ(help.calls[0].file, "vcltest-b.hlp");
  // The application object outlives the form, so the name used by the other tests is put back.
  vcl::Application->SetHelpFile(QStringLiteral("VCLTEST-A.HLP"));
}

TEST_F(Keyboard, RefusedF1GoesOnToTheControl) {
  // The viewer refuses (no such help file): the key is not swallowed.
  struct Seen : QObject {
    int f1 = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) ++f1;
      // Only counts and lets the event through, so the filter does not alter what it watches.
      return false;
    }
  } seen;
  form->OKBtn->installEventFilter(&seen);
  HelpRecorder help;
  vcl::Application->SetHelpFile(QStringLiteral("NO-SUCH-FILE.HLP"));
  Key(form.get(), Qt::Key_F1);
  EXPECT_EQ(help.calls.size(), 1u);
  // The request was made once and refused, and after that the focused button still received the
  // key. A key swallowed by the form would leave this at 0.
  EXPECT_EQ(seen.f1, 1);
}

TEST_F(Keyboard, PageChangeMovesTheFocusOnlyFromInsideTheNotebook) {
  // Two tabs to match the two pages, since a click on a tab is what turns the page here.
  form->TabSet->SetTabs({QStringLiteral("Startup"), QStringLiteral("Menu")});
  EXPECT_EQ(form->Notebook->PageIndex(), 0);
  // Focus in the button column stays there.
  QTest::mouseClick(form->TabSet, Qt::LeftButton, {}, form->TabSet->tabRect(1).center());
  EXPECT_EQ(form->Notebook->PageIndex(), 1);
  EXPECT_EQ(FocusedName(), "OKBtn");
  // From inside the notebook: the first tab stop of the new page.
  form->A0->setFocus();
  QTest::mouseClick(form->TabSet, Qt::LeftButton, {}, form->TabSet->tabRect(0).center());
  ASSERT_EQ(form->Notebook->PageIndex(), 0);
  // No radio button is checked on this page yet, so none of them is a tab stop, but the focus must
  // not stay on the hidden page.
  EXPECT_EQ(FocusedName(), "R1") << "no tab stop there: the first focusable control";
  // Still inside: the new page's first tab stop, the checked button.
  form->R3->SetChecked(true);
  // R3 was checked while the focus was on R1. Going to the other page and back shows that the
  // focus now returns to the checked button and not to the first.
  QTest::mouseClick(form->TabSet, Qt::LeftButton, {}, form->TabSet->tabRect(1).center());
  EXPECT_EQ(FocusedName(), "B1");
  QTest::mouseClick(form->TabSet, Qt::LeftButton, {}, form->TabSet->tabRect(0).center());
  EXPECT_EQ(FocusedName(), "R3");
}

// Ctrl+Tab and Ctrl+Page Down forwards, Ctrl+Shift+Tab (as X11 sends it,
// Backtab, and as Tab with Shift) and Ctrl+Page Up backwards, wrapping; each
// step is a click on the tab: one run of its handler, the focus moved as
// the page change moves it.
TEST_F(Keyboard, CtrlTabAndCtrlPageKeysTurnThePagesAsAClickWould) {
  form->TabSet->SetTabs({QStringLiteral("Startup"), QStringLiteral("Menu"), QStringLiteral("More")});
  // Cleared after the tabs are set, so the handler's count starts with the first step below.
  form->calls.count.clear();
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int tab;
  };
  // Each row starts from the tab the row before has reached: 0, 1, 2, round to 0, back round to 2,
  // then 1, 0 and round to 2 once more. Both directions pass the wrap.
  const Step steps[] = {
      {Qt::Key_Tab, Qt::ControlModifier, 1},
      {Qt::Key_PageDown, Qt::ControlModifier, 2},
      {Qt::Key_Tab, Qt::ControlModifier, 0},
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
      {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 1},
      {Qt::Key_PageUp, Qt::ControlModifier, 0},
      {Qt::Key_PageUp, Qt::ControlModifier, 2},
  };
  int runs = 0;
  for (const Step& step : steps) {
    Key(form.get(), step.key, step.mods);
    EXPECT_EQ(form->TabSet->TabIndex(), step.tab) << step.key;
    // Exactly one more run for each step, so a key handled twice, or a page turned without the
    // handler, fails at the step where it happens.
    EXPECT_EQ(form->calls["TabSet"], ++runs);
    EXPECT_EQ(FocusedName(), "OKBtn") << "the button column keeps the focus";
  }
  // From inside the notebook, even from the field of a spin edit: the focus
  // goes to the new page as on a click.
  Key(form.get(), Qt::Key_PageUp, Qt::ControlModifier);
  // The steps ended on the last tab, 2, and one Ctrl+Page Up leads to 1, the page that holds Wait.
  ASSERT_EQ(form->Notebook->PageIndex(), 1);
  form->Wait->setFocus(Qt::MouseFocusReason);
  Key(form.get(), Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(form->Notebook->PageIndex(), 0);
  EXPECT_EQ(FocusedName(), "R1");
  Key(form.get(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(FocusedName(), "B1");
  // Page Up and Down alone, or with Shift, turn nothing.
  for (auto mods : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
    Key(form.get(), Qt::Key_PageDown, mods);
    // The tab was left at 1, from which Page Down could move on, so an unchanged index shows that
    // the key was really ignored.
    EXPECT_EQ(form->TabSet->TabIndex(), 1);
  }
  // The tab set is never a Tab stop.
  for (const std::string& name : Walk(Qt::Key_Tab, 12)) EXPECT_NE(name, "TabSet");
}

}  // namespace
