// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// A virtual machine's own file as the way to its disk: a VirtualBox
// machine (.vbox), a VMware machine (.vmx), an 86Box machine (86box.cfg).
// Each is read as its program writes it, bounded (a size cap; the XML
// reader of xml_tree.h), and its disk is judged before it is opened: a
// regular file, and outside the machine's folder only one of the machine
// file's owner with the name of a disk image.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace dos::machine {

enum class MachineKind { None, VirtualBox, VMware, Box86 };

// Which machine the file is by its name; None for any other file.
MachineKind MachineKindOf(const std::string& path);

// "VirtualBox", "VMware", "86Box".
const char* MachineKindName(MachineKind kind);

inline constexpr size_t kMaxMachineFileBytes = 4 * 1024 * 1024;

// What a machine file says: its boot disk as written, and how the
// machine's own program starts it (the program first).
struct MachineDisk {
  std::string disk;                // as written; relative to the machine's folder unless absolute
  std::vector<std::string> start;  // e.g. VBoxManage startvm NAME
  bool outside = false;            // ReadMachineFile: the disk lies outside the machine's folder
};

// The boot disk in the text of a machine file (file: the file's path, for
// the start command). A failure (one line) when the text cannot be read
// or names no hard disk.
Opened<MachineDisk> ParseMachineText(MachineKind kind, std::string_view text, const std::string& file);

// Reads the machine file at path and finds its disk: disk is then the
// disk's real path, judged as above.
Opened<MachineDisk> ReadMachineFile(const std::string& path, MachineKind kind);

// Whether the program of a machine's start words (MachineDisk::start, the
// program first) is installed, found on the PATH as the restart command
// would find it.
bool MachineStartInstalled(const std::vector<std::string>& start);

// word as a POSIX shell reads it back as one word (quoted when it must
// be), for a command shown to the user to copy.
std::string ShellWord(const std::string& word);

}  // namespace dos::machine
