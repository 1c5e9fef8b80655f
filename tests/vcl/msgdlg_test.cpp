// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The message dialog of the confirmation type.
#include <QAccessible>
#include <QLabel>
#include <QScreen>

#include "platform/vcl/msgdlg.h"
#include "test_form.h"

namespace {

const QString kQuestion = QStringLiteral("  再起動しますか？  ");

struct Seen {
  QString caption, text;
  QStringList buttons;  // left to right
  std::vector<vcl::TBitBtnKind> kinds;
  bool icon = false, centred = false, modal = false;
  QAccessible::Role role = QAccessible::NoRole;
  QString iconName, name;
  bool textLabelsTheBox = false;
  std::string focus;
};

// Opens the confirmation, notes what it shows and answers with act.
int Ask(const std::function<void(vcl::TForm*)>& act, Seen* seen = nullptr) {
  vcltest::WhenModal([=](QWidget* modal) {
    auto* form = qobject_cast<vcl::TForm*>(modal);
    ASSERT_NE(form, nullptr);
    if (seen) {
      seen->caption = form->windowTitle();
      seen->modal = form->windowModality() == Qt::ApplicationModal;
      auto buttons = form->findChildren<vcl::TBitBtn*>();
      std::sort(buttons.begin(), buttons.end(),
                [](auto* a, auto* b) { return a->geometry().x() < b->geometry().x(); });
      for (vcl::TBitBtn* b : buttons) {
        seen->buttons << b->text();
        seen->kinds.push_back(b->Kind());
      }
      QAccessibleInterface* box = QAccessible::queryAccessibleInterface(form);
      seen->role = box->role();
      seen->name = box->text(QAccessible::Name);
      for (QLabel* l : form->findChildren<QLabel*>()) {
        if (!l->pixmap().isNull()) seen->icon = true;
        if (!l->pixmap().isNull()) seen->iconName = QAccessible::queryAccessibleInterface(l)->text(QAccessible::Name);
        if (l->text().isEmpty()) continue;
        seen->text = l->text();
        for (const auto& [other, relation] : QAccessible::queryAccessibleInterface(l)->relations(QAccessible::Labelled))
          seen->textLabelsTheBox |= other == box;
      }
      const QPoint centre = form->screen()->geometry().center();
      seen->centred = (form->frameGeometry().center() - centre).manhattanLength() <= 3;
      (void)QTest::qWaitForWindowActive(form);
      seen->focus = vcltest::FocusedName();
    }
    act(form);
  });
  return vcl::MessageDlg(kQuestion, vcl::TMsgDlgType::mtConfirmation, vcl::mbOK | vcl::mbCancel, 0);
}

TEST(MessageDlg, ConfirmationHasItsCaptionIconOkCancelAndIsCentredModal) {
  Seen seen;
  Ask([](vcl::TForm* f) { f->close(); }, &seen);
  EXPECT_EQ(seen.caption, QStringLiteral("確認"));
  EXPECT_EQ(seen.text, kQuestion);
  EXPECT_EQ(seen.buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("ｷｬﾝｾﾙ")}));
  EXPECT_EQ(seen.kinds, (std::vector<vcl::TBitBtnKind>{vcl::TBitBtnKind::bkOK, vcl::TBitBtnKind::bkCancel}));
  EXPECT_TRUE(seen.icon);
  EXPECT_EQ(seen.role, QAccessible::AlertMessage) << "an alert to a screen reader";
  EXPECT_EQ(seen.name, QStringLiteral("確認。再起動しますか？")) << "its caption and text read as one";
  EXPECT_TRUE(seen.textLabelsTheBox) << "the text no second item to read";
  EXPECT_EQ(seen.iconName, QStringLiteral("確認"));
  EXPECT_TRUE(seen.centred);
  EXPECT_TRUE(seen.modal);
}

TEST(MessageDlg, Answers) {
  const struct {
    const char* what;
    std::function<void(vcl::TForm*)> act;
    int answer;
  } cases[] = {
      {"Enter", [](vcl::TForm* f) { vcltest::Key(f, Qt::Key_Return); }, vcl::mrOk},
      {"Esc", [](vcl::TForm* f) { vcltest::Key(f, Qt::Key_Escape); }, vcl::mrCancel},
      {"close command", [](vcl::TForm* f) { f->close(); }, vcl::mrCancel},
      {"click OK", [](vcl::TForm* f) { QTest::mouseClick(f->DefaultButton(), Qt::LeftButton); }, vcl::mrOk},
      {"click Cancel", [](vcl::TForm* f) { QTest::mouseClick(f->CancelButton(), Qt::LeftButton); }, vcl::mrCancel},
      {"Tab then Enter",
       [](vcl::TForm* f) {
         vcltest::Key(f, Qt::Key_Tab);
         vcltest::Key(f, Qt::Key_Return);
       },
       vcl::mrCancel},
      {"Tab then Space",
       [](vcl::TForm* f) {
         vcltest::Key(f, Qt::Key_Tab);
         vcltest::Key(f, Qt::Key_Tab);
         vcltest::Key(f, Qt::Key_Space);
       },
       vcl::mrOk},
  };
  for (const auto& c : cases) {
    Seen seen;
    EXPECT_EQ(Ask(c.act, &seen), c.answer) << c.what;
    EXPECT_EQ(seen.focus, "") << "buttons carry no names; the focus is on a button";
  }
}

TEST(MessageDlg, FocusStartsOnOk) {
  QString focused;
  vcltest::WhenModal([&](QWidget* modal) {
    (void)QTest::qWaitForWindowActive(modal);
    if (auto* b = qobject_cast<vcl::TBitBtn*>(QApplication::focusWidget())) focused = b->text();
    modal->close();
  });
  vcl::MessageDlg(kQuestion, vcl::TMsgDlgType::mtConfirmation, vcl::mbOK | vcl::mbCancel, 0);
  EXPECT_EQ(focused, QStringLiteral("OK"));
}

TEST(MessageDlg, BlocksTheMainFormAndGivesItBackTheFocus) {
  vcltest::TestForm main;
  ASSERT_TRUE(vcltest::ShowActive(&main));
  bool blocked = false;
  vcltest::WhenModal([&](QWidget* modal) {
    // A key meant for the main form does not reach it.
    blocked = QApplication::activeModalWidget() == modal;
    modal->close();
  });
  vcl::MessageDlg(kQuestion, vcl::TMsgDlgType::mtConfirmation, vcl::mbOK | vcl::mbCancel, 0);
  EXPECT_TRUE(blocked);
  EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
  EXPECT_EQ(main.calls["OKBtn"], 0);
}

}  // namespace
