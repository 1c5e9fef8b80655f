// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The keys of one full load and one full save, in the dialog's order.
#pragma once

namespace benchkeys {

inline constexpr const char* kReadKeys[] = {"BootWin", "BootMulti", "BootGUI", "BootMenu", "Network",
                                            "BootMenuDefault", "BootMenuDelay", "BootKeys", "BootDelay", "Logo",
                                            "DrvSpace", "DblSpace", "DoubleBuffer", "BootWarn", "LoadTop"};
inline constexpr const char* kWriteKeys[] = {"BootWin", "BootGUI", "BootMenu", "BootMenuDelay", "BootKeys",
                                             "BootDelay", "Logo", "DrvSpace", "DblSpace", "DoubleBuffer",
                                             "NetWork", "BootWarn", "LoadTop", "BootMenuDefault"};

}  // namespace benchkeys
