// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

// Which virtual machine disk format an image file is in, told from its own
// bytes (never its name). Only what picks the format, and the few kinds
// QEMU cannot serve soundly, is read here: the formats themselves are left
// to QEMU's block layer.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/dos/disk_kind.h"

namespace dos::vm {

// Raw or one of the kinds QEMU serves (its row in disk_kind.h names it
// and its driver).
using VmFormat = fat::DiskKind;

struct FormatProbe {
  VmFormat format = VmFormat::Raw;
  // Set for a kind that is refused whatever QEMU says: one line for the user.
  std::string refusal;
};

// How many bytes of the file's start and end DetectVmFormat wants to see.
inline constexpr size_t kFormatHeadBytes = 64 * 1024;
inline constexpr size_t kFormatTailBytes = 512;

// head: the file's first bytes (up to kFormatHeadBytes), tail: its last
// (up to kFormatTailBytes; the same bytes as head in a small file).
FormatProbe DetectVmFormat(std::span<const uint8_t> head, std::span<const uint8_t> tail);

// "qcow2", "VDI", "VHD", "VHDX", "VMDK", "Parallels", "QED"; "raw".
constexpr const char* VmFormatName(VmFormat format) { return fat::RowOf(format).name; }
// The name qemu-nbd and qemu-img take after -f.
constexpr const char* QemuDriverName(VmFormat format) {
  const char* driver = fat::RowOf(format).qemuDriver;
  return driver ? driver : "raw";
}

}  // namespace dos::vm
