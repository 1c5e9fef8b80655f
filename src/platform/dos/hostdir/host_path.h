// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Opening host names beneath a drive's root and never above it. A link is
// followed while it stays inside: a relative link whose target, resolved
// from where the link is, never climbs above the root. An absolute link is
// refused even when it points inside, and so is any ".." that would climb
// above the root; either way the call fails with EXDEV. Linux's openat2
// with RESOLVE_BENEATH does it where the kernel offers it; elsewhere (older
// kernels, sandboxes that refuse the call) a walk component by component,
// each opened with O_NOFOLLOW from the one before, does the same.
#pragma once

#include <string>

namespace dos {

// Opens rel (a host path relative to the root, "" for the root itself)
// with flags as openat takes them. A descriptor, or -1 with errno set
// (EXDEV: the name leads outside).
int OpenBeneath(int rootFd, const std::string& rel, int flags);

}  // namespace dos
