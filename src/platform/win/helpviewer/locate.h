// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Where help files are found: by name without regard to case, in a list of
// folders tried in order.
#pragma once

#include <QString>
#include <vector>

namespace win::helpviewer {

// The folder of the executable, the data folder beside it
// (<exe dir>/../share/tovaki, so a moved installation still finds its
// help), then the data folder the build was configured to install to.
std::vector<QString> DefaultHelpDirs();

// The path of the file called name in the first folder that has one. An
// exact match wins over one that differs in case. A name with a folder part
// (either slash) looks in that folder: under each of dirs when relative,
// alone when absolute. Empty when there is none.
QString FindHelpFile(const QString& name, const std::vector<QString>& dirs);

}  // namespace win::helpviewer
