// Jarvis, Judice and Ninke kernel over 48.
#pragma once

#include "gifencoder/T5by3Ditherer.h"

namespace gif {

class TJaJuNiDitherer final : public T5by3Ditherer {
 public:
  TJaJuNiDitherer(int AWidth, TColorLookup& Lookup) : T5by3Ditherer(AWidth, Lookup, 48) {}

 protected:
  // Spreads the error e over twelve neighbours: two in the current row and five in each of the two
  // rows below. The weights add up to 48, the divisor passed to the base.
  void SpreadError(std::int32_t* Row0, std::int32_t* Row1, std::int32_t* Row2, int e) override {
    const int d = FDirection, d2 = FDirection2;
    Row0[d] += 7 * e;
    Row0[d2] += 5 * e;
    Row1[-d2] += 3 * e;
    Row1[-d] += 5 * e;
    Row1[0] += 7 * e;
    Row1[d] += 5 * e;
    Row1[d2] += 3 * e;
    Row2[-d2] += e;
    Row2[-d] += 3 * e;
    Row2[0] += 5 * e;
    Row2[d] += 3 * e;
    Row2[d2] += e;
  }
};

}  // namespace gif
