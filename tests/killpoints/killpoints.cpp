// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
#include "killpoints.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace killpoints {

namespace {

// Runs the driver in a child under the preload library, collecting its standard output and error
// through one pipe. The parent closes its own write end, or the read loop would never see end of
// file, and reads before waiting, so a child that fills the pipe can't block forever.
Outcome Run(const std::vector<std::string>& args, const std::string& under, long killAt, const std::string& trace) {
  Outcome out;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return out;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFds[1], 1);
    ::dup2(pipeFds[1], 2);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    ::setenv("LD_PRELOAD", TOVAKI_KILLPOINT_PRELOAD, 1);
    ::setenv("TOVAKI_KILL_UNDER", under.c_str(), 1);
    ::setenv("TOVAKI_KILL_AT", std::to_string(killAt).c_str(), 1);
    if (!trace.empty()) ::setenv("TOVAKI_KILL_TRACE", trace.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A sanitized driver accepts a library loaded in front of its runtime.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // An inherited "a=1" becomes "a=1:verify_asan_link_order=0:detect_leaks=0"; without one there
    // is no leading colon.
    const std::string options =
        std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "verify_asan_link_order=0:detect_leaks=0";
    ::setenv("ASAN_OPTIONS", options.c_str(), 1);
    std::vector<char*> argv;
    static std::string program = TOVAKI_KILLPOINT_DRIVER;
    argv.push_back(program.data());
    // execv wants writable char pointers, so the arguments are copied; argv points into the copy,
    // which must live until the call.
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    // Reached only when execv fails; the caller then sees exit code 127.
    _exit(127);
  }
  ::close(pipeFds[1]);
  char buf[4096];
  ssize_t n = 0;
  while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0) out.output.append(buf, static_cast<size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  // A failed fork must stop here, because waitpid with -1 would wait for any child.
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return out;
  // Death by another signal, such as SIGSEGV, leaves killed false and exitCode -1.
  out.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

}  // namespace

Outcome RunDriver(const std::vector<std::string>& args, const std::string& under, long killAt) {
  return Run(args, under, killAt, "");
}

std::vector<std::string> TraceDriver(const std::vector<std::string>& args, const std::string& under, Outcome* outcome) {
  char tmpl[] = "/tmp/tovaki-killtrace-XXXXXX";
  const int fd = ::mkstemp(tmpl);
  if (fd >= 0) ::close(fd);
  // Kill number 0 only counts, so the driver is not stopped and the trace gets a line per counted
  // call.
  const Outcome o = Run(args, under, 0, tmpl);
  if (outcome) *outcome = o;
  std::vector<std::string> lines;
  std::ifstream in(tmpl);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ::unlink(tmpl);
  return lines;
}

}  // namespace killpoints
