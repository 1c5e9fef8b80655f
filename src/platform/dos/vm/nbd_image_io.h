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

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include <sys/types.h>

#include "platform/dos/fat/image_io.h"
#include "qemu_tools.h"

struct nbd_handle;

namespace dos::vm {

class NbdImageIo final : public fat::ImageIo {
 public:
  NbdImageIo(ServedImage image, bool writable);
  ~NbdImageIo() override;
  NbdImageIo(const NbdImageIo&) = delete;
  NbdImageIo& operator=(const NbdImageIo&) = delete;

  // Success, or a failure whose reason is the server's own words (one
  // line); -kNotReady when QEMU's image lock was refused, someone else has
  // it open (QemuFailure). lookOnly opens the image read-only even while
  // another program holds it (QEMU's locking off): to look, never to write.
  Result connect(bool lookOnly = false);
  // Asks the server to finish (it flushes as it closes) and waits for it,
  // a bounded time.
  void disconnect();
  bool connected() const { return h_ != nullptr; }
  const ServedImage& image() const { return image_; }

  // Outside a connection every call fails with ENOTCONN.
  int read(uint64_t offset, std::span<uint8_t> out) override;
  int write(uint64_t offset, std::span<const uint8_t> in) override;
  // The server allocates as it writes; it cannot promise room beforehand.
  int reserve(uint64_t, uint64_t) override { return 0; }
  int sync() override;  // an NBD flush: the server syncs the image file
  uint64_t size() const override { return size_; }
  bool writable() const override { return writable_ && !serverReadOnly_; }

 private:
  // Kills a server that has not answered a request within kQemuSeconds:
  // the request then fails instead of waiting for ever.
  class Watchdog {
   public:
    explicit Watchdog(pid_t server);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
    void begin();  // a request goes out
    void end();    // its answer came
    bool fired() const;

   private:
    void watch();
    pid_t server_;
    mutable std::mutex m_;
    std::condition_variable cv_;
    bool stop_ = false;
    bool busy_ = false;
    bool fired_ = false;
    std::chrono::steady_clock::time_point deadline_;
    std::thread thread_;
  };
  // A request's error: ETIMEDOUT when the watchdog ended the server.
  int failed() const;
  template <typename Call>
  int watched(Call call);

  ServedImage image_;
  bool writable_;
  nbd_handle* h_ = nullptr;
  pid_t server_ = -1;
  std::unique_ptr<Watchdog> watchdog_;
  int serverErr_ = -1;  // the read end of the server's standard error
  uint64_t size_ = 0;
  bool serverReadOnly_ = false;
};

}  // namespace dos::vm
