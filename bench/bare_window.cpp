// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The yardstick of bench/startup_bench.sh: the program's dialog built again
// of plain Qt widgets from what bench/dialog_widgets printed (the file named
// by the first argument): the same widgets of the same Qt classes, shown or
// hidden alike, at the same places, in the same style and fonts (the
// font files the program adds to Qt's, added alike),
// with the same texts; nothing else. What the program takes beyond this is
// its own.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <cstdio>
#include <vector>

namespace {

QWidget* Make(const QByteArray& qtClass, const QStringList& texts, QWidget* parent) {
  const QString text = texts.value(0);
  if (qtClass == "QLabel") return new QLabel(text, parent);
  if (qtClass == "QPushButton") return new QPushButton(text, parent);
  if (qtClass == "QCheckBox") return new QCheckBox(text, parent);
  if (qtClass == "QRadioButton") {
    auto* radio = new QRadioButton(text, parent);
    radio->setAutoExclusive(false);
    return radio;
  }
  if (qtClass == "QToolButton") {
    auto* button = new QToolButton(parent);
    button->setText(text);
    return button;
  }
  if (qtClass == "QLineEdit") return new QLineEdit(text, parent);
  if (qtClass == "QGroupBox") return new QGroupBox(text, parent);
  if (qtClass == "QFrame") return new QFrame(parent);
  if (qtClass == "QStackedWidget") return new QStackedWidget(parent);
  if (qtClass == "QTabBar") {
    auto* tabs = new QTabBar(parent);
    for (const QString& t : texts) tabs->addTab(t);
    return tabs;
  }
  return new QWidget(parent);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QFile file(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "usage: bare_window WIDGETS_FILE (as bench/dialog_widgets prints it)\n");
    return 2;
  }
  const QList<QByteArray> head = file.readLine().trimmed().split('\t');
  QApplication::setStyle(QString::fromLatin1(head.value(0)));
  for (const QByteArray& fontFile : head.value(3).split(':'))
    if (!fontFile.isEmpty()) QFontDatabase::addApplicationFont(QString::fromLocal8Bit(fontFile));
  const QList<QByteArray> size = head.value(1).split(' ');
  QWidget top(nullptr, Qt::Dialog);
  top.setWindowTitle(QStringLiteral("Bare"));
  std::vector<QWidget*> widgets{&top};
  std::vector<bool> shown{true};
  bool faceSet = false;
  while (!file.atEnd()) {
    const QList<QByteArray> f = file.readLine().chopped(1).split('\t');
    if (f.size() < 7) continue;
    QWidget* parent = widgets.at(f[0].toUInt());
    const QStringList texts = QString::fromUtf8(QByteArray::fromPercentEncoding(f[6])).split(u'\n');
    QWidget* w = Make(f[1], texts, qobject_cast<QStackedWidget*>(parent) ? nullptr : parent);
    if (auto* stack = qobject_cast<QStackedWidget*>(parent)) {
      stack->addWidget(w);
      if (f[2] == "1") stack->setCurrentWidget(w);
    }
    QFont font;
    font.fromString(QString::fromUtf8(f[4]));
    font.setHintingPreference(static_cast<QFont::HintingPreference>(f[5].toInt()));
    if (!faceSet) {
      // The first widget's face for the whole program, as the program sets one.
      QApplication::setFont(font);
      faceSet = true;
    }
    if (font != parent->font()) w->setFont(font);
    const QList<QByteArray> g = f[3].split(' ');
    w->setGeometry(g.value(0).toInt(), g.value(1).toInt(), g.value(2).toInt(), g.value(3).toInt());
    if (f[2] == "0" && shown.at(f[0].toUInt()) && !qobject_cast<QStackedWidget*>(parent)) w->hide();
    widgets.push_back(w);
    shown.push_back(f[2] == "1");
  }
  if (QApplication::allWidgets().size() != head.value(2).toLongLong())
    std::fprintf(stderr, "bare_window: %lld widgets where the dialog has %s\n",
                 static_cast<long long>(QApplication::allWidgets().size()), head.value(2).constData());
  top.setFixedSize(size.value(0).toInt(), size.value(1).toInt());
  top.show();
  return app.exec();
}
