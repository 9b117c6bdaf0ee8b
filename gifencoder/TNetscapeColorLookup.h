// Lookup into the 216-colour cube of levels 0, 51, ..., 255 per channel.
#pragma once

#include "gifencoder/TColorLookup.h"

namespace gif {

class TNetscapeColorLookup final : public TColorLookup {
 public:
  TNetscapeColorLookup() : TColorLookup(216) {}

  std::uint8_t Lookup(int Red, int Green, int Blue, int& R, int& G, int& B) override {
    const int r = (Red + 3) / 51, g = (Green + 3) / 51, b = (Blue + 3) / 51;
    R = r * 51;
    G = g * 51;
    B = b * 51;
    return static_cast<std::uint8_t>(r * 36 + g * 6 + b);
  }
};

}  // namespace gif
