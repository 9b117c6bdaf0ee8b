/*
 * Runs serpentine Floyd-Steinberg dithering separately for red, green and blue. Diffuse adds the
 * error gathered for the pixel, the lookup picks an entry, and Settle spreads the new error into
 * the running sums and the pixel's slot. FSlot moves with the column. NextLine flushes the pending
 * sum and places the slot for the reversed row.
 */
#include "gifencoder/TFloydSteinbergDitherer.h"

namespace gif {

TFloydSteinbergDitherer::TFloydSteinbergDitherer(int AWidth, TColorLookup& Lookup) : TDitherEngine(AWidth, Lookup) {
  // Two slots beyond the width, so a right-to-left row's slot (column + 2) stays in range.
  for (TChannel& channel : FChannels) channel.Errors.assign(static_cast<std::size_t>(AWidth) + 2, 0);
}

int TFloydSteinbergDitherer::Diffuse(TChannel& Channel, int Value) const {
  // The +8 rounds the division by 16: a sum of 24 gives 32 / 16 = 2.
  const int sum = Channel.Errors[static_cast<std::size_t>(FSlot)] + Channel.CurrentError + 8;
  return Clamp255(Value + sum / 16);
}

void TFloydSteinbergDitherer::Settle(TChannel& Channel, int Value, int Chosen) const {
  const int e = Value - Chosen;
  if (e == 0) {
    Channel.CurrentError = 0;
    return;
  }
  Channel.Errors[static_cast<std::size_t>(FSlot)] = Channel.BelowPrevError + 3 * e;
  Channel.BelowPrevError = Channel.BelowError + 5 * e;
  Channel.BelowError = e;
  // For example, an error of 16 becomes a carry of 112, and the next pixel gains (112 + 8) / 16 =
  // 7 from it.
  Channel.CurrentError = 7 * e;
}

std::uint8_t TFloydSteinbergDitherer::Dither(int Red, int Green, int Blue, int& R, int& G, int& B) {
  const int red = Diffuse(FChannels[0], Red);
  const int green = Diffuse(FChannels[1], Green);
  const int blue = Diffuse(FChannels[2], Blue);
  const std::uint8_t index = FLookup.Lookup(red, green, blue, R, G, B);
  Settle(FChannels[0], red, R);
  Settle(FChannels[1], green, G);
  Settle(FChannels[2], blue, B);
  FSlot += FDirection;
  FColumn += FDirection;
  return index;
}

void TFloydSteinbergDitherer::NextLine() {
  for (TChannel& channel : FChannels) {
    // No later pixel of this row overwrites the slot past the row's end, so its pending sum is
    // stored here.
    channel.Errors[static_cast<std::size_t>(FSlot)] = channel.BelowPrevError;
    channel.CurrentError = 0;
    channel.BelowError = 0;
    channel.BelowPrevError = 0;
  }
  // The base flips FDirection first, so the slot below is placed for the new direction.
  TDitherEngine::NextLine();
  FSlot = FDirection > 0 ? 0 : Width + 1;
}

}  // namespace gif
