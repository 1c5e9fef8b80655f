// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The history's entries are read as hostile: anything in a drive's folder
// that is not an entry of ours, whole, is passed over, and nothing there
// can block the reading or lead it elsewhere.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "bootopts/history.h"
#include "support/testutil.h"

namespace {

namespace fs = std::filesystem;

// Each test keeps one good entry through Keep and then expects ReadHistory to give back that entry
// and nothing else from the same folder.
class HistoryRead : public ::testing::Test {
 protected:
  // Keeps an entry for the drive and returns the path of its file.
  std::string Keep(const std::string& bytes) {
    bootopts::HistoryEntry e;
    e.time = 1799000000;
    e.file = "C:\\MSDOS.SYS";
    e.shown = "C:\\MSDOS.SYS (/srv/win95/MSDOS.SYS)";
    e.attributes = 0x27;
    e.changes = {{"Logo", "1", "0"}};
    e.bytes = bytes;
    EXPECT_EQ(bootopts::KeepHistoryEntry(kDrive, e), "");
    // e.name is not set above, so KeepHistoryEntry must have filled it in. The first folder found
    // is taken for the drive's, which holds as long as only one drive has entries.
    for (const auto& d : fs::directory_iterator(bootopts::HistoryFolder())) return d.path().string() + "/" + e.name;
    return {};
  }

  static constexpr const char* kDrive = "/srv/win95";
  testutil::StateHome state;
};

TEST_F(HistoryRead, OnlyWholeEntriesOfOursAreRead) {
  const std::string good = Keep("[Options]\r\nLogo=1\r\n");
  const std::string folder = fs::path(good).parent_path().string();
  const std::string text = testutil::ReadBytes(good);
  testutil::TempDir elsewhere;
  struct Case {
    const char* why;
    std::function<void(const std::string& path)> make;
  };
  // The cases built from the good entry's text change one thing about it, so that thing alone must
  // get it passed over. The line "tovaki-history 1" is 16 characters, so substr(16) keeps its
  // newline and substr(17) starts at the next header line.
  const Case cases[] = {
      {"another magic line",
       [&](const std::string& p) { testutil::WriteBytes(p, "tovaki-history 9" + text.substr(16)); }},
      {"no end to the header",
       [&](const std::string& p) { testutil::WriteBytes(p, text.substr(0, text.find("\n\n"))); }},
      {"an unknown header line",
       [&](const std::string& p) { testutil::WriteBytes(p, "tovaki-history 1\nrun\trm -rf /\n" + text.substr(17)); }},
      {"attributes past a byte",
       [&](const std::string& p) {
         // Keep's 0x27 stands in the header as decimal 39; 99999 is still a number but does not
         // fit the 0 to 255 of a byte.
         std::string t = text;
         t.replace(t.find("attributes\t39"), 13, "attributes\t99999");
         testutil::WriteBytes(p, t);
       }},
      {"no time",
       [&](const std::string& p) {
         std::string t = text;
         // The newline goes with the line: left behind, it would make an empty line, which is what
         // ends the header.
         t.erase(t.find("time\t"), t.find('\n', t.find("time\t")) - t.find("time\t") + 1);
         testutil::WriteBytes(p, t);
       }},
      {"another file's entry",
       [&](const std::string& p) {
         std::string t = text;
         t.replace(t.find("C:\\MSDOS.SYS"), 12, "C:\\MSDOS.W40");
         testutil::WriteBytes(p, t);
       }},
      {"a link to a whole entry",
       [&](const std::string& p) {
         testutil::WriteBytes(elsewhere.file("entry"), text);
         fs::create_symlink(elsewhere.file("entry"), p);
       }},
      {"a FIFO", [&](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"far too large",
       [&](const std::string& p) {
         testutil::WriteBytes(p, text);
         // The file grows to 2 GiB without taking the disk space, and its start is still the whole
         // entry, so only the size tells it apart.
         fs::resize_file(p, uint64_t{1} << 31);
       }},
      {"a folder", [&](const std::string& p) { fs::create_directory(p); }},
  };
  int n = 100;
  for (const Case& c : cases) {
    // The first case gets entry-0000000101, the last entry-0000000110.
    const std::string path = folder + "/entry-" + std::string(7, '0') + std::to_string(++n);
    c.make(path);
    std::string reason;
    const auto entries = bootopts::ReadHistory(kDrive, "C:\\MSDOS.SYS", reason);
    ASSERT_TRUE(entries) << c.why << ": " << reason;
    ASSERT_EQ(entries->size(), 1u) << c.why;
    EXPECT_EQ(entries->front().bytes, "[Options]\r\nLogo=1\r\n") << c.why;
    EXPECT_EQ(entries->front().attributes, 0x27) << c.why;
    // On the link this removes the link itself, not its target. Each case must be gone before the
    // next, or a failure could come from an earlier one.
    fs::remove_all(path);
  }
}

// Bytes of any kind come back as they went in, the header's lines kept
// to themselves.
TEST_F(HistoryRead, AnyBytesComeBackWhole) {
  // The text holds an empty line and a "time" line of its own, so a reader that looked for the
  // header's end or its fields too far down would cut or misread it. All 256 byte values follow,
  // zero included.
  std::string bytes = "[Options]\n\ntime\t1\n\n";
  for (int c = 0; c < 256; ++c) bytes += static_cast<char>(c);
  Keep(bytes);
  std::string reason;
  const auto entries = bootopts::ReadHistory(kDrive, "C:\\MSDOS.SYS", reason);
  ASSERT_TRUE(entries) << reason;
  ASSERT_EQ(entries->size(), 1u);
  EXPECT_EQ(entries->front().bytes, bytes);
  EXPECT_EQ(entries->front().shown, "C:\\MSDOS.SYS (/srv/win95/MSDOS.SYS)");
  ASSERT_EQ(entries->front().changes.size(), 1u);
  EXPECT_EQ(entries->front().changes[0].after, "0");
}

}  // namespace
