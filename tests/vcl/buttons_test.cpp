// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Bitmap buttons: glyphs by kind, where glyph and caption are painted, the
// Help kind's context lookup, presses by mouse and keyboard.
#include <QAccessible>
#include <QImage>
#include <algorithm>
#include <vector>

#include "platform/vcl/application.h"
#include "platform/vcl/glyphs.h"
#include "platform/win/help.h"
#include "platform/win/testing.h"
#include "test_form.h"

namespace {

using vcl::TBitBtn;
using vcl::TBitBtnKind;

// Colour classes that IsHue decides by how far a channel stands out, not by exact values, so a
// glyph may change its shade and still pass. Grey belongs to none of them, which lets the same
// test prove that a greyed glyph has lost its colour.
enum class Hue { Green, Red, Teal };

// Each hue asks for a minimum brightness and a lead of 40 or 60 over the weaker channels. For (0,
// 128, 0) green leads both others by 128, so it is Green. For (0, 128, 128) green has no lead over
// blue, so it is not Green but Teal. With r = g = b no lead exists and every hue fails.
bool IsHue(QRgb p, Hue hue) {
  const int r = qRed(p), g = qGreen(p), b = qBlue(p);
  switch (hue) {
    case Hue::Green: return g > 80 && g > r + 40 && g > b + 40;
    case Hue::Red: return r > 120 && r > g + 60 && r > b + 60;
    case Hue::Teal: return g > 60 && b > 60 && g > r + 40 && b > r + 40;
  }
  return false;
}

// Counts pixels that are both of the hue and more than half opaque. The alpha check comes first
// because a clear pixel may still carry colour values that nobody would see.
int CountHue(const QImage& image, Hue hue) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 128 && IsHue(image.pixel(x, y), hue)) ++n;
  return n;
}

TEST(BitBtnGlyph, EachKindHasItsColourAndAGreyedCopy) {
  const struct {
    TBitBtnKind kind;
    Hue hue;
  } kinds[] = {{TBitBtnKind::bkOK, Hue::Green},
               {TBitBtnKind::bkCancel, Hue::Red},
               {TBitBtnKind::bkHelp, Hue::Teal},
               {TBitBtnKind::bkRetry, Hue::Green}};
  // The trace adds the number of the kind to a failure, since all kinds share the same
  // expectations below.
  for (const auto& k : kinds) {
    SCOPED_TRACE(static_cast<int>(k.kind));
    const QImage normal = vcl::KindGlyph(k.kind).toImage();
    const QImage grey = vcl::KindGlyph(k.kind, true).toImage();
    EXPECT_EQ(normal.size(), QSize(18, 18));
    EXPECT_EQ(grey.size(), QSize(18, 18));
    // More than 12 pixels must have the hue, so a few stray coloured pixels are not enough, while
    // the greyed copy may have none at all.
    EXPECT_GT(CountHue(normal, k.hue), 12);
    EXPECT_EQ(CountHue(grey, k.hue), 0) << "the greyed copy has no colour";
    EXPECT_NE(normal, grey);
    // The corners stay clear, so the button face shows around the glyph.
    EXPECT_EQ(qAlpha(normal.pixel(0, 0)), 0);
  }
  // A custom button has no glyph of its own, and callers get a null pixmap for it rather than a
  // blank 18 by 18 one.
  EXPECT_TRUE(vcl::KindGlyph(TBitBtnKind::bkCustom).isNull());
}

TEST(BitBtnGlyph, RetryArrowsGoRoundTheCentre) {
  // Two arrows forming a circle: ink in every quadrant, none in the middle.
  const QImage g = vcl::KindGlyph(TBitBtnKind::bkRetry).toImage();
  // The index is (y >= 9) * 2 + (x >= 9): 0 top left, 1 top right, 2 bottom left, 3 bottom right.
  // The pixel (12, 4), for example, gives 0 * 2 + 1 = 1.
  int quadrant[4] = {0, 0, 0, 0};
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 18; ++x)
      if (qAlpha(g.pixel(x, y)) > 128) ++quadrant[(y >= 9) * 2 + (x >= 9)];
  for (int q : quadrant) EXPECT_GT(q, 3);
  EXPECT_LT(qAlpha(g.pixel(9, 9)), 64);
}

// One call of LayoutBitBtn and what it must return. A margin or spacing of -1 leaves that distance
// to the layout. The last two fields are the expected left edges of glyph and caption.
struct LayoutCase {
  int width, glyph, caption, margin, spacing;
  int glyphX, captionX;
};

TEST(BitBtnLayout, MarginAndSpacing) {
  // In the first row 94 - 20 - 40 leaves 34, half of it 17, so the caption starts at 37. In the
  // second the block is 18 + 4 + 50 = 72 wide and leaves 27, whose half is expected rounded up to
  // 14. The third simply adds 5 + 18 + 3 = 26. In the fourth 90 - 18 - 30 = 42 makes three gaps of
  // 14, and the caption starts at 14 + 18 + 14 = 46.
  const LayoutCase cases[] = {
      // margin 2, caption centred right of the glyph
      {94, 18, 40, 2, -1, 2, 2 + 18 + (94 - 20 - 40) / 2},
      // block of glyph, 4 pixels and caption centred
      {99, 18, 50, -1, 4, 14, 14 + 18 + 4},
      {94, 18, 40, 5, 3, 5, 26},
      // both -1: three equal gaps
      {90, 18, 30, -1, -1, 14, 46},
  };
  for (const LayoutCase& c : cases) {
    const vcl::TBitBtnLayout at = vcl::LayoutBitBtn(c.width, c.glyph, c.caption, c.margin, c.spacing);
    EXPECT_EQ(at.glyphX, c.glyphX) << c.margin << "/" << c.spacing;
    EXPECT_EQ(at.captionX, c.captionX) << c.margin << "/" << c.spacing;
  }
}

// Columns of the grabbed button that hold pixels of the given test.
template <class Pred>
std::pair<int, int> Columns(const QImage& image, Pred pred) {
  // Both ends stay -1 when no pixel passes the test, and callers use that as "not found".
  int first = -1, last = -1;
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      if (pred(image.pixel(x, y))) {
        if (first < 0) first = x;
        last = x;
        // One matching pixel settles the column. The break leaves only the loop over y, so the
        // scan goes on with the next x.
        break;
      }
  return {first, last};
}

TEST(BitBtnPaint, GlyphAndCaptionWhereTheLayoutPutsThem) {
  QWidget window;
  auto* b = new TBitBtn(&window);
  b->setGeometry(0, 0, 94, 50);
  b->setText(QStringLiteral("Save"));
  b->SetKind(TBitBtnKind::bkOK);
  b->SetMargin(2);
  b->SetSpacing(-1);
  // A pure blue caption can be told from the green glyph and from the black and grey of the face,
  // so each can be searched for by colour in the same picture.
  QPalette pal = b->palette();
  pal.setColor(QPalette::ButtonText, QColor(0, 0, 255));
  b->setPalette(pal);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The layout is in the button's own coordinates and is compared directly with columns of the
  // grabbed image, which takes one image pixel for each unit of the layout.
  const vcl::TBitBtnLayout at = b->Layout();
  EXPECT_EQ(at.glyphX, TBitBtn::kFaceInset + 2) << "the margin inside the frame and bevel";

  const QImage shot = b->grab().toImage();
  const auto green = Columns(shot, [](QRgb p) { return IsHue(p, Hue::Green); });
  EXPECT_GE(green.first, at.glyphX);
  EXPECT_LT(green.second, at.glyphX + 18);
  const auto blue = Columns(shot, [](QRgb p) { return qBlue(p) > 150 && qRed(p) < 100 && qGreen(p) < 100; });
  EXPECT_GE(blue.first, at.captionX);
  // This also rules out a missing caption: Columns would return -1 for both ends, and neither
  // would be greater.
  EXPECT_GT(blue.second, blue.first);
  EXPECT_GT(blue.first, green.second) << "caption right of the glyph";

  // The same button is grabbed again after disabling, so the glyph has to follow the enabled state
  // without SetKind being called anew.
  b->setEnabled(false);
  const QImage disabled = b->grab().toImage();
  EXPECT_EQ(Columns(disabled, [](QRgb p) { return IsHue(p, Hue::Green); }).first, -1)
      << "the greyed glyph while disabled";
}

TEST(BitBtn, ModalResultByKind) {
  TBitBtn b;
  const std::pair<TBitBtnKind, int> kinds[] = {{TBitBtnKind::bkOK, 1},
                                               {TBitBtnKind::bkCancel, 2},
                                               {TBitBtnKind::bkHelp, 0},
                                               {TBitBtnKind::bkRetry, 4},
                                               {TBitBtnKind::bkCustom, 0}};
  // One button goes through all the kinds, so each SetKind must replace the result of the kind
  // before. Help after Cancel, for instance, has to bring it from 2 back to 0.
  for (const auto& [kind, result] : kinds) {
    b.SetKind(kind);
    EXPECT_EQ(b.ModalResult(), result);
  }
}

// Collects the help requests made during its lifetime. The listener holds a pointer to this
// object, so a recorder must stay where it was built, and a copy would not receive anything.
struct HelpRecorder {
  std::vector<win::WinHelpCall> calls;
  HelpRecorder() {
    win::SetWinHelpListener([this](const win::WinHelpCall& c) { calls.push_back(c); });
  }
  // Without this the listener would go on writing into a vector that no longer exists.
  ~HelpRecorder() { win::SetWinHelpListener(nullptr); }
};

TEST(BitBtn, HelpKindOpensTheNearestContextInsteadOfTheHandler) {
  const struct {
    int button, panel, form;
    int topic;  // 0: the handler runs
  } cases[] = {{0, 0, 0, 0}, {33, 0, 0, 33}, {0, 44, 0, 44}, {0, 0, 55, 55}, {33, 44, 55, 33}};
  // Zero means "no context here" and passes the question on from button to panel to form. With 33,
  // 44 and 55 all set the button's own 33 wins; with only the form's 55 set, that one is used.
  for (const auto& c : cases) {
    // A new form for each case starts the handler counts at zero. The recorder is declared after
    // it and so is destroyed first.
    vcltest::TestForm form;
    HelpRecorder help;
    vcl::Application->SetHelpFile(QStringLiteral("VCLTEST-A.HLP"));
    form.HelpBtn->SetHelpContext(c.button);
    form.ButtonPanel->SetHelpContext(c.panel);
    form.SetHelpContext(c.form);
    form.HelpBtn->Press();
    if (c.topic) {
      ASSERT_EQ(help.calls.size(), 1u);
      EXPECT_EQ(help.calls[0].command, win::HELP_CONTEXT);
      EXPECT_EQ(help.calls[0].data, static_cast<unsigned long>(c.topic));
      EXPECT_EQ(help.calls[0].file, "VCLTEST-A.HLP");
      // Help and handler exclude each other: a topic found means no run of the handler, and no
      // topic means exactly one.
      EXPECT_EQ(form.calls["HelpBtn"], 0);
    } else {
      EXPECT_TRUE(help.calls.empty());
      EXPECT_EQ(form.calls["HelpBtn"], 1);
    }
  }
}

TEST(BitBtn, PressRunsTheHandlerOnceAndNeverCloses) {
  vcltest::TestForm form;
  ASSERT_TRUE(vcltest::ShowActive(&form));
  QTest::mouseClick(form.OKBtn, Qt::LeftButton);
  EXPECT_EQ(form.calls["OKBtn"], 1);
  // Space acts on the focused button, so Cancel needs the focus before the key is sent.
  form.CancelBtn->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(form.CancelBtn, Qt::Key_Space);
  EXPECT_EQ(form.calls["CancelBtn"], 1);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.ModalResult(), vcl::mrCancel) << "stored, without effect on a modeless form";
  // Neither the direct Press nor a mouse click may get through to the handler now, so the count
  // stays at the 1 from the first click.
  form.OKBtn->setEnabled(false);
  form.OKBtn->Press();
  QTest::mouseClick(form.OKBtn, Qt::LeftButton);
  EXPECT_EQ(form.calls["OKBtn"], 1);
}

TEST(BitBtn, AccessibleNameIsTheCaptionDescriptionTheHint) {
  vcltest::TestForm form;
  form.show();
  QAccessibleInterface* ai = QAccessible::queryAccessibleInterface(form.OKBtn);
  ASSERT_NE(ai, nullptr);
  EXPECT_EQ(ai->role(), QAccessible::Button);
  EXPECT_EQ(ai->text(QAccessible::Name), QStringLiteral("Save"));
  EXPECT_EQ(ai->text(QAccessible::Description), QStringLiteral("Save Configuration"));
  EXPECT_EQ(form.OKBtn->toolTip(), QStringLiteral("Save Configuration"));
  // The interface obtained earlier is asked again, so its state has to be read from the live
  // button.
  form.OKBtn->setEnabled(false);
  EXPECT_TRUE(ai->state().disabled);
}

}  // namespace

namespace {

// Whether the button's outermost ring of pixels is black all round: the
// default button's frame.
bool Framed(TBitBtn* b) {
  const QImage image = b->grab().toImage();
  const int w = image.width(), h = image.height();
  // The comparison is exact and includes the alpha byte, which qRgb sets to 255. One pixel of
  // another colour anywhere on the ring is enough for a false result.
  for (int x = 0; x < w; ++x)
    if (image.pixel(x, 0) != qRgb(0, 0, 0) || image.pixel(x, h - 1) != qRgb(0, 0, 0)) return false;
  for (int y = 0; y < h; ++y)
    if (image.pixel(0, y) != qRgb(0, 0, 0) || image.pixel(w - 1, y) != qRgb(0, 0, 0)) return false;
  return true;
}

// The black frame of Windows 95 is on the focused push button, else on the
// default one (kind OK), and on no other: it moves with the focus.
TEST(BitBtnLook, TheDefaultFrameFollowsTheFocus) {
  vcltest::TestForm form;
  ASSERT_TRUE(vcltest::ShowActive(&form));
  // The order matters: the focus passes through each button, then leaves them for the spin edit,
  // then returns. The last row also leaves OK focused and therefore framed, as the bevel checks
  // after the loop need it.
  const struct {
    QWidget* focus;
    std::vector<TBitBtn*> framed;
  } cases[] = {
      {form.OKBtn, {form.OKBtn}},     {form.CancelBtn, {form.CancelBtn}},
      {form.HelpBtn, {form.HelpBtn}}, {form.Delay, {form.OKBtn}},  // no push button focused: the default one
      {form.OKBtn, {form.OKBtn}},
  };
  for (const auto& c : cases) {
    c.focus->setFocus(Qt::TabFocusReason);
    for (TBitBtn* b : {form.OKBtn, form.CancelBtn, form.HelpBtn}) {
      // All three buttons are checked at every step, so a frame left behind on the button that had
      // the focus before is caught as well.
      const bool want = std::find(c.framed.begin(), c.framed.end(), b) != c.framed.end();
      EXPECT_EQ(Framed(b), want) << b->objectName().toStdString() << " with the focus on "
                                 << c.focus->objectName().toStdString();
      EXPECT_EQ(b->LooksDefault(), want);
    }
  }
  // Inside the frame, the raised bevel: white at the top left, black at the
  // bottom right; pressed, a dark grey line inside the frame.
  const QImage raised = form.OKBtn->grab().toImage();
  EXPECT_EQ(raised.pixel(1, 1), qRgb(255, 255, 255));
  EXPECT_EQ(raised.pixel(raised.width() - 2, raised.height() - 2), qRgb(0, 0, 0));
  // Cancel does not have the focus here, so its bevel begins at pixel (0, 0), where OK has its
  // black frame and starts the bevel only at (1, 1).
  const QImage plain = form.CancelBtn->grab().toImage();
  EXPECT_EQ(plain.pixel(0, 0), qRgb(255, 255, 255)) << "no frame: the bevel is outermost";
  // Sets the pressed look directly, without a mouse press, so no handler is involved. It is undone
  // as soon as the picture is taken.
  form.OKBtn->setDown(true);
  const QImage down = form.OKBtn->grab().toImage();
  form.OKBtn->setDown(false);
  EXPECT_EQ(down.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(down.pixel(1, 1), qRgb(128, 128, 128));
  EXPECT_EQ(down.pixel(down.width() - 2, down.height() - 2), qRgb(128, 128, 128));
}

}  // namespace

namespace {

// The glyphs are bitmaps in whole pixels: every pixel opaque or clear.
TEST(BitBtnGlyph, DrawnWithoutSmoothing) {
  for (TBitBtnKind kind : {TBitBtnKind::bkOK, TBitBtnKind::bkCancel, TBitBtnKind::bkHelp, TBitBtnKind::bkRetry}) {
    for (int size : {18, 22, 27}) {
      const QImage image = vcl::KindGlyph(kind, false, size).toImage();
      // Counts alpha values from 1 to 254, the ones that smoothed edges would leave. It has to be
      // zero at the scaled sizes 22 and 27 too, not only at 18.
      int partial = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          if (qAlpha(image.pixel(x, y)) != 0 && qAlpha(image.pixel(x, y)) != 255) ++partial;
      EXPECT_EQ(partial, 0) << static_cast<int>(kind) << " at " << size;
    }
  }
}

}  // namespace
