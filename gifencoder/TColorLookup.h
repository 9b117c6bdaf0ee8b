// Maps a colour to a palette index and that entry's colour.
#pragma once

#include <cstdint>

namespace gif {

class TColorLookup {
 public:
  virtual ~TColorLookup() = default;
  TColorLookup(const TColorLookup&) = delete;
  TColorLookup& operator=(const TColorLookup&) = delete;

  // Number of palette entries the lookup can return; 0 means it cannot be used.
  int Colors() const { return FColors; }

  // Channels are 0..255. Outputs the chosen entry's colour.
  virtual std::uint8_t Lookup(int Red, int Green, int Blue, int& R, int& G, int& B) = 0;

 protected:
  explicit TColorLookup(int Colors) : FColors(Colors) {}
  int FColors;
};

}  // namespace gif
