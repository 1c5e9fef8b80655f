// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The store's IBM PC DOS flag as the dialog holds it: in its check box.
#pragma once

namespace vcl {
class TCheckBox;
}

namespace bootopts {

// Checks IsIBM as DetectIbmDos() says.
void DetectIbmDos(vcl::TCheckBox& IsIBM);
// LocateOptionsFile with IsIBM as the flag.
void LocateOptionsFile(const vcl::TCheckBox& IsIBM);

}  // namespace bootopts
