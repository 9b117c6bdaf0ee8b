// Reads binary PPM (P6, maxval 1..255) pictures into 24-bit bitmaps.
#pragma once

#include <stdexcept>
#include <string>

#include "gifencoder/Bitmap.h"

namespace gif::tools {

class PpmError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws PpmError with a one-line reason when the file cannot be read or is
// not a P6 picture with maxval up to 255.
Bitmap ReadPpm(const std::string& Path);

}  // namespace gif::tools
