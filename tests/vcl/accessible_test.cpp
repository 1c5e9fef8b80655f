// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// What a screen reader is told: the form a dialog, radio buttons as radio
// buttons, a spin edit as one named spin button with a number.
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <climits>

#include "test_form.h"

namespace {

using vcltest::TestForm;

QAccessibleInterface* Of(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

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
  for (vcl::TRadioButton* r : {form.R1, form.A1, form.A0, form.B0}) {
    QAccessibleInterface* a = Of(r);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::RadioButton) << r->objectName().toStdString();
    EXPECT_EQ(a->text(QAccessible::Name), r->objectName());
    EXPECT_EQ(a->text(QAccessible::Description), r->objectName() + QStringLiteral("=1"));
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
  EXPECT_FALSE(d->state().readOnly);
  EXPECT_TRUE(Of(form.Wait)->state().readOnly) << "typing off";
  d->valueInterface()->setCurrentValue(7);
  EXPECT_EQ(form.Delay->Text(), QStringLiteral("7"));
}

}  // namespace
