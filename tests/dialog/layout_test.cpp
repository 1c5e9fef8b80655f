// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The form as built from its layout, before anything is loaded into it:
// every control's class, parent, place, texts, help context, tab order,
// font and initial state, at the design screen of 120 pixels per inch.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>
#include <memory>
#include <set>

#include "harness.h"
#include "platform/vcl/scale.h"
#include "platform/vcl/testing.h"

namespace {

using namespace dialogtest;

// Checks the form against a table of expected controls, first as the constructor leaves it and
// then as shown. The LayoutTest tests build the dialog directly and compare it with kControls and
// kChildOrder, then check what the tables cannot hold: frame, button kinds, member pointers and
// bound events. The LayoutShownTest tests go through OpenDialog instead, because clipping and page
// sizes are judged on a visible window. A change to the form's layout has to be made in the tables
// as well.
constexpr int kNone = -1;  // no such property (labels have no tab order or help context)

// One expected control. Three fields can switch their check off: an invalid geometry (the pages'
// empty braces), a null colour, and kNone in checked. help and tab are compared in every row;
// kNone there demands that the property is missing, which is not the same as a property holding 0.
struct Control {
  const char* name;
  const char* cls;
  const char* parent;
  QRect geometry;
  const char* caption;  // text, title, page caption
  const char* hint;
  int help;
  int tab;
  int fontPx;          // effective pixel size
  const char* colour;  // own text colour, or nullptr
  bool bold;
  bool underline;
  int checked;  // radio buttons and check box: 0/1; else kNone
};

const char* const kBlack = "#000000";

// One row a control, as the form lays it out: kept as a table.
// clang-format off
// Group boxes of the option pages: caption font "System" -17, black, bold.
#define GROUP(n, parent, x, y, w, h, cap, key, help, tab) \
  {n, "vcl::TGroupBox", parent, {x, y, w, h}, cap, key, help, tab, 17, kBlack, true, false, kNone}
// A radio button inside a group box. Its y and height are fixed here, and it is not bold although
// the caption of its group is.
#define RADIO(n, parent, x, w, cap, hint, help, tab, checked) \
  {n, "vcl::TRadioButton", parent, {x, 29, w, 21}, cap, hint, help, tab, 17, kBlack, false, false, checked}
// A start menu entry. It is a child of Page0, not of Panel4, which lies behind it. It starts
// unchecked, so the layout alone selects none of the eight.
#define BM(n, y, w, h, cap, hint, tab) \
  {n, "vcl::TRadioButton", "Page0", {59, y, w, h}, cap, hint, 4000, tab, 16, nullptr, false, false, 0}

// Names must be unique, as widgets are looked up by name alone. Places are relative to the parent:
// GroupBox13 at (20, 10) in Panel3, itself at (10, 20), lies at (30, 30) on Page3. Tab numbers
// start from 0 again in each parent and need not follow the order of creation: on Page1, GroupBox1
// has 0 although two groups are created before it.
const Control kControls[] = {
    {"ButtonPanel", "vcl::TPanel", "MultPageDlg", {499, 0, 104, 334}, "", "", 0, 0, 16, nullptr, false, false, kNone},
    {"TabSet", "vcl::TTabSet", "MultPageDlg", {0, 334, 603, 25}, "", "", kNone, 1, 16, nullptr, false, false, kNone},
    {"Notebook", "vcl::TNotebook", "MultPageDlg", {0, 0, 499, 334}, "", "", 0, 2, 16, nullptr, false, false, kNone},

    {"Label1", "vcl::TLabel", "ButtonPanel", {0, 137, 127, 24}, "WindowsVersion", "Windows Version", kNone, kNone, 16, nullptr, false, false, kNone},
    {"Label3", "vcl::TLabel", "ButtonPanel", {0, 176, 91, 24}, "BootDelay:", "BootMenuDelay", kNone, kNone, 16, nullptr, false, false, kNone},
    {"Label2", "vcl::TLabel", "ButtonPanel", {49, 244, 43, 24}, "(sec)", "", kNone, kNone, 16, nullptr, false, false, kNone},
    {"OKBtn", "vcl::TBitBtn", "ButtonPanel", {1, 7, 94, 50}, "Save", "Save Configuration", 6000, 0, 17, "#0000ff", false, false, kNone},
    {"CancelBtn", "vcl::TBitBtn", "ButtonPanel", {1, 64, 94, 33}, "Cancel", "Quit Configuration Menu", 7000, 1, 17, "#800000", false, false, kNone},
    {"HelpBtn", "vcl::TBitBtn", "ButtonPanel", {1, 100, 94, 33}, "Help", "Show Help", 0, 2, 16, nullptr, false, false, kNone},
    {"BootMenuDelay", "vcl::TSpinEdit", "ButtonPanel", {0, 205, 70, 41}, "", "BootMenuDelay=n", 15, 3, 16, nullptr, false, false, kNone},
    {"BitBtn1", "vcl::TBitBtn", "ButtonPanel", {0, 274, 99, 50}, "Reboot", "Reboot System", 11000, 4, 15, "#008000", false, false, kNone},
    {"IsIBM", "vcl::TCheckBox", "ButtonPanel", {8, 256, 17, 17}, "", "", 0, 5, 16, nullptr, false, false, 0},

    {"Page0", "vcl::TPage", "Notebook", {}, "Windows 95 Startup Menu", "", 4000, kNone, 16, nullptr, false, false, kNone},
    {"Page1", "vcl::TPage", "Notebook", {}, "Menu", "", 12000, kNone, 16, nullptr, false, false, kNone},
    {"Page2", "vcl::TPage", "Notebook", {}, "Drive", "", 13000, kNone, 16, nullptr, false, false, kNone},
    {"Page3", "vcl::TPage", "Notebook", {}, "Others", "", 14000, kNone, 16, nullptr, false, false, kNone},

    {"Panel4", "vcl::TPanel", "Page0", {10, 20, 470, 294}, "", "", 5000, 8, 16, nullptr, false, false, kNone},
    {"Label4", "vcl::TLabel", "Panel4", {20, 10, 303, 24}, "Microsoft Windows 95 Startup menu ", "", kNone, kNone, 17, kBlack, false, true, kNone},
    BM("BM1", 59, 118, 30, "1. Normal", "標準ブート", 0),
    BM("BM2", 88, 255, 31, "2. Logged(\\BOOTLOG.TXT)", "標準ブート ＋ BootLog.txt 記録", 1),
    BM("BM3", 117, 148, 31, "3. Safe mode", "セーフモード", 2),
    BM("BM4", 147, 324, 30, "4. Safe mode with network support", "セーフモード ＋ ネットワーク機能ON", 3),
    BM("BM5", 176, 284, 31, "5. Step-by-Step confirmation", "Step-by-Step 起動", 4),
    BM("BM6", 205, 236, 31, "6. Command prompt only", "95 Command Prompt 起動", 5),
    BM("BM7", 235, 372, 30, "7. Safe mode with command prompt only", "セーフモードで 95 Command Prompt 起動", 6),
    BM("BM8", 264, 294, 31, "8. Previous version of MS-DOS", "Windows95 以前の MS-DOS で起動", 7),

    {"Panel1", "vcl::TPanel", "Page1", {10, 20, 470, 294}, "", "", 0, 4, 16, nullptr, false, false, kNone},
    GROUP("GroupBox5", "Page1", 29, 29, 412, 60, "起動モード", "BootWin", 15000, 2),
    RADIO("BootWin1", "GroupBox5", 29, 138, "Windows95", "BootWin=1", 15000, 0, 1),
    RADIO("BootWin0", "GroupBox5", 196, 138, "以前のDOS", "BootWin=0", 15000, 1, 0),
    GROUP("GroupBox4", "Page1", 29, 98, 412, 60, "起動メニュー", "BootMenu", 16000, 1),
    RADIO("BootMenu1", "GroupBox4", 29, 138, "表示", "BootMenu=1", 16000, 0, 1),
    RADIO("BootMenu0", "GroupBox4", 196, 138, "非表示", "BootMenu=0", 16000, 1, 0),
    GROUP("GroupBox1", "Page1", 29, 166, 412, 60, "ファンクションキー", "BootKeys", 17000, 0),
    RADIO("BootKeys1", "GroupBox1", 29, 138, "有効", "BootKeys=1", 17000, 0, 1),
    RADIO("BootKeys0", "GroupBox1", 196, 138, "無効", "BootKeys=0", 17000, 1, 0),
    GROUP("GroupBox6", "Page1", 29, 235, 412, 60, "Windows95", "BootGUI", 18000, 3),
    RADIO("BootGUI1", "GroupBox6", 29, 158, "Windows95起動", "BootGUI=1", 18000, 0, 1),
    RADIO("BootGUI0", "GroupBox6", 196, 177, "Command Prompt", "BootGUI=0", 18000, 1, 0),

    {"Panel2", "vcl::TPanel", "Page2", {10, 20, 470, 294}, "", "", 0, 4, 16, nullptr, false, false, kNone},
    GROUP("GroupBox2", "Page2", 29, 29, 412, 60, "ドライブスペースドライバ読込", "DrvSpace", 19000, 0),
    RADIO("DrvSpace1", "GroupBox2", 29, 138, "有効", "DrvSpace=1", 19000, 0, 1),
    RADIO("DrvSpace0", "GroupBox2", 196, 138, "無効", "DrvSpace=0", 19000, 1, 0),
    GROUP("GroupBox3", "Page2", 29, 98, 412, 60, "ダブルスペースドライバ読込", "DblSpace", 20000, 1),
    RADIO("DblSpace1", "GroupBox3", 29, 138, "有効", "DblSpace=1", 20000, 0, 1),
    RADIO("DblSpace0", "GroupBox3", 196, 138, "無効", "DblSpace=0", 20000, 1, 0),
    GROUP("GroupBox7", "Page2", 29, 166, 412, 60, "DoubleBuffer", "DoubleBuffer", 21000, 2),
    RADIO("DoubleBuffer1", "GroupBox7", 29, 138, "有効", "DoubleBuffer=1", 21000, 0, 0),
    RADIO("DoubleBuffer0", "GroupBox7", 196, 138, "無効", "DoubleBuffer=0", 21000, 1, 1),
    GROUP("GroupBox8", "Page2", 29, 235, 412, 60, "ネットワーク", "Network", 22000, 3),
    RADIO("NetWork1", "GroupBox8", 29, 138, "有効", "Network=1", 22000, 0, 0),
    RADIO("NetWork0", "GroupBox8", 196, 138, "無効", "Network=0", 22000, 1, 1),

    {"Panel3", "vcl::TPanel", "Page3", {10, 20, 470, 294}, "", "", 0, 3, 16, nullptr, false, false, kNone},
    GROUP("GroupBox13", "Panel3", 20, 10, 411, 60, "起動ロゴ", "Logo", 23000, 0),
    RADIO("Logo1", "GroupBox13", 29, 70, "表示", "Logo=1", 23000, 0, 1),
    RADIO("Logo0", "GroupBox13", 196, 89, "非表示", "Logo=0", 23000, 1, 0),
    GROUP("GroupBox10", "Page3", 29, 98, 412, 60, "起動の警告", "BootWarn", 24000, 0),
    RADIO("BootWarn1", "GroupBox10", 29, 70, "表示", "BootWarn=1", 24000, 0, 1),
    RADIO("BootWarn0", "GroupBox10", 196, 89, "非表示", "BootWarn=0", 24000, 1, 0),
    GROUP("GroupBox11", "Page3", 29, 166, 412, 60, "Command.com,Drvspace.bin共有ﾒﾓﾘ ﾄｯﾌﾟ", "LoadTop", 25000, 1),
    RADIO("LoadTop1", "GroupBox11", 29, 138, "ロードする", "LoadTop=1", 25000, 0, 1),
    RADIO("LoadTop0", "GroupBox11", 196, 138, "ロードしない", "LoadTop=0", 25000, 1, 0),
    GROUP("GroupBox12", "Page3", 29, 235, 412, 69, "ロゴ (\"Starting Windows 95\") 待機秒数", "BootDelay", 0, 2),
    // 40 high, not 41: at 41 it would overrun its 69-pixel group by one.
    {"BootDelay", "vcl::TSpinEdit", "GroupBox12", {29, 29, 70, 40}, "", "BootDelay=n", 26000, 0, 17, kBlack, false, false, kNone},
};
// clang-format on

// Back to front, as created.
const std::map<QString, QStringList> kChildOrder = {
    {"MultPageDlg", {"ButtonPanel", "TabSet", "Notebook"}},
    {"ButtonPanel",
     {"Label1", "Label3", "Label2", "OKBtn", "CancelBtn", "HelpBtn", "BootMenuDelay", "BitBtn1", "IsIBM"}},
    {"Notebook", {"Page0", "Page1", "Page2", "Page3"}},  // in page order
    {"Page0", {"Panel4", "BM1", "BM2", "BM3", "BM4", "BM5", "BM6", "BM7", "BM8"}},
    {"Page1", {"Panel1", "GroupBox5", "GroupBox4", "GroupBox1", "GroupBox6"}},
    {"Page2", {"Panel2", "GroupBox2", "GroupBox3", "GroupBox7", "GroupBox8"}},
    {"Page3", {"Panel3", "GroupBox10", "GroupBox11", "GroupBox12"}},
    {"Panel3", {"GroupBox13"}},
    {"Panel4", {"Label4"}},
    {"Panel1", {}},
    {"Panel2", {}},
};

// Each class keeps its caption in another place. Panels, spin edits, the tab set and the notebook
// match no branch and give an empty string, which their rows expect.
QString CaptionOf(QWidget* w) {
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* p = qobject_cast<vcl::TPage*>(w)) return p->Caption();
  return {};
}

int IntProperty(QWidget* w, const char* name) {
  // Qt returns an invalid QVariant for a property the widget does not have. That becomes kNone, so
  // a missing property and a stored -1 read alike.
  const QVariant v = w->property(name);
  return v.isValid() ? v.toInt() : kNone;
}

// Holds a dialog that is constructed directly, not through OpenDialog: OnCreate and OnShow have
// not run, so the tests see the layout's own values and not those of an options file.
class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the construction, so that the form is laid out at this scale.
    vcl::SetScreenPixelsPerInch(120);
    dlg = std::make_unique<TMultPageDlg>();
  }
  // Declared before dlg and so destroyed after it; C: stays mounted until the dialog is gone.
  Machine machine;
  std::unique_ptr<TMultPageDlg> dlg;
};

TEST_F(LayoutTest, EveryControlAsDesigned) {
  // The trace names the control in each failure. A missing widget or parent ends the test, as
  // later checks need the pointer; other mismatches are reported and the loop goes on.
  for (const Control& c : kControls) {
    SCOPED_TRACE(c.name);
    QWidget* w = dlg->findChild<QWidget*>(QString::fromLatin1(c.name));
    ASSERT_NE(w, nullptr);
    // Compares the exact class, namespace included, so a subclass or the plain Qt base would fail.
    EXPECT_STREQ(w->metaObject()->className(), c.cls);
    ASSERT_NE(w->parentWidget(), nullptr);
    EXPECT_EQ(w->parentWidget()->objectName(), QString::fromLatin1(c.parent));
    // Pages take their place when the notebook is first laid out.
    if (c.geometry.isValid()) {
      EXPECT_EQ(w->geometry(), c.geometry);
    }
    EXPECT_EQ(CaptionOf(w), QString::fromUtf8(c.caption));
    EXPECT_EQ(w->property("hint").toString(), QString::fromUtf8(c.hint));
    EXPECT_EQ(IntProperty(w, "helpContext"), c.help);
    EXPECT_EQ(IntProperty(w, "tabOrder"), c.tab);
    // font() is the resolved font: a control that sets none shows what it inherits, such as the
    // form's 16 pixels.
    EXPECT_EQ(w->font().pixelSize(), c.fontPx);
    EXPECT_EQ(w->font().family(), QStringLiteral("System"));
    EXPECT_EQ(w->font().bold(), c.bold);
    EXPECT_EQ(w->font().underline(), c.underline);
    if (c.colour) {
      const QColor want(QString::fromLatin1(c.colour));
      // The palette role that holds the text colour differs by class: ButtonText for OKBtn, Text
      // for BootDelay, WindowText for GroupBox5. Radio buttons derive from QAbstractButton too but
      // are checked by WindowText, hence the exclusion.
      const QPalette::ColorRole role = qobject_cast<QAbstractButton*>(w) && !qobject_cast<QRadioButton*>(w)
                                           ? QPalette::ButtonText
                                           : (qobject_cast<vcl::TSpinEdit*>(w) ? QPalette::Text : QPalette::WindowText);
      EXPECT_EQ(w->palette().color(QPalette::Active, role), want);
    }
    if (c.checked != kNone) {
      // The cast is not null for the rows as they stand, since only radio buttons and the check
      // box carry 0 or 1.
      EXPECT_EQ(qobject_cast<QAbstractButton*>(w)->isChecked(), c.checked == 1);
    }
    EXPECT_TRUE(w->isEnabledTo(w->parentWidget()));
  }
}

TEST_F(LayoutTest, ChildrenBackToFront) {
  std::set<QString> known;
  // Widgets that a control makes for its own use are not in the table; this set filters them out
  // below.
  for (const Control& c : kControls) known.insert(QString::fromLatin1(c.name));
  for (const auto& [parentName, want] : kChildOrder) {
    SCOPED_TRACE(parentName.toStdString());
    // findChild searches below the dialog only, so the form itself is picked apart from the rest.
    QWidget* parent = parentName == "MultPageDlg" ? dlg.get() : dlg->findChild<QWidget*>(parentName);
    ASSERT_NE(parent, nullptr);
    QStringList got;
    // Pages are read by index, because children() follows the stacking order, which changes when a
    // page is raised.
    if (auto* notebook = qobject_cast<vcl::TNotebook*>(parent)) {
      for (int i = 0; i < notebook->count(); ++i) got << notebook->widget(i)->objectName();
    } else {
      // Qt appends a new child and puts it on top, so children() runs from back to front. The
      // order matters where siblings overlap: Panel4 covers the area of BM1 to BM8 and has to stay
      // behind them.
      for (QObject* o : parent->children()) {
        if (o->isWidgetType() && known.count(o->objectName())) got << o->objectName();
      }
    }
    EXPECT_EQ(got, want);
  }
}

// Covers what the table has no column for: window, focus, tabs and pages, button kinds, spin
// limits and bevels.
TEST_F(LayoutTest, FormFrameAndButtons) {
  EXPECT_EQ(dlg->objectName(), QStringLiteral("MultPageDlg"));
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Tovaki"));
  EXPECT_EQ(dlg->size(), QSize(603, 359));
  EXPECT_EQ(dlg->font().pixelSize(), 16);
  EXPECT_EQ(dlg->font().family(), QStringLiteral("System"));
  EXPECT_EQ(dlg->HelpContext(), 0);
  EXPECT_EQ(dlg->ActiveControl(), dlg->OKBtn);

  // Three tabs against four pages is the state before OnCreate. On a dialog from OpenDialog, the
  // tests click tabs 0 to 3 to reach Page0 to Page3.
  EXPECT_EQ(dlg->TabSet->Tabs(), (QStringList{"Menu", "Drive", "Others"}));
  EXPECT_EQ(dlg->TabSet->TabIndex(), 0);
  EXPECT_EQ(dlg->Notebook->PageIndex(), 0);
  EXPECT_EQ(dlg->Notebook->Pages(), (QStringList{"Windows 95 Startup Menu", "Menu", "Drive", "Others"}));

  struct Btn {
    vcl::TBitBtn* b;
    vcl::TBitBtnKind kind;
    int margin, spacing;
  };
  for (const Btn& b :
       {Btn{dlg->OKBtn, vcl::TBitBtnKind::bkOK, 2, -1}, Btn{dlg->CancelBtn, vcl::TBitBtnKind::bkCancel, 2, -1},
        Btn{dlg->HelpBtn, vcl::TBitBtnKind::bkHelp, 2, -1}, Btn{dlg->BitBtn1, vcl::TBitBtnKind::bkRetry, -1, 4}}) {
    SCOPED_TRACE(b.b->objectName().toStdString());
    EXPECT_EQ(b.b->Kind(), b.kind);
    EXPECT_EQ(b.b->Margin(), b.margin);
    EXPECT_EQ(b.b->Spacing(), b.spacing);
  }

  EXPECT_EQ(dlg->BootMenuDelay->Text(), QStringLiteral("0"));
  EXPECT_TRUE(dlg->BootMenuDelay->EditorEnabled());
  EXPECT_EQ(dlg->BootDelay->Text(), QStringLiteral("2"));
  EXPECT_FALSE(dlg->BootDelay->EditorEnabled());
  // Both limits are 0 while BootDelay shows 2, so equal limits do not hold the value to 0.
  for (vcl::TSpinEdit* s : {dlg->BootMenuDelay, dlg->BootDelay}) {
    EXPECT_EQ(s->MinValue(), 0);
    EXPECT_EQ(s->MaxValue(), 0);
    EXPECT_EQ(s->Increment(), 1);
  }

  // isVisible would be false for every control of a dialog that is not shown; isVisibleTo tells
  // whether IsIBM would appear along with it.
  EXPECT_FALSE(dlg->IsIBM->isVisibleTo(dlg.get()));
  EXPECT_FALSE(dlg->IsIBM->Checked());

  EXPECT_EQ(dlg->ButtonPanel->BevelOuter(), 0);
  EXPECT_EQ(dlg->Panel4->BevelOuter(), 1);
  for (vcl::TPanel* p : {dlg->Panel1, dlg->Panel2, dlg->Panel3}) {
    EXPECT_EQ(p->BevelOuter(), 2);
    EXPECT_EQ(p->BevelWidth(), 1);
  }
}

// No control is cut off by its parent, nor a label's text, set down in its
// cell as the design face's, by the label's own bottom, on the design
// screen and on the common smaller and larger ones.
TEST(LayoutShownTest, NothingIsClipped) {
  for (int ppi : {120, 96, 144}) {
    vcl::SetScreenPixelsPerInch(ppi);
    Machine machine;
    TMultPageDlg* dlg = OpenDialog();
    for (QWidget* w : dlg->findChildren<QWidget*>()) {
      // Skips the pages and inner widgets that have no tabOrder. Labels have none either, so they
      // are let in by class.
      if (!w->property("tabOrder").isValid() && !qobject_cast<QLabel*>(w)) continue;
      const QWidget* parent = w->parentWidget();
      // rect() starts at (0, 0) in the parent's own coordinates, which geometry() uses too. By the
      // design figures, BitBtn1 ends at 274 + 50 = 324, inside the 334 of ButtonPanel.
      EXPECT_TRUE(parent->rect().contains(w->geometry()))
          << ppi << " ppi: " << w->objectName().toStdString() << " in " << parent->objectName().toStdString();
      if (qobject_cast<vcl::TLabel*>(w)) {
        EXPECT_LE(w->sizeHint().height(), w->height()) << ppi << " ppi: " << w->objectName().toStdString();
      }
    }
    CloseDialog();
  }
  vcl::SetScreenPixelsPerInch(0);
}

// Each page fills the notebook once it is shown.
TEST(LayoutShownTest, PagesFillTheNotebook) {
  Machine machine;
  TMultPageDlg* dlg = OpenDialog();
  // Each tab is clicked before its page is measured, since a page not yet shown may still have no
  // place. The geometry is relative to the notebook, hence (0, 0) with the notebook's own 499 by
  // 334.
  for (int i = 0; i < 4; ++i) {
    ClickTab(*dlg, i);
    EXPECT_EQ(dlg->Notebook->Page(i)->geometry(), QRect(0, 0, 499, 334)) << i;
  }
}

TEST_F(LayoutTest, MembersNameTheirControls) {
  // Ties each member pointer of the form to the object name it should carry, which catches two
  // members swapped, say BootWin1 and BootWin0. The list is built inside the test because the
  // pointers exist only once SetUp has made the dialog.
  const std::vector<std::pair<QWidget*, const char*>> members = {
      {dlg->ButtonPanel, "ButtonPanel"},
      {dlg->TabSet, "TabSet"},
      {dlg->Notebook, "Notebook"},
      {dlg->OKBtn, "OKBtn"},
      {dlg->CancelBtn, "CancelBtn"},
      {dlg->HelpBtn, "HelpBtn"},
      {dlg->GroupBox1, "GroupBox1"},
      {dlg->BootKeys1, "BootKeys1"},
      {dlg->BootKeys0, "BootKeys0"},
      {dlg->GroupBox4, "GroupBox4"},
      {dlg->GroupBox5, "GroupBox5"},
      {dlg->BootWin1, "BootWin1"},
      {dlg->BootWin0, "BootWin0"},
      {dlg->BootMenu1, "BootMenu1"},
      {dlg->BootMenu0, "BootMenu0"},
      {dlg->GroupBox6, "GroupBox6"},
      {dlg->BootGUI1, "BootGUI1"},
      {dlg->Panel1, "Panel1"},
      {dlg->Label1, "Label1"},
      {dlg->Label3, "Label3"},
      {dlg->Label2, "Label2"},
      {dlg->GroupBox2, "GroupBox2"},
      {dlg->DrvSpace1, "DrvSpace1"},
      {dlg->DrvSpace0, "DrvSpace0"},
      {dlg->GroupBox3, "GroupBox3"},
      {dlg->DblSpace1, "DblSpace1"},
      {dlg->DblSpace0, "DblSpace0"},
      {dlg->GroupBox7, "GroupBox7"},
      {dlg->DoubleBuffer1, "DoubleBuffer1"},
      {dlg->DoubleBuffer0, "DoubleBuffer0"},
      {dlg->GroupBox8, "GroupBox8"},
      {dlg->NetWork1, "NetWork1"},
      {dlg->NetWork0, "NetWork0"},
      {dlg->Panel2, "Panel2"},
      {dlg->GroupBox10, "GroupBox10"},
      {dlg->BootWarn1, "BootWarn1"},
      {dlg->BootWarn0, "BootWarn0"},
      {dlg->GroupBox11, "GroupBox11"},
      {dlg->LoadTop1, "LoadTop1"},
      {dlg->LoadTop0, "LoadTop0"},
      {dlg->GroupBox12, "GroupBox12"},
      {dlg->BootDelay, "BootDelay"},
      {dlg->BootMenuDelay, "BootMenuDelay"},
      {dlg->Panel3, "Panel3"},
      {dlg->BM1, "BM1"},
      {dlg->BM2, "BM2"},
      {dlg->BM3, "BM3"},
      {dlg->BM4, "BM4"},
      {dlg->BM5, "BM5"},
      {dlg->BM6, "BM6"},
      {dlg->BM7, "BM7"},
      {dlg->BM8, "BM8"},
      {dlg->Panel4, "Panel4"},
      {dlg->Label4, "Label4"},
      {dlg->BitBtn1, "BitBtn1"},
      {dlg->GroupBox13, "GroupBox13"},
      {dlg->Logo1, "Logo1"},
      {dlg->Logo0, "Logo0"},
      {dlg->BootGUI0, "BootGUI0"},
      {dlg->IsIBM, "IsIBM"},
  };
  for (const auto& [w, name] : members) {
    SCOPED_TRACE(name);
    // Has to come first: findChild returns null for an unknown name, so a null member could pass
    // the comparison below.
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w, dlg->findChild<QWidget*>(QString::fromLatin1(name)));
  }
}

// Only the rules and commands are bound; every other control runs nothing.
TEST_F(LayoutTest, OnlyTheRulesAndCommandsAreBound) {
  // The radio buttons whose click changes more than themselves. Turning the network off, for one,
  // moves the choice from BM4 to BM3, which FailedSaveTest relies on. A radio button that gains a
  // handler needs its name here.
  const std::set<QString> boundRadios = {"BootWin1", "BootWin0", "NetWork1", "NetWork0"};
  for (auto* r : dlg->findChildren<vcl::TRadioButton*>()) {
    SCOPED_TRACE(r->objectName().toStdString());
    // Works both ways: a listed button without a handler fails, and so does an unlisted one that
    // has a handler.
    EXPECT_EQ(static_cast<bool>(r->OnClick), boundRadios.count(r->objectName()) == 1);
  }
  for (auto* b : dlg->findChildren<vcl::TBitBtn*>()) EXPECT_TRUE(static_cast<bool>(b->OnClick));
  EXPECT_TRUE(static_cast<bool>(dlg->BootDelay->OnChange));
  EXPECT_FALSE(static_cast<bool>(dlg->BootMenuDelay->OnChange));
  EXPECT_FALSE(static_cast<bool>(dlg->IsIBM->OnClick));
  EXPECT_TRUE(static_cast<bool>(dlg->TabSet->OnClick));
  // Bound by the constructor alone, as nothing has run them on this dialog. CountedDlg depends on
  // that when it wraps the events in its own constructor.
  EXPECT_TRUE(static_cast<bool>(dlg->OnCreate));
  EXPECT_TRUE(static_cast<bool>(dlg->OnShow));
}

}  // namespace
