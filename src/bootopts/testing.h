// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// What only the tests and the benchmarks do to the options store: the one door to
// its state from outside, which the programs never open.
#pragma once

namespace bootopts {

// Back to the state at program start (tests run many loads in one process).
void ResetStoreState();

}  // namespace bootopts
