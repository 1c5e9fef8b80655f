// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The restart request: the command really runs, without a shell, with no
// input; status 0 ends the program at once with exit code 0, anything else
// returns 0 so the dialog can say it cannot restart.
#include <gtest/gtest.h>

#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <fcntl.h>
#include <unistd.h>

#include "platform/win/restart.h"
#include "support/testutil.h"

namespace {

using win::EW_REBOOTSYSTEM;
using win::ExitWindows;
using win::SetRestartCommand;

// The death tests run in a fresh copy of the test program (the safe style
// with Qt's threads about), which makes a fixture of its own: the folder
// the parent made is handed down in the environment.
constexpr char kDirVariable[] = "TOVAKI_RESTART_TEST_DIR";

class RestartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A death test's child uses its parent's folder: it ends without
    // destructors, so a folder of its own would stay behind.
    const char* inherited = std::getenv(kDirVariable);
    if (!inherited) own.emplace();
    root = inherited ? inherited : own->path();
    setenv(kDirVariable, root.c_str(), 1);
  }
  void TearDown() override {
    unsetenv(kDirVariable);
    SetRestartCommand({});
  }
  std::string file(const std::string& name) const { return root + "/" + name; }

  std::optional<testutil::TempDir> own;
  std::string root;
};

TEST_F(RestartTest, AMachineThatDoesNotAgreeLeavesUsRunning) {
  struct Case {
    const char* what;
    std::vector<std::string> command;
  };
  const Case cases[] = {
      {"no command", {}},
      {"an empty program name", {""}},
      {"the command fails", {"false"}},
      {"no such program", {"/nonexistent/tovaki-restart"}},
      {"no such program on the PATH", {"tovaki-no-such-restart-command"}},
      {"killed by a signal", {"sh", "-c", "kill -TERM $$"}},
  };
  for (const Case& c : cases) {
    SetRestartCommand(c.command);
    EXPECT_EQ(ExitWindows(EW_REBOOTSYSTEM, 0), 0) << c.what;
  }
}

TEST_F(RestartTest, TheCommandRunsToItsEndBeforeTheAnswer) {
  const std::string marker = file("ran");
  SetRestartCommand({"sh", "-c", "sleep 0.2; touch \"$1\"; exit 3", "sh", marker});
  EXPECT_EQ(ExitWindows(EW_REBOOTSYSTEM, 0), 0);
  EXPECT_TRUE(testutil::Exists(marker)) << "ExitWindows answered before the command ended";
}

TEST_F(RestartTest, OnlyARestartRunsTheCommand) {
  const std::string marker = file("ran");
  SetRestartCommand({"touch", marker});
  for (uint32_t code : {0x00u, 0x42u, 0x44u}) EXPECT_EQ(ExitWindows(code, 0), 0) << code;
  EXPECT_FALSE(testutil::Exists(marker));
}

TEST_F(RestartTest, TheCommandGetsNoInput) {
  // Our own input holds text; the command must not see it (nor wait for a
  // terminal).
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "secret\n", 7), 7);
  close(fds[1]);
  const int savedStdin = dup(STDIN_FILENO);
  ASSERT_GE(dup2(fds[0], STDIN_FILENO), 0);
  close(fds[0]);
  const std::string seen = file("seen");
  SetRestartCommand({"sh", "-c", "cat > \"$1\"; exit 1", "sh", seen});
  const int result = ExitWindows(EW_REBOOTSYSTEM, 0);
  dup2(savedStdin, STDIN_FILENO);
  close(savedStdin);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(testutil::ReadBytes(seen), "");
}

TEST_F(RestartTest, AgreementEndsTheProgramAtOnceWithExitCode0) {
  SetRestartCommand({"true"});
  EXPECT_EXIT(
      {
        QWidget window;  // a live window, as the dialog is
        window.show();
        ExitWindows(EW_REBOOTSYSTEM, 0);
        std::fprintf(stderr, "returned");
        std::exit(7);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(RestartTest, TheWordsReachTheCommandAsTheyAre) {
  // One word with a blank and shell signs in it stays one argument.
  const std::string target = file("restart requested; $HOME *");
  SetRestartCommand({"touch", target});
  EXPECT_EXIT(ExitWindows(EW_REBOOTSYSTEM, 0), ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(testutil::Exists(target));
  EXPECT_FALSE(testutil::Exists(file("restart")));
}

TEST_F(RestartTest, BufferedOutputIsWrittenBeforeTheEnd) {
  const std::string out = file("stdout");
  SetRestartCommand({"true"});
  EXPECT_EXIT(
      {
        if (!std::freopen(out.c_str(), "w", stdout)) std::exit(9);
        std::fputs("last words", stdout);  // no newline: still in the buffer
        ExitWindows(EW_REBOOTSYSTEM, 0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(testutil::ReadBytes(out), "last words");
}

}  // namespace
