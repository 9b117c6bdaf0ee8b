/*
 * Implements the palette lookup with an inverse table that the constructor seeds from the palette
 * entries and Lookup fills lazily. Once a cell holds an index, every later colour falling in that
 * cell gets the same entry without a search.
 */
#include "gifencoder/TFastColorLookup.h"

#include <cstdlib>

namespace gif {

namespace {
constexpr std::size_t CellOf(int Red, int Green, int Blue) {
  // Takes the top 5 bits of each channel, blue highest. For example, (8, 16, 255) maps to 31 *
  // 1024 + 2 * 32 + 1 = 31809.
  return static_cast<std::size_t>((Blue >> 3) * 1024 + (Green >> 3) * 32 + (Red >> 3));
}
}  // namespace

TFastColorLookup::TFastColorLookup(const std::vector<TGIFColor>& Palette)
    : TColorLookup(static_cast<int>(Palette.size())), FPaletteEntries(Palette), FInverseLookup(32768, -1) {
  for (std::size_t i = 0; i < FPaletteEntries.size(); ++i) {
    const TGIFColor& c = FPaletteEntries[i];
    std::int16_t& cell = FInverseLookup[CellOf(c.Red, c.Green, c.Blue)];
    // When several entries share a cell, the first keeps it.
    if (cell == -1) cell = static_cast<std::int16_t>(i);
  }
}

std::uint8_t TFastColorLookup::Lookup(int Red, int Green, int Blue, int& R, int& G, int& B) {
  std::int16_t& cell = FInverseLookup[CellOf(Red, Green, Blue)];
  if (cell == -1) {
    // Starts above any reachable sum (at most 3 * 255 = 765). The strict comparison keeps the
    // lower index on ties.
    int least = 196608;
    for (std::size_t i = 0; i < FPaletteEntries.size(); ++i) {
      const TGIFColor& c = FPaletteEntries[i];
      const int sum = std::abs(c.Red - Red) + std::abs(c.Green - Green) + std::abs(c.Blue - Blue);
      if (sum < least) {
        least = sum;
        cell = static_cast<std::int16_t>(i);
      }
    }
  }
  const TGIFColor& c = FPaletteEntries[static_cast<std::size_t>(cell)];
  R = c.Red;
  G = c.Green;
  B = c.Blue;
  return static_cast<std::uint8_t>(cell);
}

}  // namespace gif
