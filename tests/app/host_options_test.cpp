// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The platform host's command line: which drives, boot drive and version
// the machine gets, and the one clear line for every bad option.
#include <fcntl.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <optional>
#include <sstream>
#include <vector>

#include "app/testing.h"
#include "dos/dos_fixture.h"
#include "app/host_options.h"
#include "platform/win/version.h"

namespace {

using dostest::Quote;
using dostest::ShellOutput;

// What one ConfigureMachine call left behind. An empty exit means the caller goes on to run the
// machine; otherwise it is the status to end with, in these tests 0 after help or version and 2
// after a bad option. argvAfter is the argument list once the host has taken its own options out.
struct Outcome {
  std::optional<int> exit;
  std::string out;
  std::string err;
  std::vector<std::string> argvAfter;
};

// Runs ConfigureMachine in this process with standard output and error
// caught in files.
Outcome Configure(std::vector<std::string> args) {
  testutil::TempDir dir;
  // Callers list only what follows the program name, so argvAfter begins with "tovaki" in the
  // expected lists as well.
  args.insert(args.begin(), "tovaki");
  std::vector<char*> argv;
  // These pointers lead into the strings of args, so args must not grow or change from here on.
  // That is why the program name is inserted first.
  for (auto& a : args) argv.push_back(a.data());
  // The list ends in a null pointer, as main's does. argc is taken from args and so does not count
  // it.
  argv.push_back(nullptr);
  int argc = static_cast<int>(args.size());

  // Text buffered before this point belongs to the real output. Without the flush it would land in
  // the files and be taken for the host's.
  std::fflush(stdout);
  std::fflush(stderr);
  // The duplicates keep the real output and error open while 1 and 2 lead to the files, so that
  // both can be put back after the call.
  const int savedOut = ::dup(1);
  const int savedErr = ::dup(2);
  const int outFd = ::open(dir.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int errFd = ::open(dir.file("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(outFd, 1);
  ::dup2(errFd, 2);
  Outcome o;
  // The call shortens argv in place and lowers argc to match; the loop below depends on the new
  // count.
  o.exit = host::ConfigureMachine(argc, argv.data());
  // This flush has to come before 1 and 2 are put back. Otherwise text still in the stdio buffers
  // would miss the files and show up on the real output.
  std::fflush(stdout);
  std::fflush(stderr);
  ::dup2(savedOut, 1);
  ::dup2(savedErr, 2);
  ::close(savedOut);
  ::close(savedErr);
  ::close(outFd);
  ::close(errFd);
  o.out = testutil::ReadBytes(dir.file("out"));
  o.err = testutil::ReadBytes(dir.file("err"));
  for (int i = 0; i < argc; ++i) o.argvAfter.push_back(argv[static_cast<size_t>(i)]);
  // The shortened list must still be closed by a null pointer. In QtOptionsStayForQt argc falls
  // from 11 to 7, so argv[7] has to be null.
  EXPECT_EQ(argv[static_cast<size_t>(argc)], nullptr);
  return o;
}

// The machine is state of the whole process, so it is reset both before and after each test. The
// fixture offers two folders, one with a space in its name, and a file that exists but is no disk
// image.
class HostOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    host::ResetMachine();
    ASSERT_EQ(::mkdir(c_.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(d_.c_str(), 0755), 0);
    // These 16 bytes are far fewer than a boot sector, which the bad-option cases naming this file
    // count on.
    testutil::WriteBytes(file_, "not a disk image");
  }
  void TearDown() override { host::ResetMachine(); }

  // Must stay the first member: the three paths below are built from it, and members are
  // initialized in the order of their declaration.
  testutil::TempDir dir_;
  const std::string c_ = dir_.file("c");
  const std::string d_ = dir_.file("d drive");
  const std::string file_ = dir_.file("file.img");
};

TEST_F(HostOptions, NoOptionsMakeTheCurrentDirectoryDriveC) {
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  const Outcome o = Configure({});
  EXPECT_EQ(o.exit, std::nullopt);
  EXPECT_EQ(o.err, "");
  ASSERT_NE(dos::DriveAt('C'), nullptr);
  EXPECT_EQ(dos::DriveAt('C')->describe(), cwd);
  // Boot drives are numbered from 1 for A:, so C: is 3 and D: is 4.
  EXPECT_EQ(dos::GetBootDrive(), 3);
  // The major version sits in the low byte and the minor one in the byte above: 3.95 is 3 + 95 *
  // 256 = 24323.
  EXPECT_EQ(win::GetVersion(), 3u | (95u << 8));
  EXPECT_EQ(o.argvAfter, std::vector<std::string>{"tovaki"});
}

TEST_F(HostOptions, DrivesBootDriveAndVersionInBothSpellings) {
  // Values come both after "=" and as the next argument, and drive letters in either case. In
  // "--drive=c=PATH" the first "=" ends the option's name and the second ends the letter.
  const Outcome o = Configure({"--drive=c=" + c_, "--drive", "D=" + d_, "--boot-drive", "d", "--windows-version=3.10"});
  ASSERT_EQ(o.exit, std::nullopt) << o.err;
  ASSERT_NE(dos::DriveAt('C'), nullptr);
  ASSERT_NE(dos::DriveAt('D'), nullptr);
  EXPECT_EQ(dos::DriveAt('C')->describe(), c_);
  EXPECT_EQ(dos::DriveAt('D')->describe(), d_);
  EXPECT_EQ(dos::DriveAt('E'), nullptr);
  EXPECT_EQ(dos::GetBootDrive(), 4);
  // The minor part is read as a whole number, so 3.10 is minor 10 and not 1: 3 + 10 * 256 = 2563.
  EXPECT_EQ(win::GetVersion(), 3u | (10u << 8));
}

TEST_F(HostOptions, QtOptionsStayForQt) {
  // The host's options stand between Qt's, so taking them out must close the gaps and keep the
  // order of the rest. Words that are values to Qt, such as "offscreen" and "x", must not be
  // mistaken for a PATH.
  const Outcome o = Configure({"-platform", "offscreen", "--drive", "C=" + c_, "-style=fusion", "--reverse",
                               "--windows-version", "4.0", "-qwindowtitle", "x"});
  ASSERT_EQ(o.exit, std::nullopt) << o.err;
  EXPECT_EQ(o.argvAfter, (std::vector<std::string>{"tovaki", "-platform", "offscreen", "-style=fusion", "--reverse",
                                                   "-qwindowtitle", "x"}));
  // Version 4.0 has nothing in the minor byte, so the packed value is plain 4.
  EXPECT_EQ(win::GetVersion(), 4u);
}

TEST_F(HostOptions, CurrentDirectoryOnlyWhenNoDriveIsGiven) {
  // A single --drive is enough to switch off the default of the current directory, even when it
  // maps another letter than C:. The boot drive may also be written with its colon.
  const Outcome o = Configure({"--drive", "D=" + d_, "--boot-drive=D:"});
  ASSERT_EQ(o.exit, std::nullopt) << o.err;
  EXPECT_EQ(dos::DriveAt('C'), nullptr);
  EXPECT_EQ(dos::DriveAt('D')->describe(), d_);
  EXPECT_EQ(dos::GetBootDrive(), 4);
  // Nothing is read from the current directory by surprise.
  dos::SearchRec rec;
  EXPECT_LT(dos::FindFile("C:\\*.*", dos::faAnyFile, rec), 0);
}

// A lone PATH is drive C:; --ask-drive asks only for a boot drive not given.
struct PathCase {
  std::vector<std::string> args;  // "@C", "@D" stand for the fixture's folders
  std::string c;                  // what C: is ("" not mapped)
  std::string d;
  char ask;  // the drive to ask for, or 0
};

// GoogleTest finds this by the type of its argument, so it must stay in PathCase's namespace. A
// failing case is then named by its arguments.
void PrintTo(const PathCase& c, std::ostream* os) {
  for (const auto& a : c.args) *os << a << ' ';
}

// Takes the parameter through WithParamInterface, since HostOptions already derives from Test and
// TestWithParam would bring in a second Test base.
class PathArgument : public HostOptions, public ::testing::WithParamInterface<PathCase> {
 protected:
  std::string expand(const std::string& s) const {
    if (s.rfind("@C", 0) == 0) return c_ + s.substr(2);
    if (s.rfind("@D", 0) == 0) return d_ + s.substr(2);
    if (s.rfind("D=@D", 0) == 0) return "D=" + d_;
    return s;
  }
};

TEST_P(PathArgument, MapsDriveCOrAsks) {
  std::vector<std::string> args;
  for (const auto& a : GetParam().args) args.push_back(expand(a));
  const Outcome o = Configure(args);
  ASSERT_EQ(o.exit, std::nullopt) << o.err;
  EXPECT_EQ(o.err, "");
  for (auto [letter, want] : {std::pair{'C', GetParam().c}, std::pair{'D', GetParam().d}}) {
    if (want.empty()) {
      EXPECT_EQ(dos::DriveAt(letter), nullptr) << letter;
    } else {
      // An ASSERT, because the next line would follow a null pointer if the drive were missing.
      ASSERT_NE(dos::DriveAt(letter), nullptr) << letter;
      EXPECT_EQ(dos::DriveAt(letter)->describe(), expand(want)) << letter;
    }
  }
  // DriveToAsk is empty when there is nothing to ask. value_or turns that into the 0 which the
  // cases use for the same thing.
  EXPECT_EQ(host::DriveToAsk().value_or('\0'), GetParam().ask);
  // PATH, "--" and --ask-drive are all the host's own, so none of them may be left over for Qt.
  EXPECT_EQ(o.argvAfter, std::vector<std::string>{"tovaki"});
}

// The letter to ask for is the boot drive's, C: unless --boot-drive names another. With only D:
// mapped, C: is still asked for; adding "--boot-drive D" leaves nothing to ask, and "--boot-drive
// E" without a drive E: asks for E.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathArgument,
    ::testing::Values(PathCase{{"@C"}, "@C", "", 0}, PathCase{{"@C", "--drive", "D=@D"}, "@C", "@D", 0},
                      PathCase{{"--", "@D"}, "@D", "", 0}, PathCase{{"--ask-drive", "@C"}, "@C", "", 0},
                      PathCase{{"--ask-drive"}, "", "", 'C'},
                      PathCase{{"--ask-drive", "--drive", "D=@D"}, "", "@D", 'C'},
                      PathCase{{"--ask-drive", "--drive", "D=@D", "--boot-drive", "D"}, "", "@D", 0},
                      PathCase{{"--ask-drive", "--boot-drive", "E"}, "", "", 'E'}));

// A PATH means what the kernel opens: ".." after a link leads on from
// where the link went, not back to the folder that holds the link. Beside
// the link lies a drive of the same name that must stay untouched.
TEST_F(HostOptions, APathMeansWhatTheKernelOpens) {
  // link leads to far/inner, so for the kernel "link/../drive" is far/drive. Striking out
  // "link/.." as mere text would give the drive folder beside the link instead.
  const std::string far = dir_.file("far");
  // Both folders start with the same MSDOS.SYS and both images are formatted, so the wrong one of
  // a pair would open just as well and only the checks below can tell them apart.
  ASSERT_EQ(dostest::Shell("cd " + Quote(dir_.path()) +
                           " && mkdir -p far/inner far/drive drive && ln -s far/inner link && "
                           "for d in far/drive drive; do printf old >$d/MSDOS.SYS; done && "
                           "for i in far/win95.img win95.img; do truncate -s 4M $i && mkfs.fat $i >/dev/null; done"),
            0);
  struct Case {
    const char* given;  // after the link
    bool image;
  };
  for (const Case& c : {Case{"drive", false}, Case{"win95.img", true}}) {
    SCOPED_TRACE(c.given);
    const std::string given = dir_.file("link/../") + c.given;
    const std::string meant = far + "/" + c.given;
    // Both rounds map C:, so the drive of the first must be gone before the second.
    host::ResetMachine();
    const Outcome o = Configure({"--ask-drive", "--drive", "C=" + given});
    ASSERT_EQ(o.exit, std::nullopt) << o.err;
    ASSERT_NE(dos::DriveAt('C'), nullptr);
    EXPECT_EQ(dos::DriveAt('C')->describe(), meant);
    EXPECT_EQ(host::AskedDrivePath().value_or(""), meant) << "what the drive chooser remembers";
    EXPECT_EQ(host::ResolvedDrivePath(given), meant);
    // The "@2" names a partition and is no part of the file's name. It has to come through the
    // resolving of the path unchanged.
    if (c.image) {
      EXPECT_EQ(host::ResolvedDrivePath(given + "@2"), meant + "@2") << "a partition of the image";
    } else {
      // describe() shows only what the drive says of itself. Writing through C: and reading both
      // host files shows which folder really lies behind it.
      ASSERT_EQ(dos::ReplaceWholeFile("C:\\MSDOS.SYS", "new").code, 0);
      EXPECT_EQ(testutil::ReadBytes(meant + "/MSDOS.SYS"), "new");
      EXPECT_EQ(testutil::ReadBytes(dir_.file("drive/MSDOS.SYS")), "old");
    }
  }
}

// What a file manager may hand over that cannot be a drive: without
// --ask-drive one line and exit 2, as for any bad option; with it (a desktop
// launch) the chooser is to ask instead, with the same reason to show.
TEST_F(HostOptions, UnusableBootDriveIsAskedForUnderAskDriveWithItsReason) {
  const std::string zeros = dir_.file("zeros.img");
  const std::string qcow2 = dir_.file("win95.qcow2");
  const std::string cut = dir_.file("cut.qcow2");
  const std::string noTools = dir_.file("no tools");
  // Makes one file for each kind of refusal: 1 MiB of zeros without a file system, a sound qcow2
  // image, and its first 1000 bytes as a damaged one. The empty folder later serves as a PATH in
  // which no program can be found.
  ASSERT_EQ(
      dostest::Shell("head -c 1048576 /dev/zero >" + Quote(zeros) + " && qemu-img create -q -f qcow2 " + Quote(qcow2) +
                     " 16M && head -c 1000 " + Quote(qcow2) + " >" + Quote(cut) + " && mkdir " + Quote(noTools)),
      0);
  struct Case {
    std::string path;
    std::string reasonPart;
    std::string searchPath;  // PATH while the options are read; empty: as it is
  };
  // The whole qcow2 image is refused only because its case points PATH at the empty folder; the
  // reason then has to name the package to install.
  for (const Case& c : {Case{dir_.file("missing.img"), "No such file or directory", ""},
                        Case{zeros, "no FAT file system", ""}, Case{cut, "qcow2 image: damaged", ""},
                        Case{qcow2, "qemu-utils", noTools}, Case{file_ + "@17", "1 to 16", ""}}) {
    SCOPED_TRACE(c.path);
    // Kept as a copy, because the text getenv points to may not outlast the setenv below.
    const std::string oldPath = std::getenv("PATH");
    if (!c.searchPath.empty()) ::setenv("PATH", c.searchPath.c_str(), 1);
    // All three runs come before the first check, so that PATH is back in place even if an ASSERT
    // leaves the test early. The --ask-drive run with the plain path must be the last one: the
    // questions to host further down are about the latest call.
    const Outcome plain = Configure({c.path});
    const Outcome other = Configure({"--ask-drive", "--drive", "D=" + c.path});
    const Outcome asked = Configure({c.path, "--ask-drive"});
    ::setenv("PATH", oldPath.c_str(), 1);

    EXPECT_EQ(plain.exit, 2);
    ASSERT_EQ(plain.err.rfind("tovaki: " + c.path + ": ", 0), 0u) << plain.err;
    // What follows the path, with its newline, is the reason. The other two runs are held against
    // this same text, so the wording cannot differ between the ways of giving a drive.
    const std::string reason = plain.err.substr(("tovaki: " + c.path + ": ").size());
    EXPECT_NE(reason.find(c.reasonPart), std::string::npos) << reason;
    EXPECT_EQ(std::count(reason.begin(), reason.end(), '\n'), 1) << reason;
    EXPECT_EQ(other.exit, 2) << "only the boot drive is asked for";
    // The same reason, now behind the option as it was typed.
    EXPECT_EQ(other.err, "tovaki: --drive D=" + c.path + ": " + reason);

    ASSERT_EQ(asked.exit, std::nullopt) << asked.err;
    EXPECT_EQ(asked.err, "");
    EXPECT_EQ(host::DriveToAsk(), 'C');
    // A refused path is not kept as the chooser's remembered one; it is only found in
    // RefusedBootDrive, together with its reason.
    EXPECT_EQ(host::AskedDrivePath(), std::nullopt);
    EXPECT_EQ(dos::DriveAt('C'), nullptr);
    ASSERT_TRUE(host::RefusedBootDrive());
    EXPECT_EQ(host::RefusedBootDrive()->path, c.path);
    // The stored reason has no newline, while the one cut from standard error still ends in one.
    EXPECT_EQ(host::RefusedBootDrive()->reason.text() + "\n", reason);
  }
  // A usable one is not asked for, and no refusal stays from before.
  ASSERT_EQ(Configure({"--ask-drive", c_}).exit, std::nullopt);
  EXPECT_EQ(host::DriveToAsk(), std::nullopt);
  EXPECT_FALSE(host::RefusedBootDrive());
}

TEST_F(HostOptions, PathStartingWithADashAfterTheEndOfOptions) {
  const std::string dashed = dir_.file("-x");
  ASSERT_EQ(::mkdir(dashed.c_str(), 0755), 0);
  // The argument must begin with the dash itself, which only a relative path can do, so the test
  // moves into the folder that holds "-x".
  ASSERT_EQ(::chdir(dir_.path().c_str()), 0);
  const Outcome o = Configure({"--", "-x"});
  ASSERT_EQ(o.exit, std::nullopt) << o.err;
  // A relative PATH is described by its full path.
  EXPECT_EQ(dos::DriveAt('C')->describe(), dashed);
  const Outcome without = Configure({"-x"});
  EXPECT_EQ(without.exit, 2);
  EXPECT_EQ(without.err, "tovaki: -x: unknown option (see --help)\n");
  // The temporary folder is removed with the fixture. Staying in it would leave later tests in
  // this process without a current directory, and getcwd would fail there.
  ASSERT_EQ(::chdir("/"), 0);
}

TEST_F(HostOptions, HelpAndVersionPrintAndEnd) {
  // Help ends with 0 even when a sound drive option comes before it.
  const Outcome help = Configure({"--drive", "C=" + c_, "--help"});
  EXPECT_EQ(help.exit, 0);
  EXPECT_EQ(help.err, "");
  for (const char* must :
       {"--drive X=PATH", "--boot-drive X", "--windows-version M.N", "--restart-command CMD", "--ask-drive", "[PATH]",
        "virsh start win95", "--drive C=win95.img", "disk.img@1", "--help", "--version"}) {
    EXPECT_NE(help.out.find(must), std::string::npos) << must;
  }
  // Restarting starts a powered-off machine; resetting a running one
  // would lose what it has not written.
  EXPECT_EQ(help.out.find("reset"), std::string::npos);
  const Outcome shortHelp = Configure({"-h"});
  EXPECT_EQ(shortHelp.exit, 0);
  EXPECT_EQ(shortHelp.out, help.out);
  const Outcome version = Configure({"--version"});
  EXPECT_EQ(version.exit, 0);
  EXPECT_EQ(version.err, "");
  // GNU's layout: name and version, copyright, licence, no warranty.
  EXPECT_EQ(version.out,
            "tovaki 1.0.0\n"
            "Copyright (C) 2026 The Tovaki authors\n"
            "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n");
  // "-h" counts only as a whole word. With a value attached it is an unknown option, whereas
  // "--help=yes" is known and told that it takes no value.
  const Outcome bad = Configure({"-h=x"});
  EXPECT_EQ(bad.exit, 2);
  EXPECT_EQ(bad.err, "tovaki: -h=x: unknown option (see --help)\n");
}

struct BadCase {
  std::vector<std::string> args;  // "@C", "@D", "@F" stand for the fixture's paths
  // A "*" at the end leaves the rest of the line open: only the text before it is compared.
  std::string line;               // the one line on standard error, same stand-ins
};

void PrintTo(const BadCase& c, std::ostream* os) {
  for (const auto& a : c.args) *os << a << ' ';
}

class BadOptions : public HostOptions, public ::testing::WithParamInterface<BadCase> {
 protected:
  std::string expand(std::string s) const {
    for (const auto& [tag, path] : {std::pair{"@C", c_}, std::pair{"@D", d_}, std::pair{"@F", file_}}) {
      for (size_t at; (at = s.find(tag)) != std::string::npos;) s.replace(at, 2, path);
    }
    return s;
  }
};

TEST_P(BadOptions, OneLineExitTwoAndNothingMapped) {
  std::vector<std::string> args;
  for (const auto& a : GetParam().args) args.push_back(expand(a));
  const Outcome o = Configure(args);
  EXPECT_EQ(o.exit, 2);
  EXPECT_EQ(o.out, "");
  const std::string line = expand(GetParam().line);
  if (line.back() == '*') {
    EXPECT_EQ(o.err.substr(0, line.size() - 1), line.substr(0, line.size() - 1));
  } else {
    EXPECT_EQ(o.err, line + "\n");
  }
  // Holds for the open-ended lines too: whatever the reason says, it must fit on one line.
  EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  // One bad option undoes the sound ones before it. In the case with "D=@D" followed by "C=@F@1",
  // D: must not stay mapped either.
  EXPECT_EQ(dos::DriveAt('C'), nullptr);
  EXPECT_EQ(dos::DriveAt('D'), nullptr);
}

// Each line repeats the option in the spelling that was used, with "=" or with a space. In "stray
// --frobnicate --ask-drive" the missing path is not left to the chooser, since another option is
// bad as well; the first complaint is then the one printed.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadOptions,
    ::testing::Values(
        BadCase{{"--frobnicate"}, "tovaki: --frobnicate: unknown option (see --help)"},
        BadCase{{"-drive", "C=@C"}, "tovaki: -drive: unknown option (see --help)"},
        BadCase{{"stray"}, "tovaki: stray: No such file or directory"},
        BadCase{{"stray", "--frobnicate", "--ask-drive"}, "tovaki: stray: No such file or directory"},
        BadCase{{"--ask-drive", "--drive", "D=@D/missing"}, "tovaki: --drive D=@D/missing: No such file or directory"},
        BadCase{{"-"}, "tovaki: -: unknown option (see --help)"},
        BadCase{{"@C", "--drive", "C=@D"}, "tovaki: --drive C=@D: drive C: is given twice"},
        BadCase{{"--drive=C=@C", "@D"}, "tovaki: @D: drive C: is given twice"},
        BadCase{{"@C", "@D"}, "tovaki: @D: unexpected argument (only one PATH, drive C:, may be given)"},
        BadCase{{"@F@17"}, "tovaki: @F@17: the partition after @ must be 1 to 4 (1 to 16 on a PC-98 disk)"},
        BadCase{{"--ask-drive=yes"}, "tovaki: --ask-drive=yes: takes no value"},
        BadCase{{"--drive", "C=@C", "--drive"}, "tovaki: --drive: missing value"},
        BadCase{{"--drive", "C"}, "tovaki: --drive C: expected X=PATH"},
        BadCase{{"--drive", "1=@C"}, "tovaki: --drive 1=@C: the drive must be a letter A to Z"},
        BadCase{{"--drive=CD=@C"}, "tovaki: --drive=CD=@C: the drive must be a letter A to Z"},
        BadCase{{"--drive", "C="}, "tovaki: --drive C=: no PATH given"},
        BadCase{{"--drive", "C=@C/missing"}, "tovaki: --drive C=@C/missing: No such file or directory"},
        BadCase{{"--drive", "C=@C", "--drive", "c=@D"}, "tovaki: --drive c=@D: drive C: is given twice"},
        BadCase{{"--drive", "C=/dev/null"}, "tovaki: --drive C=/dev/null: not a directory or a disk image file"},
        BadCase{{"--drive", "C=@F@5"}, "tovaki: --drive C=@F@5: the image is too short to hold a boot sector"},
        BadCase{{"--drive", "C=@F@0"},
                "tovaki: --drive C=@F@0: the partition after @ must be 1 to 4 (1 to 16 on a PC-98 disk)"},
        BadCase{{"--drive", "C=@F"}, "tovaki: --drive C=@F: *"},
        BadCase{{"--drive", "D=@D", "--drive", "C=@F@1"}, "tovaki: --drive C=@F@1: *"},
        BadCase{{"--boot-drive", "CD"}, "tovaki: --boot-drive CD: the drive must be a letter A to Z"},
        BadCase{{"--boot-drive=3"}, "tovaki: --boot-drive=3: the drive must be a letter A to Z"},
        BadCase{{"--windows-version", "3"},
                "tovaki: --windows-version 3: expected M.N with M and N from 0 to 255 (3.95 is Windows 95)"},
        BadCase{{"--windows-version=3.256"},
                "tovaki: --windows-version=3.256: expected M.N with M and N from 0 to 255 (3.95 is Windows 95)"},
        BadCase{{"--windows-version", "3.95.1"},
                "tovaki: --windows-version 3.95.1: expected M.N with M and N from 0 to 255 (3.95 is Windows 95)"},
        BadCase{{"--windows-version", "-3.95"},
                "tovaki: --windows-version -3.95: expected M.N with M and N from 0 to 255 (3.95 is Windows 95)"},
        BadCase{{"--windows-version", "3.x"},
                "tovaki: --windows-version 3.x: expected M.N with M and N from 0 to 255 (3.95 is Windows 95)"},
        BadCase{{"--restart-command", "touch 'oops"}, "tovaki: --restart-command touch 'oops: unbalanced single quote"},
        BadCase{{"--restart-command=a \"b"}, "tovaki: --restart-command=a \"b: unbalanced double quote"},
        BadCase{{"--restart-command", "a\\"}, "tovaki: --restart-command a\\: ends in a backslash"},
        BadCase{{"--help=yes"}, "tovaki: --help=yes: takes no value"}));

TEST_F(HostOptions, UnreadableDirectoryIsABadOption) {
  // Permission bits do not hold root back, so the options are read through RunUnprivileged below.
  // Otherwise the folder would open for a test run as root.
  ASSERT_EQ(::chmod(c_.c_str(), 0000), 0);
  const std::string expected = "tovaki: --drive C=" + c_ + ": Permission denied\n";
  // The callback answers through its return value: 0 when both the exit status and the line are as
  // expected, 1 otherwise.
  const int r = testutil::RunUnprivileged([&] {
    const Outcome o = Configure({"--drive", "C=" + c_});
    return o.exit == 2 && o.err == expected ? 0 : 1;
  });
  EXPECT_EQ(r, 0);
  ::chmod(c_.c_str(), 0755);
}

struct WordsCase {
  std::string text;
  std::vector<std::string> words;
};

// The brackets make blanks at either end, and the empty text, visible in a failure message.
void PrintTo(const WordsCase& c, std::ostream* os) { *os << '[' << c.text << ']'; }

class CommandWords : public ::testing::TestWithParam<WordsCase> {};

TEST_P(CommandWords, SplitAsAShellWould) {
  // Starts with a leftover word to show that the call replaces the list instead of adding to it.
  // The empty text must clear it too.
  std::vector<std::string> words{"stale"};
  std::string reason;
  ASSERT_TRUE(host::SplitCommandWords(GetParam().text, words, reason)) << reason;
  EXPECT_EQ(words, GetParam().words);
}

// Pieces that touch make one word: 'it', \' and 's' give it's, while '' by itself gives an empty
// word. Inside double quotes \" loses its backslash and \n keeps it. Nothing is expanded, so *, ~
// and $X come out as typed.
INSTANTIATE_TEST_SUITE_P(Cases, CommandWords,
                         ::testing::Values(WordsCase{"virsh reset win95", {"virsh", "reset", "win95"}},
                                           WordsCase{"  a\t b  ", {"a", "b"}}, WordsCase{"", {}},
                                           WordsCase{"touch '/tmp/a b'", {"touch", "/tmp/a b"}},
                                           WordsCase{"a\\ b c", {"a b", "c"}},
                                           WordsCase{"\"x \\\"y\\\" \\n $HOME\"", {"x \"y\" \\n $HOME"}},
                                           WordsCase{"'it'\\''s'", {"it's"}}, WordsCase{"a '' b", {"a", "", "b"}},
                                           WordsCase{"x\"y\"'z'", {"xyz"}}, WordsCase{"'*' ~ $X", {"*", "~", "$X"}}));

// The real program: options are read before any window could open, so no
// display is needed for any of these.
class TovakiBinary : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef TOVAKI_PROGRAM
    // The build may name the program outright; without that it is looked for in the build tree.
    binary_ = TOVAKI_PROGRAM;
#else
    binary_ = testutil::BinaryDir() + "/src/app/tovaki";
#endif
    // A build without the program skips these tests instead of failing them.
    if (::access(binary_.c_str(), X_OK) != 0) GTEST_SKIP() << "the program is not built: " << binary_;
  }
  // Exit status, standard output, standard error; stdoutTo, when given, is
  // the shell's redirection of standard output instead of a file.
  // env: more of env's arguments (-u NAME, NAME=VALUE) for the program.
  std::tuple<int, std::string, std::string> run(const std::string& args, const std::string& stdoutTo = {},
                                                const std::string& env = {}) const {
    // Each run has a folder of its own, which is gone after the return; the files are read into
    // strings before that.
    testutil::TempDir dir;
    const std::string out = dir.file("out");
    const std::string err = dir.file("err");
    // The first env takes the displays away and sets xcb, and the second applies the caller's
    // changes on top, so those win. args goes to the shell as it is, so callers must quote paths
    // themselves. The last command prints the exit status, which is all that ShellOutput has to
    // catch.
    const std::string rc = ShellOutput(
        "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb env " + env + " " + Quote(binary_) + " " + args + " " +
        (stdoutTo.empty() ? ">" + Quote(out) : stdoutTo) + " 2>" + Quote(err) + " </dev/null; echo $?");
    // With a redirection of the caller's there is no output file to read, so the output comes back
    // empty.
    return {std::stoi(rc), stdoutTo.empty() ? testutil::ReadBytes(out) : std::string(), testutil::ReadBytes(err)};
  }
  std::string binary_;
};

TEST_F(TovakiBinary, HelpVersionAndBadOptions) {
  {
    const auto [rc, out, err] = run("--help");
    EXPECT_EQ(rc, 0);
    EXPECT_NE(out.find("--restart-command CMD"), std::string::npos) << out;
    EXPECT_EQ(err, "");
  }
  {
    // Fits a terminal of 80 columns.
    const auto [rc, out, err] = run("--help");
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
  }
  {
    const auto [rc, out, err] = run("--version");
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(out.substr(0, out.find('\n')), "tovaki 1.0.0");
    EXPECT_NE(out.find("There is NO WARRANTY"), std::string::npos) << out;
  }
  {
    const auto [rc, out, err] = run("--windows-version 3.1.1");
    EXPECT_EQ(rc, 2);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "tovaki: --windows-version 3.1.1: expected M.N with M and N from 0 to 255 (3.95 is Windows 95)\n");
  }
  {
    // Qt's option before it does not keep the host from finding the bad drive and ending with 2.
    const auto [rc, out, err] = run("-platform offscreen --drive Q=/no/such/dir");
    EXPECT_EQ(rc, 2);
    EXPECT_EQ(err, "tovaki: --drive Q=/no/such/dir: No such file or directory\n");
  }
}

// The dialog without a display to show it on: one line saying what is
// missing and what works without one, exit 1; never Qt's abort.
TEST_F(TovakiBinary, WithoutADisplayOneLineAndExitOne) {
  testutil::TempDir dir;
  // Covers no display at all as well as a DISPLAY that is set but leads nowhere, with the platform
  // named or left to Qt. The last one is quoted because the shell would end the command at its
  // semicolon.
  for (const char* env : {"-u QT_QPA_PLATFORM", "QT_QPA_PLATFORM=xcb", "DISPLAY=:4711",
                          "-u QT_QPA_PLATFORM DISPLAY=:4711", "'QT_QPA_PLATFORM=wayland;xcb'"}) {
    // Both ways lead to a window, the dialog on a given drive and the question for a missing one,
    // so both must give the same line.
    for (const std::string& args : {"--drive C=" + Quote(dir.path()), std::string("--ask-drive")}) {
      SCOPED_TRACE(std::string(env) + " " + args);
      const auto [rc, out, err] = run(args, {}, env);
      EXPECT_EQ(rc, 1);
      EXPECT_EQ(out, "");
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
      EXPECT_EQ(err.rfind("tovaki: the dialog needs a graphical session", 0), 0u) << err;
      EXPECT_NE(err.find("--print and --set work without one"), std::string::npos) << err;
    }
  }
  // Qt's own option names the platform over the environment's, in either
  // spelling.
  for (const char* platform : {"-platform xcb", "--platform=xcb"}) {
    SCOPED_TRACE(platform);
    // offscreen would need no display, so the failure shows that the platform on the command line
    // was the one that counted.
    const auto [rc, out, err] =
        run(std::string(platform) + " --drive C=" + Quote(dir.path()), {}, "QT_QPA_PLATFORM=offscreen");
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(err.rfind("tovaki: the dialog needs a graphical session (DISPLAY is not set)", 0), 0u) << err;
  }
}

// Help and version that never reached their reader are failures: status 1
// and the reason on standard error, or death by SIGPIPE, which a shell also
// sees as failure.
TEST_F(TovakiBinary, HelpAndVersionFailWhenStandardOutputCannotBeWritten) {
  for (const char* option : {"--help", "-h", "--version"}) {
    SCOPED_TRACE(option);
    {
      // Every write to /dev/full fails as if the disk were full. With so little text that may only
      // come out when the buffer is flushed, so the program has to check the flush as well.
      const auto [rc, out, err] = run(option, ">/dev/full");
      EXPECT_EQ(rc, 1);
      EXPECT_EQ(err, "tovaki: write error: No space left on device\n");
    }
    {
      // Here the program starts with standard output closed.
      const auto [rc, out, err] = run(option, ">&-");
      EXPECT_EQ(rc, 1);
      EXPECT_EQ(err, "tovaki: write error: Bad file descriptor\n");
    }
    // A write to a pipe without a reader kills the process by SIGPIPE, unless the signal is
    // ignored; then the write fails with "Broken pipe" and the program has to report it.
    for (const bool ignorePipe : {false, true}) {
      SCOPED_TRACE(ignorePipe ? "SIGPIPE ignored" : "SIGPIPE as is");
      // The reading end is closed before the fork, so neither process holds it and the child's
      // first write already finds no reader.
      int fds[2];
      ASSERT_EQ(::pipe(fds), 0);
      ::close(fds[0]);  // nobody will read
      testutil::TempDir dir;
      const std::string errFile = dir.file("err");
      // Forked here instead of going through run(), because the child needs its own setting for
      // SIGPIPE and waitpid must see a death by signal as such. A shell would turn it into an
      // ordinary exit status.
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        ::dup2(fds[1], 1);
        // An ignored signal stays ignored across exec, so the choice made here reaches the
        // program. If exec itself fails, the child ends with 127, which neither branch below
        // accepts.
        const int errFd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(errFd, 2);
        ::signal(SIGPIPE, ignorePipe ? SIG_IGN : SIG_DFL);
        ::execl(binary_.c_str(), binary_.c_str(), option, static_cast<char*>(nullptr));
        ::_exit(127);
      }
      ::close(fds[1]);
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      if (ignorePipe) {
        // The status is only an exit code if the process ended by itself, so that is asserted
        // before WEXITSTATUS is used; the other branch does the same for the signal.
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(testutil::ReadBytes(errFile), "tovaki: write error: Broken pipe\n");
      } else {
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), SIGPIPE);
      }
    }
  }
}

}  // namespace
