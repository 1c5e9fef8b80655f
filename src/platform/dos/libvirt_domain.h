// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// A libvirt domain as a Windows 95 machine: its boot disk, found in the
// domain's own description, and starting it. libvirt is asked through its
// library (libvirt_library.h), at the address given or, with none, at the
// one libvirt itself picks (LIBVIRT_DEFAULT_URI, then its own default).
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace dos::machine {

// The disk a domain boots from, as its description names it.
struct DomainDisk {
  std::string source;  // the file, or the block device
  bool block = false;
  std::string format;  // <driver type=...>: "raw", "qcow2" ...; "" when not given
};

// The boot disk in a domain's XML description: the disks in boot order
// (<boot order=.../> on the devices; else the hard disks in the order of
// their targets, as <os><boot dev='hd'/> boots them). CD-ROMs and floppies
// are passed over: the options file is on the hard disk. A failure (one
// line) when the text cannot be read or names no usable hard disk.
Opened<DomainDisk> BootDiskOf(std::string_view xml);

// Connects to libvirt at uri ("" for libvirt's default), finds the domain
// named, and its boot disk. A domain that is running or paused is refused,
// its name and the next step in the reason.
Opened<DomainDisk> FindDomainDisk(const std::string& uri, const std::string& name);

// Starts the domain (virsh start). A failure saying why.
Result StartDomain(const std::string& uri, const std::string& name);

}  // namespace dos::machine
