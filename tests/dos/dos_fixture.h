// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// A machine whose drive C: is a fresh temporary directory, and small
// helpers for the host side of its files.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/drive.h"
#include "platform/dos/hostdir_drive.h"
#include "support/testutil.h"

namespace dostest {

// Runs a shell command; its exit status (or -1).
int Shell(const std::string& command);
// Runs a shell command and returns what it printed on standard output.
std::string ShellOutput(const std::string& command);
using testutil::Quote;

// The names in a host directory, sorted.
std::vector<std::string> Entries(const std::string& dir);

// The text value of user.DOSATTRIB as getfattr shows it ("" when absent).
std::string GetfattrText(const std::string& path);
mode_t ModeOf(const std::string& path);

// A mount point of a file system mounted for one test and unmounted after.
class Mount {
 public:
  // Runs `mount <args> <point>`; ok() tells whether it worked.
  Mount(const std::string& args, const std::string& point);
  ~Mount();
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  std::string point_;
  bool ok_ = false;
  std::string error_;
};

class DriveC : public ::testing::Test {
 protected:
  void SetUp() override {
    dos::UnmountAllDrives();
    dos::MountDrive('C', dos::OpenHostDirectory(dir_.path()));
  }
  void TearDown() override { dos::UnmountAllDrives(); }
  std::string host(const std::string& name) const { return dir_.file(name); }

  testutil::TempDir dir_;
};

}  // namespace dostest
