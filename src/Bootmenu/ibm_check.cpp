// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
#include "ibm_check.h"

#include "bootopts/store.h"
#include "platform/vcl/stdctrls.h"

namespace bootopts {

void DetectIbmDos(vcl::TCheckBox& IsIBM) { IsIBM.SetChecked(DetectIbmDos()); }

void LocateOptionsFile(const vcl::TCheckBox& IsIBM) { LocateOptionsFile(IsIBM.Checked()); }

}  // namespace bootopts
