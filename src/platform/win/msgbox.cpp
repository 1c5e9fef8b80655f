// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "msgbox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <algorithm>

#include "fonts.h"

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
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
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

// A box over an owner that is not shown yet (the dialog before its first
// show) would be centred on a window that has no place: it would open at
// the screen's top-left corner. It is centred on the screen instead, where
// the dialog will be, once it knows its size and before it is mapped.
//
// Qt makes a box with a long text 500 pixels wide whatever the resolution.
// This box is sized by Qt's own rule with a width of its own in place of
// the 500 (500 of the layout's pixels, scaled as the dialog is).
class Box : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

  void SetWrapWidth(int width) {
    wrapWidth_ = width;
    text_ = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  }

 protected:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::LayoutRequest) return QMessageBox::event(event);
    // Qt's box sizes itself again by its own rule at every layout request:
    // a shown box would flip between the two sizes, which a window manager
    // may take for a new window to place.
    const bool result = QDialog::event(event);
    Fit();
    return result;
  }

  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    Fit();
    if (!parentWidget() || parentWidget()->isVisible()) return;
    QScreen* s = parentWidget()->screen() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect area = s->geometry();
    const QSize outer = frameGeometry().size();
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
  }

 private:
  // The text on one line where the box stays within the wrap width, else
  // wrapped to fill that; never narrower than its caption, never wider than
  // the screen. (Qt's half a screen would undo the scaling on a small one.)
  void Fit() {
    QLayout* grid = layout();
    if (wrapWidth_ <= 0 || !text_ || !grid || !isVisible()) return;
    const QRect area = screen() ? screen()->availableGeometry() : QRect(0, 0, 2 * wrapWidth_, 2 * wrapWidth_);
    const int wrap = std::min(wrapWidth_, area.width());
    text_->setWordWrap(false);
    grid->activate();
    int width = grid->totalMinimumSize().width();
    if (width > wrap) {
      text_->setWordWrap(true);
      grid->activate();
      width = std::max(wrap, grid->totalMinimumSize().width());
    }
    const int title = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(windowTitle()) + 50;
    width = std::min(std::max(width, title), area.width());
    const QSize want(width,
                     grid->hasHeightForWidth() ? grid->totalHeightForWidth(width) : grid->totalMinimumSize().height());
    if (want != minimumSize() || want != maximumSize() || want != size()) setFixedSize(want);
    QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
  }

  QPointer<QLabel> text_;
  int wrapWidth_ = 0;
};

}  // namespace

QPixmap MessageIcon(QMessageBox::Icon icon) {
  if (icon == QMessageBox::NoIcon) return QPixmap();
  const QColor black(0, 0, 0), white(0xFF, 0xFF, 0xFF), red(0xFF, 0, 0), yellow(0xFF, 0xFF, 0), blue(0, 0, 0xFF),
      dark(0x80, 0x80, 0x80);
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, false);
  const auto balloon = [&] {
    // A round balloon with its tail at the lower left, and its shadow.
    p.setPen(Qt::NoPen);
    p.setBrush(dark);
    p.drawEllipse(QRect(4, 3, 27, 23));
    p.setPen(black);
    p.setBrush(white);
    p.drawEllipse(QRect(2, 1, 26, 22));
    p.drawPolygon(QPolygon({QPoint(7, 19), QPoint(6, 29), QPoint(14, 22)}));
    p.setPen(white);
    p.drawLine(8, 20, 12, 21);
  };
  switch (icon) {
    case QMessageBox::Critical: {
      p.setPen(Qt::NoPen);
      p.setBrush(dark);
      p.drawEllipse(QRect(3, 3, 28, 28));
      p.setPen(black);
      p.setBrush(red);
      p.drawEllipse(QRect(1, 1, 28, 28));
      p.setPen(QPen(white, 3, Qt::SolidLine, Qt::SquareCap));
      p.drawLine(10, 10, 20, 20);
      p.drawLine(20, 10, 10, 20);
      break;
    }
    case QMessageBox::Warning: {
      const QPolygon triangle({QPoint(15, 1), QPoint(29, 28), QPoint(1, 28)});
      p.setPen(Qt::NoPen);
      p.setBrush(dark);
      p.drawPolygon(triangle.translated(2, 2));
      p.setPen(black);
      p.setBrush(yellow);
      p.drawPolygon(triangle);
      p.fillRect(QRect(14, 9, 3, 11), black);
      p.fillRect(QRect(14, 22, 3, 3), black);
      break;
    }
    case QMessageBox::Question: {
      balloon();
      p.fillRect(QRect(11, 5, 8, 2), blue);
      p.fillRect(QRect(9, 7, 3, 3), blue);
      p.fillRect(QRect(18, 7, 3, 5), blue);
      p.fillRect(QRect(15, 11, 4, 2), blue);
      p.fillRect(QRect(14, 13, 3, 3), blue);
      p.fillRect(QRect(14, 17, 3, 3), blue);
      break;
    }
    case QMessageBox::Information: {
      balloon();
      p.fillRect(QRect(13, 5, 4, 3), blue);
      p.fillRect(QRect(11, 10, 6, 2), blue);
      p.fillRect(QRect(13, 12, 4, 7), blue);
      p.fillRect(QRect(11, 18, 8, 2), blue);
      break;
    }
    case QMessageBox::NoIcon: break;
  }
  return pixmap;
}

QAccessibleInterface* NewBoxAccessible(QWidget* box, const QLabel* text) { return new BoxAccessible(box, text); }

QAccessibleInterface* NewBoxTextAccessible(QLabel* text, QWidget* box) { return new BoxTextAccessible(text, box); }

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
  if (auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"))) {
    icon->setAccessibleName(IconName(box.icon()));
    if (box.icon() != QMessageBox::NoIcon) icon->setPixmap(MessageIcon(box.icon()));
  }
  box.setStandardButtons(QMessageBox::Ok);
  box.SetWrapWidth(500 * DesktopPixelsPerInch() / kDesignPixelsPerInch);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  return IDOK;
}

}  // namespace win
