// Lookup by the nearest palette entry (least squared RGB distance, first of
// equal entries wins), exact for every colour.
#pragma once

#include <memory>
#include <vector>

#include "gifencoder/GIFTypes.h"
#include "gifencoder/NearestColorSearch.h"
#include "gifencoder/TColorLookup.h"

namespace gif {

class TSlowColorLookup final : public TColorLookup {
 public:
  // Search is reused storage (it is re-armed for this palette); without it
  // the lookup makes its own.
  explicit TSlowColorLookup(const std::vector<TGIFColor>& Palette, NearestColorSearch* Search = nullptr);

  std::uint8_t Lookup(int Red, int Green, int Blue, int& R, int& G, int& B) override {
    const int index = FSearch->Nearest(Red, Green, Blue);
    const TGIFColor& c = FSearch->Entry(index);
    R = c.Red;
    G = c.Green;
    B = c.Blue;
    return static_cast<std::uint8_t>(index);
  }

 private:
  std::unique_ptr<NearestColorSearch> FOwnSearch;
  NearestColorSearch* FSearch;
};

}  // namespace gif
