// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// What screen readers are told about our controls where Qt's own account
// does not fit them: the form is a dialog (a message box an alert), a
// panel a panel and a page a panel named after its tab; a radio button is a
// radio button (Qt calls a checkable button that is not auto-exclusive a
// check box, and our groups are kept by parent, not by Qt), labelled by the
// caption above its group where no group box holds it; a spin edit is one
// spin button with a name, its hint and unit, a number and its text, its
// field and arrows no objects of their own; the tab set is a list of page
// tabs, the current one selected, none ever focused (it takes no focus).
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <limits>

#include "accessible.h"
#include "forms.h"
#include "platform/win/msgbox.h"
#include "spin.h"
#include "stdctrls.h"
#include "tabs.h"

namespace vcl {

namespace {

QString WithoutMnemonic(QString text) {
  for (qsizetype i = text.indexOf(u'&'); i >= 0 && i + 1 < text.size(); i = text.indexOf(u'&', i + 1))
    text.remove(i, 1);
  return text;
}

// Shown with its text, it is read at once as a notification.
class Announcer : public QWidget {
 public:
  explicit Announcer(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
  }
};

class AnnouncerAccessible : public QAccessibleWidget {
 public:
  explicit AnnouncerAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Notification) {}
  // The program's notification, as a desktop's are, not one inside the
  // window: a reader says it alone, not after the window's name and
  // description once more.
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(qApp); }
};

// A window without its notification among its children: that is the
// program's (its parent is the application).
class FormAccessible : public QAccessibleWidget {
 public:
  explicit FormAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}
  int childCount() const override { return static_cast<int>(Children().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QAccessibleInterface*> children = Children();
    return index >= 0 && index < children.size() ? children[index] : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return static_cast<int>(Children().indexOf(const_cast<QAccessibleInterface*>(child)));
  }

 private:
  QList<QAccessibleInterface*> Children() const {
    QList<QAccessibleInterface*> children;
    for (int i = 0, n = QAccessibleWidget::childCount(); i < n; ++i)
      if (QAccessibleInterface* c = QAccessibleWidget::child(i); c && !dynamic_cast<Announcer*>(c->object()))
        children.append(c);
    return children;
  }
};

// A page is known by its tab's caption.
class PageAccessible : public QAccessibleWidget {
 public:
  explicit PageAccessible(TPage* w) : QAccessibleWidget(w, QAccessible::Pane) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
      return WithoutMnemonic(static_cast<TPage*>(widget())->Caption());
    return QAccessibleWidget::text(t);
  }
};

// The caption of a group of radio buttons that no group box holds: the
// label that stands nearest above the group's top button and overlaps the
// buttons sideways, on the group's parent or on a panel there.
const TLabel* GroupCaption(const TRadioButton* radio) {
  const QWidget* group = radio->parentWidget();
  if (!group || qobject_cast<const TGroupBox*>(group)) return nullptr;
  QRect buttons;
  for (const QObject* o : group->children())
    if (auto* r = qobject_cast<const TRadioButton*>(o)) buttons |= r->geometry();
  const TLabel* best = nullptr;
  int bestBottom = std::numeric_limits<int>::min();
  for (const TLabel* label : group->findChildren<const TLabel*>()) {
    if (label->text().isEmpty()) continue;
    const QRect g(label->mapTo(group, QPoint(0, 0)), label->size());
    if (g.bottom() >= buttons.top() || g.right() < buttons.left() || g.left() > buttons.right()) continue;
    if (g.bottom() > bestBottom) {
      best = label;
      bestBottom = g.bottom();
    }
  }
  return best;
}

class RadioAccessible : public QAccessibleWidget {
 public:
  explicit RadioAccessible(TRadioButton* w) : QAccessibleWidget(w, QAccessible::RadioButton) {}
  TRadioButton* radio() const { return static_cast<TRadioButton*>(widget()); }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && radio()->accessibleName().isEmpty()) return WithoutMnemonic(radio()->text());
    if (t == QAccessible::Description) {
      // Qt's bridge knows no member-of relation, by which a reader would
      // count a group: where there are more than two to choose from, the
      // place in the group is told with the hint.
      const QString hint = QAccessibleWidget::text(t);
      int at = 0, count = 0;
      const QWidget* group = radio()->parentWidget();
      for (const QObject* o : group ? group->children() : QObjectList())
        if (qobject_cast<const TRadioButton*>(o)) {
          ++count;
          if (o == radio()) at = count;
        }
      if (count <= 2) return hint;
      const QString place = QCoreApplication::translate("vcl", "%2 個中 %1 番目").arg(at).arg(count);
      return hint.isEmpty() ? place : hint + u' ' + place;
    }
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    s.checked = radio()->isChecked();
    return s;
  }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
    auto result = QAccessibleWidget::relations(match);
    // Qt labels it by its group box too, whose caption a reader says
    // already as the group it is in: once is enough.
    result.removeIf([this](const QPair<QAccessibleInterface*, QAccessible::Relation>& r) {
      return r.second == QAccessible::Label && r.first->object() == radio()->parentWidget() &&
             qobject_cast<const TGroupBox*>(radio()->parentWidget());
    });
    if (match & QAccessible::Label) {
      if (const TLabel* caption = GroupCaption(radio()))
        if (QAccessibleInterface* label = QAccessible::queryAccessibleInterface(const_cast<TLabel*>(caption)))
          result.append({label, QAccessible::Label});
    }
    return result;
  }
  QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
  void doAction(const QString& name) override {
    if (name == pressAction()) {
      if (radio()->isEnabled()) radio()->click();
      return;
    }
    QAccessibleWidget::doAction(name);
  }
};

class SpinAccessible : public QAccessibleWidget,
                       public QAccessibleValueInterface,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
 public:
  explicit SpinAccessible(TSpinEdit* w) : QAccessibleWidget(w, QAccessible::SpinBox) {}
  TSpinEdit* spin() const { return static_cast<TSpinEdit*>(widget()); }
  QLineEdit* field() const { return spin()->Editor(); }

  void* interface_cast(QAccessible::InterfaceType t) override {
    switch (t) {
      case QAccessible::ValueInterface: return static_cast<QAccessibleValueInterface*>(this);
      case QAccessible::TextInterface: return static_cast<QAccessibleTextInterface*>(this);
      case QAccessible::EditableTextInterface: return static_cast<QAccessibleEditableTextInterface*>(this);
      default: return QAccessibleWidget::interface_cast(t);
    }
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
      case QAccessible::Description: {
        // A reader says no "read only" of a spin button: the hint says it.
        QStringList parts{QAccessibleWidget::text(t), SpinEditUnit(spin())};
        if (!spin()->EditorEnabled()) parts.append(QCoreApplication::translate("vcl", "読み取り専用"));
        parts.removeAll(QString());
        return parts.join(u' ');
      }
      default: return QAccessibleWidget::text(t);
    }
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = spin()->EditorEnabled();
    s.readOnly = !spin()->EditorEnabled();
    s.selectableText = true;
    return s;
  }

  QVariant currentValue() const override { return spin()->Value(); }
  void setCurrentValue(const QVariant& value) override { spin()->SetValue(value.toInt()); }
  // Equal limits are no limit: the range its owner says the value keeps.
  QVariant maximumValue() const override {
    return spin()->MinValue() == spin()->MaxValue() ? spin()->ToldMaximum() : spin()->MaxValue();
  }
  QVariant minimumValue() const override {
    return spin()->MinValue() == spin()->MaxValue() ? spin()->ToldMinimum() : spin()->MinValue();
  }
  QVariant minimumStepSize() const override { return spin()->Increment(); }

  // The field's text, caret and selection, as the field's own would be.
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || !field()->hasSelectedText()) return;
    *start = field()->selectionStart();
    *end = field()->selectionEnd();
  }
  int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) field()->deselect();
  }
  void setSelection(int index, int start, int end) override {
    if (index != 0) return;
    start = qBound(0, start, characterCount());
    end = qBound(0, end, characterCount());
    field()->setSelection(start, end - start);
  }
  int cursorPosition() const override { return field()->cursorPosition(); }
  void setCursorPosition(int position) override { field()->setCursorPosition(position); }
  QString text(int start, int end) const override {
    const QString all = field()->text();
    start = qBound(0, start, int(all.size()));
    end = end < 0 ? int(all.size()) : qBound(start, end, int(all.size()));
    return all.mid(start, end - start);
  }
  int characterCount() const override { return int(field()->text().size()); }
  QRect characterRect(int offset) const override {
    const QString all = field()->text();
    if (offset < 0 || offset >= all.size()) return QRect();
    // The caret rectangle before the character, as wide as the character.
    const int saved = field()->cursorPosition();
    QLineEdit* f = field();
    const QSignalBlocker quiet(f);
    f->setCursorPosition(offset);
    const QRect at = f->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    f->setCursorPosition(saved);
    const int width = f->fontMetrics().horizontalAdvance(all.at(offset));
    return QRect(f->mapToGlobal(QPoint(at.center().x(), at.top())), QSize(width, at.height()));
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint local = field()->mapFromGlobal(point);
    if (!field()->rect().contains(local)) return -1;
    return field()->cursorPositionAt(local);
  }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return QString();
  }

  // Edits go through the typing rules' owner: with typing off, none.
  void deleteText(int start, int end) override { replaceText(start, end, QString()); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int start, int end, const QString& text) override {
    if (!spin()->EditorEnabled() || !spin()->isEnabled()) return;
    const QString all = field()->text();
    start = qBound(0, start, int(all.size()));
    end = qBound(start, end, int(all.size()));
    spin()->SetText(all.left(start) + text + all.mid(end));
  }
};

// A label that names a control (the caption above a group of radio
// buttons, the name or unit of a spin edit) says so, and is then no text
// of its own to read again.
class LabelAccessible : public QAccessibleWidget {
 public:
  explicit LabelAccessible(TLabel* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
  TLabel* label() const { return static_cast<TLabel*>(widget()); }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && label()->accessibleName().isEmpty()) return WithoutMnemonic(label()->text());
    return QAccessibleWidget::text(t);
  }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
    auto result = QAccessibleWidget::relations(match);
    if (!(match & QAccessible::Labelled) || label()->text().isEmpty()) return result;
    const QWidget* place = label()->parentWidget();
    for (; place && !qobject_cast<const TForm*>(place); place = place->parentWidget()) {
      for (TRadioButton* radio : place->findChildren<TRadioButton*>())
        if (GroupCaption(radio) == label())
          if (QAccessibleInterface* r = QAccessible::queryAccessibleInterface(radio))
            result.append({r, QAccessible::Labelled});
      if (!result.isEmpty()) break;
    }
    if (const QWidget* parent = label()->parentWidget())
      for (TSpinEdit* spin : parent->findChildren<TSpinEdit*>(QString(), Qt::FindDirectChildrenOnly))
        if (SpinEditName(spin) == label()->text() || SpinEditUnit(spin) == label()->text())
          if (QAccessibleInterface* s = QAccessible::queryAccessibleInterface(spin))
            result.append({s, QAccessible::Labelled});
    return result;
  }
};

// The notebook holds the pages and is nothing to say of its own: a plain
// pane, which readers pass over (a layered pane is said by its role).
class NotebookAccessible : public QAccessibleWidget {
 public:
  explicit NotebookAccessible(TNotebook* w) : QAccessibleWidget(w, QAccessible::Pane) {}
  TNotebook* notebook() const { return static_cast<TNotebook*>(widget()); }
  // In page order (the stack raises the page shown among its children).
  int childCount() const override { return notebook()->count(); }
  QAccessibleInterface* child(int index) const override {
    QWidget* page = notebook()->widget(index);
    return page ? QAccessible::queryAccessibleInterface(page) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child && child->object() && child->object()->isWidgetType()
               ? notebook()->indexOf(static_cast<QWidget*>(child->object()))
               : -1;
  }
};

// A panel, not a frame: Qt takes a QFrame for a window's border.
class PanelAccessible : public QAccessibleWidget {
 public:
  explicit PanelAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Pane) {}
};

// One tab of a tab set: selectable, selected while current, never focused.
// Pressed, it is clicked.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  TabAccessible(TTabSet* tabs, int index) : tabs_(tabs), index_(index) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
  bool isValid() const override { return tabs_ && index_ < tabs_->count(); }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(tabs_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessible::Role role() const override { return QAccessible::PageTab; }
  QString text(QAccessible::Text t) const override {
    if (!isValid()) return QString();
    if (t == QAccessible::Name) return WithoutMnemonic(tabs_->tabText(index_));
    if (t == QAccessible::Description) return tabs_->tabToolTip(index_);
    return QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return QRect();
    const QRect r = tabs_->tabRect(index_);
    return QRect(tabs_->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) {
      s.invalid = true;
      return s;
    }
    s.selectable = true;
    s.selected = index_ == tabs_->currentIndex();
    s.disabled = !tabs_->isEnabled() || !tabs_->isTabEnabled(index_);
    s.invisible = !tabs_->isVisible();
    s.offscreen = !tabs_->rect().intersects(tabs_->tabRect(index_));
    return s;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (name == pressAction() && isValid() && tabs_->isEnabled()) tabs_->SetTabIndex(index_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<TTabSet> tabs_;
  int index_;
};

// The tab set: a list of page tabs, each an object of its own that lives
// as long as the list does.
class TabSetAccessible : public QAccessibleWidget {
 public:
  explicit TabSetAccessible(TTabSet* w) : QAccessibleWidget(w, QAccessible::PageTabList) {}
  ~TabSetAccessible() override {
    for (QAccessible::Id id : std::as_const(tabs_)) QAccessible::deleteAccessibleInterface(id);
  }
  TTabSet* tabs() const { return static_cast<TTabSet*>(widget()); }

  int childCount() const override { return tabs()->count(); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= tabs()->count()) return nullptr;
    while (tabs_.size() <= index)
      tabs_.append(QAccessible::registerAccessibleInterface(new TabAccessible(tabs(), int(tabs_.size()))));
    return QAccessible::accessibleInterface(tabs_.at(index));
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int i = 0; i < tabs_.size() && i < tabs()->count(); ++i)
      if (QAccessible::accessibleInterface(tabs_.at(i)) == child) return i;
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const int i = tabs()->tabAt(tabs()->mapFromGlobal(QPoint(x, y)));
    return i >= 0 ? child(i) : nullptr;
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.focusable = false;
    s.focused = false;
    return s;
  }

 private:
  mutable QList<QAccessible::Id> tabs_;
};

// The field of a spin edit speaks through the spin button; its own text
// events, with no text interface here, go nowhere.
class SpinFieldAccessible : public QAccessibleWidget {
 public:
  explicit SpinFieldAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::EditableText) {}
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  if (auto* announcer = dynamic_cast<Announcer*>(object)) return new AnnouncerAccessible(announcer);
  if (auto* radio = qobject_cast<TRadioButton*>(object)) return new RadioAccessible(radio);
  if (auto* spin = qobject_cast<TSpinEdit*>(object)) return new SpinAccessible(spin);
  if (auto* tabs = qobject_cast<TTabSet*>(object)) return new TabSetAccessible(tabs);
  if (auto* page = qobject_cast<TPage*>(object)) return new PageAccessible(page);
  if (auto* notebook = qobject_cast<TNotebook*>(object)) return new NotebookAccessible(notebook);
  if (auto* label = qobject_cast<TLabel*>(object)) return new LabelAccessible(label);
  if (auto* panel = qobject_cast<TPanel*>(object)) return new PanelAccessible(panel);
  if (auto* field = qobject_cast<QLineEdit*>(object)) {
    auto* spin = qobject_cast<TSpinEdit*>(field->parent());
    if (spin && spin->Editor() == field) return new SpinFieldAccessible(field);
  }
  if (auto* form = qobject_cast<TForm*>(object); form && form->isWindow()) {
    if (form->objectName() == QLatin1String("MessageDlg"))
      return win::NewBoxAccessible(form, form->findChild<QLabel*>(QStringLiteral("Message")));
    return new FormAccessible(form, QAccessible::Dialog);
  }
  if (auto* label = qobject_cast<QLabel*>(object); label && label->objectName() == QLatin1String("Message")) {
    QWidget* box = label->window();
    if (box->objectName() == QLatin1String("MessageDlg")) return win::NewBoxTextAccessible(label, box);
  }
  return nullptr;
}

}  // namespace

namespace {

// The text of the label beside w (a sibling with a text that overlaps it
// sideways) that `where` accepts, the one `nearer` prefers; empty if none.
template <class Where, class Nearer>
QString LabelBeside(const QWidget* w, Where where, Nearer nearer) {
  const QWidget* parent = w->parentWidget();
  if (!parent) return QString();
  const QRect at = w->geometry();
  const TLabel* best = nullptr;
  for (const QObject* o : parent->children()) {
    auto* label = qobject_cast<const TLabel*>(o);
    if (!label || label->text().isEmpty()) continue;
    const QRect g = label->geometry();
    if (g.right() < at.left() || g.left() > at.right() || !where(g, at)) continue;
    if (!best || nearer(g, best->geometry())) best = label;
  }
  return best ? best->text() : QString();
}

}  // namespace

QString SpinEditName(const TSpinEdit* spin) {
  if (!spin->accessibleName().isEmpty()) return spin->accessibleName();
  if (auto* group = qobject_cast<const TGroupBox*>(spin->parentWidget())) return WithoutMnemonic(group->title());
  // The label that stands above it: the nearest one whose bottom is at or
  // above its top.
  return LabelBeside(
      spin, [](const QRect& g, const QRect& at) { return g.top() < at.top(); },
      [](const QRect& g, const QRect& best) { return g.bottom() > best.bottom(); });
}

QString SpinEditUnit(const TSpinEdit* spin) {
  // The label that starts within its lower half or right below it.
  return LabelBeside(
      spin,
      [](const QRect& g, const QRect& at) {
        return g.top() > at.center().y() && g.top() <= at.bottom() + at.height() / 2;
      },
      [](const QRect& g, const QRect& best) { return g.top() < best.top(); });
}

void Announce(QWidget* window, const QString& text) {
  if (!QAccessible::isActive()) return;
  // (Not findChild: without a meta-object of its own, any widget would do.)
  Announcer* announcer = nullptr;
  for (QObject* child : window->children())
    if (auto* a = dynamic_cast<Announcer*>(child)) announcer = a;
  if (!announcer) {
    announcer = new Announcer(window);
    // An interface made while the object was still being built is Qt's
    // own, not the notification: dropped, so that the next one is ours.
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(announcer)));
  }
  // Readers take a notification as it comes to show; the name changes first.
  if (announcer->isVisible()) announcer->hide();
  announcer->setAccessibleName(text);
  announcer->show();
}

void InstallAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(&Factory);
    return true;
  }();
  (void)installed;
}

}  // namespace vcl
