// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "libvirt_library.h"

#include <dlfcn.h>

#include "platform/dos/reason.h"

namespace dos::machine::virtlib {

namespace {

// The one list of names, expanded once to declare the pointers and once to resolve them. A name
// added here gets both, but callers elsewhere also need a wrapper below.
#define TOVAKI_VIRT_FUNCTIONS(X) \
  X(virConnectOpen)              \
  X(virConnectClose)             \
  X(virDomainLookupByName)       \
  X(virDomainFree)               \
  X(virDomainGetXMLDesc) X(virDomainGetState) X(virDomainCreate) X(virGetLastErrorMessage) X(virSetErrorFunc)

struct Functions {
// Takes each type from libvirt's own header. decltype does not evaluate its operand, so nothing
// here needs linking against libvirt.
#define TOVAKI_VIRT_POINTER(name) decltype(&::name) name = nullptr;
  TOVAKI_VIRT_FUNCTIONS(TOVAKI_VIRT_POINTER)
#undef TOVAKI_VIRT_POINTER
};

// All null until Load succeeds, and the wrappers do not check.
Functions g_fn;
bool g_loaded = false;

// libvirt prints every error by default; ours are said once, by us.
void KeepQuiet(void*, virErrorPtr) {}

}  // namespace

Result Load() {
  if (g_loaded) return {};
  // Kept loaded for the rest of the run: its threads may outlive a call.
  void* lib = ::dlopen("libvirt.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!lib) return Failure(kGeneralFailure, ReasonWith(kReasonNotInstalled, {"libvirt", "libvirt0"}));
  // Filled locally first, so a failure half way leaves g_fn untouched.
  Functions fn;
// The first name not found closes the library and returns from Load with that name in the reason.
#define TOVAKI_VIRT_RESOLVE(name)                                              \
  fn.name = reinterpret_cast<decltype(fn.name)>(::dlsym(lib, #name));          \
  if (!fn.name) {                                                              \
    ::dlclose(lib);                                                            \
    return Failure(kGeneralFailure, ReasonWith(kReasonLibvirtLacks, {#name})); \
  }
  TOVAKI_VIRT_FUNCTIONS(TOVAKI_VIRT_RESOLVE)
#undef TOVAKI_VIRT_RESOLVE
  g_fn = fn;
  g_fn.virSetErrorFunc(nullptr, &KeepQuiet);
  // Set last, so a Load that failed is tried afresh on the next call.
  g_loaded = true;
  return {};
}

// This and the wrappers below only forward, and need a successful Load before them.
virConnectPtr virConnectOpen(const char* name) { return g_fn.virConnectOpen(name); }
int virConnectClose(virConnectPtr conn) { return g_fn.virConnectClose(conn); }
virDomainPtr virDomainLookupByName(virConnectPtr conn, const char* name) {
  return g_fn.virDomainLookupByName(conn, name);
}
int virDomainFree(virDomainPtr domain) { return g_fn.virDomainFree(domain); }
// The text returned is the caller's to free.
char* virDomainGetXMLDesc(virDomainPtr domain, unsigned int flags) { return g_fn.virDomainGetXMLDesc(domain, flags); }
int virDomainGetState(virDomainPtr domain, int* state, int* reason, unsigned int flags) {
  return g_fn.virDomainGetState(domain, state, reason, flags);
}
int virDomainCreate(virDomainPtr domain) { return g_fn.virDomainCreate(domain); }
const char* virGetLastErrorMessage() { return g_fn.virGetLastErrorMessage(); }

}  // namespace dos::machine::virtlib
