// Lookup through a 32768-cell inverse table over 5-bit red, green and blue.
// Each cell answers with the first index found for it: its own entry when a
// palette entry falls in the cell, otherwise the entry with the least sum of
// absolute channel differences from the first colour asked for in the cell.
#pragma once

#include <cstdint>
#include <vector>

#include "gifencoder/GIFTypes.h"
#include "gifencoder/TColorLookup.h"

namespace gif {

class TFastColorLookup final : public TColorLookup {
 public:
  explicit TFastColorLookup(const std::vector<TGIFColor>& Palette);

  std::uint8_t Lookup(int Red, int Green, int Blue, int& R, int& G, int& B) override;

 private:
  std::vector<TGIFColor> FPaletteEntries;
  std::vector<std::int16_t> FInverseLookup;
};

}  // namespace gif
