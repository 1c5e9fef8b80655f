// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The machine in the real windows: Reboot on a libvirt domain without
// --restart-command saves, asks, and starts the domain (on libvirt's test
// driver here; on a real daemon and a real QEMU machine through
// libvirt_daemon_test.sh, which runs the disabled case below with the
// domain it made); the boxes at start for a running domain and for a
// machine's disk outside its folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "app/command_line.h"
#include "app/drive_chooser.h"
#include "app/host_options.h"
#include "app/testing.h"
#include "app/startup.h"
#include "dialog/harness.h"
#include "image/image_fixture.h"
#include "platform/win/restart.h"
#include "support/testutil.h"

namespace {

using namespace dialogtest;

// --domain NAME [--connect URI] (and more words), set up as start-up sets
// it up.
void ApplyDomain(const std::string& name, const std::string& uri, std::vector<std::string> more = {}) {
  std::vector<std::string> words = {"tovaki", "--domain", name};
  if (!uri.empty()) words.insert(words.end(), {"--connect", uri});
  words.insert(words.end(), more.begin(), more.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  auto read = app::ParseCommandLine(static_cast<int>(words.size()), argv.data());
  ASSERT_TRUE(std::holds_alternative<app::CommandLine>(read));
  ASSERT_EQ(host::ApplyMachine(std::get<app::CommandLine>(read)), std::nullopt);
}

class DomainRebootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    image = std::make_unique<imagetest::Image>(imagetest::StandardImages()[1], dir.file("c.img"));
    image->put("MSDOS.SYS", MsdosSys({"BootMulti=1", "Logo=1"}), "+r +s +h");
    testutil::WriteBytes(dir.file("node.xml"), Node(true));
    uri = "test://" + dir.file("node.xml");
  }
  void TearDown() override {
    CloseDialog();
    host::ResetMachine();
  }
  std::string Node(bool withDomain, const std::string& state = "5") const {
    return std::string("<node>") +
           (withDomain ? "<domain type='test' xmlns:test='http://libvirt.org/schemas/domain/test/1.0'>"
                         "<name>win95</name><memory>65536</memory><os><type>hvm</type></os><devices>"
                         "<disk type='file' device='disk'><driver name='qemu' type='raw'/><source file='" +
                             image->path() +
                             "'/><target dev='hda'/></disk></devices>"
                             "<test:runstate>" +
                             state + "</test:runstate></domain>"
                       : "") +
           "</node>";
  }
  Machine machine;  // the store as at start; C: is then the domain's
  testutil::TempDir dir;
  std::unique_ptr<imagetest::Image> image;
  std::string uri;
};

TEST_F(DomainRebootTest, AStartThatFailsGivesTheRefusedRestartBoxAndTheReasonOnStderr) {
  ApplyDomain("win95", uri);
  CountedDlg* dlg = OpenDialog();
  ClickTab(*dlg, 3);
  Click(dlg->Logo0);
  // The domain is gone by the time Reboot is pressed.
  testutil::WriteBytes(dir.file("node.xml"), Node(false));
  testing::internal::CaptureStderr();
  std::vector<SeenBox> boxes = AnswerModals([&] { Click(dlg->BitBtn1); }, {Qt::Key_Return, Qt::Key_Return});
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, QStringLiteral("再起動できません"));
  EXPECT_NE(said.find("tovaki: win95: libvirt: cannot find the domain"), std::string::npos) << said;
  EXPECT_NE(image->type("MSDOS.SYS").find("\r\nLogo=0\r\n"), std::string::npos) << "saved before the question";
}

TEST_F(DomainRebootTest, AStartedDomainEndsTheProgram) {
  EXPECT_EXIT(
      {
        ApplyDomain("win95", uri);
        OpenDialog();
        AnswerModals([&] { Click(OpenDialog()->BitBtn1); }, {Qt::Key_Return});
        std::_Exit(3);  // not reached
      },
      ::testing::ExitedWithCode(0), "");
}

// From the desktop (--ask-drive) a running domain is named in the box
// before the chooser, as a drive that cannot be used is.
TEST_F(DomainRebootTest, ARunningDomainIsNamedInTheBoxAtStart) {
  testutil::WriteBytes(dir.file("node.xml"), Node(true, "1"));
  ApplyDomain("win95", uri, {"--ask-drive"});
  ASSERT_EQ(host::DriveToAsk(), 'C');
  bool chosen = true;
  std::vector<SeenBox> boxes = AnswerModals([&] { chosen = host::ChooseDrive('C'); }, {Qt::Key_Return, Qt::Key_Escape});
  EXPECT_FALSE(chosen);
  ASSERT_GE(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString::fromStdString("Drive C: cannot be win95: the domain win95 is running: shut it down "
                                                  "first, e.g. virsh -c " +
                                                  uri + " shutdown win95."));
}

// A machine's disk outside its folder is named in a box before the dialog
// can write anything.
TEST_F(DomainRebootTest, AMachinesDiskOutsideItsFolderIsNamedInABoxAtStart) {
  ASSERT_EQ(::mkdir(dir.file("vm").c_str(), 0755), 0);
  testutil::WriteBytes(dir.file("vm/86box.cfg"), "[Hard disks]\nhdd_01_fn = ../c.img\n");
  std::vector<std::string> words = {"tovaki", dir.file("vm/86box.cfg")};
  std::vector<char*> argv = {words[0].data(), words[1].data(), nullptr};
  auto read = app::ParseCommandLine(2, argv.data());
  ASSERT_TRUE(std::holds_alternative<app::CommandLine>(read));
  testing::internal::CaptureStderr();
  ASSERT_EQ(host::ApplyMachine(std::get<app::CommandLine>(read)), std::nullopt);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "tovaki: " + dir.file("vm/86box.cfg") +
                      ": the machine's disk lies outside its folder: " + image->path() + "\n");
  OpenDialog(false);
  std::vector<SeenBox> boxes = AnswerModals([] { app::ReportMachineNotices(); }, {Qt::Key_Return});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString::fromStdString("the machine's disk lies outside its folder: " + image->path()));
}

// The real daemon's domain, named by libvirt_daemon_test.sh in
// TOVAKI_TEST_DOMAIN (libvirt's default connection); it judges the start.
TEST(DaemonDomainReboot, DISABLED_RebootStartsTheDomain) {
  const char* name = std::getenv("TOVAKI_TEST_DOMAIN");
  ASSERT_TRUE(name && *name);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Machine machine;
  EXPECT_EXIT(
      {
        ApplyDomain(name, "");
        CountedDlg* dlg = OpenDialog();
        ClickTab(*dlg, 3);
        Click(dlg->Logo0);
        AnswerModals([&] { Click(dlg->BitBtn1); }, {Qt::Key_Return});
        std::_Exit(3);  // not reached
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
