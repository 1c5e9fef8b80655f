/*
 * Refuses every path and partition alike: null drive, fixed message in error.
 */
#include "image_drive.h"

namespace dos {

std::unique_ptr<Drive> OpenImageDrive(const std::string&, int, std::string& error) {
  error = "disk image files are not supported yet";
  return nullptr;
}

}  // namespace dos
