// Sierra kernel over 32.
#pragma once

#include "gifencoder/T5by3Ditherer.h"

namespace gif {

// Error-diffusion with the three-row Sierra kernel.
class TSierraDitherer final : public T5by3Ditherer {
 public:
  TSierraDitherer(int AWidth, TColorLookup& Lookup) : T5by3Ditherer(AWidth, Lookup, 32) {}

 protected:
  // The weights sum to 32, the divisor, so the whole error is spread. Offsets follow FDirection,
  // so the kernel mirrors on reversed rows.
  void SpreadError(std::int32_t* Row0, std::int32_t* Row1, std::int32_t* Row2, int e) override {
    const int d = FDirection, d2 = FDirection2;
    Row0[d] += 5 * e;
    Row0[d2] += 3 * e;
    Row1[-d2] += 2 * e;
    Row1[-d] += 4 * e;
    Row1[0] += 5 * e;
    Row1[d] += 4 * e;
    Row1[d2] += 2 * e;
    Row2[-d] += 2 * e;
    Row2[0] += 3 * e;
    Row2[d] += 2 * e;
  }
};

}  // namespace gif
