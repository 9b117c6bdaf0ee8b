// Shared machinery of the error-diffusion engines that keep several future
// rows of error sums: per channel one array per row, each with Margin spare
// slots on both sides so that every kernel offset lands inside the array.
// Column c uses slot c + Margin. The value handed to the lookup is the
// channel plus the rounded row-0 sum; a non-zero error is spread by the
// kernel of the derived class.
#pragma once

#include <array>
#include <vector>

#include "gifencoder/TDitherEngine.h"

namespace gif {

class TMultiRowDitherer : public TDitherEngine {
 public:
  std::uint8_t Dither(int Red, int Green, int Blue, int& R, int& G, int& B) final;
  void NextLine() final;

 protected:
  static constexpr int kMaxRows = 4;

  TMultiRowDitherer(int AWidth, TColorLookup& Lookup, int Rows, int Margin, int Divisor);

  // Adds the error of one channel (0 red, 1 green, 2 blue) to the kernel's slots.
  virtual void Spread(int Channel, int Error) = 0;

  // The current slot of a row array of one channel.
  std::int32_t* Slot(int Row, int Channel) {
    return FErrors[static_cast<std::size_t>(Row)][static_cast<std::size_t>(Channel)].data() + FSlot;
  }

  int FDirection2 = 2;
  int FDirection3 = 3;
  int FDivisor;

 private:
  int Diffuse(int Channel, int Value);

  std::array<std::array<std::vector<std::int32_t>, 3>, kMaxRows> FErrors;
  int FRows;
  int FMargin;
  int FSlot;
};

}  // namespace gif
