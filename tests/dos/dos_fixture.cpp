// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "dos_fixture.h"

#include <dirent.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

namespace dostest {

// Runs shell commands for the DOS tests and reads back host file state, with failure shown as a
// plain value: -1, an empty result or mode 0. Mount is built on the command helpers: its
// constructor mounts and judges the outcome, and its destructor unmounts what was mounted. Paths
// inside a command need Quote, as the shell would split them at spaces.
int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ShellOutput(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf{};
  size_t n = 0;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  ::pclose(p);
  return out;
}

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string GetfattrText(const std::string& path) {
  std::string v = ShellOutput("getfattr --only-values -n user.DOSATTRIB " + Quote(path) + " 2>/dev/null");
  return v;
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

Mount::Mount(const std::string& args, const std::string& point) : point_(point) {
  // popen's output carries no exit status, so the shell appends it: success ends in "rc=0\n",
  // whose five characters are compared, while status 32 ends in "c=32\n".
  const std::string out = ShellOutput("mount " + args + " " + Quote(point) + " 2>&1; echo \"rc=$?\"");
  ok_ = out.size() >= 5 && out.substr(out.size() - 5) == "rc=0\n";
  if (!ok_) error_ = out;
}

Mount::~Mount() {
  if (ok_) Shell("umount " + Quote(point_));
}

}  // namespace dostest
