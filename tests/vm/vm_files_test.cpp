// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

// Served images that name other files of the host: VMDK extents, a qcow2's
// data file, backing files. Made by qemu-img and a line of descriptor
// editing; the files they name lie in another folder, and their bytes are
// compared after each try. Also the time bounds on QEMU's programs and the
// check before every write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/fs.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "bootopts/store.h"
#include "bootopts/testing.h"
#include "image/image_fixture.h"
#include "platform/dos/dos.h"
#include "platform/dos/drive.h"
#include "platform/dos/image_drive.h"
#include "platform/dos/vm/qemu_files.h"
#include "platform/win/profile.h"
#include "support/testutil.h"
#include "vm_image_fixture.h"

namespace {

using imagetest::Image;
using imagetest::Quote;
using imagetest::Run;

std::string RealPath(const std::string& path) {
  char buf[PATH_MAX];
  return ::realpath(path.c_str(), buf) ? std::string(buf) : path;
}

void Replace(const std::string& path, const std::string& from, const std::string& to) {
  std::string text = testutil::ReadBytes(path);
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from << " not in " << path;
  text.replace(at, from.size(), to);
  testutil::WriteBytes(path, text);
}

// A drive on the image, mounted as C:, and one save through the store:
// the error of the open, or of the save ("" when it was saved).
std::string OpenAndSave(const std::string& image) {
  auto [drive, opened] = dos::OpenImageDrive(image, 0);
  const std::string error = opened.reason.text();
  if (!drive) return error;
  dos::UnmountAllDrives();
  dos::MountDrive('C', std::move(drive));
  bootopts::ResetStoreState();
  std::strcpy(bootopts::OptionsFileName, "C:\\MSDOS.SYS");
  std::string failed;
  bootopts::BeginOptionsAccess();
  win::WritePrivateProfileString("Options", "Logo", "0", bootopts::OptionsFileName);
  try {
    bootopts::EndOptionsAccess();
  } catch (const bootopts::OptionsWriteError& e) {
    failed = std::string("save: ") + e.what();
  }
  win::DiscardPrivateProfile(bootopts::OptionsFileName);
  bootopts::ResetStoreState();
  dos::UnmountAllDrives();
  return failed;
}

// img/ holds the image, out/ the files it must not reach: out/disk.img, a
// Windows 95 disk of the same size as the image's own, so that a server
// would gladly use it.
class Folders {
 public:
  Folders() {
    ::mkdir(dir_.file("img").c_str(), 0755);
    ::mkdir(dir_.file("out").c_str(), 0755);
    Image raw(imagetest::StandardImages()[1], dir_.file("out/disk.img"));
    imagetest::PopulateWin95(raw, imagetest::SampleMsdosSys());
    size_ = testutil::ReadBytes(raw.path()).size();
  }
  std::string img(const std::string& name) const { return dir_.file("img/" + name); }
  std::string out(const std::string& name) const { return dir_.file("out/" + name); }
  std::string outside() const { return out("disk.img"); }
  uint64_t size() const { return size_; }
  // A flat VMDK of the outside disk, its extent then renamed to `extent`.
  void flatVmdk(const std::string& descriptor, const std::string& extent) const {
    ASSERT_EQ(vmtest::Convert(outside(), "raw", descriptor, "vmdk", "subformat=monolithicFlat"), "");
    const std::string flat =
        descriptor.substr(descriptor.rfind('/') + 1, descriptor.size() - descriptor.rfind('/') - 6) + "-flat.vmdk";
    Replace(descriptor, "\"" + flat + "\"", "\"" + extent + "\"");
  }
  void qcow2(const std::string& path, const std::string& options) const {
    const auto r = Run("qemu-img create -q -f qcow2 -o " + Quote(options) + " " + Quote(path) + " " +
                       std::to_string(size_) + " 2>&1");
    ASSERT_EQ(r.status, 0) << r.output;
  }
  void overlay(const std::string& path, const std::string& backing, const char* format = "raw") const {
    const auto r = Run("qemu-img create -q -f qcow2 -u -b " + Quote(backing) + " -F " + format + " " + Quote(path) +
                       " " + std::to_string(size_) + " 2>&1");
    ASSERT_EQ(r.status, 0) << r.output;
  }

 private:
  testutil::TempDir dir_;
  uint64_t size_ = 0;
};

struct NamedFileCase {
  const char* name;
  const char* image;  // in img/
  std::function<void(const Folders&, const std::string& image)> make;
  // The refusal, with {out} for out/'s real path and {img} for img/'s;
  // "" when the image is sound and saves.
  const char* says;
};

void PrintTo(const NamedFileCase& c, std::ostream* os) { *os << c.name; }

const NamedFileCase kNamedFiles[] = {
    {"VmdkExtentOutsideByAbsoluteName", "disk.vmdk",
     [](const Folders& f, const std::string& p) { f.flatVmdk(p, f.outside()); },
     "VMDK image: the image opens a file outside its own folder: {out}/disk.img"},
    {"VmdkExtentOutsideByRelativeName", "disk.vmdk",
     [](const Folders& f, const std::string& p) { f.flatVmdk(p, "../out/disk.img"); },
     "VMDK image: the image opens a file outside its own folder: {out}/disk.img"},
    {"VmdkExtentALinkInsideLeadingOut", "disk.vmdk",
     [](const Folders& f, const std::string& p) {
       ASSERT_EQ(::symlink(f.outside().c_str(), f.img("link.img").c_str()), 0);
       f.flatVmdk(p, "link.img");
     },
     "VMDK image: the image opens a file outside its own folder: {out}/disk.img"},
    {"VmdkExtentADevice", "disk.vmdk", [](const Folders& f, const std::string& p) { f.flatVmdk(p, "/dev/zero"); },
     "VMDK image: the image names something that is not a regular file: /dev/zero"},
    {"VmdkExtentNameNotUtf8", "disk.vmdk",
     [](const Folders& f, const std::string& p) {
       ASSERT_EQ(::mkdir(f.img("a\xff").c_str(), 0755), 0);
       f.flatVmdk(p, "a\xff/../../out/disk.img");
     },
     "VMDK image: the image names a file whose name Tovaki cannot read: {img}/a\xEF\xBF\xBD/../../out/disk.img"},
    {"Qcow2RawDataFileOutside", "disk.qcow2",
     [](const Folders& f, const std::string& p) { f.qcow2(p, "data_file=" + f.outside() + ",data_file_raw=on"); },
     "qcow2 image: the image opens a file outside its own folder: {out}/disk.img"},
    {"Qcow2DataFileAFifo", "disk.qcow2",
     [](const Folders& f, const std::string& p) {
       f.qcow2(p, "data_file=" + f.img("data") + ",data_file_raw=on");
       ::unlink(f.img("data").c_str());
       ASSERT_EQ(::mkfifo(f.img("data").c_str(), 0644), 0);
     },
     "qcow2 image: the image names something that is not a regular file: {img}/data"},
    {"Qcow2BackingFileAFifo", "disk.qcow2",
     [](const Folders& f, const std::string& p) {
       ASSERT_EQ(::mkfifo(f.out("fifo").c_str(), 0644), 0);
       f.overlay(p, f.out("fifo"));
     },
     "qcow2 image: the image names something that is not a regular file: {out}/fifo"},
    {"Qcow2BackingFileByProtocol", "disk.qcow2",
     [](const Folders& f, const std::string& p) {
       f.overlay(p, "json:{\"driver\":\"file\",\"filename\":\"" + f.outside() + "\"}");
     },
     "qcow2 image: the image names something that is not a file: "
     "json:{\"driver\":\"file\",\"filename\":\"{out}/disk.img\"}"},
    {"Qcow2BackingLoop", "disk.qcow2",
     [](const Folders& f, const std::string& p) {
       f.overlay(f.out("a.qcow2"), p, "qcow2");
       f.overlay(p, f.out("a.qcow2"), "qcow2");
     },
     "qcow2 image: the image's backing files form a loop: {img}/disk.qcow2"},
    // A second name inside the folder for a file outside it.
    {"VmdkExtentAHardLinkToAnOutsideFile", "disk.vmdk",
     [](const Folders& f, const std::string& p) {
       ASSERT_EQ(::link(f.outside().c_str(), f.img("extent.img").c_str()), 0);
       f.flatVmdk(p, "extent.img");
     },
     "VMDK image: the image names a file that has other names too (hard links): {img}/extent.img"},
    {"VmdkExtentOfAnotherUser", "disk.vmdk",
     [](const Folders& f, const std::string& p) {
       testutil::WriteBytes(f.img("theirs.img"), testutil::ReadBytes(f.outside()));
       ASSERT_EQ(::chown(f.img("theirs.img").c_str(), 65533, 65533), 0);
       f.flatVmdk(p, "theirs.img");
     },
     "VMDK image: the image names a file that belongs to another user: {img}/theirs.img"},
    // Sound ones: their files where they belong.
    {"VmdkExtentInItsFolder", "disk.vmdk",
     [](const Folders& f, const std::string& p) {
       ASSERT_EQ(vmtest::Convert(f.outside(), "raw", p, "vmdk", "subformat=monolithicFlat"), "");
     },
     ""},
    {"Qcow2RawDataFileInItsFolder", "disk.qcow2",
     [](const Folders& f, const std::string& p) {
       ASSERT_EQ(vmtest::Convert(f.outside(), "raw", p, "qcow2", "data_file=" + f.img("data") + ",data_file_raw=on"),
                 "");
     },
     ""},
    {"Qcow2OnABackingFileElsewhere", "disk.qcow2",
     [](const Folders& f, const std::string& p) { f.overlay(p, f.outside()); }, ""},
};

std::string Expand(std::string text, const Folders& f) {
  for (const auto& [key, value] : {std::pair<std::string, std::string>{"{out}", RealPath(f.out(""))},
                                   std::pair<std::string, std::string>{"{img}", RealPath(f.img(""))}}) {
    for (size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), value);
  }
  return text;
}

class VmNamedFileTest : public ::testing::TestWithParam<NamedFileCase> {};

TEST_P(VmNamedFileTest, RefusedNamingTheFileOrSavedAndTheOutsideFileKeepsEveryByte) {
  const NamedFileCase& c = GetParam();
  Folders f;
  const std::string image = f.img(c.image);
  c.make(f, image);
  if (HasFatalFailure()) return;
  const std::string outsideBefore = testutil::ReadBytes(f.outside());
  const std::string imageBefore = testutil::ReadBytes(image);

  const std::string error = OpenAndSave(image);
  EXPECT_EQ(error, Expand(c.says, f));
  EXPECT_TRUE(testutil::ReadBytes(f.outside()) == outsideBefore) << "the outside file changed";
  if (*c.says) {
    EXPECT_TRUE(testutil::ReadBytes(image) == imageBefore) << "a refused image changed";
  }
}

INSTANTIATE_TEST_SUITE_P(Files, VmNamedFileTest, ::testing::ValuesIn(kNamedFiles),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- What qemu-img info says, read --------------------------------------

// The names come out as QEMU meant them, escapes and all, wherever under
// the format's description they are; a text that is not a whole
// description gives none, so nothing is taken as checked.
TEST(VmImageInfo, NamesAsQemuMeantThemOrNone) {
  struct Case {
    const char* json;
    bool ok;
    std::vector<std::string> files;
    const char* backing;
    const char* backingFormat;
  };
  const Case cases[] = {
      {R"({"format-specific":{"type":"vmdk","data":{"extents":[{"filename":"a-flat.vmdk"},)"
       R"({"filename":"\u002e\u002e/out/x","format":"FLAT"}]}}})",
       true,
       {"a-flat.vmdk", "../out/x"},
       "",
       ""},
      {R"({"format-specific":{"type":"qcow2","data":{"data-file":"d\"q\\.raw","data-file-raw":true}},)"
       R"("backing-filename":"b.raw","full-backing-filename":"/i/b.raw","backing-filename-format":"raw"})",
       true,
       {"d\"q\\.raw"},
       "/i/b.raw",
       "raw"},
      {R"({"backing-filename":"rel.qcow2"})", true, {}, "rel.qcow2", ""},
      {R"({"filename":"top.qcow2","virtual-size":1})", true, {}, "", ""},
      {R"({"format-specific":{"data":{"extents":[{"filename":"x"})", false, {}, "", ""},
      {R"({"full-backing-filename":"/a"} trailing)", false, {}, "", ""},
      {R"({"full-backing-filename":"\ud800x"})", false, {}, "", ""},
      {"", false, {}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const dos::vm::ImageNames names = dos::vm::ParseImageInfo(c.json);
    EXPECT_EQ(names.ok, c.ok);
    EXPECT_EQ(names.dataFiles, c.files);
    EXPECT_EQ(names.backing, c.backing);
    EXPECT_EQ(names.backingFormat, c.backingFormat);
  }
  // Nesting deeper than any description QEMU writes is not read at all.
  std::string deep(5000, '[');
  EXPECT_FALSE(dos::vm::ParseImageInfo("{\"format-specific\":" + deep + std::string(5000, ']') + "}").ok);
}

// ---- A file the image's owner could not read ------------------------------

// The image belongs to another user (nobody); its backing file is one that
// user may not read: by its mode, its folder's, or an ACL that denies that
// user alone on the file or a folder above. Root opening the image must not
// copy that file into the drive: QEMU runs with the owner's rights, and the
// kernel says no.
TEST(VmBackingOwner, BackingFileItsOwnerCouldNotReadIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving an image to another user needs root";
  struct Case {
    const char* name;
    mode_t fileMode, folderMode;
    const char* acl;  // setfacl -m of nobody: "file" or "folder"; "" none
  };
  const Case cases[] = {
      {"root-only file", 0600, 0755, ""},
      {"root-only folder", 0644, 0700, ""},
      {"ACL denying the owner on the file", 0644, 0755, "file"},
      {"ACL denying the owner on a folder above", 0644, 0755, "folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folders f;
    const std::string image = f.img("disk.qcow2");
    f.overlay(image, f.outside());
    ASSERT_EQ(::chown(image.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(f.outside().c_str(), c.fileMode), 0);
    ASSERT_EQ(::chmod(f.out("").c_str(), c.folderMode), 0);
    if (*c.acl) {
      const std::string target = std::string(c.acl) == "file" ? f.outside() : f.out("");
      const auto r = imagetest::Run("setfacl -m u:nobody:--- " + Quote(target) + " 2>&1");
      ASSERT_EQ(r.status, 0) << r.output;
    }
    const std::string imageBefore = testutil::ReadBytes(image);
    EXPECT_EQ(OpenAndSave(image), "qcow2 image: Could not open '" + RealPath(f.outside()) + "': Permission denied");
    EXPECT_TRUE(testutil::ReadBytes(image) == imageBefore) << "the image changed";
    ASSERT_EQ(::chmod(f.out("").c_str(), 0755), 0);
  }
  // Readable by all: the same image opens.
  Folders f;
  const std::string image = f.img("disk.qcow2");
  f.overlay(image, f.outside());
  ASSERT_EQ(::chown(image.c_str(), 65534, 65534), 0);
  EXPECT_EQ(OpenAndSave(image), "");
}

// ---- Whose files an image may name -----------------------------------------

// A folder anyone may add files to (as /tmp) holds one user's image beside
// another's files: the image may use its owner's files there and no one
// else's, not even root's. Elsewhere a backing file may be root's, unless
// anyone may change it. The image belongs to nobody, the victim to 65533.
TEST(VmFileOwners, AnImageUsesItsOwnersFilesOnly) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving files to other users needs root";
  constexpr uid_t kOwner = 65534, kOther = 65533;
  struct Case {
    const char* name;
    // Makes the image in dir (sticky, writable by all) naming the file
    // victim; both given to their users.
    std::function<void(const Folders&, const std::string& dir, std::string& image, std::string& victim)> make;
    const char* says;  // {victim} for its real path; "" saves
  };
  auto copy = [](const std::string& from, const std::string& to, uid_t owner, mode_t mode) {
    testutil::WriteBytes(to, testutil::ReadBytes(from));
    ASSERT_EQ(::chown(to.c_str(), owner, owner), 0);
    ASSERT_EQ(::chmod(to.c_str(), mode), 0);
  };
  const Case cases[] = {
      {"another user's disk beside it as an extent",
       [&](const Folders& f, const std::string& dir, std::string& image, std::string& victim) {
         victim = dir + "/victim.raw";
         copy(f.outside(), victim, kOther, 0666);
         image = dir + "/evil.vmdk";
         f.flatVmdk(image, "victim.raw");
       },
       "VMDK image: the image names a file that belongs to another user: {victim}"},
      {"root's disk beside it as a backing file",
       [&](const Folders& f, const std::string& dir, std::string& image, std::string& victim) {
         victim = dir + "/base.raw";
         copy(f.outside(), victim, 0, 0644);
         image = dir + "/evil.qcow2";
         f.overlay(image, victim);
       },
       "qcow2 image: the image names a file that belongs to another user: {victim}"},
      {"a backing file anyone may change",
       [&](const Folders& f, const std::string&, std::string& image, std::string& victim) {
         victim = f.out("open.raw");
         copy(f.outside(), victim, 0, 0666);
         image = f.img("disk.qcow2");
         f.overlay(image, victim);
       },
       "qcow2 image: the image names a file that belongs to another user: {victim}"},
      {"its owner's own extent beside it",
       [&](const Folders& f, const std::string& dir, std::string& image, std::string& victim) {
         victim = dir + "/mine.raw";
         copy(f.outside(), victim, kOwner, 0644);
         image = dir + "/mine.vmdk";
         f.flatVmdk(image, "mine.raw");
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folders f;
    const std::string dir = f.img("shared");
    ASSERT_EQ(::mkdir(dir.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(dir.c_str(), 01777), 0);
    ASSERT_EQ(::chmod(f.img("").c_str(), 0777), 0);
    std::string image, victim;
    c.make(f, dir, image, victim);
    if (HasFatalFailure()) return;
    ASSERT_EQ(::chown(image.c_str(), kOwner, kOwner), 0);
    const std::string victimBefore = testutil::ReadBytes(victim);
    std::string says = c.says;
    if (const size_t at = says.find("{victim}"); at != std::string::npos) says.replace(at, 8, RealPath(victim));
    EXPECT_EQ(OpenAndSave(image), says);
    if (*c.says) {
      EXPECT_TRUE(testutil::ReadBytes(victim) == victimBefore) << "the victim changed";
    }
  }
}

// ---- A name exchanged between the look and QEMU's open ---------------------

// A swapper exchanges a file the image names, over and over, with a link to
// a file it must not reach (renameat2 RENAME_EXCHANGE), while the image is
// opened and saved: however the swaps fall, no save lands outside and no
// byte of an unreadable backing file reaches the image.
TEST(VmNameRace, ExchangedNamesNeverReachTheOutsideFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "an unreadable backing file needs another user";
  struct Case {
    const char* name;
    int runs;
    int pauseMs;  // between swaps: most looks see one state, QEMU's open often the other
  };
  for (const Case& c : {Case{"extent exchanged with a link out of the folder", 200, 1},
                        Case{"backing file exchanged with a link to a root-only file", 100, 100}}) {
    SCOPED_TRACE(c.name);
    Folders f;
    const bool extent = std::string(c.name).starts_with("extent");
    std::string image, real = f.img("real.img");
    testutil::WriteBytes(real, testutil::ReadBytes(f.outside()));
    // The outside file: the disk itself (written if the extent escapes),
    // or a secret only root may read (copied if the backing escapes).
    const std::string secret = f.out("secret.img");
    std::string marker(4096, 'S');
    testutil::WriteBytes(secret, testutil::ReadBytes(f.outside()) + marker);
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
    const std::string target = extent ? f.outside() : secret;
    ASSERT_EQ(::symlink(target.c_str(), f.img("link.img").c_str()), 0);
    if (extent) {
      image = f.img("disk.vmdk");
      f.flatVmdk(image, "real.img");
    } else {
      image = f.img("disk.qcow2");
      f.overlay(image, real);
      ASSERT_EQ(::chown(image.c_str(), 65534, 65534), 0);
      ASSERT_EQ(::chown(real.c_str(), 65534, 65534), 0);
      ASSERT_EQ(::chmod(f.img("").c_str(), 0777), 0);
    }
    const std::string targetBefore = testutil::ReadBytes(target);
    std::atomic<bool> stop = false;
    std::thread swapper([&] {
      while (!stop) {
        ::syscall(SYS_renameat2, AT_FDCWD, real.c_str(), AT_FDCWD, f.img("link.img").c_str(), RENAME_EXCHANGE);
        std::this_thread::sleep_for(std::chrono::milliseconds(c.pauseMs));
      }
    });
    int saved = 0;
    for (int i = 0; i < c.runs; ++i) saved += OpenAndSave(image).empty() ? 1 : 0;
    stop = true;
    swapper.join();
    EXPECT_TRUE(testutil::ReadBytes(target) == targetBefore) << "the outside file changed";
    if (!extent) {
      EXPECT_EQ(testutil::ReadBytes(image).find(marker.substr(0, 512)), std::string::npos) << "the secret was copied";
    }
    RecordProperty(extent ? "extent_saves" : "backing_saves", saved);
  }
}

// ---- A kernel without Landlock ----------------------------------------------

// As on a kernel before 5.13: landlock_create_ruleset answers ENOSYS (a
// seccomp filter in a child of the test). A served image is refused with
// the line that says why; a raw image opens as ever.
TEST(VmNoLandlock, ServedImageIsRefusedSayingWhyAndRawStillOpens) {
  Folders f;
  const std::string image = f.img("disk.qcow2");
  ASSERT_EQ(vmtest::Convert(f.outside(), "raw", image, "qcow2"), "");
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_landlock_create_ruleset, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog prog{static_cast<unsigned short>(std::size(code)), code};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) != 0) {
      _exit(3);
    }
    const auto served = dos::OpenImageDrive(image, 0);
    const auto raw = dos::OpenImageDrive(f.outside(), 0);
    const std::string said = served.result.reason.text() + "\n" + (raw.value ? "raw opened" : raw.result.reason.text());
    (void)!::write(p[1], said.data(), said.size());
    _exit(served.value ? 1 : 0);
  }
  ::close(p[1]);
  std::string said;
  char buf[512];
  for (ssize_t n; (n = ::read(p[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
  ::close(p[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << said;
  EXPECT_EQ(said,
            "qcow2 image: this kernel cannot confine QEMU's programs (Landlock, Linux 5.13 or later), so no such "
            "image is opened\nraw opened");
}

// ---- A chain of backing files ----------------------------------------------

// Sixty-four backing files are as many as a chain may have; one more is
// refused, saying so.
TEST(VmBackingChain, SixtyFourBackingFilesOpenAndSixtyFiveAreRefused) {
  Folders f;
  std::string below = f.outside();
  const char* format = "raw";
  for (int n = 1; n <= 65; ++n) {
    const std::string layer = f.img("layer" + std::to_string(n) + ".qcow2");
    f.overlay(layer, below, format);
    if (HasFatalFailure()) return;
    below = layer;
    format = "qcow2";
    if (n == 64) {
      EXPECT_EQ(OpenAndSave(layer), "") << "64 backing files";
    }
  }
  EXPECT_EQ(OpenAndSave(below), "qcow2 image: the image has more than 64 backing files");
}

// ---- A QEMU program that crashes ------------------------------------------

// Said as a crash, not as a program that did not run.
TEST(VmHelperCrash, CrashedQemuImgIsSaidToHaveCrashed) {
  Folders f;
  const std::string image = f.img("disk.qcow2");
  ASSERT_EQ(vmtest::Convert(f.outside(), "raw", image, "qcow2"), "");
  ::mkdir(f.img("bin").c_str(), 0755);
  testutil::WriteBytes(f.img("bin/qemu-img"), "#!/bin/sh\nkill -SEGV $$\n");
  ::chmod(f.img("bin/qemu-img").c_str(), 0755);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (f.img("bin") + ":" + path).c_str(), 1);
  ::setenv("TOVAKI_WALL_OPENINGS", f.img("bin").c_str(), 1);  // the stand-in may run
  const std::string error = OpenAndSave(image);
  ::setenv("PATH", path.c_str(), 1);
  ::unsetenv("TOVAKI_WALL_OPENINGS");
  EXPECT_EQ(error, "qcow2 image: qemu-img crashed");
}

// ---- Every QEMU program has a time limit ----------------------------------

TEST(VmHelperBound, QemuImgThatHangsIsKilledAndSaysSo) {
  Folders f;
  const std::string image = f.img("disk.vmdk");
  ASSERT_EQ(::mkfifo(f.img("fifo").c_str(), 0644), 0);
  f.flatVmdk(image, "fifo");  // qemu-img waits in its open for a writer
  EXPECT_EQ(OpenAndSave(image), "VMDK image: qemu-img did not describe the image within 10 seconds");
}

// The qemu-nbd serving path, if one is.
pid_t ServerOn(const std::string& path) {
  for (pid_t pid : vmtest::QemuProcessesOn(path)) {
    std::error_code ec;
    if (std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec).filename() == "qemu-nbd") return pid;
  }
  return 0;
}

TEST(VmHelperBound, QemuNbdThatNeverServesIsKilledAndSaysSo) {
  // The real server, stopped by a signal as soon as it is there: it never
  // greets. (A stand-in of ours could not run inside the walls.) On a busy
  // machine the stop may land only after the greeting, which is the case of
  // a server that stops answering (below): such a try is made again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    Folders f;
    const std::string image = f.img("disk.qcow2");
    ASSERT_EQ(vmtest::Convert(f.outside(), "raw", image, "qcow2"), "");
    std::atomic<pid_t> stopped = 0;
    std::atomic<bool> done = false;
    std::thread stopper([&] {
      while (!done && stopped == 0) {
        if (const pid_t pid = ServerOn(RealPath(image)); pid > 0 && ::kill(pid, SIGSTOP) == 0) stopped = pid;
      }
    });
    const std::string error = OpenAndSave(image);
    done = true;
    stopper.join();
    EXPECT_EQ(ServerOn(RealPath(image)), 0) << "the server is still there";
    if (stopped > 0 && ::kill(stopped, 0) == 0) ::kill(stopped, SIGKILL);
    // The open's server, or where that one was too quick, the save's.
    if (error.ends_with("qcow2 image: qemu-nbd did not start serving the image within 10 seconds")) return;
  }
  GTEST_SKIP() << "every server greeted before it could be stopped (a busy machine), three times";
}

// A qcow2 copy of the outside disk at image, opened and mounted as C:.
void MountQcow2(const Folders& f, const std::string& image) {
  ASSERT_EQ(vmtest::Convert(f.outside(), "raw", image, "qcow2"), "");
  auto [drive, opened] = dos::OpenImageDrive(image, 0);
  const std::string error = opened.reason.text();
  ASSERT_TRUE(drive) << error;
  dos::UnmountAllDrives();
  dos::MountDrive('C', std::move(drive));
}

// A server that stops answering in the middle of an access (here: stopped
// by a signal) is killed at the bound; the read fails and says so.
TEST(VmHelperBound, ServerThatStopsAnsweringIsKilledAndTheReadFails) {
  Folders f;
  const std::string image = f.img("disk.qcow2");
  MountQcow2(f, image);
  if (HasFatalFailure()) return;
  ASSERT_EQ(dos::BeginDriveAccess("C:\\MSDOS.SYS"), 0);
  const std::vector<pid_t> servers = vmtest::QemuProcessesOn(RealPath(image));
  ASSERT_EQ(servers.size(), 1u);
  const pid_t server = servers[0];
  ASSERT_EQ(::kill(server, SIGSTOP), 0);
  std::string bytes;
  const dos::Result read = dos::ReadWholeFile("C:\\MSDOS.SYS", bytes);
  dos::EndDriveAccess("C:\\MSDOS.SYS");
  EXPECT_NE(read.code, 0);
  EXPECT_NE(read.reason.text().find("timed out"), std::string::npos) << read.reason;
  EXPECT_NE(::kill(server, 0), 0) << "the server is still there";
  if (::kill(server, 0) == 0) ::kill(server, SIGKILL);
  dos::UnmountAllDrives();
}

// ---- The check before every write -----------------------------------------

uint64_t Be64(const std::string& b, size_t at) {
  uint64_t v = 0;
  for (size_t i = 0; i < 8; ++i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
  return v;
}

// The image was sound when the drive opened, and is damaged before the
// save: the save is refused with qemu-img check's words, nothing written.
TEST(VmCheckBeforeWrite, ImageDamagedAfterTheOpenIsNeverWritten) {
  Folders f;
  const std::string image = f.img("disk.qcow2");
  MountQcow2(f, image);
  if (HasFatalFailure()) return;

  // The header's cluster counted free in the first refcount block.
  std::string bytes = testutil::ReadBytes(image);
  const uint64_t table = Be64(bytes, 48);
  const uint64_t block = Be64(bytes, static_cast<size_t>(table));
  bytes[static_cast<size_t>(block)] = 0;
  bytes[static_cast<size_t>(block) + 1] = 0;
  testutil::WriteBytes(image, bytes);
  ASSERT_NE(vmtest::QemuCheck(image, "qcow2"), "") << "not damaged";

  const dos::Result r = dos::ReplaceWholeFile("C:\\MSDOS.SYS", "[Options]\r\nLogo=0\r\n");
  EXPECT_EQ(r.code, -dos::kNotReady);
  EXPECT_EQ(r.reason.text().rfind("qcow2 image: damaged (qemu-img check: ", 0), 0u) << r.reason;
  EXPECT_TRUE(testutil::ReadBytes(image) == bytes) << "the damaged image was written";
  dos::UnmountAllDrives();
}

}  // namespace
