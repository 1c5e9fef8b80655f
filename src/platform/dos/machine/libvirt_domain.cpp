// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "platform/dos/libvirt_domain.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

#include "libvirt_library.h"
#include "platform/dos/machine_file.h"
#include "platform/dos/reason.h"
#include "xml_tree.h"

namespace dos::machine {

namespace {

// A number as <boot order=...> gives it; 0 when it is not one.
int OrderOf(const std::string& text) {
  // At most six digits keeps n at 999999 or below, so the multiplication cannot overflow an int.
  if (text.empty() || text.size() > 6) return 0;
  int n = 0;
  for (char c : text) {
    // One character that is no digit voids the whole text: "12" gives 1, then 12, but "1a" or "-1"
    // gives 0, the same as no order.
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

// hda before hdb, sdz before sdaa: as the bus numbers its targets.
bool TargetBefore(const std::string& a, const std::string& b) {
  // Length decides first, since plain text order would put "sdaa" before "sdz".
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// disk points into the parsed document and does not own the element, so a Device must not outlive
// that document. An order of 0 means the disk has none.
struct Device {
  const XmlElement* disk;
  int order;
  std::string target;
};

// The reason of libvirt's latest failure, with what we were doing.
Result LibvirtFailure(const char* what) {
  // libvirt keeps only the latest error, so this has to run right after the call that failed,
  // before another libvirt call can replace the message.
  const char* message = virtlib::virGetLastErrorMessage();
  return Failure(kGeneralFailure, ReasonWith(kReasonLibvirt, {what, message ? message : ""}));
}

// A connection and a domain on it, closed and freed at the end of the scope.
class DomainHandle {
 public:
  // Load comes first because the wrappers call through pointers that are null until it succeeds.
  // When a later step fails, what was already opened stays in the members for the destructor. Call
  // it once per handle: a second call would overwrite them and leak the first pair.
  Result open(const std::string& uri, const std::string& name) {
    if (Result r = virtlib::Load(); !r.ok()) return r;
    conn_ = virtlib::virConnectOpen(uri.empty() ? nullptr : uri.c_str());
    if (!conn_) return LibvirtFailure(QT_TRANSLATE_NOOP("reason", "cannot connect"));
    domain_ = virtlib::virDomainLookupByName(conn_, name.c_str());
    if (!domain_) return LibvirtFailure(QT_TRANSLATE_NOOP("reason", "cannot find the domain"));
    return {};
  }
  // The domain goes before the connection it was looked up on. Either may be null after an open
  // that failed part way.
  ~DomainHandle() {
    if (domain_) virtlib::virDomainFree(domain_);
    if (conn_) virtlib::virConnectClose(conn_);
  }
  // Borrowed: valid only while the handle lives, and null unless open succeeded.
  virDomainPtr domain() const { return domain_; }

 private:
  virConnectPtr conn_ = nullptr;
  virDomainPtr domain_ = nullptr;
};

}  // namespace

Opened<DomainDisk> BootDiskOf(std::string_view xml) {
  // Must stay alive to the end: the sorted entries and the chosen disk all point into it.
  const XmlDocument doc = ParseXml(xml);
  if (!doc.root) return Failure(kGeneralFailure, ReasonWith(kReasonDomainUnreadable, {doc.error}));
  if (doc.root->name != "domain") {
    return Failure(kGeneralFailure,
                   ReasonWith(kReasonDomainUnreadable, {QT_TRANSLATE_NOOP("reason", "it is not a domain")}));
  }
  std::vector<Device> disks;
  bool ordered = false;
  if (const XmlElement* devices = doc.root->child("devices")) {
    for (const XmlElement* d : devices->all("disk")) {
      const XmlElement* boot = d->child("boot");
      const int order = boot ? OrderOf(boot->attribute("order")) : 0;
      // Counted before the kind is tested, so a CD-ROM's order sets this too. That is harmless:
      // hard disks without an order then tie and fall back to their targets.
      ordered = ordered || order > 0;
      // The device attribute defaults to a disk.
      const std::string kind = d->has("device") ? d->attribute("device") : "disk";
      if (kind != "disk") continue;
      const XmlElement* target = d->child("target");
      disks.push_back({d, order, target ? target->attribute("dev") : ""});
    }
  }
  // With boot orders on the devices, only those with one boot, lowest
  // first; a hard disk without one comes after them all.
  std::stable_sort(disks.begin(), disks.end(), [ordered](const Device& a, const Device& b) {
    if (ordered) {
      // No order sorts last, and INT_MAX cannot clash with a real one. With vda unordered, vdb at
      // 2 and vdc at 1, the result is vdc, vdb, vda.
      const int ao = a.order ? a.order : INT_MAX;
      const int bo = b.order ? b.order : INT_MAX;
      if (ao != bo) return ao < bo;
    }
    return TargetBefore(a.target, b.target);
  });
  if (disks.empty()) return Failure(kGeneralFailure, QT_TRANSLATE_NOOP("reason", "the domain has no hard disk"));
  const XmlElement& disk = *disks.front().disk;
  const std::string type = disk.attribute("type");
  const XmlElement* source = disk.child("source");
  DomainDisk out;
  // A disk that gives no type is read as a file.
  if (type == "file" || type.empty()) {
    out.source = source ? source->attribute("file") : "";
  } else if (type == "block") {
    out.source = source ? source->attribute("dev") : "";
    out.block = true;
  } else {
    // Other kinds, such as a network disk, have no local path to hand back.
    return Failure(kGeneralFailure, ReasonWith(kReasonDomainDiskKind, {type}));
  }
  // Catches both a missing source element and one without the attribute its type needs.
  if (out.source.empty())
    return Failure(kGeneralFailure, QT_TRANSLATE_NOOP("reason", "the domain's boot disk has no source"));
  if (const XmlElement* driver = disk.child("driver")) out.format = driver->attribute("type");
  return out;
}

Opened<DomainDisk> FindDomainDisk(const std::string& uri, const std::string& name) {
  DomainHandle handle;
  if (Result r = handle.open(uri, name); !r.ok()) return r;
  int state = 0;
  int why = 0;
  if (virtlib::virDomainGetState(handle.domain(), &state, &why, 0) < 0) {
    return LibvirtFailure(QT_TRANSLATE_NOOP("reason", "cannot read the domain's state"));
  }
  // Only a domain that is shut off or crashed goes on. Every other state is refused as not ready,
  // and all but paused get the running reason.
  if (state != VIR_DOMAIN_SHUTOFF && state != VIR_DOMAIN_CRASHED) {
    const std::string shutdown =
        "virsh " + (uri.empty() ? std::string() : "-c " + ShellWord(uri) + " ") + "shutdown " + ShellWord(name);
    return Failure(kNotReady, ReasonWith(state == VIR_DOMAIN_PAUSED ? kReasonDomainPaused : kReasonDomainRunning,
                                         {name, shutdown}));
  }
  // libvirt hands over this string for the caller to free. The DomainDisk returned holds its own
  // strings, so it outlasts the text and the handle.
  std::unique_ptr<char, decltype(&std::free)> xml(virtlib::virDomainGetXMLDesc(handle.domain(), 0), &std::free);
  if (!xml) return LibvirtFailure(QT_TRANSLATE_NOOP("reason", "cannot read the domain's description"));
  return BootDiskOf(xml.get());
}

Result StartDomain(const std::string& uri, const std::string& name) {
  DomainHandle handle;
  if (Result r = handle.open(uri, name); !r.ok()) return r;
  // The handle's closing frees only our references; the started domain keeps running.
  if (virtlib::virDomainCreate(handle.domain()) < 0) {
    return LibvirtFailure(QT_TRANSLATE_NOOP("reason", "cannot start the domain"));
  }
  return {};
}

}  // namespace dos::machine
