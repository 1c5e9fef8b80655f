// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// What screen readers are told about our controls where Qt's own account
// does not fit them: the form is a dialog, a radio button is a radio button
// (Qt calls a checkable button that is not auto-exclusive a check box, and
// our groups are kept by parent, not by Qt), and a spin edit is one spin
// button with a name, its hint and a number, its field and arrows no
// objects of their own.
#include <QAccessible>
#include <QAccessibleWidget>
#include <limits>

#include "accessible.h"
#include "forms.h"
#include "spin.h"
#include "stdctrls.h"

namespace vcl {

namespace {

QString WithoutMnemonic(QString text) {
  for (qsizetype i = text.indexOf(u'&'); i >= 0 && i + 1 < text.size(); i = text.indexOf(u'&', i + 1))
    text.remove(i, 1);
  return text;
}

class FormAccessible : public QAccessibleWidget {
 public:
  explicit FormAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Dialog) {}
};

class RadioAccessible : public QAccessibleWidget {
 public:
  explicit RadioAccessible(TRadioButton* w) : QAccessibleWidget(w, QAccessible::RadioButton) {}
  TRadioButton* radio() const { return static_cast<TRadioButton*>(widget()); }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && radio()->accessibleName().isEmpty()) return WithoutMnemonic(radio()->text());
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    s.checked = radio()->isChecked();
    return s;
  }
  QStringList actionNames() const override {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    if (name == pressAction()) {
      if (radio()->isEnabled()) radio()->click();
      return;
    }
    QAccessibleWidget::doAction(name);
  }
};

class SpinAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit SpinAccessible(TSpinEdit* w) : QAccessibleWidget(w, QAccessible::SpinBox) {}
  TSpinEdit* spin() const { return static_cast<TSpinEdit*>(widget()); }

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  // The field and the arrows are parts of this one object.
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name: return SpinEditName(spin());
      case QAccessible::Value: return spin()->Text();
      default: return QAccessibleWidget::text(t);
    }
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = spin()->EditorEnabled();
    s.readOnly = !spin()->EditorEnabled();
    return s;
  }

  QVariant currentValue() const override { return spin()->Value(); }
  void setCurrentValue(const QVariant& value) override { spin()->SetValue(value.toInt()); }
  // Equal limits are no limit: the whole 32-bit range.
  QVariant maximumValue() const override {
    return spin()->MinValue() == spin()->MaxValue() ? std::numeric_limits<int>::max() : spin()->MaxValue();
  }
  QVariant minimumValue() const override {
    return spin()->MinValue() == spin()->MaxValue() ? std::numeric_limits<int>::min() : spin()->MinValue();
  }
  QVariant minimumStepSize() const override { return spin()->Increment(); }
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  if (auto* radio = qobject_cast<TRadioButton*>(object)) return new RadioAccessible(radio);
  if (auto* spin = qobject_cast<TSpinEdit*>(object)) return new SpinAccessible(spin);
  if (auto* form = qobject_cast<TForm*>(object); form && form->isWindow()) return new FormAccessible(form);
  return nullptr;
}

}  // namespace

QString SpinEditName(const TSpinEdit* spin) {
  if (!spin->accessibleName().isEmpty()) return spin->accessibleName();
  const QWidget* parent = spin->parentWidget();
  if (!parent) return QString();
  if (auto* group = qobject_cast<const TGroupBox*>(parent)) return WithoutMnemonic(group->title());
  // The label that stands above it: the nearest one whose bottom is at or
  // above its top and that overlaps it sideways.
  const QRect at = spin->geometry();
  const TLabel* best = nullptr;
  for (const QObject* o : parent->children()) {
    auto* label = qobject_cast<const TLabel*>(o);
    if (!label || label->text().isEmpty()) continue;
    const QRect g = label->geometry();
    if (g.top() >= at.top() || g.right() < at.left() || g.left() > at.right()) continue;
    if (!best || g.bottom() > best->geometry().bottom()) best = label;
  }
  return best ? best->text() : QString();
}

void InstallAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(&Factory);
    return true;
  }();
  (void)installed;
}

}  // namespace vcl
