// Burkes kernel over 32: the current row and one below.
#pragma once

#include "gifencoder/TMultiRowDitherer.h"

namespace gif {

class TBurkesDitherer final : public TMultiRowDitherer {
 public:
  TBurkesDitherer(int AWidth, TColorLookup& Lookup) : TMultiRowDitherer(AWidth, Lookup, 2, 2, 32) {}

 protected:
  // The seven weights 8+4+2+4+8+4+2 sum to 32, the divisor passed to the base. Every offset is
  // taken relative to the row's current direction.
  void Spread(int Channel, int e) override {
    const int d = FDirection, d2 = FDirection2;
    std::int32_t* row0 = Slot(0, Channel);
    std::int32_t* row1 = Slot(1, Channel);
    row0[d] += 8 * e;
    row0[d2] += 4 * e;
    row1[-d2] += 2 * e;
    row1[-d] += 4 * e;
    row1[0] += 8 * e;
    row1[d] += 4 * e;
    row1[d2] += 2 * e;
  }
};

}  // namespace gif
