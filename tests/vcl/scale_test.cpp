// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Scaling the layout from the design screen (120 pixels per inch).
#include <QFontInfo>
#include <QFontMetrics>
#include <QProcess>
#include <QScreen>
#include <QToolButton>
#include <cmath>

#include "test_form.h"

namespace {

using vcltest::TestForm;

int MulDiv(int v, int num, int den) { return static_cast<int>(std::lround(static_cast<double>(v) * num / den)); }

int ZeroHeight(int pixels) {
  QFont f(QStringLiteral("System"));
  f.setPixelSize(pixels);
  return QFontMetrics(f).boundingRect(QStringLiteral("0")).height();
}

QRect Scaled(const QRect& r, int num, int den) {
  const int l = MulDiv(r.x(), num, den), t = MulDiv(r.y(), num, den);
  return QRect(l, t, MulDiv(r.x() + r.width(), num, den) - l, MulDiv(r.y() + r.height(), num, den) - t);
}

struct PpiScope {
  explicit PpiScope(int ppi) { vcl::SetScreenPixelsPerInch(ppi); }
  ~PpiScope() { vcl::SetScreenPixelsPerInch(0); }
};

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
  EXPECT_EQ(form.Delay->UpButton()->geometry().right(), form.Delay->width() - 1);
  EXPECT_EQ(form.Delay->UpButton()->width(), 15);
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

// A desktop at 120 ppi whose toolkit scales by 1.25 (Xft.dpi 120 under Qt
// 6): the layout keeps its device pixels. Qt fixes the ratio at start-up,
// so a child process of this test runs the check.
TEST(Scale, FractionalDeviceRatioKeepsTheDesignInDevicePixels) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.25"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("VCL_SCALE_CHILD"), QStringLiteral("1"));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ScaleChild.*")});
  ASSERT_TRUE(child.waitForFinished(120000));
  const QString output = QString::fromLocal8Bit(child.readAll());
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

TEST(ScaleChild, AtRatio125) {
  if (!qEnvironmentVariableIsSet("VCL_SCALE_CHILD")) GTEST_SKIP() << "run by Scale.FractionalDeviceRatio...";
  const QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_DOUBLE_EQ(screen->devicePixelRatio(), 1.25);
  EXPECT_EQ(vcl::ScreenPixelsPerInch(), 120);
  TestForm form;
  form.ScaleFromDesign();
  const double r = 1.25;
  EXPECT_NEAR(form.width() * r, 603, 1);
  EXPECT_NEAR(form.height() * r, 359, 1);
  const QRect ok = form.OKBtn->geometry();
  EXPECT_NEAR(ok.x() * r, 1, 1);
  EXPECT_NEAR(ok.y() * r, 7, 1);
  EXPECT_NEAR(ok.width() * r, 94, 1);
  EXPECT_NEAR(ok.height() * r, 50, 1);
  EXPECT_NEAR(form.A0->geometry().x() * r, 196, 1);
  // The font asks for 16 device pixels (12.8 Qt units, so a point size);
  // painting at the ratio renders it at that height.
  EXPECT_EQ(QFontInfo(form.font()).family(), QStringLiteral("IPAGothic"));
  EXPECT_NEAR(form.font().pointSizeF() * screen->logicalDotsPerInchY() / 72.0 * r, 16.0, 0.01);
  EXPECT_NEAR(form.GroupA->font().pointSizeF() * screen->logicalDotsPerInchY() / 72.0 * r, 16.0, 0.01)
      << "the children inherit it";
}

}  // namespace
