// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "nbd_image_io.h"
#include "platform/dos/reason.h"

#include <fcntl.h>
#include <libnbd.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <vector>

#include "qemu_tools.h"

namespace dos::fat {

namespace {

// qemu-nbd takes at most 32 MiB a request; stay well below.
constexpr uint64_t kMaxRequest = 4 * 1024 * 1024;

int LastNbdErrno() {
  const int err = nbd_get_errno();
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
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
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

NbdImageIo::NbdImageIo(std::string path, VmFormat format, bool writable)
    : path_(QemuFileName(path)), format_(format), writable_(writable) {}

NbdImageIo::~NbdImageIo() { disconnect(); }

int NbdImageIo::connect(std::string& reason, bool& lockRefused, bool lookOnly) {
  lockRefused = false;
  if (h_) return 0;
  const std::string server = FindProgram("qemu-nbd");
  if (server.empty()) {
    reason = std::string("qemu-nbd is not installed (Debian package ") + kQemuToolsPackage + ")";
    return ENOENT;
  }
  std::vector<std::string> args;
  // A server whose program was killed before it connected would wait for
  // it for ever, holding the image's locks: it is killed when we end.
  // (qemu-nbd loses a SIGTERM that comes while it starts; a kill at any
  // point leaves the image sound, as the phases of a save are flushed.)
  // setpriv execs it in place, so socket activation's LISTEN_PID holds.
  if (const std::string setpriv = FindProgram("setpriv"); !setpriv.empty()) {
    args.insert(args.end(), {setpriv, "--pdeathsig", "KILL", "--"});
  }
  args.push_back(server);
  if (!writable_ || lookOnly) args.push_back("--read-only");
  if (lookOnly) {
    // qemu-nbd has no --force-share: the file's own locking is switched off.
    std::string file;
    for (char c : path_) file += c == ',' ? std::string(",,") : std::string(1, c);
    args.push_back("--image-opts");
    args.push_back("--");
    args.push_back(std::string("driver=") + QemuDriverName(format_) + ",file.driver=file,file.locking=off,file.filename=" +
                   file);
  } else {
    args.insert(args.end(), {"--format", QemuDriverName(format_), "--", path_});
  }
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  nbd_handle* h = nbd_create();
  if (!h) {
    reason = nbd_get_error() ? nbd_get_error() : QT_TRANSLATE_NOOP("reason", "cannot start an NBD client");
    return LastNbdErrno();
  }
  // QEMU's block layer pads a request that is not aligned to the format's
  // sectors itself; the client need not refuse it.
  nbd_set_strict_mode(h, nbd_get_strict_mode(h) & ~static_cast<uint32_t>(LIBNBD_STRICT_ALIGN));
  // libnbd 1.14 cannot hand us the server's standard error: the server
  // inherits ours, so for the moment of the start it is a pipe of our own.
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    const int err = errno;
    nbd_close(h);
    reason = QT_TRANSLATE_NOOP("reason", "cannot start qemu-nbd");
    return err;
  }
  std::fflush(stderr);
  std::cerr.flush();
  const int savedErr = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
  ::dup2(pipeFds[1], 2);
  ::close(pipeFds[1]);
  const int rc = nbd_connect_systemd_socket_activation(h, argv.data());
  const int connectErr = rc == 0 ? 0 : LastNbdErrno();
  const std::string clientReason = rc == 0 || !nbd_get_error() ? "" : nbd_get_error();
  if (savedErr >= 0) {
    ::dup2(savedErr, 2);
    ::close(savedErr);
  }
  if (rc != 0) {
    nbd_close(h);  // waits for the server: all it said is in the pipe
    const std::string said = Drain(pipeFds[0], true);
    ::close(pipeFds[0]);
    lockRefused = IsQemuLockRefusal(said);
    reason = said.empty() ? clientReason : QemuReason(said);
    return connectErr;
  }
  ::fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
  h_ = h;
  serverErr_ = pipeFds[0];
  const int64_t size = nbd_get_size(h_);
  size_ = size > 0 ? static_cast<uint64_t>(size) : 0;
  serverReadOnly_ = nbd_is_read_only(h_) == 1;
  return 0;
}

void NbdImageIo::disconnect() {
  if (!h_) return;
  nbd_shutdown(h_, 0);
  nbd_close(h_);  // waits for the server to end: its locks are gone after this
  h_ = nullptr;
  // Whatever it said while it served (warnings) has nobody to go to.
  Drain(serverErr_, false);
  ::close(serverErr_);
  serverErr_ = -1;
}

int NbdImageIo::read(uint64_t offset, std::span<uint8_t> out) {
  if (!h_) return ENOTCONN;
  if (offset > size_ || out.size() > size_ - offset) return EIO;  // past the end, as for a file
  for (size_t done = 0; done < out.size();) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(kMaxRequest, out.size() - done));
    if (nbd_pread(h_, out.data() + done, n, offset + done, 0) != 0) return LastNbdErrno();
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
    if (nbd_pwrite(h_, in.data() + done, n, offset + done, 0) != 0) return LastNbdErrno();
    done += n;
  }
  return 0;
}

int NbdImageIo::sync() {
  if (!h_) return ENOTCONN;
  if (!writable()) return 0;
  return nbd_flush(h_, 0) == 0 ? 0 : LastNbdErrno();
}

}  // namespace dos::fat
