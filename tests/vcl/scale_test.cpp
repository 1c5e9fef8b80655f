// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Scaling the layout from the design screen (120 pixels per inch).
#include <QFontInfo>
#include <QFontMetrics>
#include <QProcess>
#include <QScreen>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "platform/vcl/glyphs.h"
#include "platform/vcl/scale.h"
#include "platform/vcl/testing.h"
#include "test_form.h"

namespace {

using vcltest::TestForm;

int MulDiv(int v, int num, int den) { return static_cast<int>(std::lround(static_cast<double>(v) * num / den)); }

int ZeroHeight(int pixels) {
  QFont f(QStringLiteral("System"));
  f.setPixelSize(pixels);
  return QFontMetrics(f).boundingRect(QStringLiteral("0")).height();
}

// Place and size each rounded on its own: both within half a pixel.
QRect Scaled(const QRect& r, int num, int den) {
  return QRect(MulDiv(r.x(), num, den), MulDiv(r.y(), num, den), MulDiv(r.width(), num, den),
               MulDiv(r.height(), num, den));
}

struct PpiScope {
  explicit PpiScope(int ppi) { vcl::SetScreenPixelsPerInch(ppi); }
  ~PpiScope() { vcl::SetScreenPixelsPerInch(0); }
};

// A control inside a panel lines up with one beside the panel where the
// layout lines them up: each edge is placed from the form, not from its
// parent's place already rounded.
TEST(Scale, NestedControlsLineUpWithTheirNeighbours) {
  for (int ppi : {96, 144, 168}) {
    PpiScope scope(ppi);
    TestForm form;
    std::vector<std::pair<QWidget*, QWidget*>> pairs;  // nested, beside
    for (int a = 1; a <= 9; ++a) {
      auto* panel = new vcl::TPanel(form.Page1);
      panel->setGeometry(a, 10 * a, 100, 9);
      auto* inner = new vcl::TPanel(panel);
      inner->setGeometry(a, 1, 50 + a, 5);
      auto* beside = new vcl::TPanel(form.Page1);
      beside->setGeometry(2 * a, 10 * a + 1, 50 + a, 5);
      pairs.emplace_back(inner, beside);
    }
    form.ScaleFromDesign();
    for (const auto& [inner, beside] : pairs) {
      const QRect a(inner->mapTo(&form, QPoint(0, 0)), inner->size());
      const QRect b(beside->mapTo(&form, QPoint(0, 0)), beside->size());
      EXPECT_EQ(a.left(), b.left()) << ppi << " ppi";
      EXPECT_EQ(a.right(), b.right()) << ppi << " ppi";
      EXPECT_EQ(a.top(), b.top()) << ppi << " ppi";
    }
  }
}

TEST(Scale, DesignScreenKeepsEveryNumber) {
  PpiScope ppi(120);
  TestForm form;
  form.A1->setProperty("fontHeight", -17);
  form.ScaleFromDesign();
  EXPECT_EQ(form.size(), QSize(603, 359));
  EXPECT_EQ(form.OKBtn->geometry(), QRect(1, 7, 94, 50));
  EXPECT_EQ(form.A0->geometry(), QRect(196, 29, 138, 21));
  EXPECT_EQ(form.Notebook->geometry(), QRect(0, 0, 499, 334));
  EXPECT_EQ(form.font().pixelSize(), 16);
  EXPECT_EQ(form.A1->font().pixelSize(), 17);
  EXPECT_EQ(form.A0->font().pixelSize(), 16) << "inherits the form font";
}

TEST(Scale, SmallerScreenScalesFontsThenGeometryByTheTextHeight) {
  PpiScope ppi(96);
  TestForm form;
  form.A1->setProperty("fontHeight", -17);
  form.A1->setFont(QFont(QStringLiteral("System"), -1, QFont::Bold));
  const QRect okDesign = form.OKBtn->geometry();
  const QRect a0Design = form.A0->geometry();
  const QRect delayDesign = form.Delay->geometry();
  form.ScaleFromDesign();

  const int formPixels = MulDiv(16, 96, 120);  // 13
  EXPECT_EQ(form.font().pixelSize(), formPixels);
  const int from = ZeroHeight(16), to = ZeroHeight(formPixels);
  ASSERT_LT(to, from);
  EXPECT_EQ(form.A1->font().pixelSize(), MulDiv(17, to, from));
  EXPECT_TRUE(form.A1->font().bold()) << "the control's own font keeps its style";
  EXPECT_EQ(form.OKBtn->geometry(), Scaled(okDesign, to, from));
  EXPECT_EQ(form.A0->geometry(), Scaled(a0Design, to, from)) << "inside a group box on a page";
  EXPECT_EQ(form.Delay->geometry(), Scaled(delayDesign, to, from));
  EXPECT_EQ(form.size(), QSize(MulDiv(603, to, from), MulDiv(359, to, from)));
  EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "still a fixed size";
  // Pages fill the notebook; the spin edit places its own arrows.
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.Page0->geometry(), form.Notebook->contentsRect());
  EXPECT_EQ(form.Delay->UpButton()->geometry().right(), form.Delay->width() - 3);
  EXPECT_EQ(form.Delay->UpButton()->width(), 12) << "15 layout pixels at 96 ppi";
  // Only once.
  const QRect once = form.OKBtn->geometry();
  form.ScaleFromDesign();
  EXPECT_EQ(form.OKBtn->geometry(), once);
}

TEST(Scale, LargerScreenGrowsTheLayout) {
  PpiScope ppi(192);
  TestForm form;
  form.ScaleFromDesign();
  EXPECT_EQ(form.font().pixelSize(), MulDiv(16, 192, 120));
  const int from = ZeroHeight(16), to = ZeroHeight(MulDiv(16, 192, 120));
  EXPECT_EQ(form.size(), QSize(MulDiv(603, to, from), MulDiv(359, to, from)));
  EXPECT_GT(form.width(), 900);
}

TEST(Scale, FirstShowScalesAFormThatWasNotScaled) {
  PpiScope ppi(96);
  TestForm form;
  EXPECT_FALSE(form.Scaled());
  form.show();
  EXPECT_TRUE(form.Scaled());
  EXPECT_EQ(form.font().pixelSize(), 13);
  EXPECT_LT(form.width(), 603);
}

// The spin arrows are 15 layout pixels wide at every scale.
TEST(Scale, SpinArrowsScaleWithTheLayout) {
  for (const auto& [ppi, width] : {std::pair{96, 12}, std::pair{120, 15}, std::pair{240, 30}}) {
    PpiScope scope(ppi);
    TestForm form;
    form.ScaleFromDesign();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.Delay->UpButton()->width(), width) << ppi << " ppi";
    EXPECT_EQ(form.Delay->UpButton()->geometry().right(), form.Delay->width() - 3) << "inside the 2-pixel frame";
    EXPECT_EQ(form.Delay->DownButton()->width(), width);
  }
}

// A desktop whose toolkit scales by a device pixel ratio (Xft.dpi 120 is
// 1.25 under Qt 6): the layout keeps its device pixels, within one, and the
// glyphs are drawn at device pixels, one image pixel to one screen pixel.
// Qt fixes the ratio at start-up, so a child process of this test runs the
// check at each ratio.
TEST(Scale, DeviceRatiosKeepTheDesignInDevicePixels) {
  for (const char* ratio : {"1.25", "1.5", "2"}) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(ratio));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VCL_SCALE_CHILD"), QString::fromLatin1(ratio));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ScaleChild.*")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << ratio << "\n" << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
  }
}

TEST(ScaleChild, AtTheRatioGiven) {
  if (!qEnvironmentVariableIsSet("VCL_SCALE_CHILD"))
    GTEST_SKIP() << "a step of Scale.DeviceRatios, which runs it at each device pixel ratio";
  const double r = qEnvironmentVariable("VCL_SCALE_CHILD").toDouble();
  const QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_DOUBLE_EQ(screen->devicePixelRatio(), r);
  const int ppi = vcl::ScreenPixelsPerInch();
  EXPECT_EQ(ppi, static_cast<int>(std::lround(96 * r)));
  TestForm form;
  form.ScaleFromDesign();
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const double scale = form.DesignScale();  // device pixels per layout pixel
  EXPECT_EQ(scale, static_cast<double>(ZeroHeight(MulDiv(16, ppi, 120))) / ZeroHeight(16));
  struct Expect {
    const QWidget* w;
    QRect design;
  };
  const Expect rects[] = {
      {form.OKBtn, QRect(1, 7, 94, 50)},           {form.CancelBtn, QRect(1, 64, 94, 33)},
      {form.Delay, QRect(0, 205, 70, 41)},         {form.TabSet, QRect(0, 334, 603, 25)},
      {form.A0, QRect(196, 29, 138, 21)},          {form.GroupB, QRect(29, 98, 412, 60)},
      {form.ButtonPanel, QRect(499, 0, 104, 334)},
  };
  for (const Expect& e : rects) {
    const QRect g = e.w->geometry();
    const std::string name = e.w->objectName().toStdString();
    EXPECT_NEAR(g.x() * r, e.design.x() * scale, 1) << name;
    EXPECT_NEAR(g.y() * r, e.design.y() * scale, 1) << name;
    EXPECT_NEAR(g.width() * r, e.design.width() * scale, 1) << name;
    EXPECT_NEAR(g.height() * r, e.design.height() * scale, 1) << name;
  }
  EXPECT_NEAR(form.width() * r, 603 * scale, 1);
  EXPECT_NEAR(form.height() * r, 359 * scale, 1);
  EXPECT_NEAR(form.Delay->UpButton()->width() * r, 15 * scale, 1);
  if (r == 1.25) {
    EXPECT_EQ(form.Delay->UpButton()->width() * r, 15) << "15 device pixels at 120 ppi";
  }
  // The font asks for 16 device pixels at 120 ppi (12.8 Qt units, so a
  // point size); painting at the ratio renders it at that height.
  EXPECT_EQ(QFontInfo(form.font()).family(), QStringLiteral("IPAGothic"));
  const double fontPixels = MulDiv(16, ppi, 120);
  EXPECT_NEAR(form.font().pointSizeF() * screen->logicalDotsPerInchY() / 72.0 * r, fontPixels, 0.01);
  EXPECT_NEAR(form.GroupA->font().pointSizeF() * screen->logicalDotsPerInchY() / 72.0 * r, fontPixels, 0.01)
      << "the children inherit it";

  // Each glyph appears in the button pixel for pixel as drawn at its size
  // (with the focus elsewhere: its dotted frame may cross a glyph).
  form.Delay->setFocus();
  for (vcl::TBitBtn* b : {form.OKBtn, form.CancelBtn, form.HelpBtn}) {
    const QImage glyph = vcl::KindGlyph(b->Kind(), false, static_cast<int>(std::lround(18 * scale)))
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(b->Glyph().size(), glyph.size());
    const QImage shot = b->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shot.width(), static_cast<int>(std::ceil(b->width() * r - 1e-9)));
    // Find the glyph's opaque pixels in the shot: the best offset matches all.
    int bestMatches = -1;
    int opaque = 0;
    for (int y = 0; y < glyph.height(); ++y)
      for (int x = 0; x < glyph.width(); ++x) opaque += qAlpha(glyph.pixel(x, y)) == 255;
    ASSERT_GT(opaque, 20);
    for (int oy = 0; oy + glyph.height() <= shot.height(); ++oy) {
      for (int ox = 0; ox + glyph.width() <= shot.width() && ox < shot.width() / 2; ++ox) {
        int matches = 0;
        for (int y = 0; y < glyph.height(); ++y)
          for (int x = 0; x < glyph.width(); ++x)
            if (qAlpha(glyph.pixel(x, y)) == 255 && shot.pixel(ox + x, oy + y) == glyph.pixel(x, y)) ++matches;
        bestMatches = std::max(bestMatches, matches);
      }
    }
    EXPECT_EQ(bestMatches, opaque) << b->objectName().toStdString() << ": resampled";
  }
}

}  // namespace
