// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// What a screen reader is told: the form a dialog, radio buttons as radio
// buttons, a spin edit as one named spin button with a number and a text,
// the tab set as page tabs. (What it hears, and in which order, the
// end-to-end case checks on the real bus: offscreen sends no events.)
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <climits>
#include <string>
#include <vector>

#include "test_form.h"

namespace {

using vcltest::TestForm;

QAccessibleInterface* Of(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

// The names of the page tabs that say they are selected, and of those that
// say they are focused.
std::pair<QStringList, QStringList> TabStates(vcl::TTabSet* tabs) {
  QStringList selected, focused;
  QAccessibleInterface* list = Of(tabs);
  for (int i = 0; i < list->childCount(); ++i) {
    QAccessibleInterface* tab = list->child(i);
    if (tab->state().selected) selected << tab->text(QAccessible::Name);
    if (tab->state().focused) focused << tab->text(QAccessible::Name);
  }
  return {selected, focused};
}

TEST(Accessible, FormIsADialogNamedByItsTitle) {
  TestForm form;
  ASSERT_TRUE(vcltest::ShowActive(&form));
  QAccessibleInterface* a = Of(&form);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->role(), QAccessible::Dialog);
  EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Tovaki"));
}

TEST(Accessible, RadioButtonsAreRadioButtonsInTheirGroup) {
  TestForm form;
  ASSERT_TRUE(vcltest::ShowActive(&form));
  form.Notebook->SetPageIndex(1);
  // Among three the place is told with the hint (the bridge has no
  // member-of relation to count by); of two, not.
  const struct {
    vcl::TRadioButton* radio;
    const char* place;
  } cases[] = {{form.R1, " 3 個中 1 番目"}, {form.R3, " 3 個中 3 番目"}, {form.A1, ""}, {form.A0, ""}, {form.B0, ""}};
  for (const auto& [r, place] : cases) {
    QAccessibleInterface* a = Of(r);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::RadioButton) << r->objectName().toStdString();
    EXPECT_EQ(a->text(QAccessible::Name), r->objectName());
    EXPECT_EQ(a->text(QAccessible::Description), r->objectName() + QStringLiteral("=1") + QString::fromUtf8(place));
    EXPECT_TRUE(a->state().checkable);
    EXPECT_EQ(a->state().checked, r->isChecked());
    // The tree keeps the group: the parent is the control's parent.
    EXPECT_EQ(a->parent()->object(), r->parentWidget());
  }
  // Pressing it through the interface is a click: checked, the other
  // unchecked, the handler run once.
  QAccessibleInterface* a0 = Of(form.A0);
  ASSERT_NE(a0->actionInterface(), nullptr);
  a0->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(form.A0->Checked());
  EXPECT_FALSE(form.A1->Checked());
  EXPECT_TRUE(a0->state().checked);
  EXPECT_FALSE(Of(form.A1)->state().checked);
  EXPECT_EQ(form.calls["A0"], 1);
}

TEST(Accessible, SpinEditIsOneNamedSpinButtonWithItsNumber) {
  TestForm form;
  auto* group = new vcl::TGroupBox(form.Page1);
  group->setTitle(QStringLiteral("ロゴ (\"Starting Windows 95\") 待機秒数"));
  group->setGeometry(29, 235, 412, 69);
  auto* inGroup = new vcl::TSpinEdit(group);
  inGroup->setGeometry(29, 29, 70, 40);
  inGroup->SetHint(QStringLiteral("BootDelay=n"));
  inGroup->SetMinValue(1);
  inGroup->SetMaxValue(9);
  inGroup->SetValue(4);
  auto* above = new vcl::TLabel(form.ButtonPanel);
  above->setGeometry(0, 176, 91, 24);
  above->setText(QStringLiteral("BootDelay:"));
  ASSERT_TRUE(vcltest::ShowActive(&form));

  QAccessibleInterface* a = Of(inGroup);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->role(), QAccessible::SpinBox);
  EXPECT_EQ(a->text(QAccessible::Name), group->title()) << "the group's caption";
  EXPECT_EQ(a->text(QAccessible::Description), QStringLiteral("BootDelay=n"));
  EXPECT_EQ(a->childCount(), 0) << "field and arrows are no objects of their own";
  QAccessibleValueInterface* v = a->valueInterface();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->currentValue().toInt(), 4);
  EXPECT_EQ(v->minimumValue().toInt(), 1);
  EXPECT_EQ(v->maximumValue().toInt(), 9);
  form.Notebook->SetPageIndex(1);
  inGroup->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(a->state().focused) << "the spin button itself has the focus";

  // Beside a label: the label right above it names it; no limits are the
  // whole 32-bit range.
  QAccessibleInterface* d = Of(form.Delay);
  EXPECT_EQ(d->text(QAccessible::Name), QStringLiteral("BootDelay:"));
  form.Delay->SetValue(-3);
  EXPECT_EQ(d->valueInterface()->currentValue().toInt(), -3);
  EXPECT_EQ(d->valueInterface()->minimumValue().toInt(), INT_MIN);
  EXPECT_EQ(d->valueInterface()->maximumValue().toInt(), INT_MAX);
  // Its owner knows better what the number keeps.
  form.Delay->SetToldRange(0, 65535);
  EXPECT_EQ(d->valueInterface()->minimumValue().toInt(), 0);
  EXPECT_EQ(d->valueInterface()->maximumValue().toInt(), 65535);
  EXPECT_FALSE(d->state().readOnly);
  EXPECT_TRUE(Of(form.Wait)->state().readOnly) << "typing off";
  d->valueInterface()->setCurrentValue(7);
  EXPECT_EQ(form.Delay->Text(), QStringLiteral("7"));
}

TEST(Accessible, TabSetIsAListOfPageTabsWithTheCurrentOneSelected) {
  TestForm form;
  form.TabSet->SetTabs({QStringLiteral("Startup"), QStringLiteral("&Menu"), QStringLiteral("More")});
  ASSERT_TRUE(vcltest::ShowActive(&form));
  QAccessibleInterface* list = Of(form.TabSet);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->role(), QAccessible::PageTabList);
  ASSERT_EQ(list->childCount(), 3);
  for (int i = 0; i < 3; ++i) {
    QAccessibleInterface* tab = list->child(i);
    EXPECT_EQ(tab->role(), QAccessible::PageTab);
    EXPECT_EQ(tab->parent(), list);
    EXPECT_EQ(list->indexOfChild(tab), i);
    EXPECT_EQ(list->child(i), tab) << "the same object every time";
    EXPECT_TRUE(tab->state().selectable);
    const QRect r = form.TabSet->tabRect(i);
    EXPECT_EQ(tab->rect(), QRect(form.TabSet->mapToGlobal(r.topLeft()), r.size()));
  }
  EXPECT_EQ(list->child(1)->text(QAccessible::Name), QStringLiteral("Menu"));

  // Whatever turns the page, one tab is selected, the current; none is
  // focused while Save has the focus.
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    QString tab;
  };
  const Step steps[] = {{Qt::Key_Tab, Qt::ControlModifier, QStringLiteral("Menu")},
                        {Qt::Key_PageDown, Qt::ControlModifier, QStringLiteral("More")},
                        {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("Menu")}};
  EXPECT_EQ(TabStates(form.TabSet), std::make_pair(QStringList{QStringLiteral("Startup")}, QStringList{}));
  for (const Step& step : steps) {
    vcltest::Key(&form, step.key, step.mods);
    EXPECT_EQ(TabStates(form.TabSet), std::make_pair(QStringList{step.tab}, QStringList{}));
    EXPECT_EQ(vcltest::FocusedName(), "OKBtn");
  }
  // Pressed through its action, a tab is clicked.
  form.calls.count.clear();
  list->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(form.TabSet->TabIndex(), 2);
  EXPECT_EQ(form.calls["TabSet"], 1);
}

// With the focus inside a page, turning the page moves the focus once,
// straight to where it ends: a screen reader hears one focus event.
TEST(Accessible, PageChangeFromInsideMovesTheFocusOnce) {
  TestForm form;
  form.TabSet->SetTabs({QStringLiteral("Startup"), QStringLiteral("Menu")});
  form.R2->SetChecked(true);
  ASSERT_TRUE(vcltest::ShowActive(&form));
  struct Step {
    QWidget* from;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    std::string to;
  };
  const Step steps[] = {{form.R2, Qt::Key_Tab, Qt::ControlModifier, "B1"},
                        {form.Wait, Qt::Key_PageUp, Qt::ControlModifier, "R2"},
                        {form.R2, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "B1"}};
  for (const Step& step : steps) {
    step.from->setFocus(Qt::OtherFocusReason);
    std::vector<std::string> moves;
    const auto watch = QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
      moves.push_back(now ? vcltest::FocusedName() : std::string("(none)"));
    });
    vcltest::Key(&form, step.key, step.mods);
    QObject::disconnect(watch);
    EXPECT_EQ(vcltest::FocusedName(), step.to);
    EXPECT_EQ(moves, std::vector<std::string>{step.to});
  }
}

TEST(Accessible, SpinEditsReadAndEditAsText) {
  TestForm form;
  ASSERT_TRUE(vcltest::ShowActive(&form));
  for (vcl::TSpinEdit* spin : {form.Delay, form.Wait}) {
    QAccessibleInterface* a = Of(spin);
    ASSERT_NE(a->textInterface(), nullptr) << spin->objectName().toStdString();
    ASSERT_NE(a->editableTextInterface(), nullptr);
    EXPECT_EQ(a->textInterface()->text(0, -1), spin->Text());
    EXPECT_EQ(a->textInterface()->characterCount(), spin->Text().size());
  }

  // Editing through the interface edits where typing may, never where it
  // may not.
  form.Delay->SetText(QStringLiteral("12"));
  Of(form.Delay)->editableTextInterface()->insertText(1, QStringLiteral("7"));
  EXPECT_EQ(form.Delay->Text(), QStringLiteral("172"));
  Of(form.Delay)->editableTextInterface()->deleteText(0, 1);
  EXPECT_EQ(form.Delay->Text(), QStringLiteral("72"));
  form.Wait->SetText(QStringLiteral("2"));
  Of(form.Wait)->editableTextInterface()->replaceText(0, 1, QStringLiteral("9"));
  EXPECT_EQ(form.Wait->Text(), QStringLiteral("2")) << "typing off";
  QAccessibleTextInterface* text = Of(form.Delay)->textInterface();
  text->setSelection(0, 0, 1);
  EXPECT_EQ(form.Delay->Editor()->selectedText(), QStringLiteral("7"));
  int start = -1, end = -1;
  text->selection(0, &start, &end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 1));
  const QRect first = text->characterRect(0);
  EXPECT_TRUE(QRect(form.Delay->mapToGlobal(QPoint(0, 0)), form.Delay->size()).contains(first)) << "in screen pixels";
  EXPECT_EQ(text->offsetAtPoint(first.center()), 0);
}

TEST(Accessible, PanelsPagesAndRadioGroupsAreNamedAsTheyShow) {
  TestForm form;
  // A caption above the page's radio buttons, on a panel behind them, as
  // the start-up menu has; and a unit below the delay.
  auto* panel = new vcl::TPanel(form.Page0);
  panel->setGeometry(10, 20, 470, 294);
  panel->lower();
  auto* caption = new vcl::TLabel(panel);
  caption->setGeometry(20, 10, 303, 24);
  caption->setText(QStringLiteral("Microsoft Windows 95 Startup menu "));
  auto* unit = new vcl::TLabel(form.ButtonPanel);
  unit->setGeometry(49, 244, 43, 24);
  unit->setText(QStringLiteral("(sec)"));
  ASSERT_TRUE(vcltest::ShowActive(&form));

  for (vcl::TPanel* p : {form.ButtonPanel, form.Back, panel})
    EXPECT_EQ(Of(p)->role(), QAccessible::Pane) << p->objectName().toStdString();
  for (vcl::TPage* page : {form.Page0, form.Page1}) {
    EXPECT_EQ(Of(page)->role(), QAccessible::Pane);
    EXPECT_EQ(Of(page)->text(QAccessible::Name), page->Caption());
  }
  const auto labelOf = [](QWidget* w) {
    QStringList out;
    for (const auto& [iface, relation] : Of(w)->relations(QAccessible::Label)) out << iface->text(QAccessible::Name);
    return out;
  };
  for (vcl::TRadioButton* r : {form.R1, form.R2, form.R3}) {
    EXPECT_EQ(labelOf(r), QStringList{caption->text()}) << r->objectName().toStdString();
    EXPECT_EQ(Of(r)->text(QAccessible::Name), r->objectName()) << "its own name stays";
  }
  EXPECT_EQ(labelOf(form.A1), QStringList{}) << "in a group box: none, the box is said as the group it is in";
  // A label that names controls says so, and is no text to read again.
  const auto labelled = [](QWidget* w) {
    QStringList out;
    for (const auto& [iface, relation] : Of(w)->relations(QAccessible::Labelled)) out << iface->object()->objectName();
    out.sort();
    return out;
  };
  EXPECT_EQ(labelled(caption), (QStringList{"R1", "R2", "R3"}));
  EXPECT_EQ(labelled(unit), QStringList{form.Delay->objectName()});
  EXPECT_EQ(Of(caption)->role(), QAccessible::StaticText);
  EXPECT_EQ(Of(form.Notebook)->role(), QAccessible::Pane) << "no layered pane said by its role";
  ASSERT_EQ(Of(form.Notebook)->childCount(), form.Notebook->count());
  for (int i = 0; i < form.Notebook->count(); ++i)
    EXPECT_EQ(Of(form.Notebook)->child(i)->object(), form.Notebook->Page(i)) << "pages in page order";
  EXPECT_EQ(Of(form.Delay)->text(QAccessible::Description), QStringLiteral("BootMenuDelay=n (sec)"));
  EXPECT_EQ(Of(form.Wait)->text(QAccessible::Description), QStringLiteral("読み取り専用"))
      << "no unit, no hint; typing off";
}

}  // namespace
