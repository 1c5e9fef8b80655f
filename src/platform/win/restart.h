// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Ending Windows and restarting the machine that the drives belong to.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace win {

inline constexpr uint32_t EW_REBOOTSYSTEM = 0x43;

// The command that restarts the machine (argv, run without a shell).
// Empty: no restart is possible.
void SetRestartCommand(std::vector<std::string> argv);

// What restarts the machine when no command is set (a libvirt domain is
// started through libvirt itself): true when the machine is starting.
// Empty: none.
void SetRestartAction(std::function<bool()> start);

// A line for the user when no restart is possible, on how to make one
// possible (the machine's own program is not installed); "" for none.
void SetRestartHint(std::string hint);
const std::string& RestartHint();

// For EW_REBOOTSYSTEM runs the restart command (or action) and waits for it. When it
// exits with status 0 the machine is ending: the program ends at once with
// exit code 0 and the call does not return. Otherwise (no command, it could
// not start, it failed, another return code) returns 0.
int ExitWindows(uint32_t returnCode, uint16_t reserved);

}  // namespace win
