// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// What only the tests and the benchmarks do to the class library: the one door to
// its state from outside, which the programs never open.
#pragma once

namespace vcl {

// How often the controls beeped: a beep that offscreen makes no sound for.
int BeepCount();

// The screen's pixels per inch that forms scale to; 0 restores the
// screen's own (ScreenPixelsPerInch).
void SetScreenPixelsPerInch(int ppi);

}  // namespace vcl
