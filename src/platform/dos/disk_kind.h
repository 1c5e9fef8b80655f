// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Every kind of disk image file Tovaki opens, one row each: the one place
// where a kind's name, how QEMU serves it, its MIME types and its file
// names are written down. What tells a kind from the file's bytes is
// fat/disk_container.h (an emulator's header, looked for first) and
// fat/vm_format.h (the rest, raw last). The chooser's filter, the names in
// the reasons and the test that holds the manual pages, the packaging and
// the help to these kinds read the rows.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace dos::fat {

enum class DiskKind { Raw, Qcow2, Vdi, Vhd, Vhdx, Vmdk, Parallels, Qed, Hdi, Hdx, Nhd };

struct DiskKindRow {
  DiskKind kind;
  const char* name;        // as the user reads it
  const char* qemuDriver;  // what qemu-nbd and qemu-img take after -f; nullptr: read in place
  const char* mimeTypes;   // as the desktop entry declares them, space-separated
  const char* globs;       // its file names in the chooser's filter, space-separated
};

// In the order of DiskKind.
inline constexpr std::array<DiskKindRow, 11> kDiskKinds{{
    {DiskKind::Raw, "raw", "raw", "application/x-raw-disk-image application/x-raw-floppy-disk-image",
     "*.img *.ima *.vfd"},
    {DiskKind::Qcow2, "qcow2", "qcow2", "application/x-qemu-disk", "*.qcow2"},
    {DiskKind::Vdi, "VDI", "vdi", "application/x-vdi-disk", "*.vdi"},
    {DiskKind::Vhd, "VHD", "vpc", "application/x-vhd-disk", "*.vhd"},
    {DiskKind::Vhdx, "VHDX", "vhdx", "application/x-vhdx-disk", "*.vhdx"},
    {DiskKind::Vmdk, "VMDK", "vmdk", "application/x-vmdk-disk", "*.vmdk"},
    {DiskKind::Parallels, "Parallels", "parallels", "application/x-parallels-disk", "*.hdd *.hds"},
    {DiskKind::Qed, "QED", "qed", "application/x-qed-disk", "*.qed"},
    // An emulator's header followed by the raw sectors (fat/disk_container.h).
    {DiskKind::Hdi, "HDI", nullptr, "application/x-hdi-disk", "*.hdi"},
    {DiskKind::Hdx, "HDX", nullptr, "application/x-hdx-disk", "*.hdx"},
    {DiskKind::Nhd, "NHD", nullptr, "application/x-nhd-disk", "*.nhd"},
}};

constexpr const DiskKindRow& RowOf(DiskKind kind) { return kDiskKinds[static_cast<std::size_t>(kind)]; }

// Every kind's file names, space-separated, for a file chooser's filter.
std::string DiskImageGlobs();

}  // namespace dos::fat
