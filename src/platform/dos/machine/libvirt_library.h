// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// libvirt, loaded when a domain is named rather than with the program, as
// libnbd is: most users never name one, and it brings its own libraries.
// The functions below have libvirt's names and arguments and call its own.
#pragma once

#include <libvirt/libvirt.h>
#include <libvirt/virterror.h>

#include "platform/dos/dos.h"

namespace dos::machine::virtlib {

// Loads libvirt if it is not loaded yet, its error messages kept from
// standard error (they are read with virGetLastErrorMessage). A failure
// saying why ("libvirt is not installed (Debian package libvirt0)") when
// it cannot be loaded or lacks a function we use.
Result Load();

virConnectPtr virConnectOpen(const char* name);
int virConnectClose(virConnectPtr conn);
virDomainPtr virDomainLookupByName(virConnectPtr conn, const char* name);
int virDomainFree(virDomainPtr domain);
char* virDomainGetXMLDesc(virDomainPtr domain, unsigned int flags);
int virDomainGetState(virDomainPtr domain, int* state, int* reason, unsigned int flags);
int virDomainCreate(virDomainPtr domain);
const char* virGetLastErrorMessage();

}  // namespace dos::machine::virtlib
