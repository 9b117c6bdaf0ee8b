// Lookup into black (0) and white (1) by a luminance threshold.
#pragma once

#include "gifencoder/TColorLookup.h"

namespace gif {

class TMonochromeLookup final : public TColorLookup {
 public:
  TMonochromeLookup() : TColorLookup(2) {}

  std::uint8_t Lookup(int Red, int Green, int Blue, int& R, int& G, int& B) override {
    const bool white = Red * 77 + Green * 150 + Blue * 29 >= 32513;
    R = G = B = white ? 255 : 0;
    return white ? 1 : 0;
  }
};

}  // namespace gif
