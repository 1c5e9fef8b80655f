// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "nbd_library.h"

#include <dlfcn.h>

#include "platform/dos/reason.h"

namespace dos::vm::nbdlib {

namespace {

// Opens libnbd at run time and forwards calls to it through a table of function pointers, so a
// missing library becomes a failed Result from Load(). One name list drives both the table's
// fields and their lookup, which keeps the two in step. Load() must succeed before a wrapper is
// called, since until then the pointers are null.
#define TOVAKI_NBD_FUNCTIONS(X) \
  X(nbd_create)                 \
  X(nbd_close)                  \
  X(nbd_get_error)              \
  X(nbd_get_errno)              \
  X(nbd_get_strict_mode)        \
  X(nbd_set_strict_mode)        \
  X(nbd_connect_socket) X(nbd_get_size) X(nbd_is_read_only) X(nbd_shutdown) X(nbd_pread) X(nbd_pwrite) X(nbd_flush)

struct Functions {
// The type comes from the header's declaration; decltype does not evaluate its operand, so this
// makes no link-time reference to the library.
#define TOVAKI_NBD_POINTER(name) decltype(&::name) name = nullptr;
  TOVAKI_NBD_FUNCTIONS(TOVAKI_NBD_POINTER)
#undef TOVAKI_NBD_POINTER
};

Functions g_fn;
bool g_loaded = false;

}  // namespace

Result Load() {
  // Only success is remembered: after a failure the next call tries the library again.
  if (g_loaded) return {};
  // Kept loaded for the rest of the run: a handle may outlive any drive.
  void* lib = ::dlopen("libnbd.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!lib) return Failure(kGeneralFailure, ReasonWith(kReasonNotInstalled, {"libnbd", "libnbd0"}));
  // Filled locally and copied to g_fn once every name is found, so a failed lookup leaves no
  // half-filled table behind.
  Functions fn;
// The return leaves Load() itself at the first missing symbol, and #name puts that symbol, such as
// nbd_pread, into the reason.
#define TOVAKI_NBD_RESOLVE(name)                                              \
  fn.name = reinterpret_cast<decltype(fn.name)>(::dlsym(lib, #name));         \
  if (!fn.name) {                                                             \
    ::dlclose(lib);                                                           \
    return Failure(kGeneralFailure, ReasonWith(kReasonLibnbdLacks, {#name})); \
  }
  TOVAKI_NBD_FUNCTIONS(TOVAKI_NBD_RESOLVE)
#undef TOVAKI_NBD_RESOLVE
  g_fn = fn;
  g_loaded = true;
  return {};
}

nbd_handle* nbd_create() { return g_fn.nbd_create(); }
void nbd_close(nbd_handle* h) { g_fn.nbd_close(h); }
const char* nbd_get_error() { return g_fn.nbd_get_error(); }
int nbd_get_errno() { return g_fn.nbd_get_errno(); }
uint32_t nbd_get_strict_mode(nbd_handle* h) { return g_fn.nbd_get_strict_mode(h); }
int nbd_set_strict_mode(nbd_handle* h, uint32_t flags) { return g_fn.nbd_set_strict_mode(h, flags); }
int nbd_connect_socket(nbd_handle* h, int sock) { return g_fn.nbd_connect_socket(h, sock); }
int64_t nbd_get_size(nbd_handle* h) { return g_fn.nbd_get_size(h); }
int nbd_is_read_only(nbd_handle* h) { return g_fn.nbd_is_read_only(h); }
int nbd_shutdown(nbd_handle* h, uint32_t flags) { return g_fn.nbd_shutdown(h, flags); }
int nbd_pread(nbd_handle* h, void* buf, size_t count, uint64_t offset, uint32_t flags) {
  return g_fn.nbd_pread(h, buf, count, offset, flags);
}
int nbd_pwrite(nbd_handle* h, const void* buf, size_t count, uint64_t offset, uint32_t flags) {
  return g_fn.nbd_pwrite(h, buf, count, offset, flags);
}
int nbd_flush(nbd_handle* h, uint32_t flags) { return g_fn.nbd_flush(h, flags); }

}  // namespace dos::vm::nbdlib
