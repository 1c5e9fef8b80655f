// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// WinHelp and its viewer through real files and the real window: where the
// file is found, what is refused, what the window shows and how it is
// reused, and following links with the mouse.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>
#include <sys/stat.h>

#include "platform/win/help.h"
#include "platform/win/helpviewer/helpwindow.h"
#include "platform/win/helpviewer/locate.h"
#include "platform/win/testing.h"
#include "support/testutil.h"

namespace {

using win::HELP_CONTEXT;
using win::HELP_INDEX;
using win::HelpViewerWindow;
using win::WinHelp;

// Exercises the file lookup, the WinHelp call and the viewer window, mostly with small help files
// written to temporary folders. The FindHelpFile tests call the lookup directly; the fixture's
// tests send requests through WinHelp and read the outcome back from the one window
// HelpViewerWindow returns. That window, the search folders and the listener outlive a single
// call, so the fixture resets them after each test. The text below supplies a contents page and
// topics 15 and 4000, whose numbers, titles and wording the viewer tests rely on.
const char kSmallHelp[] =
    "@help Test Help\n"
    "@contents Test Contents\n"
    "- [[15]]\n"
    "- [[4000]]\n"
    "@topic 15 Delay topic\n"
    "Wait text. See [[4000|the menu page]].\n"
    "@topic 4000 Menu topic\n"
    "Menu text.\n";

// --- Finding the file --------------------------------------------------

TEST(FindHelpFileTest, MatchesWithoutRegardToCaseInTheFirstFolderThatHasIt) {
  struct Case {
    const char* what;
    std::vector<std::string> inFirst, inSecond;  // files; a trailing '/' makes a folder
    const char* name;
    const char* expected;  // "1/NAME", "2/NAME" or "" for none
  };
  // Files are created in the order listed, so "help/" must come before "help/tovaki.hlp". In the
  // row with a folder named like the file, the search must pass over it and go on to the second
  // folder.
  const Case cases[] = {
      {"same case", {"TOVAKI.HLP"}, {}, "TOVAKI.HLP", "1/TOVAKI.HLP"},
      {"lower-case file", {"tovaki.hlp"}, {}, "TOVAKI.HLP", "1/tovaki.hlp"},
      {"mixed-case request", {"TOVAKI.HLP"}, {}, "Tovaki.hlp", "1/TOVAKI.HLP"},
      {"only in the second folder", {}, {"Tovaki.HLP"}, "TOVAKI.HLP", "2/Tovaki.HLP"},
      {"the first folder wins", {"tovaki.hlp"}, {"TOVAKI.HLP"}, "TOVAKI.HLP", "1/tovaki.hlp"},
      {"the exact name wins over a case variant", {"Tovaki.hlp", "TOVAKI.HLP"}, {}, "TOVAKI.HLP", "1/TOVAKI.HLP"},
      {"a folder is no file", {"tovaki.hlp/"}, {"TOVAKI.HLP"}, "TOVAKI.HLP", "2/TOVAKI.HLP"},
      {"missing", {"OTHER.HLP"}, {"TOVAKI.HL"}, "TOVAKI.HLP", ""},
      {"empty name", {"TOVAKI.HLP"}, {}, "", ""},
      {"a folder part, DOS style", {"help/", "help/tovaki.hlp"}, {}, "help\\TOVAKI.HLP", "1/help/tovaki.hlp"},
      {"dot dot as the name", {}, {}, "..", ""},
  };
  for (const Case& c : cases) {
    testutil::TempDir first, second;
    // Pairs each folder with its list so that one loop fills both. The names must not be empty,
    // because back() is called on them.
    for (auto [dir, files] : {std::pair{&first, &c.inFirst}, std::pair{&second, &c.inSecond}}) {
      for (const std::string& f : *files) {
        if (f.back() == '/') {
          ASSERT_EQ(mkdir(dir->file(f.substr(0, f.size() - 1)).c_str(), 0755), 0);
        } else {
          // One byte will do: the lookup goes by name and never needs valid help text.
          testutil::WriteBytes(dir->file(f), "x");
        }
      }
    }
    const QString found = win::helpviewer::FindHelpFile(
        QString::fromUtf8(c.name), {QString::fromStdString(first.path()), QString::fromStdString(second.path())});
    std::string expected = c.expected;
    // "2/Tovaki.HLP" picks the second folder and keeps "/Tovaki.HLP" from the second character on,
    // which is added to that folder's path. An empty expectation stays empty and equals the empty
    // result for nothing found.
    if (!expected.empty()) expected = (expected[0] == '1' ? first : second).path() + expected.substr(1);
    EXPECT_EQ(found.toStdString(), expected) << c.what;
  }
}

TEST(FindHelpFileTest, AnAbsoluteNameLooksOnlyInItsOwnFolder) {
  testutil::TempDir own, other;
  testutil::WriteBytes(own.file("Tovaki.hlp"), "x");
  // The search folder holds the exact name asked for, so looking there would give a different path
  // from the case variant expected below.
  testutil::WriteBytes(other.file("TOVAKI.HLP"), "x");
  const std::vector<QString> dirs{QString::fromStdString(other.path())};
  EXPECT_EQ(win::helpviewer::FindHelpFile(QString::fromStdString(own.file("TOVAKI.HLP")), dirs).toStdString(),
            own.file("Tovaki.hlp"));
  EXPECT_EQ(win::helpviewer::FindHelpFile(QString::fromStdString(own.file("NONE.HLP")), dirs), QString());
}

TEST(FindHelpFileTest, LooksNextToTheProgramThenInTheDataFolders) {
  const QString exeDir = QCoreApplication::applicationDirPath();
  const std::vector<QString> dirs = win::helpviewer::DefaultHelpDirs();
  // The order matters because the first folder with a match wins. Asking for at least two leaves
  // room for more folders between the second and the last.
  ASSERT_GE(dirs.size(), 2u);
  EXPECT_EQ(dirs[0], QDir::cleanPath(exeDir));
  // cleanPath folds the "..": a program in /a/bin gives /a/share/tovaki.
  EXPECT_EQ(dirs[1], QDir::cleanPath(exeDir + QStringLiteral("/../share/tovaki")));
  EXPECT_EQ(dirs.back(), QStringLiteral(TOVAKI_TEST_DATADIR));
}

// --- The viewer --------------------------------------------------------

class WinHelpTest : public ::testing::Test {
 protected:
  // The folder without a help file comes first, so each request for the small file has to get past
  // it. The file's name is in lower case while the tests ask for other spellings.
  void SetUp() override {
    testutil::WriteBytes(dir.file("tovaki.hlp"), kSmallHelp);
    win::SetHelpSearchDirs({empty.path(), dir.path()});
    owner = std::make_unique<QWidget>();
    owner->show();
  }
  void TearDown() override {
    // The viewer may be gone already, or never have been made; deleting null does nothing.
    // Deleting it before the owner is fine, as a Qt child takes itself off its parent.
    delete HelpViewerWindow();
    // An empty list brings back the default folders.
    win::SetHelpSearchDirs({});
    win::SetWinHelpListener(nullptr);
  }
  // Waits until the window is really on screen, which mouse clicks and screen positions depend on.
  // Returns null when there is no viewer, so callers check before using it.
  win::helpviewer::HelpWindow* Viewer() {
    auto* viewer = HelpViewerWindow();
    if (viewer) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(viewer));
    }
    return viewer;
  }
  // Needs an open viewer: the pointer is not checked.
  QString Text() { return HelpViewerWindow()->Browser()->toPlainText(); }

  testutil::TempDir empty, dir;
  std::unique_ptr<QWidget> owner;
};

TEST_F(WinHelpTest, ContentsThenATopicInOneWindowOfItsOwn) {
  ASSERT_TRUE(WinHelp(owner.get(), "TOVAKI.HLP", HELP_INDEX, 0));
  auto* viewer = Viewer();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
  // A widget with a parent is normally drawn inside it. Being a window and having the owner as
  // parent at once gives it a frame of its own while its lifetime still hangs on the owner.
  EXPECT_TRUE(viewer->isWindow()) << "a window of its own, not a widget inside the owner";
  EXPECT_FALSE(viewer->isModal());
  EXPECT_EQ(viewer->parentWidget(), owner.get());
  EXPECT_TRUE(viewer->ShowingContents());
  EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Test Help - Test Contents"));
  // The links in the contents carry no label, so finding this title shows that [[15]] was replaced
  // by the title of its target.
  EXPECT_TRUE(Text().contains(QStringLiteral("Delay topic"))) << Text().toStdString();
  EXPECT_TRUE(Text().contains(QStringLiteral("Menu topic")));
  EXPECT_EQ(viewer->FilePath().toStdString(), dir.file("tovaki.hlp"));

  ASSERT_TRUE(WinHelp(owner.get(), "Tovaki.hlp", HELP_CONTEXT, 4000));
  EXPECT_EQ(HelpViewerWindow(), viewer) << "the window is reused";
  EXPECT_EQ(viewer->CurrentContext(), 4000u);
  EXPECT_EQ(viewer->CurrentTitle(), QStringLiteral("Menu topic"));
  EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Test Help - Menu topic"));
  EXPECT_TRUE(Text().contains(QStringLiteral("Menu text.")));
  int windows = 0;
  // Each comparison adds 0 or 1. The list of top-level widgets includes hidden ones, so a leftover
  // invisible viewer would be counted too.
  for (QWidget* w : QApplication::topLevelWidgets()) windows += w->objectName() == QStringLiteral("TovakiHelpViewer");
  EXPECT_EQ(windows, 1);

  // Closed by the user, it comes back on the next request.
  viewer->close();
  // Closing must only hide the window: the same pointer is compared and used again below.
  EXPECT_FALSE(viewer->isVisible());
  ASSERT_TRUE(WinHelp(owner.get(), "TOVAKI.HLP", HELP_CONTEXT, 15));
  EXPECT_EQ(HelpViewerWindow(), viewer);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_EQ(viewer->CurrentContext(), 15u);
}

// To a screen reader the viewer is a window named by its title, the topic
// a document named after it whose text reads as shown.
TEST_F(WinHelpTest, AScreenReaderFindsAWindowWithTheTopicAsADocument) {
  ASSERT_TRUE(WinHelp(owner.get(), "TOVAKI.HLP", HELP_CONTEXT, 4000));
  auto* viewer = Viewer();
  ASSERT_NE(viewer, nullptr);
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(viewer);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->role(), QAccessible::Window);
  EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Test Help - Menu topic"));
  QAccessibleInterface* topic = QAccessible::queryAccessibleInterface(viewer->Browser());
  EXPECT_EQ(topic->role(), QAccessible::Document);
  EXPECT_EQ(topic->text(QAccessible::Name), QStringLiteral("Menu topic"));
  EXPECT_TRUE(topic->state().readOnly);
  QAccessibleTextInterface* text = topic->textInterface();
  ASSERT_NE(text, nullptr);
  // The end offset -1 asks for everything up to the end of the text.
  EXPECT_EQ(text->text(0, -1), Text());
  EXPECT_EQ(text->characterCount(), Text().size());
  // A position in the plain text serves as an offset for the accessible text as well; the two
  // equalities above are what allows that.
  const int at = static_cast<int>(Text().indexOf(QStringLiteral("Menu text.")));
  ASSERT_GE(at, 0);
  // Covers the four characters of "Menu"; reading the selection back from the browser's own cursor
  // shows that the call reached the real widget.
  text->setSelection(0, at, at + 4);
  EXPECT_EQ(viewer->Browser()->textCursor().selectedText(), QStringLiteral("Menu"));
  const QRect r = text->characterRect(at);
  // The character's rectangle is in screen coordinates, so the viewport's rectangle is moved by
  // its own screen origin before the two are compared.
  EXPECT_TRUE(viewer->Browser()
                  ->viewport()
                  ->rect()
                  .translated(viewer->Browser()->viewport()->mapToGlobal(QPoint(0, 0)))
                  .contains(r.center()))
      << "in screen pixels";
  // The way back from point to offset. The centre is used because a point on the edge could belong
  // to the neighbouring character.
  EXPECT_EQ(text->offsetAtPoint(r.center()), at);

  // A new topic renames both.
  ASSERT_TRUE(WinHelp(owner.get(), "TOVAKI.HLP", HELP_CONTEXT, 15));
  // Uses the interfaces fetched before the second request, so the names must be read from the
  // window each time and not kept from the first topic.
  EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Test Help - Delay topic"));
  EXPECT_EQ(topic->text(QAccessible::Name), QStringLiteral("Delay topic"));
}

TEST_F(WinHelpTest, RefusesWithoutShowingAnything) {
  // Topic 15 is there but no @contents line, so the refusal comes from the form of the file and
  // not from a missing topic.
  testutil::WriteBytes(dir.file("BROKEN.HLP"), "@help T\n@topic 15 no contents\n");
  ASSERT_EQ(mkdir(dir.file("FOLDER.HLP").c_str(), 0755), 0);
  struct Case {
    const char* what;
    const char* file;
    unsigned command;
    unsigned long data;
  };
  // The context beyond 32 bits is 4000 in its lower 32 bits, and topic 4000 exists: cutting the
  // number short would wrongly open that page.
  const Case cases[] = {
      {"no such file", "NONE.HLP", HELP_INDEX, 0},
      {"no file name", "", HELP_INDEX, 0},
      {"a folder of that name", "FOLDER.HLP", HELP_INDEX, 0},
      {"a malformed file", "BROKEN.HLP", HELP_CONTEXT, 15},
      {"no such topic", "TOVAKI.HLP", HELP_CONTEXT, 12345},
      {"context 0", "TOVAKI.HLP", HELP_CONTEXT, 0},
      {"a context beyond 32 bits", "TOVAKI.HLP", HELP_CONTEXT, 0x100000000ul + 4000},
      {"HELP_QUIT", "TOVAKI.HLP", 2, 0},
      {"HELP_KEY", "TOVAKI.HLP", 0x101, 0},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(WinHelp(owner.get(), c.file, c.command, c.data)) << c.what;
    // No viewer exists at this point, so null shows that a refused request does not even create a
    // hidden window.
    EXPECT_EQ(HelpViewerWindow(), nullptr) << c.what;
  }
  EXPECT_FALSE(WinHelp(owner.get(), nullptr, HELP_INDEX, 0));

  // With the viewer open, a refused request leaves it as it was.
  ASSERT_TRUE(WinHelp(owner.get(), "TOVAKI.HLP", HELP_CONTEXT, 15));
  // The same requests again, now with a page to lose: the viewer must stay on topic 15 through all
  // of them.
  for (const Case& c : cases) {
    EXPECT_FALSE(WinHelp(owner.get(), c.file, c.command, c.data)) << c.what;
    EXPECT_EQ(HelpViewerWindow()->CurrentContext(), 15u) << c.what;
  }
}

TEST_F(WinHelpTest, ReadsTheFileAfreshForEveryRequest) {
  ASSERT_TRUE(WinHelp(owner.get(), "TOVAKI.HLP", HELP_CONTEXT, 15));
  // Refused while the viewer already shows this file, which proves that topic 6000 is absent
  // before the file is rewritten. The same request then succeeds, so no earlier parse can have
  // been reused.
  EXPECT_FALSE(WinHelp(owner.get(), "TOVAKI.HLP", HELP_CONTEXT, 6000));
  testutil::WriteBytes(dir.file("tovaki.hlp"), std::string(kSmallHelp) + "@topic 6000 Save topic\nSaves.\n");
  ASSERT_TRUE(WinHelp(owner.get(), "TOVAKI.HLP", HELP_CONTEXT, 6000));
  EXPECT_EQ(HelpViewerWindow()->CurrentTitle(), QStringLiteral("Save topic"));
}

// Clicks the first place where the text occurs. For a match from 10 to 21 the cursor goes to 15,
// well inside the link. cursorRect is in viewport coordinates, so the click goes to the viewport
// and not to the browser. A failed ASSERT leaves only this helper; the calling test runs on.
void ClickText(QTextBrowser* browser, const QString& text) {
  const QTextCursor found = browser->document()->find(text);
  ASSERT_FALSE(found.isNull()) << text.toStdString();
  QTextCursor middle(browser->document());
  middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
  QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->cursorRect(middle).center());
}

TEST_F(WinHelpTest, LinksBackForwardAndContentsWithTheMouse) {
  ASSERT_TRUE(WinHelp(owner.get(), "TOVAKI.HLP", HELP_INDEX, 0));
  auto* viewer = Viewer();
  ASSERT_NE(viewer, nullptr);
  EXPECT_FALSE(viewer->BackButton()->isEnabled());

  ClickText(viewer->Browser(), QStringLiteral("Delay topic"));
  EXPECT_EQ(viewer->CurrentContext(), 15u);
  ClickText(viewer->Browser(), QStringLiteral("the menu page"));
  EXPECT_EQ(viewer->CurrentContext(), 4000u);
  EXPECT_FALSE(viewer->ForwardButton()->isEnabled());

  // The history is now contents, 15, 4000. Two steps back reach the contents and one forward
  // returns to 15, with 4000 still ahead until the next link is followed.
  QTest::mouseClick(viewer->BackButton(), Qt::LeftButton);
  EXPECT_EQ(viewer->CurrentContext(), 15u);
  QTest::mouseClick(viewer->BackButton(), Qt::LeftButton);
  EXPECT_TRUE(viewer->ShowingContents());
  EXPECT_FALSE(viewer->BackButton()->isEnabled());
  QTest::mouseClick(viewer->ForwardButton(), Qt::LeftButton);
  EXPECT_EQ(viewer->CurrentContext(), 15u);

  // The link back to the contents at the foot of every topic.
  ClickText(viewer->Browser(), QStringLiteral("Test Contents"));
  EXPECT_TRUE(viewer->ShowingContents());
  EXPECT_FALSE(viewer->ForwardButton()->isEnabled()) << "a new step drops the steps ahead";

  // This request and the Contents button each add a step, so Back leads from the contents to 4000.
  // The contents then lie ahead again, which is where Alt+Right goes below.
  ASSERT_TRUE(WinHelp(owner.get(), "TOVAKI.HLP", HELP_CONTEXT, 4000));
  QTest::mouseClick(viewer->ContentsButton(), Qt::LeftButton);
  EXPECT_TRUE(viewer->ShowingContents());
  QTest::mouseClick(viewer->BackButton(), Qt::LeftButton);
  EXPECT_EQ(viewer->CurrentContext(), 4000u) << "requests are steps of the history too";

  // The same from the keyboard, and Esc puts the window away.
  QApplication::setActiveWindow(viewer);
  QTest::keyClick(viewer->Browser(), Qt::Key_Right, Qt::AltModifier);
  EXPECT_TRUE(viewer->ShowingContents());
  QTest::keyClick(viewer->Browser(), Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(viewer->CurrentContext(), 4000u);
  QTest::keyClick(viewer->Browser(), Qt::Key_Escape);
  EXPECT_FALSE(viewer->isVisible());
  // Esc hides the window without destroying it, just as closing does.
  EXPECT_EQ(HelpViewerWindow(), viewer) << "kept for the next request";
}

TEST_F(WinHelpTest, BelongsToItsOwnerAndGoesWithIt) {
  ASSERT_TRUE(WinHelp(owner.get(), "TOVAKI.HLP", HELP_INDEX, 0));
  ASSERT_NE(HelpViewerWindow(), nullptr);
  // Destroying the owner destroys its child window. HelpViewerWindow must then give null and not
  // the old pointer, which TearDown would otherwise delete a second time.
  owner.reset();
  EXPECT_EQ(HelpViewerWindow(), nullptr);

  // Without an owner it is a window of its own; a later owner adopts it.
  ASSERT_TRUE(WinHelp(nullptr, "TOVAKI.HLP", HELP_INDEX, 0));
  auto* viewer = HelpViewerWindow();
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->parentWidget(), nullptr);
  // A local owner: it is destroyed at the end of the test body, before TearDown, and takes the
  // adopted viewer with it.
  QWidget second;
  ASSERT_TRUE(WinHelp(&second, "TOVAKI.HLP", HELP_CONTEXT, 15));
  EXPECT_EQ(HelpViewerWindow(), viewer);
  EXPECT_EQ(viewer->parentWidget(), &second);
  EXPECT_TRUE(viewer->isWindow());
  // Qt hides a widget when its parent changes, so the viewer has to be shown again after the
  // adoption.
  EXPECT_TRUE(viewer->isVisible());
}

TEST_F(WinHelpTest, TheListenerHearsEveryRequestAndTheViewerStillActs) {
  std::vector<win::WinHelpCall> calls;
  // The listener holds a reference to the local list, so no request may follow the end of this
  // test until TearDown has removed it.
  win::SetWinHelpListener([&calls](const win::WinHelpCall& call) { calls.push_back(call); });
  EXPECT_TRUE(WinHelp(owner.get(), "Tovaki.hlp", HELP_INDEX, 0));
  EXPECT_FALSE(WinHelp(owner.get(), "NONE.HLP", HELP_CONTEXT, 15));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].owner, owner.get());
  // The name arrives as the caller wrote it, not as the file is spelled on disk ("tovaki.hlp").
  EXPECT_EQ(calls[0].file, "Tovaki.hlp");
  EXPECT_EQ(calls[0].command, HELP_INDEX);
  // The refused request is reported as well, so hearing of a call says nothing about its success.
  EXPECT_EQ(calls[1].file, "NONE.HLP");
  EXPECT_EQ(calls[1].data, 15u);
  ASSERT_NE(HelpViewerWindow(), nullptr);
  // Still the contents page from the first request, which the refused second one left alone.
  EXPECT_TRUE(HelpViewerWindow()->ShowingContents());
}

TEST_F(WinHelpTest, FindsTheRealHelpFileNextToTheProgram) {
  // Drops the folders set by SetUp in favour of the default ones, which begin with the program's
  // own.
  win::SetHelpSearchDirs({});
  ASSERT_TRUE(WinHelp(owner.get(), "Tovaki.hlp", HELP_INDEX, 0));
  auto* viewer = Viewer();
  // Relies on TOVAKI.HLP lying beside the test program. The path shows the name as it is on disk,
  // though the request spelled it differently.
  EXPECT_EQ(viewer->FilePath(), QCoreApplication::applicationDirPath() + QStringLiteral("/TOVAKI.HLP"));
  EXPECT_TRUE(viewer->windowTitle().startsWith(QStringLiteral("Tovaki ヘルプ"))) << viewer->windowTitle().toStdString();
}

}  // namespace
