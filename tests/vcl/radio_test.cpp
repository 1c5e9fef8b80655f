// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Radio buttons: the group is the parent, handlers run exactly when a
// button becomes checked, only the checked button is a tab stop.
#include <QAccessible>
#include <stdexcept>

#include <QImage>
#include <map>

#include "platform/vcl/application.h"
#include "test_form.h"

namespace {

using vcl::TRadioButton;

// Three buttons in one group box and one in a second box beside it.
struct Groups {
  // Owns the boxes and, through them, the buttons by Qt parenting, so the raw pointers below stay
  // valid as long as this object lives.
  QWidget window;
  vcl::TGroupBox* box;
  vcl::TGroupBox* other;
  // These share one parent and so form one group; outside has another parent and must not react to
  // them.
  TRadioButton* b[3];
  TRadioButton* outside;
  int clicks[3] = {0, 0, 0};
  int outsideClicks = 0;

  // Takes the index of the button to check at first, 0 to 2, or a negative number to leave the
  // group of three with none checked.
  explicit Groups(int initially) {
    window.resize(400, 200);
    box = new vcl::TGroupBox(&window);
    box->setGeometry(0, 0, 200, 120);
    other = new vcl::TGroupBox(&window);
    other->setGeometry(200, 0, 200, 120);
    for (int i = 0; i < 3; ++i) {
      b[i] = new TRadioButton(box);
      // The tops are at 20, 50 and 80 and each button is 24 high, so they do not overlap and the
      // last ends at 104, inside the box of 120.
      b[i]->setGeometry(10, 20 + 30 * i, 150, 24);
      b[i]->setText(QStringLiteral("choice %1").arg(i));
    }
    outside = new TRadioButton(other);
    outside->setGeometry(10, 20, 150, 24);
    outside->setText(QStringLiteral("elsewhere"));
    // Checked from the start, so that a change in the first group which wrongly reached this one
    // would show.
    outside->SetChecked(true);
    if (initially >= 0) b[initially]->SetChecked(true);
    // Bound after the initial states, as the layout binds them.
    for (int i = 0; i < 3; ++i) b[i]->OnClick = [this, i](QObject*) { ++clicks[i]; };
    outside->OnClick = [this](QObject*) { ++outsideClicks; };
  }

  // Returns the index of the checked button or -1 for none, and fails the running test if it finds
  // more than one.
  int checked() const {
    int which = -1;
    for (int i = 0; i < 3; ++i)
      if (b[i]->Checked()) {
        EXPECT_EQ(which, -1) << "two buttons of one group checked";
        which = i;
      }
    return which;
  }
};

// Clicks 6 pixels from the left edge at half height, on the circle and not the caption; for a
// button 24 high that is the point (6, 12).
void ClickIndicator(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }

enum class Act { SetTrue, SetFalse, Click };

struct RadioCase {
  const char* what;
  int initially;  // -1: none checked
  int disabled;   // -1: none
  Act act;
  int target;
  int checked;    // afterwards, -1 none
  int clicks[3];  // handler runs per button
};

class RadioRules : public ::testing::TestWithParam<RadioCase> {};

// Builds the group in its initial state, applies one act to one button, then compares the checked
// button, the handler counts and the tab stops with the row of the table.
TEST_P(RadioRules, CheckStateHandlersAndTabStops) {
  const RadioCase& c = GetParam();
  Groups g(c.initially);
  g.window.show();
  // The window has to be on screen before a simulated click can be relied on to reach a button.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&g.window));
  // Disabled only after the initial check, so a row can disable the very button that is checked.
  if (c.disabled >= 0) g.b[c.disabled]->setEnabled(false);
  switch (c.act) {
    case Act::SetTrue: g.b[c.target]->SetChecked(true); break;
    case Act::SetFalse: g.b[c.target]->SetChecked(false); break;
    case Act::Click: ClickIndicator(g.b[c.target]); break;
  }
  EXPECT_EQ(g.checked(), c.checked);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(g.clicks[i], c.clicks[i]) << "handler of button " << i;
    const bool tabStop = (g.b[i]->focusPolicy() & Qt::TabFocus) != 0;
    // With none checked, c.checked is -1 and equals no index, so no button of the group may be a
    // tab stop.
    EXPECT_EQ(tabStop, i == c.checked) << "tab stop of button " << i;
  }
  // The other group is never touched.
  EXPECT_TRUE(g.outside->Checked());
  EXPECT_EQ(g.outsideClicks, 0);
}

// In the first row button 0 is checked and code checks button 1: the result is 1 with counts {0,
// 1, 0}, so button 0 losing its check runs no handler. Unchecking the checked button leaves the
// group empty, also without a handler run.
INSTANTIATE_TEST_SUITE_P(
    Cases, RadioRules,
    ::testing::Values(RadioCase{"code checks an unchecked button", 0, -1, Act::SetTrue, 1, 1, {0, 1, 0}},
                      RadioCase{"code checks the checked button", 1, -1, Act::SetTrue, 1, 1, {0, 0, 0}},
                      RadioCase{"code checks into an empty group", -1, -1, Act::SetTrue, 2, 2, {0, 0, 1}},
                      RadioCase{"code unchecks the checked button", 1, -1, Act::SetFalse, 1, -1, {0, 0, 0}},
                      RadioCase{"code unchecks an unchecked button", 1, -1, Act::SetFalse, 0, 1, {0, 0, 0}},
                      RadioCase{"click on an unchecked button", 0, -1, Act::Click, 2, 2, {0, 0, 1}},
                      RadioCase{"click on the checked button", 0, -1, Act::Click, 0, 0, {0, 0, 0}},
                      RadioCase{"click on a disabled button", 0, 1, Act::Click, 1, 0, {0, 0, 0}},
                      RadioCase{"code checks a disabled button", 0, 1, Act::SetTrue, 1, 1, {0, 1, 0}},
                      RadioCase{"code unchecks a disabled button", 1, 1, Act::SetFalse, 1, -1, {0, 0, 0}}),
    [](const auto& param_info) {
      std::string name = param_info.param.what;
      // GoogleTest accepts only letters, digits and underscores in these names, so "click on the
      // checked button" becomes "click_on_the_checked_button". Two descriptions must not end up
      // the same.
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(RadioButton, HandlerSeesSiblingsAlreadyUnchecked) {
  Groups g(0);
  // Starts as true, so the test also fails if the handler never runs.
  bool firstWasChecked = true;
  // Replaces the counting handler from Groups, so clicks[1] no longer counts in this test.
  g.b[1]->OnClick = [&](QObject* sender) {
    EXPECT_EQ(sender, g.b[1]);
    firstWasChecked = g.b[0]->Checked();
  };
  g.b[1]->SetChecked(true);
  EXPECT_FALSE(firstWasChecked);
}

TEST(RadioButton, HandlerMayCheckAnotherGroupNested) {
  Groups g(0);
  std::vector<std::string> order;
  // Unchecked first, because checking a button that is already checked runs no handler.
  g.outside->SetChecked(false);
  g.outside->OnClick = [&](QObject*) { order.push_back("outside"); };
  g.b[2]->OnClick = [&](QObject*) {
    order.push_back("b2 begins");
    g.outside->SetChecked(true);
    order.push_back("b2 ends");
  };
  g.b[2]->SetChecked(true);
  // The inner handler runs to its end inside the SetChecked call of the outer one; it is not
  // queued until the outer handler returns.
  EXPECT_EQ(order, (std::vector<std::string>{"b2 begins", "outside", "b2 ends"}));
}

TEST(RadioButton, QtCheckedPropertyFollowsTheSameRules) {
  // A layout that sets the standard "checked" property meets the same group.
  Groups g(0);
  // Goes through Qt's property system instead of SetChecked, and must still uncheck button 0 and
  // run the handler once.
  g.b[2]->setProperty("checked", true);
  EXPECT_EQ(g.checked(), 2);
  EXPECT_EQ(g.clicks[2], 1);
  // The button is already checked, so the count stays at 1.
  g.b[2]->setChecked(true);
  EXPECT_EQ(g.clicks[2], 1);
}

TEST(RadioButton, SpaceOnFocusedUncheckedButtonChecksIt) {
  Groups g(0);
  ASSERT_TRUE(vcltest::ShowActive(&g.window));
  // The focus is set directly, since an unchecked button is no tab stop and Tab would not reach
  // it.
  g.b[1]->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(g.b[1], Qt::Key_Space);
  EXPECT_EQ(g.checked(), 1);
  EXPECT_EQ(g.clicks[1], 1);
  // A second press on the now checked button must neither uncheck it nor run the handler again.
  QTest::keyClick(g.b[1], Qt::Key_Space);
  EXPECT_EQ(g.checked(), 1);
  EXPECT_EQ(g.clicks[1], 1);
}

TEST(RadioButton, AClickAnywhereOnTheControlChecksIt) {
  Groups g(0);
  ASSERT_TRUE(vcltest::ShowActive(&g.window));
  // Right of the caption, inside the control's rectangle.
  QTest::mouseClick(g.b[1], Qt::LeftButton, {}, QPoint(g.b[1]->width() - 3, g.b[1]->height() / 2));
  EXPECT_EQ(g.checked(), 1);
  EXPECT_EQ(g.clicks[1], 1);
}

TEST(RadioButton, DisabledButtonTakesNoFocusFromTheMouse) {
  Groups g(0);
  ASSERT_TRUE(vcltest::ShowActive(&g.window));
  // Gives the focus a known place first, so that the click on the disabled button could be seen to
  // move it.
  g.b[0]->setFocus(Qt::OtherFocusReason);
  g.b[2]->setEnabled(false);
  ClickIndicator(g.b[2]);
  EXPECT_EQ(QApplication::focusWidget(), g.b[0]);
  EXPECT_FALSE(g.b[2]->Checked());
}

TEST(RadioButton, AccessibilityShowsCaptionHintAndStates) {
  Groups g(0);
  g.b[1]->SetHint(QStringLiteral("BootWin=0"));
  g.window.show();
  QAccessibleInterface* ai = QAccessible::queryAccessibleInterface(g.b[1]);
  ASSERT_NE(ai, nullptr);
  EXPECT_EQ(ai->text(QAccessible::Name), QStringLiteral("choice 1"));
  // The hint comes first, then the position counted from 1 within the button's own group: index 1
  // is the second of three, and outside is not counted.
  EXPECT_EQ(ai->text(QAccessible::Description), QStringLiteral("BootWin=0 3 個中 2 番目")) << "its place among three";
  EXPECT_FALSE(ai->state().checked);
  // The same interface is asked again after each change, so the state has to be read live and not
  // remembered from the first query.
  g.b[1]->SetChecked(true);
  EXPECT_TRUE(ai->state().checked);
  EXPECT_FALSE(ai->state().disabled);
  g.b[1]->setEnabled(false);
  EXPECT_TRUE(ai->state().disabled);
}

TEST(RadioButton, ThrowingHandlerShowsTheErrorBoxAndTheProgramGoesOn) {
  Groups g(0);
  g.b[1]->OnClick = [](QObject*) { throw std::runtime_error("Disk not ready"); };
  QString text, title;
  // NoIcon differs from the expected icon, so the check fails if no message box was seen.
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // Set up before SetChecked, because the error box opens inside that call and is modal.
  vcltest::WhenModal([&](QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      text = box->text();
      title = box->windowTitle();
      icon = box->icon();
    }
    modal->close();
  });
  // Has to return normally: the exception from the handler ends in the message box and does not
  // reach this caller.
  g.b[1]->SetChecked(true);
  EXPECT_EQ(text, QStringLiteral("Disk not ready"));
  EXPECT_EQ(title, vcl::Application->Title());
  EXPECT_EQ(icon, QMessageBox::Critical);
  // The check stands and the group still works.
  EXPECT_EQ(g.checked(), 1);
  g.b[2]->SetChecked(true);
  EXPECT_EQ(g.clicks[2], 1);
}

TEST(RadioButton, ErrorThatIsNoStandardExceptionIsCaughtToo) {
  Groups g(0);
  // An int does not derive from std::exception, so a handler for that type alone would let it
  // through.
  g.b[1]->OnClick = [](QObject*) { throw 42; };
  bool boxShown = false;
  vcltest::WhenModal([&](QWidget* modal) {
    boxShown = qobject_cast<QMessageBox*>(modal) != nullptr;
    modal->close();
  });
  g.b[1]->SetChecked(true);
  EXPECT_TRUE(boxShown);
  EXPECT_EQ(g.checked(), 1);
}

}  // namespace

namespace {

// The circle is the 12 x 12 pattern of Windows 95, pixel for pixel, with
// no smoothing: rings of dark grey and white, black and the face's grey, white
// inside, a 4 x 4 dot with its corners cut when checked.
TEST(RadioLook, TheCircleIsTheClassicPattern) {
  vcltest::TestForm form;
  form.Notebook->SetPageIndex(1);
  ASSERT_TRUE(vcltest::ShowActive(&form));
  // One character for each pixel: d is dark grey, k black, m light grey, w and h white. A dot lies
  // outside the circle and is not compared.
  const char* rings[12] = {"....dddd....", "..ddkkkkdd..", ".dkkwwwwkmh.", ".dkwwwwwwmh.",
                           "dkwwwwwwwwmh", "dkwwwwwwwwmh", "dkwwwwwwwwmh", "dkwwwwwwwwmh",
                           ".dkwwwwwwmh.", ".dmmwwwwmmh.", "..hhmmmmhh..", "....hhhh...."};
  const std::map<char, QRgb> colour = {{'d', qRgb(0x80, 0x80, 0x80)},
                                       {'k', qRgb(0, 0, 0)},
                                       {'w', qRgb(0xFF, 0xFF, 0xFF)},
                                       {'m', qRgb(0xC0, 0xC0, 0xC0)},
                                       {'h', qRgb(0xFF, 0xFF, 0xFF)}};
  for (vcl::TRadioButton* r : {form.A1, form.A0}) {
    // RGB32 gives every pixel full alpha, as qRgb does, so the colours can be compared directly.
    const QImage image = r->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Where the pattern's top row starts: the first dark grey pixel.
    QPoint at(-1, -1);
    // Scans row by row in the left half, where the circle is. The top row of the pattern has its
    // first dark pixel in column 4, so a hit at x = 7 puts the left edge at 3.
    for (int y = 0; y < image.height() && at.x() < 0; ++y)
      for (int x = 0; x < image.width() / 2 && at.x() < 0; ++x)
        if (image.pixel(x, y) == colour.at('d')) at = QPoint(x - 4, y);
    ASSERT_GE(at.x(), 0) << r->objectName().toStdString();
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 12; ++x) {
        char c = rings[y][x];
        if (c == '.') continue;
        // The dot covers columns and rows 4 to 7 without the four corners, 12 pixels in all, and
        // is expected only when the button is checked.
        const bool dot =
            r->isChecked() && x >= 4 && x < 8 && y >= 4 && y < 8 && !((x == 4 || x == 7) && (y == 4 || y == 7));
        const QRgb want = dot ? qRgb(0, 0, 0) : colour.at(c);
        EXPECT_EQ(image.pixel(at.x() + x, at.y() + y), want)
            << r->objectName().toStdString() << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
