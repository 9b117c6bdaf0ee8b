// Constant palettes that stand in for the ones the desktop system offers:
// its 20-colour default palette and its 256-colour halftone palette.
#pragma once

#include <array>

#include "gifencoder/GIFTypes.h"

namespace gif {

// The 20 classic system colours, static ones first (0-9) and last (10-19).
// They include pure green (0, 255, 0).
const std::array<TGIFColor, 20>& DefaultPalette20();

// 256 entries: the first ten system colours, a 6 x 6 x 6 colour cube, 20
// greys between the cube's levels, then the last ten system colours.
const std::array<TGIFColor, 256>& HalftonePalette256();

}  // namespace gif
