// Floyd-Steinberg error diffusion with one row of error sums and running
// per-channel sums for the pixels below. Weights 7 (next pixel), 3, 5, 1
// (row below) over 16. A pixel reads its slot and then overwrites that same
// slot with its contribution to the next row; a zero error leaves the sums
// as they were.
#pragma once

#include <array>
#include <vector>

#include "gifencoder/TDitherEngine.h"

namespace gif {

class TFloydSteinbergDitherer final : public TDitherEngine {
 public:
  TFloydSteinbergDitherer(int AWidth, TColorLookup& Lookup);

  std::uint8_t Dither(int Red, int Green, int Blue, int& R, int& G, int& B) override;
  void NextLine() override;

 private:
  struct TChannel {
    std::vector<std::int32_t> Errors;  // Width + 2 slots
    int CurrentError = 0;              // the carry to the next pixel of the row
    int BelowError = 0;
    int BelowPrevError = 0;
  };
  int Diffuse(TChannel& Channel, int Value) const;
  void Settle(TChannel& Channel, int Value, int Chosen) const;

  std::array<TChannel, 3> FChannels;  // red, green, blue
  int FSlot = 0;                      // column c uses slot c left to right, c + 2 right to left
};

}  // namespace gif
