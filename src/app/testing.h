// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// What only the tests and the benchmarks do to the front end: the one door to
// its state from outside, which the programs never open.
#pragma once

namespace host {

// The machine as it is before any option: no drives, boot drive C,
// Windows 95, no restart command (tests configure many machines).
void ResetMachine();

}  // namespace host
