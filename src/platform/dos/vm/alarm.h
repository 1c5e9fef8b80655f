// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

// A thread that acts once a deadline passes without being called off: the
// bound on a server's answer, the end of a server no access came for.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace dos::vm {

class Alarm {
 public:
  explicit Alarm(std::function<void()> act) : act_(std::move(act)), thread_([this] { watch(); }) {}
  ~Alarm() {
    {
      std::lock_guard lock(m_);
      stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  Alarm(const Alarm&) = delete;
  Alarm& operator=(const Alarm&) = delete;

  // act() runs `after` from now, unless disarm() comes first.
  void arm(std::chrono::steady_clock::duration after) {
    {
      std::lock_guard lock(m_);
      armed_ = true;
      deadline_ = std::chrono::steady_clock::now() + after;
    }
    cv_.notify_all();
  }
  // act() runs with the alarm's lock held: once this returns, no act() is
  // running or will run before the next arm().
  void disarm() {
    std::lock_guard lock(m_);
    armed_ = false;
  }
  // act() has run, at any arm so far.
  bool rang() const {
    std::lock_guard lock(m_);
    return rang_;
  }

 private:
  void watch() {
    std::unique_lock lock(m_);
    while (!stop_) {
      if (!armed_) {
        cv_.wait(lock);
      } else if (cv_.wait_until(lock, deadline_) == std::cv_status::timeout && armed_ && !stop_ &&
                 std::chrono::steady_clock::now() >= deadline_) {
        act_();
        rang_ = true;
        armed_ = false;
      }
    }
  }

  std::function<void()> act_;
  mutable std::mutex m_;
  std::condition_variable cv_;
  bool stop_ = false;
  bool armed_ = false;
  bool rang_ = false;
  std::chrono::steady_clock::time_point deadline_;
  std::thread thread_;  // last: it starts once the rest is there
};

}  // namespace dos::vm
