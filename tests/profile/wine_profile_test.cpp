// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Cross-check of the profile read against the platform's own, as Wine
// provides it: a tiny Windows program built with MinGW reads every key of
// one file with GetPrivateProfileIntA, and each result, cut to 16 bits,
// must be what ours reads from the same bytes. Skips where Wine or the
// MinGW compiler is not installed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/drive.h"
#include "platform/dos/hostdir_drive.h"
#include "platform/win/profile.h"
#include "support/testutil.h"

namespace {

// Values a hand-edited MSDOS.SYS may hold, and those of Wine's own tests.
// Not "0x10": Wine's read takes a "0x", "0o" or "0b" prefix as a base; the
// rule here is decimal only, so it reads 0.
const char* const kValues[] = {"0",
                               "1",
                               "30",
                               "-1",
                               "+1",
                               "",
                               "   ",
                               "no",
                               "yes",
                               "-",
                               "+",
                               "--1",
                               "30s",
                               "3.5",
                               "1 2",
                               " 12",
                               "65535",
                               "65536",
                               "65537",
                               "70000",
                               "-65535",
                               "4294967295",
                               "4294967296",
                               "4294967297",
                               "-4294967297",
                               "42A94967297",
                               "B4294967297",
                               "99999999999999999999",
                               "2 ; a comment"};

std::string Which(const std::vector<std::string>& names) {
  for (const std::string& n : names) {
    if (n.front() == '/') {
      if (testutil::Exists(n)) return n;
      continue;
    }
    const std::string cmd = "command -v " + n + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) continue;
    char buf[512] = {};
    const bool found = fgets(buf, sizeof buf, p) != nullptr;
    pclose(p);
    if (found) {
      std::string s(buf);
      while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
      return s;
    }
  }
  return {};
}

std::string Output(const std::string& cmd) {
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {};
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

TEST(WineProfileRead, EveryValueReadsAsThePlatformReadsIt) {
  const std::string gcc = Which({"x86_64-w64-mingw32-gcc"});
  const std::string wine = Which({"wine", "wine64", "/usr/lib/wine/wine64"});
  if (gcc.empty() || wine.empty())
    GTEST_SKIP() << "Wine or the MinGW compiler (x86_64-w64-mingw32-gcc) is not installed";

  testutil::TempDir dir;
  testutil::WriteBytes(dir.file("read.c"),
                       "#include <windows.h>\n#include <stdio.h>\n"
                       "int main(int argc, char** argv) {\n"
                       "  for (int i = 2; i < argc; i++)\n"
                       "    printf(\"%s=%u\\n\", argv[i], GetPrivateProfileIntA(\"Options\", argv[i], 77, argv[1]));\n"
                       "  return 0;\n}\n");
  ASSERT_EQ(std::system((gcc + " -O -o '" + dir.file("read.exe") + "' '" + dir.file("read.c") + "'").c_str()), 0);

  std::string file = "[Options]\r\n";
  std::string keys;
  for (size_t i = 0; i < std::size(kValues); ++i) {
    file += "K" + std::to_string(i) + "=" + kValues[i] + "\r\n";
    keys += " K" + std::to_string(i);
  }
  keys += " Missing";
  testutil::WriteBytes(dir.file("MSDOS.SYS"), file);

  // The prefix lives in the temporary folder, so nothing of the user's Wine
  // set-up is used or changed; so does Wine's server socket, and the server
  // is stopped before the folder goes, so that nothing stays behind.
  const std::string env = "WINEPREFIX='" + dir.file("prefix") + "' TMPDIR='" + dir.path() + "' ";
  const std::string out =
      Output("cd '" + dir.path() + "' && " + env + "WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' '" + wine +
             "' read.exe '.\\MSDOS.SYS'" + keys + " 2>/dev/null");
  const std::string server = Which({"wineserver", "/usr/lib/wine/wineserver64", "/usr/lib/wine/wineserver"});
  if (!server.empty()) Output(env + "'" + server + "' -k 2>/dev/null; " + env + "'" + server + "' -w 2>/dev/null");
  std::map<std::string, unsigned long> platform;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) platform[line.substr(0, eq)] = std::stoul(line.substr(eq + 1));
  }
  ASSERT_EQ(platform.size(), std::size(kValues) + 1) << "Wine printed:\n" << out;

  dos::UnmountAllDrives();
  dos::MountDrive('C', dos::OpenHostDirectory(dir.path()));
  for (size_t i = 0; i < std::size(kValues); ++i) {
    const std::string key = "K" + std::to_string(i);
    EXPECT_EQ(win::GetPrivateProfileInt("Options", key.c_str(), 77, "C:\\MSDOS.SYS"), platform[key] & 0xFFFFu)
        << "value \"" << kValues[i] << "\"";
  }
  EXPECT_EQ(win::GetPrivateProfileInt("Options", "Missing", 77, "C:\\MSDOS.SYS"), platform["Missing"] & 0xFFFFu);
  win::DiscardPrivateProfile("C:\\MSDOS.SYS");
  dos::UnmountAllDrives();
}

}  // namespace
