// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// A fresh folder for one benchmark's fixture, in the system's folder for
// temporary files (TMPDIR, else /tmp).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace benchtemp {

// A new, empty folder whose name starts with prefix; the caller removes it.
inline std::string MakeTempFolder(const std::string& prefix) {
  std::string path = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!::mkdtemp(path.data())) throw std::runtime_error("cannot make a folder like " + path);
  return path;
}

}  // namespace benchtemp
