// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

// Served images that name other files of the host: VMDK extents, a qcow2's
// data file, backing files. Made by qemu-img and a line of descriptor
// editing; the files they name lie in another folder, and their bytes are
// compared after each try. Also the time bounds on QEMU's programs and the
// check before every write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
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
  const std::string& error = opened.reason;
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
    const std::string flat = descriptor.substr(descriptor.rfind('/') + 1, descriptor.size() - descriptor.rfind('/') - 6) + "-flat.vmdk";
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
     "qcow2 image: the image names something that is not a file: json:{\"driver\":\"file\",\"filename\":\"{out}/disk.img\"}"},
    {"Qcow2BackingLoop", "disk.qcow2",
     [](const Folders& f, const std::string& p) {
       f.overlay(f.out("a.qcow2"), p, "qcow2");
       f.overlay(p, f.out("a.qcow2"), "qcow2");
     },
     "qcow2 image: the image's backing files form a loop: {img}/disk.qcow2"},
    // Sound ones: their files where they belong.
    {"VmdkExtentInItsFolder", "disk.vmdk",
     [](const Folders& f, const std::string& p) {
       ASSERT_EQ(vmtest::Convert(f.outside(), "raw", p, "vmdk", "subformat=monolithicFlat"), "");
     },
     ""},
    {"Qcow2RawDataFileInItsFolder", "disk.qcow2",
     [](const Folders& f, const std::string& p) {
       ASSERT_EQ(vmtest::Convert(f.outside(), "raw", p, "qcow2", "data_file=" + f.img("data") + ",data_file_raw=on"), "");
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
       true, {"a-flat.vmdk", "../out/x"}, "", ""},
      {R"({"format-specific":{"type":"qcow2","data":{"data-file":"d\"q\\.raw","data-file-raw":true}},)"
       R"("backing-filename":"b.raw","full-backing-filename":"/i/b.raw","backing-filename-format":"raw"})",
       true, {"d\"q\\.raw"}, "/i/b.raw", "raw"},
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

// The image belongs to another user (nobody); its backing file is one only
// root may read, or sits in a folder only root may enter. Root opening the
// image must not copy that file into the drive.
TEST(VmBackingOwner, BackingFileItsOwnerCouldNotReadIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving an image to another user needs root";
  struct Case {
    const char* name;
    mode_t fileMode, folderMode;
  };
  for (const Case& c : {Case{"root-only file", 0600, 0755}, Case{"root-only folder", 0644, 0700}}) {
    SCOPED_TRACE(c.name);
    Folders f;
    const std::string image = f.img("disk.qcow2");
    f.overlay(image, f.outside());
    ASSERT_EQ(::chown(image.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(f.outside().c_str(), c.fileMode), 0);
    ASSERT_EQ(::chmod(f.out("").c_str(), c.folderMode), 0);
    EXPECT_EQ(OpenAndSave(image),
              "qcow2 image: the image opens a file that its owner cannot read: " + RealPath(f.outside()));
    ASSERT_EQ(::chmod(f.out("").c_str(), 0755), 0);
  }
  // Readable by all: the same image opens.
  Folders f;
  const std::string image = f.img("disk.qcow2");
  f.overlay(image, f.outside());
  ASSERT_EQ(::chown(image.c_str(), 65534, 65534), 0);
  EXPECT_EQ(OpenAndSave(image), "");
}

// ---- Every QEMU program has a time limit ----------------------------------

TEST(VmHelperBound, QemuImgThatHangsIsKilledAndSaysSo) {
  Folders f;
  const std::string image = f.img("disk.vmdk");
  ASSERT_EQ(::mkfifo(f.img("fifo").c_str(), 0644), 0);
  f.flatVmdk(image, "fifo");  // qemu-img waits in its open for a writer
  EXPECT_EQ(OpenAndSave(image), "VMDK image: qemu-img did not describe the image within 10 seconds");
}

TEST(VmHelperBound, QemuNbdThatNeverServesIsKilledAndSaysSo) {
  Folders f;
  const std::string image = f.img("disk.qcow2");
  ASSERT_EQ(vmtest::Convert(f.outside(), "raw", image, "qcow2"), "");
  // A server that starts and never answers.
  ::mkdir(f.img("bin").c_str(), 0755);
  testutil::WriteBytes(f.img("bin/qemu-nbd"), "#!/bin/sh\necho $$ > " + Quote(f.img("pid")) + "\nexec sleep 600\n");
  ::chmod(f.img("bin/qemu-nbd").c_str(), 0755);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (f.img("bin") + ":" + path).c_str(), 1);
  const std::string error = OpenAndSave(image);
  ::setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(error, "qcow2 image: qemu-nbd did not start serving the image within 10 seconds");
  pid_t pid = 0;
  std::ifstream(f.img("pid")) >> pid;
  ASSERT_GT(pid, 0);
  EXPECT_NE(::kill(pid, 0), 0) << "the server is still there";
  if (::kill(pid, 0) == 0) ::kill(pid, SIGKILL);
}

// A qcow2 copy of the outside disk at image, opened and mounted as C:.
void MountQcow2(const Folders& f, const std::string& image) {
  ASSERT_EQ(vmtest::Convert(f.outside(), "raw", image, "qcow2"), "");
  auto [drive, opened] = dos::OpenImageDrive(image, 0);
  const std::string& error = opened.reason;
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
  EXPECT_NE(read.reason.find("timed out"), std::string::npos) << read.reason;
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
  EXPECT_EQ(r.reason.rfind("qcow2 image: damaged (qemu-img check: ", 0), 0u) << r.reason;
  EXPECT_TRUE(testutil::ReadBytes(image) == bytes) << "the damaged image was written";
  dos::UnmountAllDrives();
}

}  // namespace
