// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Spin edits: text as typed, Value read from it, the typing filter, the
// arrows and their auto-repeat, the change event.
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <algorithm>
#include <QToolButton>
#include <climits>

#include "platform/vcl/testing.h"
#include "test_form.h"

namespace {

using vcl::TSpinEdit;

// One spin edit in a window of its own, focused, its text "0" with the
// caret at the end.
struct Spin {
  // Tests change the text through spin or send keys to edit(), then read spin->Text() and changes.
  // OnChange holds this, so a Spin must stay where it was built and not be copied.
  QWidget window;
  // Owned by window as its Qt child, so the fixture never deletes it.
  TSpinEdit* spin;
  // Runs of OnChange since the constructor ended.
  int changes = 0;

  // With typing false the field refuses edits from the keyboard, but the arrows and calls from
  // code still change it.
  explicit Spin(bool typing = true) {
    window.resize(200, 80);
    spin = new TSpinEdit(&window);
    spin->setGeometry(10, 10, 70, 41);
    spin->SetEditorEnabled(typing);
    spin->OnChange = [this](QObject*) { ++changes; };
    EXPECT_TRUE(vcltest::ShowActive(&window));
    // Focus for any of the other reasons tried in FocusOtherThanByMouseSelectsAll selects the
    // whole text, and a typed key would then replace the "0". With the mouse reason, no selection
    // and the caret at the end, typing 5 gives "05".
    spin->setFocus(Qt::MouseFocusReason);
    spin->Editor()->deselect();
    spin->Editor()->end(false);
    // Whatever the set-up itself triggered is not counted.
    changes = 0;
  }
  QLineEdit* edit() const { return spin->Editor(); }
};

struct ValueCase {
  const char* text;
  // Equal limits, such as 0 and 0, mean that no limit applies.
  int min, max;
  int value;
};

class SpinValue : public ::testing::TestWithParam<ValueCase> {};

// Reading is strict and does not clamp. A text that is not wholly a 32-bit number gives the lower
// limit, so "abc" in 5..10 reads as 5, while "99" in 5..10 still reads as 99.
TEST_P(SpinValue, ReadsTheTextOrTheLowerLimit) {
  const ValueCase& c = GetParam();
  TSpinEdit spin;
  spin.SetMinValue(c.min);
  spin.SetMaxValue(c.max);
  spin.SetText(QString::fromUtf8(c.text));
  EXPECT_EQ(spin.Value(), c.value) << "text \"" << c.text << "\"";
  EXPECT_EQ(spin.Text(), QString::fromUtf8(c.text)) << "the text stays as it was set";
}

// The edges matter here: 2147483647 is read, but 2147483648 is one too many for an int and falls
// back to 0. A leading blank or a trailing line break also makes the text no number, whereas a
// plus sign and leading zeros are accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpinValue,
    ::testing::Values(ValueCase{"12", 0, 0, 12}, ValueCase{"+7", 0, 0, 7}, ValueCase{"-3", 0, 0, -3},
                      ValueCase{"007", 0, 0, 7}, ValueCase{"2147483647", 0, 0, INT_MAX},
                      ValueCase{"-2147483648", 0, 0, INT_MIN}, ValueCase{"2147483648", 0, 0, 0}, ValueCase{"", 0, 0, 0},
                      ValueCase{"+", 0, 0, 0}, ValueCase{"-", 0, 0, 0}, ValueCase{".", 0, 0, 0},
                      ValueCase{"1.5", 0, 0, 0}, ValueCase{"abc", 0, 0, 0}, ValueCase{" 5", 0, 0, 0},
                      ValueCase{"5\r\n", 0, 0, 0}, ValueCase{"abc", 5, 10, 5}, ValueCase{"99", 5, 10, 99}),
    [](const auto& param_info) {
      // Test names may hold only letters, digits and underscores, and must be unique. Other
      // characters become x, so "+" and "-" both give "text_x_min0", and only the index tells them
      // apart: "text_x_min0_8" and "text_x_min0_9".
      std::string name = "text_";
      for (const char* p = param_info.param.text; *p; ++p)
        name += isalnum(static_cast<unsigned char>(*p)) ? std::string(1, *p) : "x";
      return name + "_min" + std::to_string(param_info.param.min) + "_" + std::to_string(param_info.index);
    });

// Setting a value clamps it, unlike reading one: in 0..10, 20 becomes 10 and -1 becomes 0. The
// case -5..-5 with 9 shows that equality switches the limits off, not the value zero.
TEST(SpinEdit, SetValueAppliesLimitsUnlessTheyAreEqual) {
  struct {
    int min, max, set;
    const char* text;
  } cases[] = {{0, 0, -5, "-5"}, {0, 0, 123456, "123456"}, {0, 10, 20, "10"},
               {0, 10, -1, "0"}, {0, 10, 7, "7"},          {-5, -5, 9, "9"}};
  for (const auto& c : cases) {
    TSpinEdit spin;
    spin.SetMinValue(c.min);
    spin.SetMaxValue(c.max);
    spin.SetValue(c.set);
    EXPECT_EQ(spin.Text(), QString::fromLatin1(c.text)) << c.min << ".." << c.max << " set " << c.set;
  }
}

// The event follows the text, not the call: it runs once when the text differs from before,
// whether code, a typed key or a step changed it.
TEST(SpinEdit, ChangeEventOnEveryNewTextOnly) {
  Spin s;
  // The text is already "0" here, so nothing changes.
  s.spin->SetValue(0);
  EXPECT_EQ(s.changes, 0) << "same text set by code";
  s.spin->SetValue(4);
  EXPECT_EQ(s.changes, 1);
  s.spin->SetText(QStringLiteral("4"));
  EXPECT_EQ(s.changes, 1);
  // The caret is behind the 4, so the digit is appended and gives "45", which the Up key then
  // steps to "46".
  QTest::keyClick(s.edit(), Qt::Key_5);
  EXPECT_EQ(s.spin->Text(), QStringLiteral("45"));
  EXPECT_EQ(s.changes, 2);
  QTest::keyClick(s.edit(), Qt::Key_Up);
  EXPECT_EQ(s.spin->Text(), QStringLiteral("46"));
  EXPECT_EQ(s.changes, 3);
}

struct TypeCase {
  const char* what;
  bool typing;
  // Used only when text is empty, so rows that type a character carry Key_unknown.
  Qt::Key key;
  Qt::KeyboardModifiers mods;
  const char* text;  // what the key types (empty: Qt's own for the key)
  const char* after;
  // True if the key must beep exactly once, false if it must stay silent.
  bool beep;
};

class SpinTyping : public ::testing::TestWithParam<TypeCase> {};

TEST_P(SpinTyping, FilterAndBeep) {
  const TypeCase& c = GetParam();
  Spin s(c.typing);
  // Delete removes the character after the caret, and at the end of the text there is none.
  if (c.key == Qt::Key_Delete) s.edit()->home(false);
  // The count runs on across tests, so only the difference over this one key press is compared.
  const int beeps = vcl::BeepCount();
  // A character goes to the overload of keyClick that takes a char, which works out both the key
  // and the text it types.
  if (*c.text)
    QTest::keyClick(s.edit(), c.text[0], c.mods);
  else
    QTest::keyClick(s.edit(), c.key, c.mods);
  EXPECT_EQ(s.spin->Text(), QString::fromUtf8(c.after));
  EXPECT_EQ(vcl::BeepCount() - beeps, c.beep ? 1 : 0);
}

// With typing on, digits, signs and the two deleting keys pass, while letters, blanks and Enter
// are refused with a beep. With typing off the same kinds of key beep and leave "0", but Ctrl+K is
// swallowed without a sound.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpinTyping,
    ::testing::Values(TypeCase{"digit", true, Qt::Key_unknown, {}, "5", "05", false},
                      TypeCase{"plus", true, Qt::Key_unknown, {}, "+", "0+", false},
                      TypeCase{"minus", true, Qt::Key_unknown, {}, "-", "0-", false},
                      TypeCase{"letter", true, Qt::Key_unknown, {}, "a", "0", true},
                      TypeCase{"blank", true, Qt::Key_unknown, {}, " ", "0", true},
                      TypeCase{"enter", true, Qt::Key_Return, {}, "", "0", true},
                      TypeCase{"keypad_enter", true, Qt::Key_Enter, Qt::KeypadModifier, "", "0", true},
                      TypeCase{"backspace", true, Qt::Key_Backspace, {}, "", "", false},
                      TypeCase{"delete", true, Qt::Key_Delete, {}, "", "", false},
                      TypeCase{"off_digit", false, Qt::Key_unknown, {}, "5", "0", true},
                      TypeCase{"off_minus", false, Qt::Key_unknown, {}, "-", "0", true},
                      TypeCase{"off_blank", false, Qt::Key_unknown, {}, " ", "0", true},
                      TypeCase{"off_backspace", false, Qt::Key_Backspace, {}, "", "0", true},
                      TypeCase{"off_delete", false, Qt::Key_Delete, {}, "", "0", true},
                      TypeCase{"off_enter", false, Qt::Key_Return, {}, "", "0", true},
                      TypeCase{"off_ctrl_k", false, Qt::Key_K, Qt::ControlModifier, "", "0", false}),
    [](const auto& param_info) { return std::string(param_info.param.what); });

TEST(SpinEdit, DecimalSeparatorIsTyped) {
  Spin s;
  // Taken from the default locale, so the result is "0." or "0," depending on where the test runs.
  const QString sep = QLocale().decimalPoint();
  QTest::keyClicks(s.edit(), sep);
  EXPECT_EQ(s.spin->Text(), QStringLiteral("0") + sep);
}

// The typing filter does not apply to pasted text: the letter a is refused as a key, yet "abc"
// arrives whole. Value() then falls back to the lower limit, 0 here.
TEST(SpinEdit, PasteKeepsAnyTextAndValueReadsTheLowerLimit) {
  Spin s;
  QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
  // Selected first, so that the paste replaces the "0" instead of following it.
  s.edit()->selectAll();
  QTest::keyClick(s.edit(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(s.spin->Text(), QStringLiteral("abc"));
  EXPECT_EQ(s.spin->Value(), 0);
  // A line break pasted along stays in the text, as in a multi-line field.
  QGuiApplication::clipboard()->setText(QStringLiteral("5\r\n"));
  s.edit()->selectAll();
  QTest::keyClick(s.edit(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(s.spin->Text(), QStringLiteral("5\r\n"));
}

TEST(SpinEdit, TypingOffRefusesPasteCutUndoAndInputMethod) {
  Spin s(false);
  s.spin->SetValue(25);
  QGuiApplication::clipboard()->setText(QStringLiteral("7"));
  // With everything selected, a paste or cut that got through would show up in the text at once.
  s.edit()->selectAll();
  const int beeps = vcl::BeepCount();
  QTest::keyClick(s.edit(), Qt::Key_V, Qt::ControlModifier);
  // Shift+Insert and Shift+Delete are the second key pair for paste and cut, so they must be
  // stopped as well. Delete alone beeps when typing is off, but with Shift it counts as a cut and
  // stays silent.
  QTest::keyClick(s.edit(), Qt::Key_Insert, Qt::ShiftModifier);
  QTest::keyClick(s.edit(), Qt::Key_X, Qt::ControlModifier);
  QTest::keyClick(s.edit(), Qt::Key_Delete, Qt::ShiftModifier);
  QTest::keyClick(s.edit(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(s.spin->Text(), QStringLiteral("25"));
  EXPECT_EQ(vcl::BeepCount(), beeps) << "paste and cut do nothing, silently";
  // An input method delivers its text in an event of its own, not as key presses, so blocking keys
  // alone would let the 9 in.
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("9"));
  QApplication::sendEvent(s.edit(), &commit);
  EXPECT_EQ(s.spin->Text(), QStringLiteral("25"));
  // Copying and moving the caret still work.
  s.edit()->selectAll();
  // The clipboard held "7" until now, so finding "25" there proves that the copy took place.
  QTest::keyClick(s.edit(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("25"));
  QTest::keyClick(s.edit(), Qt::Key_Home);
  EXPECT_EQ(s.edit()->cursorPosition(), 0);
}

// Every entry of the field's own context menu, chosen in turn, and a drop
// of text leave the text of a field whose typing is off as it was.
TEST(SpinEdit, TypingOffContextMenuAndDropsEditNothing) {
  Spin s(false);
  s.spin->SetValue(25);
  QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
  QStringList offered;
  // Each round opens a fresh menu and triggers the entry at index round. The loop ends once the
  // enabled entries are used up, with 8 rounds as the upper bound.
  for (int round = 0; round < 8; ++round) {
    s.edit()->setFocus(Qt::MouseFocusReason);
    // Selected anew each round, because the entry chosen before may have changed the selection and
    // copying needs one.
    s.edit()->selectAll();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), s.edit()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(s.edit(), &menuEvent);
    QMenu* menu = nullptr;
    // The menu opens as a window of its own, so it is looked up among the visible top-level
    // widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) menu = m;
    ASSERT_NE(menu, nullptr);
    QList<QAction*> entries;
    for (QAction* a : menu->actions())
      if (!a->isSeparator() && a->isEnabled()) entries.append(a);
    // The menu is closed before leaving the loop so that no popup stays open during the drop and
    // input method steps below.
    if (round >= entries.size()) {
      menu->close();
      break;
    }
    offered.append(entries[round]->text());
    entries[round]->trigger();
    menu->close();
    EXPECT_EQ(s.spin->Text(), QStringLiteral("25")) << "after " << entries[round]->text().toStdString();
  }
  EXPECT_FALSE(offered.isEmpty());
  // Matching a part of the caption allows for a mnemonic mark or a shortcut around the word.
  EXPECT_TRUE(std::any_of(offered.begin(), offered.end(), [](const QString& t) { return t.contains(u"Copy"); }))
      << "copying stays";

  QMimeData mime;
  mime.setText(QStringLiteral("7"));
  // A drop is preceded by an enter event, so both are sent in that order.
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
  QApplication::sendEvent(s.edit(), &enter);
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
  QApplication::sendEvent(s.edit(), &drop);
  EXPECT_EQ(s.spin->Text(), QStringLiteral("25")) << "after a drop";
  // Text still being composed comes first, then the commit, as when a user composes a character.
  QInputMethodEvent preedit(QStringLiteral("8"), {});
  QApplication::sendEvent(s.edit(), &preedit);
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("8"));
  QApplication::sendEvent(s.edit(), &commit);
  EXPECT_EQ(s.spin->Text(), QStringLiteral("25")) << "after an input method";
  EXPECT_FALSE(s.edit()->testAttribute(Qt::WA_InputMethodEnabled));
}

// A commit is judged as one piece: "ab" is refused with a single beep, not one for each letter.
// "12" is then added behind the "0" and the leading zero stays.
TEST(SpinEdit, InputMethodCommitPassesTheFilter) {
  Spin s;
  const int beeps = vcl::BeepCount();
  QInputMethodEvent letters;
  letters.setCommitString(QStringLiteral("ab"));
  QApplication::sendEvent(s.edit(), &letters);
  EXPECT_EQ(s.spin->Text(), QStringLiteral("0"));
  EXPECT_EQ(vcl::BeepCount() - beeps, 1);
  QInputMethodEvent digits;
  digits.setCommitString(QStringLiteral("12"));
  QApplication::sendEvent(s.edit(), &digits);
  EXPECT_EQ(s.spin->Text(), QStringLiteral("012"));
}

// Both limits are 0 and so switched off, which lets the value go below zero.
TEST(SpinEdit, UpAndDownKeysStepWithoutLowerLimit) {
  Spin s;
  QTest::keyClick(s.edit(), Qt::Key_Down);
  EXPECT_EQ(s.spin->Text(), QStringLiteral("-1"));
  QTest::keyClick(s.edit(), Qt::Key_Down);
  EXPECT_EQ(s.spin->Text(), QStringLiteral("-2"));
  EXPECT_EQ(s.changes, 2);
  // "abc" reads as 0, and one step up from there gives 1.
  s.spin->SetText(QStringLiteral("abc"));
  QTest::keyClick(s.edit(), Qt::Key_Up);
  EXPECT_EQ(s.spin->Text(), QStringLiteral("1")) << "from the lower limit that the text reads as";
}

TEST(SpinEdit, StepsHoldAtTheLimitsAndAt32Bits) {
  Spin s;
  // No limits are set yet, so only the range of int can stop the step. Wrapping round would turn
  // INT_MAX into INT_MIN.
  s.spin->SetValue(INT_MAX);
  QTest::keyClick(s.edit(), Qt::Key_Up);
  EXPECT_EQ(s.spin->Value(), INT_MAX);
  s.spin->SetValue(INT_MIN);
  QTest::keyClick(s.edit(), Qt::Key_Down);
  EXPECT_EQ(s.spin->Value(), INT_MIN);
  s.spin->SetMinValue(0);
  s.spin->SetMaxValue(3);
  s.spin->SetValue(3);
  QTest::keyClick(s.edit(), Qt::Key_Up);
  EXPECT_EQ(s.spin->Value(), 3);
  // A step that overshoots lands on the limit instead of being dropped: 3 - 5 is -2, which becomes
  // 0.
  s.spin->SetIncrement(5);
  QTest::keyClick(s.edit(), Qt::Key_Down);
  EXPECT_EQ(s.spin->Value(), 0);
}

TEST(SpinEdit, TypingOffStillStepsAndRunsChangeOnce) {
  Spin s(false);
  s.spin->SetValue(2);
  // SetValue(2) has already run the event, so counting starts again before the click.
  s.changes = 0;
  QTest::mouseClick(s.spin->UpButton(), Qt::LeftButton);
  EXPECT_EQ(s.spin->Text(), QStringLiteral("3"));
  EXPECT_EQ(s.changes, 1);
}

TEST(SpinEdit, ArrowActsOnReleaseOverIt) {
  Spin s;
  QToolButton* up = s.spin->UpButton();
  QTest::mousePress(up, Qt::LeftButton);
  EXPECT_EQ(s.spin->Text(), QStringLiteral("0")) << "nothing before the release";
  QTest::mouseRelease(up, Qt::LeftButton);
  EXPECT_EQ(s.spin->Text(), QStringLiteral("1"));
  // Released away from the arrow: no step.
  QTest::mousePress(up, Qt::LeftButton);
  // The point lies above and to the left of the button. The release is sent there too, since it is
  // its position that decides whether the arrow acts.
  QTest::mouseMove(up, QPoint(-30, -30));
  QTest::mouseRelease(up, Qt::LeftButton, {}, QPoint(-30, -30));
  EXPECT_EQ(s.spin->Text(), QStringLiteral("1"));
  QTest::mouseClick(s.spin->DownButton(), Qt::LeftButton);
  EXPECT_EQ(s.spin->Text(), QStringLiteral("0"));
}

// With a delay of 400 ms and an interval of 100 ms, a hold of 1200 ms has time for about nine
// steps. Only two are demanded, so a slow machine still passes.
TEST(SpinEdit, HeldArrowRepeats) {
  Spin s;
  QToolButton* down = s.spin->DownButton();
  QTest::mousePress(down, Qt::LeftButton);
  QTest::qWait(1200);  // past the first delay and several repeats
  // Read before the release, which may add a step of its own; hence the later comparison with "at
  // most".
  const int whileHeld = s.spin->Value();
  QTest::mouseRelease(down, Qt::LeftButton);
  EXPECT_LE(whileHeld, -2) << "repeated while held";
  QTest::qWait(300);
  EXPECT_LE(s.spin->Value(), whileHeld);
  const int afterRelease = s.spin->Value();
  QTest::qWait(300);
  EXPECT_EQ(s.spin->Value(), afterRelease) << "no more steps after the release";
  // The waits above are loose, so the exact timing is checked on the button itself.
  EXPECT_EQ(down->autoRepeatDelay(), 400);
  EXPECT_EQ(down->autoRepeatInterval(), 100);
}

// Limits do not get in the way while typing, so 50 can stand in a field limited to 10 until the
// focus leaves. A second field is there to take that focus.
TEST(SpinEdit, LimitsAppliedAgainOnFocusOut) {
  QWidget window;
  auto* spin = new TSpinEdit(&window);
  auto* other = new QLineEdit(&window);
  other->move(0, 60);
  spin->SetMinValue(0);
  spin->SetMaxValue(10);
  ASSERT_TRUE(vcltest::ShowActive(&window));
  spin->setFocus(Qt::MouseFocusReason);
  spin->Editor()->selectAll();
  QTest::keyClicks(spin->Editor(), QStringLiteral("50"));
  EXPECT_EQ(spin->Text(), QStringLiteral("50"));
  other->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(spin->Text(), QStringLiteral("10"));
  // A text that is no number reads as the lower limit, which holds: it stays.
  spin->setFocus(Qt::MouseFocusReason);
  spin->Editor()->selectAll();
  QTest::keyClicks(spin->Editor(), QStringLiteral("-"));
  other->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(spin->Text(), QStringLiteral("-"));
}

TEST(SpinEdit, FocusOtherThanByMouseSelectsAll) {
  QWidget window;
  auto* spin = new TSpinEdit(&window);
  auto* other = new QLineEdit(&window);
  other->move(0, 60);
  spin->SetValue(1234);
  ASSERT_TRUE(vcltest::ShowActive(&window));
  for (Qt::FocusReason reason : {Qt::TabFocusReason, Qt::BacktabFocusReason, Qt::OtherFocusReason}) {
    // The focus moves away first, so that each reason brings a real change of focus.
    other->setFocus();
    spin->setFocus(reason);
    EXPECT_EQ(spin->Editor()->selectedText(), QStringLiteral("1234")) << reason;
  }
  other->setFocus();
  // A point near the left end, well clear of the arrows. A click places the caret and must leave
  // nothing selected.
  QTest::mouseClick(spin->Editor(), Qt::LeftButton, {}, QPoint(10, spin->height() / 2));
  EXPECT_TRUE(spin->Editor()->hasFocus());
  EXPECT_TRUE(spin->Editor()->selectedText().isEmpty());
}

// The buttons share the height inside the frame, and the lower one gets an odd pixel. At 70 x 41
// they start at x = 70 - 2 - 15 = 53 and split 37 pixels into 18 and 19; at 90 x 30 they split 26
// evenly.
TEST(SpinEdit, ArrowsInsideTheFrameTextEndsBeforeThem) {
  QWidget window;
  auto* spin = new TSpinEdit(&window);
  spin->setGeometry(0, 0, 70, 41);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Inside the field's 2-pixel sunken frame.
  EXPECT_EQ(spin->UpButton()->geometry(), QRect(53, 2, 15, 18));
  EXPECT_EQ(spin->DownButton()->geometry(), QRect(53, 20, 15, 19));
  EXPECT_TRUE(spin->UpButton()->isVisible());
  spin->resize(90, 30);
  EXPECT_EQ(spin->UpButton()->geometry(), QRect(73, 2, 15, 13));
  EXPECT_EQ(spin->DownButton()->geometry(), QRect(73, 15, 15, 13));
  // A long number scrolls so that its end, the caret, stays left of the gap.
  spin->SetText(QStringLiteral("12345678901234567890"));
  spin->Editor()->end(false);
  (void)spin->Editor()->grab();  // the field scrolls when it paints
  const QRect caret = spin->Editor()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  EXPECT_LE(caret.center().x(), 90 - 2 - TSpinEdit::kButtonWidth - TSpinEdit::kTextGap);
  // The caret must also come within 6 pixels of that edge, so a field that scrolls too far fails
  // as well.
  EXPECT_GE(caret.center().x(), 90 - 2 - TSpinEdit::kButtonWidth - TSpinEdit::kTextGap - 6);
}

}  // namespace
