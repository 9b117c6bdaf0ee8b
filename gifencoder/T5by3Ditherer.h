// Error diffusion over a kernel five columns wide and three rows deep
// (current row and two below); the kernel classes give the weights.
#pragma once

#include "gifencoder/TMultiRowDitherer.h"

namespace gif {

class T5by3Ditherer : public TMultiRowDitherer {
 protected:
  T5by3Ditherer(int AWidth, TColorLookup& Lookup, int Divisor)
      : TMultiRowDitherer(AWidth, Lookup, 3, 2, Divisor) {}

  // Adds Error times the kernel weights around the current slots of the three rows.
  virtual void SpreadError(std::int32_t* Row0, std::int32_t* Row1, std::int32_t* Row2, int Error) = 0;

 private:
  void Spread(int Channel, int Error) final { SpreadError(Slot(0, Channel), Slot(1, Channel), Slot(2, Channel), Error); }
};

}  // namespace gif
