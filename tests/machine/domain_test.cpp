// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// A libvirt domain as the machine: its boot disk found by libvirt's own
// test driver from a node description (test:///PATH), a running one
// refused, the disk's format held to what the domain says; and the XML
// reader those descriptions go through, on hostile text.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/command_line.h"
#include "app/host_options.h"
#include "app/testing.h"
#include "bootopts/store.h"
#include "image/image_fixture.h"
#include "platform/dos/dos.h"
#include "platform/dos/libvirt_domain.h"
#include "platform/dos/machine/xml_tree.h"
#include "support/testutil.h"

namespace {

using dos::machine::BootDiskOf;
using dos::machine::FindDomainDisk;
using dos::machine::ParseXml;

// A test-driver domain: its name, devices, and its state (test:runstate:
// 5 shut off, 3 paused; 0 left running, as the test driver starts it).
std::string Domain(const std::string& name, const std::string& devices, int runstate = 5,
                   const std::string& os = "<boot dev='hd'/>") {
  // The test prefix on runstate is bound by the xmlns:test attribute on the root, so the two have
  // to stay together. A runstate of 0 leaves the element out instead of writing a 0. The arguments
  // are joined in unescaped, so a quote, an ampersand or an angle bracket in a name would break
  // the description.
  return "<domain type='test' xmlns:test='http://libvirt.org/schemas/domain/test/1.0'><name>" + name +
         "</name><memory>65536</memory><os><type>hvm</type>" + os + "</os><devices>" + devices + "</devices>" +
         (runstate ? "<test:runstate>" + std::to_string(runstate) + "</test:runstate>" : "") + "</domain>";
}

// extra is raw XML placed inside the disk element, after its target. The cases below use it to
// give a disk its own boot order, which belongs to the device and not to the os section.
std::string FileDisk(const std::string& file, const std::string& target, const std::string& extra = "",
                     const std::string& device = "disk", const std::string& format = "qcow2") {
  return "<disk type='file' device='" + device + "'><driver name='qemu' type='" + format + "'/><source file='" + file +
         "'/><target dev='" + target + "'/>" + extra + "</disk>";
}

// Rows are filled by position, so one that sets block or format has to spell out the refusal
// before them as an empty string. When a refusal is expected, block and format go unchecked. The
// default format is the one FileDisk writes when given none.
struct DiskCase {
  const char* label;
  std::string devices;
  std::string os = "<boot dev='hd'/>";
  std::string source;        // the boot disk found; "" when refused
  std::string refusal = "";  // part of the reason when refused
  bool block = false;
  std::string format = "qcow2";
};

class DomainDiskTest : public ::testing::Test {
 protected:
  // Writes a node of the domains and returns its address.
  std::string Node(const std::vector<std::string>& domains) {
    std::string xml = "<node>";
    for (const auto& d : domains) xml += d;
    // The file name is fixed, so a second call within a test replaces the first node; a test that
    // needs several domains passes them in one call.
    testutil::WriteBytes(dir.file("node.xml"), xml + "</node>");
    return "test://" + dir.file("node.xml");
  }
  testutil::TempDir dir;
};

TEST_F(DomainDiskTest, TheBootDiskIsTheFirstHardDiskInBootOrder) {
  // In the rows with two devices the expected disk stands second, so taking the first one
  // described fails. sdaa comes before sdz as text, yet the disk on sdz has to win, so targets
  // cannot be compared as plain strings. With order 2 on hda and order 1 on hdb, hdb is found. A
  // CD-ROM at order 1 is passed over for the hard disk at order 2.
  const std::vector<DiskCase> cases = {
      {"one disk", FileDisk("/vm/win95.qcow2", "hda"), "<boot dev='hd'/>", "/vm/win95.qcow2"},
      {"several disks, the targets' order", FileDisk("/vm/data.qcow2", "hdb") + FileDisk("/vm/c.qcow2", "hda"),
       "<boot dev='hd'/>", "/vm/c.qcow2"},
      {"sdz before sdaa", FileDisk("/vm/b.qcow2", "sdaa") + FileDisk("/vm/a.qcow2", "sdz"), "", "/vm/a.qcow2"},
      {"boot order on the devices wins over the targets",
       FileDisk("/vm/first.qcow2", "hda", "<boot order='2'/>") + FileDisk("/vm/boot.qcow2", "hdb", "<boot order='1'/>"),
       "", "/vm/boot.qcow2"},
      {"a CD-ROM first in boot order",
       FileDisk("/vm/win95.iso", "hdc", "<boot order='1'/>", "cdrom", "raw") +
           FileDisk("/vm/c.img", "hda", "<boot order='2'/>", "disk", "raw"),
       "", "/vm/c.img", "", false, "raw"},
      {"a CD-ROM first in the os boot list",
       FileDisk("/vm/win95.iso", "hda", "", "cdrom", "raw") + FileDisk("/vm/c.vdi", "hdb", "", "disk", "vdi"),
       "<boot dev='cdrom'/><boot dev='hd'/>", "/vm/c.vdi", "", false, "vdi"},
      {"a block source",
       "<disk type='block' device='disk'><driver name='qemu' type='raw'/><source dev='/dev/sdb'/>"
       "<target dev='vda' bus='virtio'/></disk>",
       "", "/dev/sdb", "", true, "raw"},
      {"no disk at all", "", "", "", "has no hard disk"},
      {"only a CD-ROM", FileDisk("/vm/win95.iso", "hdc", "", "cdrom", "raw"), "", "", "has no hard disk"},
      {"a network disk",
       "<disk type='network' device='disk'><driver name='qemu' type='raw'/>"
       "<source protocol='nbd' name='c'><host name='example.org' port='10809'/></source><target dev='hda'/></disk>",
       "", "", "of type network"},
  };
  // The rows share one node as d0, d1 and so on, so the index in the second loop leads back to the
  // domain of its row.
  std::vector<std::string> domains;
  for (size_t i = 0; i < cases.size(); ++i)
    domains.push_back(Domain("d" + std::to_string(i), cases[i].devices, 5, cases[i].os));
  const std::string uri = Node(domains);
  for (size_t i = 0; i < cases.size(); ++i) {
    const DiskCase& c = cases[i];
    SCOPED_TRACE(c.label);
    auto found = FindDomainDisk(uri, "d" + std::to_string(i));
    if (c.source.empty()) {
      // A failed ASSERT leaves the whole test, not just this row, so the rows after it go untried.
      ASSERT_FALSE(found.ok());
      EXPECT_NE(found.result.reason.text().find(c.refusal), std::string::npos) << found.result.reason;
      continue;
    }
    ASSERT_TRUE(found.ok()) << found.result.reason;
    EXPECT_EQ(found.value.source, c.source);
    EXPECT_EQ(found.value.block, c.block);
    EXPECT_EQ(found.value.format, c.format);
  }
}

TEST_F(DomainDiskTest, ARunningOrPausedDomainIsRefusedByNameWithTheNextStep) {
  const std::string disk = FileDisk("/vm/win95.qcow2", "hda");
  // One name has a blank and one has none, because the reason carries a command for a shell: win95
  // stays bare there, while my win is quoted in the command but not in the sentence before it.
  const std::string uri = Node({Domain("win95", disk, 0), Domain("my win", disk, 3)});
  auto running = FindDomainDisk(uri, "win95");
  ASSERT_FALSE(running.ok());
  EXPECT_EQ(running.result.reason,
            "the domain win95 is running: shut it down first, e.g. virsh -c " + uri + " shutdown win95");
  auto paused = FindDomainDisk(uri, "my win");
  ASSERT_FALSE(paused.ok());
  EXPECT_EQ(paused.result.reason,
            "the domain my win is paused: shut it down first, e.g. virsh -c " + uri + " shutdown 'my win'");
  auto missing = FindDomainDisk(uri, "win98");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.result.reason.text().find("cannot find the domain"), std::string::npos) << missing.result.reason;
  // No node was written under this name, so the connection itself fails. The lookup of win98 above
  // failed later, in a node that had opened, and the two reasons have to stay distinct.
  auto nowhere = FindDomainDisk("test://" + dir.file("none.xml"), "win95");
  EXPECT_FALSE(nowhere.ok());
  EXPECT_NE(nowhere.result.reason.text().find("cannot connect"), std::string::npos) << nowhere.result.reason;
}

// The whole program's way in: --domain names drive C:, whose image then
// meets every check of its kind, and the format the domain gives it.
class DomainMachineTest : public DomainDiskTest {
 protected:
  // The machine stays set for the whole process, so it is undone here, which googletest runs even
  // when an ASSERT ends the test early.
  void TearDown() override { host::ResetMachine(); }
  // --domain NAME --connect URI, set up: the exit code, nullopt to go on.
  std::optional<int> Apply(const std::string& uri, const std::string& name) {
    std::vector<std::string> words = {"tovaki", "--domain", name, "--connect", uri};
    // These pointers lead into the strings of words, so words must not change once they are taken.
    // The closing null follows the C convention for argv and is left out of the count passed on.
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    auto read = app::ParseCommandLine(static_cast<int>(words.size()), argv.data());
    // The parser gives either an end with its exit code or a command line; the std::get below
    // relies on the first having been handled here.
    if (auto* end = std::get_if<app::CommandLineEnd>(&read)) return end->code;
    return host::ApplyMachine(std::get<app::CommandLine>(read));
  }
};

TEST_F(DomainMachineTest, TheDomainsDiskIsDriveCInTheFormatTheDomainGives) {
  imagetest::Image image(imagetest::StandardImages()[1], dir.file("c.img"));
  // This has to come before the conversion: the qcow2 is a copy and would not see a later change
  // to c.img.
  image.put("MSDOS.SYS", "[Options]\r\nBootMulti=1\r\n", "+r +s +h");
  const auto q = imagetest::Run("qemu-img convert -f raw -O qcow2 " + testutil::Quote(image.path()) + " " +
                                testutil::Quote(dir.file("win95.qcow2")) + " 2>&1");
  ASSERT_EQ(q.status, 0) << q.output;
  // The first domain describes its qcow2 correctly. The second calls that same file raw and the
  // third calls the raw image vdi, so a mismatch is tried from both sides.
  const std::string uri = Node({Domain("win95", FileDisk(dir.file("win95.qcow2"), "hda")),
                                Domain("says-raw", FileDisk(dir.file("win95.qcow2"), "hda", "", "disk", "raw")),
                                Domain("says-vdi", FileDisk(image.path(), "hda", "", "disk", "vdi"))});
  ASSERT_EQ(Apply(uri, "win95"), std::nullopt);
  std::string bytes;
  ASSERT_TRUE(dos::ReadWholeFile("C:\\MSDOS.SYS", bytes).ok());
  EXPECT_EQ(bytes, "[Options]\r\nBootMulti=1\r\n");
  // A qcow2 the domain reads as raw (or the other way round) would be
  // edited where the machine never looks.
  testing::internal::CaptureStderr();
  // Both refusals land in one capture, so the two messages are looked for in the same text.
  EXPECT_EQ(Apply(uri, "says-raw"), 2);
  EXPECT_EQ(Apply(uri, "says-vdi"), 2);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("tovaki: --domain says-raw: the domain gives its disk the format raw, but the disk is qcow2"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("the format vdi, but the disk is raw"), std::string::npos) << said;
}

TEST(XmlReaderTest, HostileOrBrokenTextIsRefusedInOneLine) {
  std::string deep;
  // The loop runs from 0 up to and including the limit, which makes one opening tag more than the
  // limit allows. None is closed, so the depth has to be noticed before the end of the text is.
  for (int i = 0; i <= dos::machine::kMaxXmlDepth; ++i) deep += "<e>";
  // In the last row the blanks alone fill kMaxXmlBytes, and the ten bytes of the tag around them
  // take the text over the limit.
  const std::pair<std::string, const char*> cases[] = {
      {"<!DOCTYPE d [<!ENTITY a 'aaaa'>]><domain name='&a;'/>", "document type"},
      {"<domain name='&a;'/>", "bad attribute value"},
      {"<domain><devices></domain>", "does not match"},
      {"<domain>", "ends inside"},
      {"", "no element"},
      {"<a/><b/>", "text after the root"},
      {deep, "nested too deeply"},
      {"<domain " + std::string(dos::machine::kMaxXmlBytes, ' ') + "/>", "larger than"},
  };
  for (const auto& [text, why] : cases) {
    // Cut short because the deep and the oversized text would flood the message.
    SCOPED_TRACE(text.substr(0, 60));
    const auto doc = ParseXml(text);
    EXPECT_EQ(doc.root, nullptr);
    EXPECT_NE(doc.error.find(why), std::string::npos) << doc.error;
  }
  // What the formats do use reads as written: references decoded, the
  // declaration, comments and text passed over.
  const auto doc = ParseXml(
      "\xEF\xBB\xBF<?xml version='1.0'?>\n<!-- made by hand -->\n<domain a=\"x &amp; &#x65E5;&#26412;\" b='&lt;&quot;'>"
      "text<![CDATA[<not/>]]><disk/></domain>\n");
  ASSERT_NE(doc.root, nullptr) << doc.error;
  // One reference is hexadecimal and one decimal: 65E5 becomes the bytes E6 97 A5, and 26412,
  // which is 672C in hexadecimal, becomes E6 9C AC.
  EXPECT_EQ(doc.root->attribute("a"), "x & \xE6\x97\xA5\xE6\x9C\xAC");
  EXPECT_EQ(doc.root->attribute("b"), "<\"");
  EXPECT_EQ(doc.root->all("disk").size(), 1u);
  // This text is well formed, so the refusal is about the root element's name and not about broken
  // XML.
  EXPECT_EQ(BootDiskOf("<network/>").result.reason, "the domain's description cannot be read: it is not a domain");
}

}  // namespace
