// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "qemu_tools.h"
#include "platform/dos/reason.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

// Finds QEMU's programs, runs qemu-img and boils its output down to one reason. CheckImage drives
// the rest: it looks up the tool, captures a run through a pipe, then reads the exit status first
// and the text only when that status reports trouble. Nothing is kept between calls.
extern char** environ;

namespace dos::fat {

std::string FindProgram(const char* name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const size_t colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    // An empty PATH element means the current directory: "/usr/bin::/bin" tries "./name" second.
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    // Tested after the lookup, so that the last directory is tried too.
    if (colon == std::string_view::npos) return "";
    rest.remove_prefix(colon + 1);
  }
}

std::string QemuReason(std::string_view output) {
  // QEMU asks for the key by its option's name.
  if (output.find("key-secret") != std::string_view::npos) return QT_TRANSLATE_NOOP("reason", "the image is encrypted, and Tovaki has no key for it");
  // The first line that says something.
  std::string_view line;
  // Blank lines are skipped; when there is no other, line ends up empty and the fallback text at
  // the end is used.
  while (!output.empty()) {
    const size_t nl = output.find('\n');
    line = output.substr(0, nl);
    output = nl == std::string_view::npos ? std::string_view() : output.substr(nl + 1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    if (!line.empty()) break;
  }
  // Each prefix is tried once, in this order, so "qemu-img: ERROR: x" becomes "x".
  for (std::string_view prefix : {"qemu-nbd: ", "qemu-img: ", "ERROR: "}) {
    if (line.starts_with(prefix)) line.remove_prefix(prefix.size());
  }
  // "Failed to blk_new_open 'x': Could not open 'x': reason": the reason.
  for (std::string_view frame : {"Failed to blk_new_open '", "Could not open '"}) {
    // The outer frame comes first in the list, since removing it can expose the inner one. "Could
    // not open 'a': Permission denied" leaves "Permission denied".
    if (!line.starts_with(frame)) continue;
    const size_t end = line.find("': ", frame.size());
    if (end != std::string_view::npos) line.remove_prefix(end + 3);
  }
  std::string reason(line);
  constexpr size_t kMax = 200;
  // Counted in bytes: 197 of the text and three dots make 200.
  if (reason.size() > kMax) reason = reason.substr(0, kMax - 3) + "...";
  return reason.empty() ? std::string("QEMU gave no reason") : reason;
}

bool IsQemuLockRefusal(std::string_view output) {
  return output.find("Failed to get \"") != std::string_view::npos ||
         output.find("Failed to get shared \"") != std::string_view::npos;
}

std::string QemuFileName(const std::string& path) {
  std::error_code ec;
  // With an error code this reports failure without a filesystem exception, and the path is then
  // returned unchanged.
  const auto absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.string();
}

namespace {

// Runs argv with stdout and stderr into one pipe: its exit status (-1 when
// it could not run) and what it wrote.
int RunCapturing(const std::vector<std::string>& args, std::string& output) {
  int p[2];
  // Close-on-exec keeps the pipe's original descriptors out of the child; its copies on 1 and 2
  // stay open.
  if (::pipe2(p, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, p[1], 1);
  posix_spawn_file_actions_adddup2(&actions, p[1], 2);
  std::vector<char*> argv;
  // argv points into the strings of args, which must stay unchanged until the spawn.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int err = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  // The parent's write end must be closed next, or the read loop would never see the end of the
  // output.
  posix_spawn_file_actions_destroy(&actions);
  ::close(p[1]);
  if (err != 0) {
    ::close(p[0]);
    return -1;
  }
  char buf[4096];
  while (true) {
    const ssize_t n = ::read(p[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Past the cap the output is still read but dropped: a full pipe would block the child, and
    // the wait below with it.
    if (output.size() < 64 * 1024) output.append(buf, static_cast<size_t>(n));
  }
  ::close(p[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal also counts as -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int CheckImage(const std::string& path, VmFormat format, std::string& reason, bool& lockRefused) {
  lockRefused = false;
  // Returning 0 here and below leaves reason untouched.
  if (format == VmFormat::Vhd || format == VmFormat::Raw) return 0;  // qemu-img has no check for these
  const std::string tool = FindProgram("qemu-img");
  if (tool.empty()) return 0;  // qemu-nbd's own open then speaks
  std::string output;
  const int status = RunCapturing({tool, "check", "-q", "-f", QemuDriverName(format), "--", QemuFileName(path)}, output);
  // 0 sound, 3 only leaked clusters, 63 no check for this format.
  if (status == 0 || status == 3 || status == 63) return 0;
  lockRefused = IsQemuLockRefusal(output);
  if (status == 2) {
    reason = "damaged (qemu-img check: " + QemuReason(output) + ")";
  } else {
    reason = status < 0 ? std::string("qemu-img did not run") : QemuReason(output);
  }
  // A run that failed becomes 1, so callers see a positive status.
  return status < 0 ? 1 : status;
}

}  // namespace dos::fat
