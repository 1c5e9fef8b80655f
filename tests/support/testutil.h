// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Small helpers shared by the tests: temporary folders, whole-file bytes,
// shell quoting, and running a step without root's power over file
// permissions.
#pragma once

#include <functional>
#include <string>

namespace testutil {

// A fresh directory, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The user's state folder (XDG_STATE_HOME, where the saves keep their
// history) is a fresh one while the object lives.
class StateHome {
 public:
  StateHome();
  ~StateHome();
  StateHome(const StateHome&) = delete;
  StateHome& operator=(const StateHome&) = delete;
  const std::string& path() const { return dir_.path(); }
  std::string file(const std::string& name) const { return dir_.file(name); }

 private:
  TempDir dir_;
  std::string before_;
};

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);  // throws when unreadable
bool Exists(const std::string& path);

// text as one word for a POSIX shell, whatever characters it holds.
std::string Quote(const std::string& text);

// Runs step in a child process that meets file permissions as an ordinary
// user does: when we are root, the child drops the capabilities that
// override them (dac_override, dac_read_search, fowner, linux_immutable).
// Returns step's result (or -1 when the child died).
int RunUnprivileged(const std::function<int()>& step);

// Holds the file at path as a running QEMU holds its disk (a write lock on
// the whole file, of an open file description of its own) until the object
// goes.
class HeldLikeQemu {
 public:
  explicit HeldLikeQemu(const std::string& path);
  ~HeldLikeQemu();
  HeldLikeQemu(const HeldLikeQemu&) = delete;
  HeldLikeQemu& operator=(const HeldLikeQemu&) = delete;
  bool held() const { return held_; }

 private:
  int fd_;
  bool held_ = false;
};

// Where the build tree and the source tree are (set by CTest).
std::string BinaryDir();
std::string SourceDir();

}  // namespace testutil
