// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "restart.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

extern char** environ;

namespace win {

namespace {

std::vector<std::string> g_restartCommand;
std::function<bool()> g_restartAction;
std::string g_restartHint;

// Runs argv without a shell and waits for it. Its input is /dev/null, so it
// can never wait for the terminal; its output and errors go where ours go,
// so a failing command can say why. true when it exited with status 0.
bool RunAndWait(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return false;
  }
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // The command starts with the signals at their defaults and none blocked,
  // whatever this process has done with them.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t child = -1;
  const int spawned = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) return false;

  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

void SetRestartCommand(std::vector<std::string> argv) { g_restartCommand = std::move(argv); }
void SetRestartAction(std::function<bool()> start) { g_restartAction = std::move(start); }
void SetRestartHint(std::string hint) { g_restartHint = std::move(hint); }
const std::string& RestartHint() { return g_restartHint; }

int ExitWindows(uint32_t returnCode, uint16_t) {
  if (returnCode != EW_REBOOTSYSTEM) return 0;
  const bool command = !g_restartCommand.empty() && !g_restartCommand.front().empty();
  if (!command && !g_restartAction) return 0;
  if (!(command ? RunAndWait(g_restartCommand) : g_restartAction())) return 0;
  // The machine is going down: end here, as Windows would end us. No
  // destructors or exit handlers run, since the application objects are
  // still alive on main's stack; only buffered output is written out.
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace win
