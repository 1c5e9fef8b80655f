// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The attribute stores of host folders on real files: which one a folder
// gets, and that a new file takes over everything that carries the old
// one's attributes (mode, extended attributes, ACL, the FAT byte).
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "dos_fixture.h"
#include "platform/dos/hostdir/host_attr.h"
#include "platform/dos/hostdir/host_fd.h"

namespace {

using dostest::Quote;
using dostest::Shell;
using dostest::ShellOutput;

// Checks the attribute stores on real files against what the kernel and outside tools report.
// StoreOf gets the store for a folder, and Open supplies the descriptor and stat that its calls
// take. That stat is a snapshot, so the first test opens the file again once set has changed its
// mode. In the takeover tests the store dresses a fresh file like the old one, over which it is
// then renamed.
struct Entry {
  dos::Fd fd;
  struct stat st {};
};

Entry Open(const std::string& path) {
  Entry e;
  e.fd.reset(::open(path.c_str(), O_PATH | O_CLOEXEC));
  EXPECT_TRUE(e.fd.ok()) << path;
  EXPECT_EQ(::fstat(e.fd.get(), &e.st), 0);
  return e;
}

std::unique_ptr<dos::HostAttrStore> StoreOf(const std::string& dir) {
  dos::Fd root(::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  return dos::AttrStoreFor(root.get());
}

// Everything getfattr and getfacl show of a file, and its mode.
std::string Metadata(const std::string& path) {
  // The pattern "-" makes getfattr dump names outside user. as well, the ACL's among them.
  return ShellOutput("stat -c %a " + Quote(path) + "; getfattr -d -m - -e hex --absolute-names " + Quote(path) +
                     " 2>/dev/null; getfacl -cp " + Quote(path) + " 2>/dev/null");
}

TEST(XattrStore, ReadOnlyInTheModeTheRestInDosAttrib) {
  testutil::TempDir dir;
  const std::string file = dir.file("MSDOS.SYS");
  testutil::WriteBytes(file, "x");
  ::chmod(file.c_str(), 0644);
  const auto store = StoreOf(dir.path());
  {
    Entry e = Open(file);
    EXPECT_EQ(store->get(e.fd.get(), e.st).code, 0x20);
    // 0x07 is read-only, hidden and system. The read-only bit shows in the mode (0644 becomes
    // 0444), yet the text attribute below still holds the whole value.
    ASSERT_EQ(store->set(e.fd.get(), e.st, 0x07).code, 0);
  }
  EXPECT_EQ(dostest::ModeOf(file), 0444u);
  EXPECT_EQ(dostest::GetfattrText(file), "0x7");
  Entry e = Open(file);
  EXPECT_EQ(store->get(e.fd.get(), e.st).code, 0x07);
  ASSERT_EQ(::mkdir(dir.file("SUB").c_str(), 0755), 0);
  Entry sub = Open(dir.file("SUB"));
  EXPECT_EQ(store->get(sub.fd.get(), sub.st).code, 0x10);
}

TEST(XattrStore, ANewFileTakesOverModeExtendedAttributesAndAcl) {
  testutil::TempDir dir;
  const std::string old = dir.file("MSDOS.SYS");
  testutil::WriteBytes(old, "old");
  // The inner double quotes make setfattr store the four characters 0x27; bare, they would be
  // decoded to one byte. chmod comes last because setfacl recomputes the ACL mask, which the group
  // digit of 0440 then narrows to read.
  ASSERT_EQ(Shell("setfattr -n user.DOSATTRIB -v '\"0x27\"' " + Quote(old) + " && setfattr -n user.comment -v kept " +
                  Quote(old) + " && setfacl -m u:4242:rw,g:4243:r " + Quote(old) + " && chmod 0440 " + Quote(old)),
            0);
  const std::string before = Metadata(old);
  ASSERT_NE(before.find("posix_acl_access"), std::string::npos) << before;

  const auto store = StoreOf(dir.path());
  const std::string made = dir.file("NEW");
  dos::Fd fresh(::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  ASSERT_TRUE(fresh.ok());
  Entry e = Open(old);
  ASSERT_EQ(store->carryOver(e.fd.get(), e.st, fresh.get()).code, 0);
  // The rename comes before the comparison because getfattr prints the file's path, so both dumps
  // must be taken under the same name.
  ASSERT_EQ(::rename(made.c_str(), old.c_str()), 0);
  EXPECT_EQ(Metadata(old), before);
}

TEST(XattrStore, AFileThatReplacesNothingIsArchiveOnlyAsTheUmaskAllows) {
  testutil::TempDir dir;
  const std::string made = dir.file("NEW");
  dos::Fd fresh(::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  ASSERT_TRUE(fresh.ok());
  // The umask can be read only by setting it, so it is zeroed and put back at once. With 022 the
  // expected mode is 0666 & ~022 = 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const auto store = StoreOf(dir.path());
  ASSERT_EQ(store->initNew(fresh.get()).code, 0);
  EXPECT_EQ(dostest::ModeOf(made), 0666 & ~mask);
  Entry e = Open(made);
  EXPECT_EQ(store->get(e.fd.get(), e.st).code, 0x20);
}

TEST(VfatStore, TheVolumesOwnByteAndItGoesToTheNewFile) {
  testutil::TempDir dir;
  const std::string image = dir.file("fat.img");
  const std::string point = dir.file("mnt");
  ASSERT_EQ(::mkdir(point.c_str(), 0777), 0);
  ASSERT_EQ(Shell("truncate -s 2M " + Quote(image) + " && mkfs.fat " + Quote(image) + " >/dev/null"), 0);
  {
    // Leaving this block unmounts the volume before mattrib reads the image. Open descriptors
    // would keep the mount busy, hence the inner block around e and fresh.
    dostest::Mount mount("-t vfat -o loop " + Quote(image), point);
    if (!mount.ok()) GTEST_SKIP() << "cannot mount a vfat image here: " << mount.error();
    testutil::WriteBytes(point + "/MSDOS.SYS", "old");
    const auto store = StoreOf(point);
    {
      Entry e = Open(point + "/MSDOS.SYS");
      EXPECT_EQ(store->get(e.fd.get(), e.st).code, 0x20);
      {
        const dos::Result r = store->set(e.fd.get(), e.st, 0x07);
        ASSERT_EQ(r.code, 0) << r.reason;
      }
      EXPECT_EQ(store->get(e.fd.get(), e.st).code, 0x07);
      dos::Fd fresh(::open((point + "/NEW").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
      ASSERT_TRUE(fresh.ok());
      ASSERT_EQ(store->carryOver(e.fd.get(), e.st, fresh.get()).code, 0);
    }
    ASSERT_EQ(::rename((point + "/NEW").c_str(), (point + "/MSDOS.SYS").c_str()), 0);
  }
  // mtools reads the image without the kernel's driver. S, H and R without an A are the old file's
  // 0x07, not a new file's archive bit.
  EXPECT_EQ(ShellOutput("MTOOLS_SKIP_CHECK=1 mattrib -i " + Quote(image) + " ::/MSDOS.SYS"),
            "     SHR     ::/MSDOS.SYS\n");
}

}  // namespace
