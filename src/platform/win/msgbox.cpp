// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "msgbox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>

namespace win {

namespace {

class BoxAccessible : public QAccessibleWidget {
 public:
  BoxAccessible(QWidget* box, const QLabel* text) : QAccessibleWidget(box, QAccessible::AlertMessage), text_(text) {}
  QString text(QAccessible::Text t) const override {
    const QString own = QAccessibleWidget::text(t);
    if (t != QAccessible::Name || !text_ || text_->text().isEmpty()) return own;
    return QCoreApplication::translate("win", "%1。%2").arg(own, text_->text().simplified());
  }

 private:
  QPointer<const QLabel> text_;
};

class BoxTextAccessible : public QAccessibleWidget {
 public:
  BoxTextAccessible(QLabel* text, QWidget* box) : QAccessibleWidget(text, QAccessible::StaticText), box_(box) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
      return static_cast<const QLabel*>(widget())->text();
    return QAccessibleWidget::text(t);
  }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    auto result = QAccessibleWidget::relations(match);
    if ((match & QAccessible::Labelled) && box_)
      if (QAccessibleInterface* box = QAccessible::queryAccessibleInterface(box_.data()))
        result.append({box, QAccessible::Labelled});
    return result;
  }

 private:
  QPointer<QWidget> box_;
};

// To a screen reader a message box is an alert, not a plain dialog.
QAccessibleInterface* AlertFactory(const QString&, QObject* object) {
  if (auto* box = qobject_cast<QMessageBox*>(object))
    return NewBoxAccessible(box, box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")));
  auto* label = qobject_cast<QLabel*>(object);
  if (label && label->objectName() == QLatin1String("qt_msgbox_label"))
    if (auto* box = qobject_cast<QMessageBox*>(label->window())) return NewBoxTextAccessible(label, box);
  return nullptr;
}

// The icon's name: the kind of box, in the words the class library's
// message dialog has for them.
QString IconName(QMessageBox::Icon icon) {
  switch (icon) {
    case QMessageBox::Critical: return QCoreApplication::translate("MessageDlg", "エラー");
    case QMessageBox::Question: return QCoreApplication::translate("MessageDlg", "確認");
    case QMessageBox::Warning: return QCoreApplication::translate("MessageDlg", "警告");
    case QMessageBox::Information: return QCoreApplication::translate("MessageDlg", "情報");
    case QMessageBox::NoIcon: break;
  }
  return QString();
}

}  // namespace

QAccessibleInterface* NewBoxAccessible(QWidget* box, const QLabel* text) { return new BoxAccessible(box, text); }

QAccessibleInterface* NewBoxTextAccessible(QLabel* text, QWidget* box) { return new BoxTextAccessible(text, box); }

int MessageBox(QWidget* owner, const char* text, const char* caption, unsigned style) {
  QMessageBox box(owner);
  box.setWindowTitle(QString::fromUtf8(caption));
  box.setText(QString::fromUtf8(text));
  switch (style & 0xF0) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  static const bool factory = [] {
    QAccessible::installFactory(&AlertFactory);
    return true;
  }();
  (void)factory;
  if (auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
    icon->setAccessibleName(IconName(box.icon()));
  box.setStandardButtons(QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  return IDOK;
}

}  // namespace win
