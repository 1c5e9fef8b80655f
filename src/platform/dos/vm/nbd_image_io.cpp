// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "nbd_image_io.h"

#include <fcntl.h>
#include <libnbd.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>
#include <vector>

#include "nbd_library.h"
#include "platform/dos/fd.h"
#include "platform/dos/reason.h"
#include "qemu_tools.h"

namespace dos::vm {

namespace {

// qemu-nbd takes at most 32 MiB a request; stay well below.
constexpr uint64_t kMaxRequest = 4 * 1024 * 1024;

int LastNbdErrno() {
  const int err = nbdlib::nbd_get_errno();
  return err != 0 ? err : EIO;
}

// Reads what the pipe holds; with waitForEnd until every writer has gone
// (the server has ended), a few seconds at most.
std::string Drain(int fd, bool waitForEnd) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  char buf[4096];
  while (true) {
    pollfd p{fd, POLLIN, 0};
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    const int ready = ::poll(&p, 1, waitForEnd ? static_cast<int>(std::max<int64_t>(left.count(), 0)) : 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && (errno == EINTR)) continue;
    if (n <= 0) break;
    if (text.size() < 64 * 1024) text.append(buf, static_cast<size_t>(n));
  }
  return text;
}

}  // namespace

template <typename Call>
int NbdImageIo::watched(Call call) {
  watchdog_->arm(std::chrono::seconds(kQemuSeconds));
  const int rc = call();
  watchdog_->disarm();
  return rc;
}

int NbdImageIo::failed() {
  lost_ = true;
  return watchdog_ && watchdog_->rang() ? ETIMEDOUT : LastNbdErrno();
}

NbdImageIo::NbdImageIo(ServedImage image) : image_(std::move(image)) {}

NbdImageIo::~NbdImageIo() { disconnect(); }

namespace {

// A listening socket under an abstract name (no file to leave behind) with
// our connection already queued on it, before any server exists: the
// server accepts that one first and, serving one client only, no other.
bool ListeningPair(Fd& listener, Fd& client) {
  listener.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  client.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  socklen_t len = sizeof(sa_family_t);  // the kernel picks a free name
  bool ok = listener.ok() && client.ok() && ::bind(listener.get(), reinterpret_cast<sockaddr*>(&addr), len) == 0 &&
            ::listen(listener.get(), 1) == 0;
  len = sizeof addr;
  return ok && ::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&addr), &len) == 0 &&
         ::connect(client.get(), reinterpret_cast<sockaddr*>(&addr), len) == 0;
}

// Until the server's greeting arrives, or it hangs up: false when neither
// came in time.
bool GreetedInTime(int fd) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kQemuSeconds);
  while (true) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    return ready != 0;
  }
}

// The client handle, closed unless kept.
struct Handle {
  nbd_handle* h = nbdlib::nbd_create();
  ~Handle() {
    if (h) nbdlib::nbd_close(h);
  }
  nbd_handle* release() { return std::exchange(h, nullptr); }
};

}  // namespace

Result NbdImageIo::connect(bool lookOnly, bool writing, const Confinement& walls) {
  if (h_) return {};
  const std::string server = FindProgram("qemu-nbd");
  if (server.empty()) return Failure(kGeneralFailure, ReasonWith(kReasonNotInstalled, {"qemu-nbd", kQemuToolsPackage}));
  if (Result loaded = nbdlib::Load(); !loaded.ok()) return loaded;
  // Read-only unless this access writes: QEMU's drivers mend, trim and
  // mark what they open for writing, even when nothing is written.
  writing = writing && !lookOnly;
  std::vector<std::string> args = {server};
  if (!writing) args.push_back("--read-only");
  if (lookOnly) {
    // qemu-nbd has no --force-share: the file's own locking is switched off.
    std::string file;
    for (char c : image_.path) file += c == ',' ? std::string(",,") : std::string(1, c);
    args.push_back("--image-opts");
    args.push_back("--");
    args.push_back(std::string("driver=") + QemuDriverName(image_.format) +
                   ",file.driver=file,file.locking=off,file.filename=" + file);
  } else {
    args.insert(args.end(), {"--format", QemuDriverName(image_.format), "--", image_.path});
  }

  Handle h;
  if (!h.h) {
    return Failure(kGeneralFailure, nbdlib::nbd_get_error()
                                        ? nbdlib::nbd_get_error()
                                        : QT_TRANSLATE_NOOP("reason", "cannot start an NBD client"));
  }
  // QEMU's block layer pads a request that is not aligned to the format's
  // sectors itself; the client need not refuse it.
  nbdlib::nbd_set_strict_mode(h.h, nbdlib::nbd_get_strict_mode(h.h) & ~static_cast<uint32_t>(LIBNBD_STRICT_ALIGN));
  Fd listener, client;
  int errPipe[2] = {-1, -1};
  if (!ListeningPair(listener, client) || ::pipe2(errPipe, O_CLOEXEC) != 0) {
    return Failure(kGeneralFailure, QT_TRANSLATE_NOOP("reason", "cannot start qemu-nbd"));
  }
  Fd errRead(errPipe[0]), errWrite(errPipe[1]);
  std::vector<std::string> env = EnvironmentWithout({"LISTEN_PID", "LISTEN_FDS", "LISTEN_FDNAMES"});
  env.push_back("LISTEN_FDS=1");
  const pid_t pid =
      StartChild(args, image_.folder, {-1, -1, errWrite.get(), listener.get()}, std::move(env), true, walls);
  listener.reset();  // the server's alone: when it ends, our queued connection is refused
  errWrite.reset();
  if (pid < 0) return Failure(kGeneralFailure, QT_TRANSLATE_NOOP("reason", "cannot start qemu-nbd"));
  // QEMU opens the image before it greets: a hostile image may keep it
  // from ever doing so.
  if (!GreetedInTime(client.get())) {
    client.reset();
    WaitForChild(pid, 0);
    return Failure(kGeneralFailure, TooSlowReason("qemu-nbd", QT_TRANSLATE_NOOP("reason", "start serving the image")));
  }
  // Not yet waited for while it runs, so the pid is still our child's.
  watchdog_ = std::make_unique<Alarm>([pid] { ::kill(pid, SIGKILL); });
  watchdog_->arm(std::chrono::seconds(kQemuSeconds));
  const int rc = nbdlib::nbd_connect_socket(h.h, client.release());  // the handle owns the socket from here
  watchdog_->disarm();
  if (rc != 0) {
    const bool tooSlow = watchdog_->rang();
    watchdog_.reset();
    const std::string clientReason = nbdlib::nbd_get_error() ? nbdlib::nbd_get_error() : "";
    nbdlib::nbd_close(h.release());
    WaitForChild(pid, kQemuSeconds);
    const std::string said = Drain(errRead.get(), true);
    return QemuFailure(said, tooSlow ? TooSlowReason("qemu-nbd", QT_TRANSLATE_NOOP("reason", "start serving the image"))
                             : said.empty() ? clientReason
                                            : QemuReason(said));
  }
  ::fcntl(errRead.get(), F_SETFL, O_NONBLOCK);
  h_ = h.release();
  server_ = pid;
  serverErr_ = std::move(errRead);
  writing_ = writing;
  lookOnly_ = lookOnly;
  const int64_t size = nbdlib::nbd_get_size(h_);
  size_ = size > 0 ? static_cast<uint64_t>(size) : 0;
  serverReadOnly_ = nbdlib::nbd_is_read_only(h_) == 1;
  return {};
}

bool NbdImageIo::serving() const {
  if (!h_ || lost_ || (watchdog_ && watchdog_->rang())) return false;
  siginfo_t info{};
  // Looked at, not waited for: disconnect still reaps it.
  return ::waitid(P_PID, static_cast<id_t>(server_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

void NbdImageIo::disconnect() {
  if (!h_) return;
  watched([&] { return nbdlib::nbd_shutdown(h_, 0); });
  nbdlib::nbd_close(h_);  // the server sees its one client go, flushes and ends
  h_ = nullptr;
  watchdog_.reset();
  WaitForChild(server_, kQemuSeconds);  // its locks are gone after this
  server_ = -1;
  // Whatever it said while it served (warnings) has nobody to go to.
  Drain(serverErr_.get(), false);
  serverErr_.reset();
  writing_ = false;
  lookOnly_ = false;
  lost_ = false;
}

int NbdImageIo::read(uint64_t offset, std::span<uint8_t> out) {
  if (!h_) return ENOTCONN;
  if (offset > size_ || out.size() > size_ - offset) return EIO;  // past the end, as for a file
  for (size_t done = 0; done < out.size();) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(kMaxRequest, out.size() - done));
    if (watched([&] { return nbdlib::nbd_pread(h_, out.data() + done, n, offset + done, 0); }) != 0) return failed();
    done += n;
  }
  return 0;
}

int NbdImageIo::write(uint64_t offset, std::span<const uint8_t> in) {
  if (!h_) return ENOTCONN;
  if (!writable()) return EBADF;
  if (offset > size_ || in.size() > size_ - offset) return EIO;
  for (size_t done = 0; done < in.size();) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(kMaxRequest, in.size() - done));
    if (watched([&] { return nbdlib::nbd_pwrite(h_, in.data() + done, n, offset + done, 0); }) != 0) return failed();
    done += n;
  }
  return 0;
}

int NbdImageIo::sync() {
  if (!h_) return ENOTCONN;
  if (!writable()) return 0;
  return watched([&] { return nbdlib::nbd_flush(h_, 0); }) == 0 ? 0 : failed();
}

}  // namespace dos::vm
