// Walks a picture's pixels through a colour lookup. This base engine picks
// the nearest entry without carrying any error; the error-diffusion engines
// derive from it. The caller feeds pixels from Column() stepping by
// Direction() while Column() is inside the row, then calls NextLine(); rows
// alternate direction, the first running left to right.
#pragma once

#include <cstdint>

#include "gifencoder/TColorLookup.h"

namespace gif {

class TDitherEngine {
 public:
  TDitherEngine(int AWidth, TColorLookup& Lookup) : FLookup(Lookup), Width(AWidth) {}
  virtual ~TDitherEngine() = default;
  TDitherEngine(const TDitherEngine&) = delete;
  TDitherEngine& operator=(const TDitherEngine&) = delete;

  // Chooses the index for the pixel at Column(), outputs the chosen colour
  // and advances Column() by Direction().
  virtual std::uint8_t Dither(int Red, int Green, int Blue, int& R, int& G, int& B) {
    FColumn += FDirection;
    return FLookup.Lookup(Red, Green, Blue, R, G, B);
  }
  virtual void NextLine() {
    FDirection = -FDirection;
    FColumn = FDirection > 0 ? 0 : Width - 1;
  }

  int Direction() const { return FDirection; }
  int Column() const { return FColumn; }

 protected:
  static int Clamp255(int Value) { return Value < 0 ? 0 : (Value > 255 ? 255 : Value); }

  int FDirection = 1;
  int FColumn = 0;
  TColorLookup& FLookup;
  int Width;
};

}  // namespace gif
