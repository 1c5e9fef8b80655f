// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Preloaded by bench/startup_bench.sh into the program and the bare window
// alike: the process stops itself (SIGSTOP) the moment it has asked the X
// server to map a window, once the request is sent. The timer reads its
// memory and CPU time there, so that what each does after (drawing, the
// program's icon) does not count by however late the timer sees the map on
// a busy machine.
#include <dlfcn.h>
#include <signal.h>
#include <xcb/xcb.h>

extern "C" xcb_void_cookie_t xcb_map_window(xcb_connection_t* c, xcb_window_t window) {
  using MapWindow = xcb_void_cookie_t (*)(xcb_connection_t*, xcb_window_t);
  static const auto real = reinterpret_cast<MapWindow>(dlsym(RTLD_NEXT, "xcb_map_window"));
  const xcb_void_cookie_t cookie = real(c, window);
  xcb_flush(c);
  raise(SIGSTOP);
  return cookie;
}
