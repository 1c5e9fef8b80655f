// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// What only the tests and the benchmarks do to the DOS layer: the one door to
// its state from outside, which the programs never open.
#pragma once

#include <cstdint>

namespace dos {

// How often the drives touched file contents: every open of a file for its
// bytes, every whole-file read and every whole-file replace. Benchmarks and
// tests watch these to see that one access reads once and writes once.
struct IoCounters {
  uint64_t opens = 0;
  uint64_t reads = 0;
  uint64_t writes = 0;
};
const IoCounters& GetIoCounters();
void ResetIoCounters();

// A host folder's names are walked a component at a time even where
// openat2 works (the walk of older kernels).
void UseComponentWalk(bool on);

}  // namespace dos
