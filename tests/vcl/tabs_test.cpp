// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Tab set: clicks, replacing the list, looks; notebook pages.
#include <QToolButton>
#include <QWheelEvent>

#include "test_form.h"

namespace {

using vcl::TTabSet;

// A tab strip in a shown window, with a log of what its handler saw. The handler holds this, so a
// Strip must not be copied or moved.
struct Strip {
  QWidget window;
  TTabSet* tabs;
  std::vector<int> seen;  // TabIndex as each OnClick saw it

  // At the default width the three tabs fit; a narrow strip brings out the scroll arrows.
  explicit Strip(int width = 603) {
    window.resize(width, 60);
    tabs = new TTabSet(&window);
    tabs->setGeometry(0, 30, width, 25);
    tabs->SetTabs({QStringLiteral("Menu"), QStringLiteral("Drive"), QStringLiteral("Others")});
    // Bound after SetTabs, because filling the list runs the handler and that first run does not
    // belong in seen.
    tabs->OnClick = [this](QObject*) { seen.push_back(tabs->TabIndex()); };
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  // Clicks the middle of the tab, which must therefore be in view.
  void click(int index, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(tabs, button, {}, tabs->tabRect(index).center());
  }
};

// Starting from tab 2 shows that the selection really goes back to 0, with one run of the handler
// for each new list.
TEST(TabSet, ReplacingTheListSelectsTabZeroAndRunsTheHandler) {
  Strip s;
  s.click(2);
  s.seen.clear();
  std::vector<int> countsSeen;
  // Takes the place of the fixture's handler to note the number of tabs as well. A run in the
  // middle of filling would record fewer than 4.
  s.tabs->OnClick = [&](QObject*) {
    s.seen.push_back(s.tabs->TabIndex());
    countsSeen.push_back(s.tabs->count());
  };
  const QStringList pages = {QStringLiteral("Windows 95 Startup Menu"), QStringLiteral("Menu"), QStringLiteral("Drive"),
                             QStringLiteral("Others")};
  s.tabs->SetTabs(pages);
  EXPECT_EQ(s.seen, std::vector<int>{0});
  EXPECT_EQ(countsSeen, std::vector<int>{4}) << "the handler sees the whole new list";
  EXPECT_EQ(s.tabs->Tabs(), pages);
  // Replaced again while tab 0 is selected: still runs.
  s.tabs->SetTabs(pages);
  EXPECT_EQ(s.seen, (std::vector<int>{0, 0}));
  // The index becomes -1 and seen stays at two entries, so the handler does not run for an empty
  // list.
  s.tabs->SetTabs({});
  EXPECT_EQ(s.tabs->TabIndex(), -1);
  EXPECT_EQ(s.seen.size(), 2u) << "an empty list selects nothing";
}

TEST(TabSet, ClickSelectsAnotherTabAndRunsTheHandlerOnly) {
  Strip s;
  s.click(1);
  EXPECT_EQ(s.tabs->TabIndex(), 1);
  EXPECT_EQ(s.seen, std::vector<int>{1});
  s.click(1);
  s.click(2, Qt::RightButton);
  EXPECT_EQ(s.seen, std::vector<int>{1}) << "the selected tab and the right button do nothing";
  // One notch of the wheel downwards. A plain QTabBar may change tabs on this.
  QWheelEvent wheel(QPointF(10, 10), s.tabs->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(s.tabs, &wheel);
  EXPECT_EQ(s.tabs->TabIndex(), 1) << "the wheel switches nothing";
  // Setting the index from code runs the handler just like a click, but only for another tab that
  // exists: 0 again and 7 of three tabs are both ignored.
  s.tabs->SetTabIndex(0);
  EXPECT_EQ(s.seen, (std::vector<int>{1, 0}));
  s.tabs->SetTabIndex(0);
  s.tabs->SetTabIndex(7);
  EXPECT_EQ(s.tabs->TabIndex(), 0);
  EXPECT_EQ(s.seen.size(), 2u);
}

TEST(TabSet, TakesNoFocus) {
  vcltest::TestForm form;
  ASSERT_TRUE(vcltest::ShowActive(&form));
  form.TabSet->SetTabs({QStringLiteral("a"), QStringLiteral("b")});
  // The focus starts on a button, so a strip that took it on the click would be noticed.
  form.OKBtn->setFocus();
  QTest::mouseClick(form.TabSet, Qt::LeftButton, {}, form.TabSet->tabRect(1).center());
  EXPECT_EQ(form.TabSet->TabIndex(), 1);
  EXPECT_EQ(QApplication::focusWidget(), form.OKBtn);
  EXPECT_EQ(form.TabSet->focusPolicy(), Qt::NoFocus);
}

TEST(TabSet, ScrollArrowsOnlyWhenTheTabsDoNotFit) {
  const auto arrowsShown = [](TTabSet* t) {
    // QTabBar's scroll arrows are tool buttons among its children, and they may exist while
    // hidden, so visibility is what counts.
    for (QToolButton* b : t->findChildren<QToolButton*>())
      if (b->isVisible()) return true;
    return false;
  };
  Strip wide(603);
  EXPECT_FALSE(arrowsShown(wide.tabs));
  Strip narrow(90);
  EXPECT_TRUE(arrowsShown(narrow.tabs));
}

TEST(TabSet, SelectedTabInButtonFaceOthersInWindowColour) {
  Strip s;
  QPalette pal = s.tabs->palette();
  // The two colours differ most in blue, 100 against 255, so a pixel shows clearly which one was
  // used. The ranges below leave room for shading by the style.
  pal.setColor(QPalette::Button, QColor(200, 200, 100));
  pal.setColor(QPalette::Base, QColor(255, 255, 255));
  s.tabs->setPalette(pal);
  s.click(1);
  // Taken after the click, so that tab 1 is drawn as selected.
  const QImage shot = s.tabs->grab().toImage();
  const auto colourInside = [&](int index) {
    const QRect r = s.tabs->tabRect(index);
    // Left of the caption, clear of the outline.
    return QColor(shot.pixel(r.left() + 5, r.center().y()));
  };
  const QColor selected = colourInside(1);
  const QColor other = colourInside(0);
  EXPECT_NEAR(selected.red(), 200, 24);
  EXPECT_NEAR(selected.blue(), 100, 30);
  EXPECT_GT(other.blue(), 225);
  EXPECT_GT(other.red(), 225);
  EXPECT_EQ(s.tabs->tabRect(0).top(), 0) << "tabs along the top edge";
  EXPECT_EQ(s.tabs->tabRect(0).height(), 20) << "20 of the strip's 25 pixels";
  EXPECT_EQ(s.tabs->shape(), QTabBar::RoundedSouth);
}

TEST(TabSet, CaptionsInTheFormFont) {
  vcltest::TestForm form;
  form.ScaleFromDesign();
  EXPECT_EQ(form.TabSet->font(), form.font());
}

// The form has pages 0 and 1, and showing one hides the other.
TEST(Notebook, PageIndexShowsOnePage) {
  vcltest::TestForm form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.Notebook->Pages(), (QStringList{QStringLiteral("Startup"), QStringLiteral("Menu")}));
  form.Notebook->SetPageIndex(1);
  EXPECT_EQ(form.Notebook->PageIndex(), 1);
  EXPECT_TRUE(form.Page1->isVisible());
  EXPECT_FALSE(form.Page0->isVisible());
  EXPECT_EQ(form.Page1->geometry(), form.Notebook->contentsRect()) << "over the whole client area";
  // 1 is the page already shown; -1, 2 and 99 name no page and must leave it in place.
  for (int bad : {1, -1, 2, 99}) {
    form.Notebook->SetPageIndex(bad);
    EXPECT_EQ(form.Notebook->PageIndex(), 1);
  }
}

}  // namespace
