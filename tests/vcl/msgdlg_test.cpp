// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The message dialog of the confirmation type.
#include <QAccessible>
#include <QLabel>
#include <QScreen>
#include <set>

#include "platform/vcl/msgdlg.h"
#include "platform/vcl/testing.h"
#include "platform/win/msgbox.h"
#include "test_form.h"

namespace {

// The blanks at both ends matter: the label is expected to keep them, while the accessible name is
// expected without them.
const QString kQuestion = QStringLiteral("  再起動しますか？  ");

// Ask fills this while the dialog is open and before it is answered, so the tests can check the
// values after the dialog has gone.
struct Seen {
  QString caption, text;
  QStringList buttons;  // left to right
  // Runs parallel to buttons: the same index means the same button.
  std::vector<vcl::TBitBtnKind> kinds;
  bool icon = false, centred = false, modal = false;
  QAccessible::Role role = QAccessible::NoRole;
  QString iconName, name;
  // True when the accessible relations of the text label name the dialog as the thing it labels.
  bool textLabelsTheBox = false;
  std::string focus;
};

// Opens the confirmation, notes what it shows and answers with act.
int Ask(const std::function<void(vcl::TForm*)>& act, Seen* seen = nullptr) {
  // Registered before MessageDlg is called, because that call returns only once the dialog has
  // been answered. The lambda copies act and the pointer, so seen has to outlive the call.
  vcltest::WhenModal([=](QWidget* modal) {
    auto* form = qobject_cast<vcl::TForm*>(modal);
    ASSERT_NE(form, nullptr);
    if (seen) {
      seen->caption = form->windowTitle();
      seen->modal = form->windowModality() == Qt::ApplicationModal;
      auto buttons = form->findChildren<vcl::TBitBtn*>();
      // findChildren follows the order of the object tree, not the layout, so the buttons are
      // sorted by their x position to read left to right.
      std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->geometry().x() < b->geometry().x(); });
      for (vcl::TBitBtn* b : buttons) {
        seen->buttons << b->text();
        seen->kinds.push_back(b->Kind());
      }
      QAccessibleInterface* box = QAccessible::queryAccessibleInterface(form);
      seen->role = box->role();
      seen->name = box->text(QAccessible::Name);
      for (QLabel* l : form->findChildren<QLabel*>()) {
        // The icon is a label with a pixmap. Its checks come before the skip for empty text, or a
        // label that has only a pixmap would never be noted.
        if (!l->pixmap().isNull()) seen->icon = true;
        if (!l->pixmap().isNull()) seen->iconName = QAccessible::queryAccessibleInterface(l)->text(QAccessible::Name);
        if (l->text().isEmpty()) continue;
        seen->text = l->text();
        // Labelled asks for the objects that this label describes. Qt keeps one interface per
        // object, so comparing pointers is enough to recognise the dialog.
        for (const auto& [other, relation] : QAccessible::queryAccessibleInterface(l)->relations(QAccessible::Labelled))
          seen->textLabelsTheBox |= other == box;
      }
      const QPoint centre = form->screen()->geometry().center();
      // The offsets across and down are added, which leaves room for rounding: 1 across and 2 down
      // passes, 2 and 2 does not.
      seen->centred = (form->frameGeometry().center() - centre).manhattanLength() <= 3;
      (void)QTest::qWaitForWindowActive(form);
      // Read after the wait for activation, since an inactive window has no focus widget to
      // report.
      seen->focus = vcltest::FocusedName();
    }
    // Comes last because it answers the dialog, and everything above needs it open.
    act(form);
  });
  return vcl::MessageDlg(kQuestion, vcl::TMsgDlgType::mtConfirmation, vcl::mbOK | vcl::mbCancel, 0);
}

TEST(MessageDlg, ConfirmationHasItsCaptionIconOkCancelAndIsCentredModal) {
  Seen seen;
  // Closing is only a way out here; the result is ignored, and the Answers test checks it.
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

// Windows 95's icons, in its 16 colours, 32 x 32 at every resolution.
TEST(MessageDlg, IconsAreWindows95sIn16ColoursAt32Pixels) {
  // The entries have no alpha, so a pixel is masked before the lookup: opaque red 0xFFFF0000 is
  // looked up as 0xFF0000.
  const std::set<QRgb> palette = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                  0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  for (QMessageBox::Icon kind :
       {QMessageBox::Critical, QMessageBox::Warning, QMessageBox::Question, QMessageBox::Information}) {
    const QImage image = win::MessageIcon(kind).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(image.size(), QSize(32, 32)) << kind;
    // Holds distinct colours, not pixels. Fully transparent pixels are skipped, and a partly
    // transparent one is collected even if its colour is in the palette.
    std::set<QRgb> others;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (const QRgb px = image.pixel(x, y); qAlpha(px) != 0 && (qAlpha(px) != 255 || !palette.count(px & 0xFFFFFF)))
          others.insert(px);
    EXPECT_TRUE(others.empty()) << kind << ": " << others.size() << " colours outside the 16, or half transparent";
  }
  // The label has to stay 32 pixels wide at both settings; scaled with the resolution, it would be
  // 48 at 144 ppi.
  for (int ppi : {96, 144}) {
    vcl::SetScreenPixelsPerInch(ppi);
    QSize shown;
    vcltest::WhenModal([&](QWidget* modal) {
      for (QLabel* l : modal->findChildren<QLabel*>())
        if (!l->pixmap().isNull()) shown = l->size();
      modal->close();
    });
    vcl::MessageDlg(kQuestion, vcl::TMsgDlgType::mtConfirmation, vcl::mbOK | vcl::mbCancel, 0);
    // Set back to 0 in each round, so that the chosen resolution does not carry over into later
    // tests.
    vcl::SetScreenPixelsPerInch(0);
    EXPECT_EQ(shown, QSize(32, 32)) << ppi << " ppi";
  }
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
         // One Tab moves from OK to Cancel, and Enter then presses the focused button, not the one
         // that had the focus at the start.
         vcltest::Key(f, Qt::Key_Tab);
         vcltest::Key(f, Qt::Key_Return);
       },
       vcl::mrCancel},
      {"Tab then Space",
       [](vcl::TForm* f) {
         // With two buttons the second Tab comes round to OK again, which Space presses.
         vcltest::Key(f, Qt::Key_Tab);
         vcltest::Key(f, Qt::Key_Tab);
         vcltest::Key(f, Qt::Key_Space);
       },
       vcl::mrOk},
  };
  for (const auto& c : cases) {
    // Passing a Seen also makes Ask wait for the window to become active before act sends its
    // keys.
    Seen seen;
    EXPECT_EQ(Ask(c.act, &seen), c.answer) << c.what;
    EXPECT_EQ(seen.focus, "") << "buttons carry no names; the focus is on a button";
  }
}

TEST(MessageDlg, FocusStartsOnOk) {
  QString focused;
  vcltest::WhenModal([&](QWidget* modal) {
    (void)QTest::qWaitForWindowActive(modal);
    // The button is identified by its caption, as it has no object name. If the focus is
    // elsewhere, focused stays empty and the check fails.
    if (auto* b = qobject_cast<vcl::TBitBtn*>(QApplication::focusWidget())) focused = b->text();
    modal->close();
  });
  vcl::MessageDlg(kQuestion, vcl::TMsgDlgType::mtConfirmation, vcl::mbOK | vcl::mbCancel, 0);
  EXPECT_EQ(focused, QStringLiteral("OK"));
}

TEST(MessageDlg, BlocksTheMainFormAndGivesItBackTheFocus) {
  vcltest::TestForm main;
  // The main form must be active first, or there would be no focus for the dialog to take and give
  // back.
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
