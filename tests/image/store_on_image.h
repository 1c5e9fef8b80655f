// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// A disk image as drive C:, with the store pointed at its MSDOS.SYS, for the
// tests that load and save through the store; everything is put back when it
// goes.
#pragma once

#include <cstring>
#include <string>

#include "bootopts/store.h"
#include "bootopts/testing.h"
#include "platform/dos/dos.h"
#include "platform/dos/drive.h"
#include "platform/dos/image_drive.h"
#include "app/host_options.h"
#include "platform/win/profile.h"

namespace imagetest {

class StoreOnImage {
 public:
  // asMapped: mounted as --drive C=PATH mounts it, with what that says on
  // standard error.
  explicit StoreOnImage(const std::string& path, int partition = 0, std::string* error = nullptr,
                        bool asMapped = false) {
    dos::Reason why;
    dos::UnmountAllDrives();
    if (asMapped) {
      opened_ = host::MapDrive('C', partition ? path + "@" + std::to_string(partition) : path, why);
    } else if (auto opened = dos::OpenImageDrive(path, partition); opened.value) {
      dos::MountDrive('C', std::move(opened.value));
      opened_ = true;
    } else {
      why = opened.result.reason;
    }
    if (error) *error = why.text();
    bootopts::ResetStoreState();
    std::strcpy(bootopts::OptionsFileName, "C:\\MSDOS.SYS");
  }
  ~StoreOnImage() {
    win::DiscardPrivateProfile(bootopts::OptionsFileName);
    bootopts::ResetStoreState();
    dos::UnmountAllDrives();
  }
  StoreOnImage(const StoreOnImage&) = delete;
  StoreOnImage& operator=(const StoreOnImage&) = delete;
  bool opened() const { return opened_; }
  const char* file() const { return bootopts::OptionsFileName; }

 private:
  bool opened_ = false;
};

// Puts back the copy the latest save kept, as --restore does, in one
// access of its own; the bytes put back, or what went wrong.
inline std::string RestoreLatest() {
  bootopts::OptionsAccess access;
  std::string reason;
  const auto entries = bootopts::OptionsFileHistory(reason);
  if (!entries || entries->empty()) return "no copy kept: " + reason;
  if (!bootopts::ReplaceOptionsFile(entries->front().bytes, entries->front().attributes)) return "not replaced";
  try {
    access.End();
  } catch (const bootopts::OptionsWriteError& e) {
    return e.what();
  }
  return entries->front().bytes;
}

}  // namespace imagetest
