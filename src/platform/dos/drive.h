// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// One medium behind a drive letter. Each kind of medium (host directory,
// mounted FAT volume, disk image) is a Drive of its own; dos.cpp resolves
// the letter and hands the rest of the path on.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dos.h"

namespace dos {

class Drive {
 public:
  virtual ~Drive() = default;

  // `path` is the part after "X:", normalised once at the door: upper case,
  // backslashes only, starting with "\" (e.g. "\MSDOS.SYS").
  // Codes as in dos.h; a failure says why in its reason.
  virtual Result findFirst(std::string_view path, uint16_t attrMask, SearchRec& rec) = 0;
  virtual Result getAttr(std::string_view path) = 0;
  virtual Result setAttr(std::string_view path, uint16_t attr) = 0;
  virtual Result readFile(std::string_view path, std::string& bytes) = 0;
  virtual Result replaceFile(std::string_view path, std::string_view bytes) = 0;

  // One access to the drive: what it needs held for a consistent view (a
  // lock) is taken by the outermost begin and let go by its end; calls
  // nest. Once the access could not start, every call in it fails as
  // beginAccess did, until its end.
  Result beginAccess() {
    if (depth_++ > 0) return state_;
    return state_ = openAccess();
  }
  void endAccess() {
    if (depth_ == 0 || --depth_ > 0) return;
    closeAccess(state_.ok());
    state_ = {};
  }

  // Lets go now of what the drive keeps between accesses (a served image's
  // server, and its locks): before another program starts on the medium.
  virtual void letGo() {}

  // For messages: what the drive is on the host ("/home/u/win95", "win95.img").
  virtual std::string describe() const = 0;
  // For messages: where `path` (as above) lies on the host. A drive whose
  // files have no host path of their own names the drive.
  virtual std::string hostPlace(std::string_view path) const {
    (void)path;
    return describe();
  }

 protected:
  // The outermost begin and end of an access; opened: openAccess succeeded.
  virtual Result openAccess() { return {}; }
  virtual void closeAccess(bool opened) { (void)opened; }

  bool inAccess() const { return depth_ > 0; }

  // op inside an access: the caller's, or one of its own for a call made
  // outside any.
  template <typename Op>
  Result withAccess(Op op) {
    const bool own = depth_ == 0;
    Result r = own ? beginAccess() : state_;
    if (r.ok()) r = op();
    if (own) endAccess();
    return r;
  }

 private:
  int depth_ = 0;
  Result state_;  // how the current access started
};

// Attribute changes a drive holds until its access ends, keyed by how the
// drive names a file: setting them and putting them back within one access
// then writes nothing, and a program killed in between leaves every file
// its own attributes.
template <typename Key>
class HeldAttributes {
 public:
  void hold(const Key& file, uint16_t attr) { held_[file] = attr; }
  // What the access has set for file, if it has.
  std::optional<uint16_t> find(const Key& file) const {
    const auto it = held_.find(file);
    if (it == held_.end()) return std::nullopt;
    return it->second;
  }
  // Hands each held change to write(file, attr) and forgets them all.
  template <typename Write>
  void release(Write write) {
    for (const auto& [file, attr] : held_) write(file, attr);
    held_.clear();
  }
  void clear() { held_.clear(); }

 private:
  std::map<Key, uint16_t> held_;
};

// Drive table of the machine.
void MountDrive(char letter, std::unique_ptr<Drive> drive);
void UnmountAllDrives();
Drive* DriveAt(char letter);  // nullptr when not mapped
void LetGoOfAllDrives();      // Drive::letGo on each
void SetBootDrive(char letter);

// What a drive's readFile returns for a file of size bytes above
// kMaxWholeFileSize, before reading any of it: -kInsufficientMemory, with
// the size in the reason.
Result RefuseTooLarge(uint64_t size);
// Used by drives each time they open a file for its bytes (IoCounters,
// testing.h).
void NoteFileOpen();

// Splits "c:/foo\\bar" into its letter ('C') and normalised rest ("\FOO\BAR").
// False when path has no drive letter.
bool SplitDosPath(std::string_view path, char& letter, std::string& rest);

}  // namespace dos
