// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

// QEMU's own programs as Tovaki runs them: where they are, what their
// messages mean, and qemu-img's check of an image before it is used.
#pragma once

#include <string>
#include <string_view>

#include "vm_format.h"

namespace dos::fat {

// The program's path on PATH, or "" when it is not installed.
std::string FindProgram(const char* name);

// The Debian package that has qemu-nbd and qemu-img.
inline constexpr const char* kQemuToolsPackage = "qemu-utils";

// One line out of what a QEMU program wrote on its standard error: the
// first message, without the program's name and the "could not open it"
// frames around the reason.
std::string QemuReason(std::string_view output);

// True when the output says that QEMU's image lock was refused: another
// program (a running machine) has the image open.
bool IsQemuLockRefusal(std::string_view output);

// Runs `qemu-img check` on the image where the format has a check: 0 when
// it is sound (leaked clusters are harmless), else nonzero with reason
// set. lockRefused as above.
int CheckImage(const std::string& path, VmFormat format, std::string& reason, bool& lockRefused);

// path made absolute, so that QEMU never reads a "name:" in it as a protocol.
std::string QemuFileName(const std::string& path);

}  // namespace dos::fat
