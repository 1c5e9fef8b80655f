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
#include "platform/dos/dos.h"
#include "platform/dos/drive.h"
#include "platform/dos/image/image_drive.h"
#include "platform/win/profile.h"

namespace imagetest {

class StoreOnImage {
 public:
  explicit StoreOnImage(const std::string& path, int partition = 0, std::string* error = nullptr,
                        char letter = '\0') {
    std::string why;
    auto drive = dos::OpenImageDrive(path, partition, why, letter);
    if (error) *error = why;
    opened_ = drive != nullptr;
    dos::UnmountAllDrives();
    if (drive) dos::MountDrive('C', std::move(drive));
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

}  // namespace imagetest
