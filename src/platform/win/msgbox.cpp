// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "msgbox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

namespace win {

namespace {

// To a screen reader a message box is an alert, not a plain dialog.
QAccessibleInterface* AlertFactory(const QString&, QObject* object) {
  auto* box = qobject_cast<QMessageBox*>(object);
  return box ? new QAccessibleWidget(box, QAccessible::AlertMessage) : nullptr;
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

// A box over an owner that is not shown yet (the dialog before its first
// show) would be centred on a window that has no place: it would open at
// the screen's top-left corner. It is centred on the screen instead, where
// the dialog will be, once it knows its size and before it is mapped.
class Box : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    if (!parentWidget() || parentWidget()->isVisible()) return;
    QScreen* s = parentWidget()->screen() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect area = s->geometry();
    const QSize outer = frameGeometry().size();
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
  }
};

}  // namespace

int MessageBox(QWidget* owner, const char* text, const char* caption, unsigned style) {
  Box box(owner);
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
