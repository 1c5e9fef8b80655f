// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "qemu_tools.h"
#include "confine.h"
#include "platform/dos/fd.h"
#include "platform/dos/reason.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

// Finds QEMU's programs, runs them as bounded child processes and turns their exit status and text
// into a Result. A run goes from FindProgram to RunQemuProgram, which starts the child with
// StartChild, drains its output through a pipe and then reaps it with WaitForChild. QemuReason
// picks the line to show, while QemuFailure picks the error code from the same output. The only
// state shared here is the process environment, which is copied before a child starts.
extern char** environ;

namespace dos::vm {

std::string FindProgram(const char* name) {
  const char* path = std::getenv("PATH");
  // The fallback list serves only an unset PATH. An empty entry means the current folder, so
  // "/a::/b" tries /a, then ".", then /b.
  std::string_view rest = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const size_t colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) return "";
    rest.remove_prefix(colon + 1);
  }
}

std::string QemuReason(std::string_view output) {
  // QEMU asks for the key by its option's name.
  if (output.find("key-secret") != std::string_view::npos)
    return QT_TRANSLATE_NOOP("reason", "the image is encrypted, and Tovaki has no key for it");
  // The first line that says something.
  std::string_view line;
  while (!output.empty()) {
    const size_t nl = output.find('\n');
    line = output.substr(0, nl);
    output = nl == std::string_view::npos ? std::string_view() : output.substr(nl + 1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    if (!line.empty()) break;
  }
  for (std::string_view prefix : {"qemu-nbd: ", "qemu-img: ", "ERROR: "}) {
    if (line.starts_with(prefix)) line.remove_prefix(prefix.size());
  }
  // "Failed to blk_new_open 'x': Could not open 'x': reason": the reason.
  for (std::string_view frame : {"Failed to blk_new_open '", "Could not open '"}) {
    if (!line.starts_with(frame)) continue;
    const size_t end = line.find("': ", frame.size());
    if (end != std::string_view::npos) line.remove_prefix(end + 3);
  }
  std::string reason(line);
  constexpr size_t kMax = 200;
  if (reason.size() > kMax) reason = reason.substr(0, kMax - 3) + "...";
  return reason.empty() ? std::string("QEMU gave no reason") : reason;
}

bool IsQemuLockRefusal(std::string_view output) {
  // Two searches are needed because "shared" stands between "get" and the quoted lock name in one
  // of the messages.
  return output.find("Failed to get \"") != std::string_view::npos ||
         output.find("Failed to get shared \"") != std::string_view::npos;
}

Reason TooSlowReason(const char* program, const char* verb) {
  return ReasonWith(kReasonTooSlow, {program, verb, std::to_string(kQemuSeconds)});
}

std::vector<std::string> EnvironmentWithout(std::initializer_list<std::string_view> names) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    const std::string_view entry(*e);
    bool drop = false;
    for (std::string_view name : names) {
      // The '=' must follow the name directly, so dropping "LISTEN_PID" would keep
      // "LISTEN_PID_X=1". The size test comes first to keep that index within the entry.
      drop = drop || (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=');
    }
    if (!drop) env.emplace_back(entry);
  }
  return env;
}

pid_t StartChild(const std::vector<std::string>& args, const std::string& cwd, std::array<int, 4> fds,
                 std::vector<std::string> env, bool listenPid, const Confinement& walls) {
  // Everything the child needs is made before the fork: after it, only
  // calls that are safe in a copy of a threaded process.
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  constexpr size_t kPidDigits = 20;
  if (listenPid) env.push_back("LISTEN_PID=" + std::string(kPidDigits, '\0'));
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  char* pidDigits = listenPid ? envp[envp.size() - 2] + std::strlen("LISTEN_PID=") : nullptr;
  const Fd devNull(::open("/dev/null", O_RDWR | O_CLOEXEC));
  if (!devNull.ok()) return -1;
  const int null = devNull.get();
  const pid_t parent = ::getpid();

  const pid_t pid = ::fork();
  if (pid == 0) {
    // Killed when the thread that started it ends, whatever ends it; a
    // parent gone before this line is seen in getppid.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) _exit(127);
    // Signals as a new program expects them.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::signal(s, SIG_DFL);
    // Taking the owner's uid clears the death signal: set again after.
    if (!walls.enter() || ::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) _exit(127);
    // Entered with the rights the program will have.
    if (::chdir(cwd.c_str()) != 0) _exit(127);
    // First out of the way of 0 to 3, then into place.
    int moved[4];
    for (int n = 0; n < 4; ++n) {
      const int from = fds[static_cast<size_t>(n)] >= 0 ? fds[static_cast<size_t>(n)] : (n < 3 ? null : -1);
      moved[n] = from < 0 ? -1 : ::fcntl(from, F_DUPFD_CLOEXEC, 10);
      if (from >= 0 && moved[n] < 0) _exit(127);
    }
    for (int n = 0; n < 4; ++n) {
      if (moved[n] >= 0 && ::dup2(moved[n], n) < 0) _exit(127);
    }
    if (pidDigits) {
      char digits[kPidDigits];
      size_t len = 0;
      for (pid_t v = ::getpid(); v > 0 && len < kPidDigits; v /= 10) digits[len++] = static_cast<char>('0' + v % 10);
      for (size_t i = 0; i < len; ++i) pidDigits[i] = digits[len - 1 - i];
    }
    ::execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return pid;
}

int WaitForChild(pid_t pid, int seconds, bool* killed, bool* crashed) {
  if (killed) *killed = false;
  if (crashed) *crashed = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  // Woken the moment it ends, where the kernel can say so (Linux 5.3 on).
  const Fd ended(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
  int status = 0;
  while (true) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) return -1;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      ::kill(pid, SIGKILL);
      if (killed) *killed = true;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return -1;
    }
    if (ended.ok()) {
      pollfd p{ended.get(), POLLIN, 0};
      ::poll(&p, 1, static_cast<int>(left.count()));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  if (crashed) *crashed = WIFSIGNALED(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunQemuProgram(const std::vector<std::string>& args, const std::string& cwd, std::string& output,
                   const Confinement& walls) {
  int p[2];
  if (::pipe2(p, O_CLOEXEC) != 0) return kNotRun;
  const Fd readEnd(p[0]);
  Fd writeEnd(p[1]);
  const pid_t pid = StartChild(args, cwd, {-1, p[1], p[1], -1}, EnvironmentWithout({}), false, walls);
  writeEnd.reset();
  if (pid < 0) return kNotRun;
  // Read until it closes its end or the time is up.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kQemuSeconds);
  char buf[4096];
  while (true) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd pfd{readEnd.get(), POLLIN, 0};
    const int ready = ::poll(&pfd, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    const ssize_t n = ::read(readEnd.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (output.size() < 64 * 1024) output.append(buf, static_cast<size_t>(n));
  }
  const auto left = std::chrono::duration_cast<std::chrono::seconds>(deadline - std::chrono::steady_clock::now());
  bool killed = false;
  bool crashed = false;
  const int status = WaitForChild(pid, static_cast<int>(std::max<int64_t>(left.count(), 0)), &killed, &crashed);
  if (killed) return kTooSlow;
  if (crashed) return kCrashed;
  // 127: the program could not be started in the child.
  return status == 127 ? kNotRun : status;
}

Reason QemuProgramReason(const char* program, int status, std::string_view output) {
  if (status == kNotRun) return ReasonWith(kReasonDidNotRun, {program});
  if (status == kCrashed) return ReasonWith(kReasonCrashed, {program});
  return QemuReason(output);
}

Result QemuFailure(std::string_view output, Reason reason) {
  return Failure(IsQemuLockRefusal(output) ? kNotReady : kGeneralFailure, std::move(reason));
}

Result CheckImage(const ServedImage& image, const Confinement& walls) {
  if (image.format == VmFormat::Vhd || image.format == VmFormat::Raw) return {};  // qemu-img has no check for these
  const std::string tool = FindProgram("qemu-img");
  if (tool.empty()) return {};  // qemu-nbd's own open then speaks
  std::string output;
  // Without -r: opened read-only, nothing mended.
  const int status = RunQemuProgram({tool, "check", "-q", "-f", QemuDriverName(image.format), "--", image.path},
                                    image.folder, output, walls);
  // 0 sound, 3 only leaked clusters, 63 no check for this format.
  if (status == 0 || status == 3 || status == 63) return {};
  if (status == kTooSlow)
    return QemuFailure(output, TooSlowReason("qemu-img", QT_TRANSLATE_NOOP("reason", "finish its check")));
  if (status == 2) return QemuFailure(output, ReasonWith(kReasonQemuCheck, {QemuReason(output)}));
  return QemuFailure(output, QemuProgramReason("qemu-img", status, output));
}

}  // namespace dos::vm
