// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

// A virtual machine disk image reached through QEMU's block layer: qemu-nbd
// serves it, so no format is parsed or written here. One connection is one
// server, a child of ours that dies with us, on a socket that has no file
// anywhere (systemd-style socket activation with a listening socket we
// made): connect() starts it, disconnect() ends it and with it QEMU's
// locks on the image. Nothing of it outlives the program, however that
// ends.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include <sys/types.h>

#include "alarm.h"
#include "platform/dos/fat/image_io.h"
#include "platform/dos/fd.h"
#include "qemu_tools.h"

struct nbd_handle;

namespace dos::vm {

class NbdImageIo final : public fat::ImageIo {
 public:
  explicit NbdImageIo(ServedImage image);
  ~NbdImageIo() override;
  NbdImageIo(const NbdImageIo&) = delete;
  NbdImageIo& operator=(const NbdImageIo&) = delete;

  // Starts a server inside walls: success, or a failure whose reason is the
  // server's own words (one line); -kNotReady when QEMU's image lock was
  // refused, someone else has it open (QemuFailure). Read-only unless
  // writing; lookOnly opens the image read-only even while another program
  // holds it (QEMU's locking off): to look, never to write.
  Result connect(bool lookOnly, bool writing, const Confinement& walls);
  // Asks the server to finish (it flushes as it closes) and waits for it,
  // a bounded time.
  void disconnect();
  bool connected() const { return h_ != nullptr; }
  bool lookingOnly() const { return lookOnly_; }  // the server has QEMU's locking off
  // Connected to a server that is still there (not ended by the watchdog
  // or by itself): one a later access may use again.
  bool serving() const;
  const ServedImage& image() const { return image_; }

  // Outside a connection every call fails with ENOTCONN.
  int read(uint64_t offset, std::span<uint8_t> out) override;
  int write(uint64_t offset, std::span<const uint8_t> in) override;
  // The server allocates as it writes; it cannot promise room beforehand.
  int reserve(uint64_t, uint64_t) override { return 0; }
  int sync() override;  // an NBD flush: the server syncs the image file
  uint64_t size() const override { return size_; }
  bool writable() const override { return writing_ && !serverReadOnly_; }

 private:
  // The watchdog kills a server that has not answered a request within
  // kQemuSeconds: the request then fails instead of waiting for ever.
  // A request's error: ETIMEDOUT when the watchdog ended the server. The
  // server is not used again after a failed request: it may be ending.
  int failed();
  template <typename Call>
  int watched(Call call);

  ServedImage image_;
  bool writing_ = false;  // the server was started to write
  bool lookOnly_ = false;
  bool lost_ = false;  // a request failed
  nbd_handle* h_ = nullptr;
  pid_t server_ = -1;
  std::unique_ptr<Alarm> watchdog_;
  Fd serverErr_;  // the read end of the server's standard error
  uint64_t size_ = 0;
  bool serverReadOnly_ = false;
};

}  // namespace dos::vm
