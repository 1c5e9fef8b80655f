// FAT volumes inside disk image files.
#pragma once

#include <memory>
#include <string>

#include "../drive.h"

namespace dos {

// Opens the FAT volume in the image file at path: a bare volume, or the
// partition `partition` (1 to 4) of a whole disk, or with partition 0 its
// first FAT partition. nullptr with error set (one line, for the user) when
// the file holds no usable FAT volume.
std::unique_ptr<Drive> OpenImageDrive(const std::string& path, int partition, std::string& error);

}  // namespace dos
