// Lookup into 256 greys by weighted luminance.
#pragma once

#include "gifencoder/TColorLookup.h"

namespace gif {

class TGrayScaleLookup final : public TColorLookup {
 public:
  TGrayScaleLookup() : TColorLookup(256) {}

  std::uint8_t Lookup(int Red, int Green, int Blue, int& R, int& G, int& B) override {
    // The weights sum to 256, so the shift divides by 256, and white (255, 255, 255) maps to 255.
    const int grey = (Red * 77 + Green * 150 + Blue * 29) >> 8;
    R = G = B = grey;
    return static_cast<std::uint8_t>(grey);
  }
};

}  // namespace gif
