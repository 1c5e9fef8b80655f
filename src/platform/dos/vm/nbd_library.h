// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// libnbd, loaded at the first served drive rather than with the program:
// it brings a dozen libraries (GnuTLS, libxml2, ...) that only a served
// image needs, and linking it made every start pay for loading them. The
// functions below have libnbd's names and arguments and call libnbd's own.
#pragma once

#include <libnbd.h>

#include <string>

#include "platform/dos/dos.h"

namespace dos::vm::nbdlib {

// Loads libnbd if it is not loaded yet. A failure, saying why ("libnbd is
// not installed (Debian package libnbd0)"), when it cannot be loaded or
// lacks a function we use; nothing below may be called then.
Result Load();

nbd_handle* nbd_create();
void nbd_close(nbd_handle* h);
const char* nbd_get_error();
int nbd_get_errno();
uint32_t nbd_get_strict_mode(nbd_handle* h);
int nbd_set_strict_mode(nbd_handle* h, uint32_t flags);
int nbd_connect_socket(nbd_handle* h, int sock);
int64_t nbd_get_size(nbd_handle* h);
int nbd_is_read_only(nbd_handle* h);
int nbd_shutdown(nbd_handle* h, uint32_t flags);
int nbd_pread(nbd_handle* h, void* buf, size_t count, uint64_t offset, uint32_t flags);
int nbd_pwrite(nbd_handle* h, const void* buf, size_t count, uint64_t offset, uint32_t flags);
int nbd_flush(nbd_handle* h, uint32_t flags);

}  // namespace dos::vm::nbdlib
