// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The program's dialog once created, as bench/bare_window builds it again in
// plain Qt: a first line with the style, the window's size, the widget
// count and the font files the program added to Qt's (colon-separated), then one line per widget (parents before
// children) with the index of its parent (0 the window, 1 the first widget listed), the Qt class it is made of, whether
// it is shown, its geometry, font, hinting and texts. Widgets Qt makes for a widget of its own (the scroll buttons of a
// tab bar) are left to Qt. Usage: dialog_widgets --drive C=DIR
#include <fontconfig/fontconfig.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTabBar>
#include <cstdio>

#include "Bootmenu/Bootmenu.h"
#include "app/host_options.h"
#include "platform/vcl/application.h"
#include "platform/vcl/forms.h"

namespace {

// The nearest class of Qt's own that w is made of.
const char* QtClassOf(const QWidget* w) {
  const QMetaObject* m = w->metaObject();
  while (m->superClass() && m->className()[0] != 'Q') m = m->superClass();
  return m->className();
}

// The font as QFont::fromString reads it, under the face it resolves to
// (the program's "System" is a substitution only it knows).
QString FontOf(const QWidget* w) {
  QFont font = w->font();
  font.setFamily(QFontInfo(font).family());
  return font.toString();
}

// The files Qt's font database took on for the program itself
// (QFontDatabase::addApplicationFont): fontconfig's application set.
QByteArray AddedFontFiles() {
  QByteArrayList files;
  if (FcFontSet* set = FcConfigGetFonts(nullptr, FcSetApplication)) {
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch) files << reinterpret_cast<char*>(file);
    }
  }
  return files.join(':');
}

QStringList TextsOf(const QWidget* w) {
  if (auto* label = qobject_cast<const QLabel*>(w)) return {label->text()};
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) return {button->text()};
  if (auto* group = qobject_cast<const QGroupBox*>(w)) return {group->title()};
  if (auto* field = qobject_cast<const QLineEdit*>(w)) return {field->text()};
  QStringList texts;
  if (auto* tabs = qobject_cast<const QTabBar*>(w))
    for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
  return texts;
}

}  // namespace

int main(int argc, char** argv) {
  if (auto exitCode = host::ConfigureMachine(argc, argv)) return *exitCode;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qtApp(argc, argv);
  vcl::TApplication application(true);
  vcl::Application->CreateForm(MultPageDlg);
  const QWidget* form = MultPageDlg;
  std::printf("%s\t%d %d\t%lld\t%s\n", qPrintable(QApplication::style()->name()), form->width(), form->height(),
              static_cast<long long>(QApplication::allWidgets().size()), AddedFontFiles().constData());
  QHash<const QWidget*, int> index{{form, 0}};
  for (const QWidget* w : form->findChildren<QWidget*>()) {
    if (!index.contains(w->parentWidget()) || qobject_cast<const QTabBar*>(w->parentWidget())) continue;
    index.insert(w, static_cast<int>(index.size()));
    const QRect g = w->geometry();
    std::printf("%d\t%s\t%d\t%d %d %d %d\t%s\t%d\t%s\n", index.value(w->parentWidget()), QtClassOf(w),
                w->isVisibleTo(form) ? 1 : 0, g.x(), g.y(), g.width(), g.height(), qPrintable(FontOf(w)),
                static_cast<int>(w->font().hintingPreference()),
                TextsOf(w).join(u'\n').toUtf8().toPercentEncoding().constData());
  }
  return 0;
}
