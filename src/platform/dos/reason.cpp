// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
#include "reason.h"

namespace dos {

namespace {
ReasonReader g_reader = nullptr;
}  // namespace

void SetReasonReader(ReasonReader reader) { g_reader = reader; }

std::string ReasonAsShown(const std::string& reason) { return g_reader ? g_reader(reason) : reason; }

}  // namespace dos
