/*
 * Error-diffusion core for kernels that reach several rows ahead. Dither adds each channel's
 * rounded row-0 sum, looks up a colour, gives any non-zero error to the derived Spread and steps
 * one column. NextLine moves every row up by one.
 */
#include "gifencoder/TMultiRowDitherer.h"

#include <algorithm>

namespace gif {

TMultiRowDitherer::TMultiRowDitherer(int AWidth, TColorLookup& Lookup, int Rows, int Margin, int Divisor)
    : TDitherEngine(AWidth, Lookup), FDivisor(Divisor), FRows(Rows), FMargin(Margin), FSlot(Margin) {
  // Each of the first Rows rows gets three channel arrays of AWidth + 2 * Margin slots. Rows past
  // Rows stay empty, so Rows may not exceed kMaxRows.
  for (int row = 0; row < Rows; ++row)
    for (auto& channel : FErrors[static_cast<std::size_t>(row)])
      channel.assign(static_cast<std::size_t>(AWidth + 2 * Margin), 0);
}

int TMultiRowDitherer::Diffuse(int Channel, int Value) {
  // Rounds to nearest: with Divisor 200, a sum of 250 adds (250 + 100) / 200 = 1.
  return Clamp255(Value + (*Slot(0, Channel) + FDivisor / 2) / FDivisor);
}

std::uint8_t TMultiRowDitherer::Dither(int Red, int Green, int Blue, int& R, int& G, int& B) {
  const int red = Diffuse(0, Red);
  const int green = Diffuse(1, Green);
  const int blue = Diffuse(2, Blue);
  const std::uint8_t index = FLookup.Lookup(red, green, blue, R, G, B);
  if (red != R) Spread(0, red - R);
  if (green != G) Spread(1, green - G);
  if (blue != B) Spread(2, blue - B);
  FSlot += FDirection;
  FColumn += FDirection;
  return index;
}

void TMultiRowDitherer::NextLine() {
  // The spent row 0 is zeroed, then swapped step by step down to the last row, where it becomes
  // the farthest row's fresh array.
  for (auto& channel : FErrors[0]) std::fill(channel.begin(), channel.end(), 0);
  for (int row = 0; row + 1 < FRows; ++row)
    std::swap(FErrors[static_cast<std::size_t>(row)], FErrors[static_cast<std::size_t>(row + 1)]);
  TDitherEngine::NextLine();
  // These use the direction and column that the base NextLine leaves, so they must follow it.
  FDirection2 = 2 * FDirection;
  FDirection3 = 3 * FDirection;
  FSlot = FColumn + FMargin;
}

}  // namespace gif
