// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// What the program tells of the disk kinds it opens, against the table the
// code reads: every page a user or a packager reads names every kind, and
// the desktop entry, the software centre's record and our MIME package
// declare their types, so that a kind added to the table cannot be left out
// of any of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dos/disk_kind.h"

namespace {

std::string Source(const std::string& file) {
  const char* dir = std::getenv("TOVAKI_SOURCE_DIR");
  std::ifstream in(std::string(dir ? dir : ".") + "/" + file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// name as a word of its own, so that "VHDX" is no "HDX".
bool Names(const std::string& text, const std::string& name) {
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    const size_t end = at + name.size();
    if ((at == 0 || !letter(text[at - 1])) && (end == text.size() || !letter(text[end]))) return true;
  }
  return false;
}

std::vector<std::string> Words(const std::string& list) {
  std::istringstream in(list);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Every kind by its name, and the PC-98 partition table beside the PC
// one, in each page that describes the program.
TEST(DiskKinds, EveryPageNamesEveryKind) {
  const char* pages[] = {"README.md",      "doc/tovaki.1",    "doc/tovaki.ja.1",
                         "debian/control", "help/TOVAKI.HLP", "data/org.tovaki.Tovaki.metainfo.xml"};
  for (const char* page : pages) {
    const std::string text = Source(page);
    ASSERT_FALSE(text.empty()) << page;
    std::vector<std::string> missing;
    for (const auto& row : dos::fat::kDiskKinds) {
      if (!Names(text, row.name)) missing.push_back(row.name);
    }
    if (!Names(text, "PC-98")) missing.push_back("PC-98");
    EXPECT_TRUE(missing.empty()) << page << " leaves out " << testing::PrintToString(missing);
  }
}

// Each kind's MIME types: the desktop entry offers Tovaki for them, the
// software centre's record lists them.
TEST(DiskKinds, EveryTypeIsDeclared) {
  const std::string desktop = Source("data/org.tovaki.Tovaki.desktop");
  const std::string metainfo = Source("data/org.tovaki.Tovaki.metainfo.xml");
  std::smatch line;
  ASSERT_TRUE(std::regex_search(desktop, line, std::regex("\nMimeType=([^\n]*)")));
  std::set<std::string> offered;
  std::istringstream types(line[1].str());
  for (std::string t; std::getline(types, t, ';');) offered.insert(t);
  for (const auto& row : dos::fat::kDiskKinds) {
    for (const std::string& type : Words(row.mimeTypes)) {
      EXPECT_TRUE(offered.count(type)) << row.name << ": the desktop entry leaves out " << type;
      EXPECT_NE(metainfo.find("<mediatype>" + type + "</mediatype>"), std::string::npos)
          << row.name << ": the metainfo leaves out " << type;
    }
  }
}

// The disk kinds' types that Tovaki installs itself (those the shared MIME
// database lacks or knows only by name) name no file the table does not
// (not every one: a name other programs use too is left to the file's
// bytes). Its other types are the machines' files, no disk kind.
TEST(DiskKinds, OurMimePackageHoldsToTheTable) {
  const std::string package = Source("data/org.tovaki.Tovaki.mime.xml");
  const std::regex type(R"re(<mime-type type="([^"]+)">([\s\S]*?)</mime-type>)re");
  int kinds = 0;
  for (auto it = std::sregex_iterator(package.begin(), package.end(), type); it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1].str(), body = (*it)[2].str();
    const dos::fat::DiskKindRow* found = nullptr;
    for (const auto& row : dos::fat::kDiskKinds) {
      for (const std::string& t : Words(row.mimeTypes)) {
        if (t == name) found = &row;
      }
    }
    if (!found) continue;
    ++kinds;
    std::set<std::string> globs;
    const std::regex glob(R"re(<glob pattern="([^"]+)"[^>]*/>)re");
    for (auto g = std::sregex_iterator(body.begin(), body.end(), glob); g != std::sregex_iterator(); ++g)
      globs.insert((*g)[1].str());
    const std::vector<std::string> known = Words(found->globs);
    for (const std::string& g : globs) {
      EXPECT_NE(std::find(known.begin(), known.end(), g), known.end()) << name << ": " << g << " is not in the table";
    }
  }
  EXPECT_GT(kinds, 0);
}

}  // namespace
