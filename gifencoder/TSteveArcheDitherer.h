// Stevenson-Arce kernel over 200: seven columns, the current row and three below.
#pragma once

#include "gifencoder/TMultiRowDitherer.h"

namespace gif {

class TSteveArcheDitherer final : public TMultiRowDitherer {
 public:
  // A margin of 3 fits the kernel's reach of three columns, and 4 rows hold the current row and
  // three below.
  TSteveArcheDitherer(int AWidth, TColorLookup& Lookup) : TMultiRowDitherer(AWidth, Lookup, 4, 3, 200) {}

 protected:
  // The weights sum to 200, the divisor. Row 0 takes only the slot two columns ahead.
  void Spread(int Channel, int e) override {
    const int d = FDirection, d2 = FDirection2, d3 = FDirection3;
    std::int32_t* row0 = Slot(0, Channel);
    std::int32_t* row1 = Slot(1, Channel);
    std::int32_t* row2 = Slot(2, Channel);
    std::int32_t* row3 = Slot(3, Channel);
    row0[d2] += 32 * e;
    row1[-d3] += 12 * e;
    row1[-d] += 26 * e;
    row1[d] += 30 * e;
    row1[d3] += 16 * e;
    row2[-d2] += 12 * e;
    row2[0] += 26 * e;
    row2[d2] += 12 * e;
    row3[-d3] += 5 * e;
    row3[-d] += 12 * e;
    row3[d] += 12 * e;
    row3[d3] += 5 * e;
  }
};

}  // namespace gif
