// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The way back: before a save replaces the options file, the bytes it
// replaces are kept on the host, in $XDG_STATE_HOME/tovaki/history/ (by
// default ~/.local/state/tovaki/history/), one folder per drive. Each entry
// is a file of its own: a few header lines (the time, the file, the drive
// as shown, the DOS attributes, the entries the save changed), a blank
// line, then the bytes as they were. The folders are this user's alone
// (0700, files 0600); a link, another user's folder or anything but a
// regular file is never followed nor opened, and an entry is written to a
// new file, synced and renamed into place before the save goes on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bootopts {

// At most this many entries a drive; the oldest go first.
inline constexpr int kHistoryEntries = 50;

struct HistoryChange {
  std::string key;     // as the table of options spells it
  std::string before;  // the value text; empty when the entry was missing
  std::string after;
};

struct HistoryEntry {
  int64_t time = 0;   // seconds since the epoch
  std::string file;   // the DOS path ("C:\MSDOS.SYS")
  std::string shown;  // the file as shown to the user
  uint16_t attributes = 0;
  std::vector<HistoryChange> changes;
  std::string bytes;  // the file as it was
  std::string name;   // the entry's file name in its folder
};

// The options that differ between two texts of the options file, in the
// table's order.
std::vector<HistoryChange> ChangedOptions(const std::string& before, const std::string& after);

// The folder of every drive's history.
std::string HistoryFolder();

// Keeps entry for drive (what the drive is on the host: the resolved folder,
// or the image file with its partition). Empty when kept, entry.name then
// naming it; else why not (English, with the place that refused).
std::string KeepHistoryEntry(const std::string& drive, HistoryEntry& entry);
// Drops an entry just kept, for a save that did not go through after all.
void ForgetHistoryEntry(const std::string& drive, const std::string& name);

// The entries kept for drive's file (a DOS path), newest first; empty when
// none. nullopt, with reason, when the history is there but cannot be read.
std::optional<std::vector<HistoryEntry>> ReadHistory(const std::string& drive, const std::string& file,
                                                     std::string& reason);

}  // namespace bootopts
