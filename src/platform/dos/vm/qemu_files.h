// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

// Which files a served image makes QEMU open, as QEMU itself says
// (qemu-img info, one image of the chain at a time), judged before any
// server starts: an image may be a hostile download whose descriptor names
// any file of the host.
//
// The image itself and every file it reads into the drive's data (VMDK
// extents, a qcow2's data file) are opened for writing: each must be a
// regular file inside the image's folder (links resolved) of the image's
// owner. Backing files are opened read-only and may be anywhere, but must
// be the owner's or root's (root's only where not anyone may add files). No
// file may have a second name (a hard link). What QEMU then opens is
// bounded by the kernel (confine.h), run with the owner's rights, so that
// one user's image never makes a program run by another (root above all)
// copy a file its maker could not read into the drive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "confine.h"
#include "platform/dos/fd.h"
#include "qemu_tools.h"

namespace dos::vm {

// The files a served image opens, as approved: each held open (as a path
// only), so that the walls grant these very files whatever their names are
// made to mean later. The image itself first.
struct ApprovedFile {
  Fd file;
  std::string real;
  bool written = false;  // the drive's data: written by a server that writes
};
struct ImageFiles {
  std::vector<ApprovedFile> files;
};

// Success when every file passes, files then holding them; else a failure
// whose reason (one line) names the file, -kNotReady when QEMU's image lock
// was refused (QemuFailure). lookOnly: the image is held by another
// program, QEMU's locking is left off.
Result InspectImageFiles(const ServedImage& image, bool lookOnly, ImageFiles& files);

// The walls for a QEMU program on the image: the approved files to read,
// with writing those written too; run as the image's owner.
Result WallsFor(const ServedImage& image, const ImageFiles& files, bool writing, Confinement& walls);

// What one `qemu-img info --output=json` says about the names in an image:
// its extents' and data file's names as written, and its backing file's.
// ok false when the text is not such a description.
struct ImageNames {
  bool ok = false;
  std::vector<std::string> dataFiles;
  std::string backing;        // full-backing-filename, else backing-filename
  std::string backingFormat;  // backing-filename-format, when given
};
ImageNames ParseImageInfo(std::string_view json);

}  // namespace dos::vm
