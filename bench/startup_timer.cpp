// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Start-up of the program against a bare Qt window (bare_window: the
// dialog built again of plain Qt widgets): each started RUNS times,
// alternately, on the display in DISPLAY, timed from the start to the map
// of its first top-level window and killed there; its peak resident memory
// and the CPU time it took are read at that moment (bench/stop_at_map, when
// preloaded, has stopped it where it asked for the map). Prints the medians and
// their ratios, and the fastest run of each.
// Usage: startup_timer RUNS WIDGETS TOVAKI_COMMAND... -- BARE_COMMAND...
// (bench/startup_bench.sh starts Xvfb, counts the widgets and runs this.)
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Sample {
  double ms = 0;
  double cpuMs = 0;
  double mib = 0;
};

// Starts argv, waits for a top-level window of it to be mapped, kills it.
bool RunOnce(xcb_connection_t* x, std::vector<char*> argv, Sample& out) {
  argv.push_back(nullptr);
  while (xcb_generic_event_t* e = xcb_poll_for_event(x)) std::free(e);  // what came before
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  bool mapped = false;
  const int fd = xcb_get_file_descriptor(x);
  while (!mapped) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 20000) <= 0) break;
    while (xcb_generic_event_t* e = xcb_poll_for_event(x)) {
      if ((e->response_type & 0x7F) == XCB_MAP_NOTIFY &&
          !reinterpret_cast<xcb_map_notify_event_t*>(e)->override_redirect) {
        mapped = true;
      }
      std::free(e);
    }
  }
  const auto at = std::chrono::steady_clock::now();
  kill(pid, SIGKILL);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  out.ms = std::chrono::duration<double, std::milli>(at - start).count();
  out.mib = usage.ru_maxrss / 1024.0;
  out.cpuMs =
      (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  return mapped;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: startup_timer RUNS WIDGETS TOVAKI_COMMAND... -- BARE_COMMAND...\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  std::vector<char*> ours, bare;
  bool second = false;
  for (int i = 3; i < argc; ++i) {
    if (!second && std::strcmp(argv[i], "--") == 0) {
      second = true;
      continue;
    }
    (second ? bare : ours).push_back(argv[i]);
  }
  xcb_connection_t* x = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(x)) {
    std::fprintf(stderr, "startup_timer: cannot open the display\n");
    return 1;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(x);

  std::vector<double> ourMs, ourCpu, ourMib, bareMs, bareCpu, bareMib;
  Sample s;
  // One of each first, not counted: the file caches warm.
  if (!RunOnce(x, ours, s) || !RunOnce(x, bare, s)) {
    std::fprintf(stderr, "startup_timer: a window did not appear\n");
    return 1;
  }
  for (int i = 0; i < runs; ++i) {
    for (int k = 0; k < 2; ++k) {
      const bool isOurs = (i + k) % 2 == 0;  // alternating which goes first
      if (!RunOnce(x, isOurs ? ours : bare, s)) {
        std::fprintf(stderr, "startup_timer: a window did not appear\n");
        return 1;
      }
      (isOurs ? ourMs : bareMs).push_back(s.ms);
      (isOurs ? ourCpu : bareCpu).push_back(s.cpuMs);
      (isOurs ? ourMib : bareMib).push_back(s.mib);
    }
  }
  const double a = Median(ourMs), b = Median(bareMs), m = Median(ourMib), n = Median(bareMib);
  const double c = Median(ourCpu), d = Median(bareCpu);
  std::printf(
      "start to a mapped window (%s widgets, medians of %d): tovaki %.1f ms, bare Qt window %.1f ms: "
      "ratio %.2fx\n",
      argv[2], runs, a, b, a / b);
  // On a busy machine the median waits for the scheduler as much as it
  // works; the fastest run of each is the nearer to the work alone.
  const double fa = *std::min_element(ourMs.begin(), ourMs.end()), fb = *std::min_element(bareMs.begin(), bareMs.end());
  std::printf("fastest run of each: tovaki %.1f ms, bare Qt window %.1f ms: ratio %.2fx\n", fa, fb, fa / fb);
  std::printf("CPU time to the map: tovaki %.1f ms, bare Qt window %.1f ms: ratio %.2fx\n", c, d, c / d);
  std::printf("peak memory at the map: tovaki %.1f MiB, bare Qt window %.1f MiB: ratio %.2fx\n", m, n, m / n);
  xcb_disconnect(x);
  return 0;
}
