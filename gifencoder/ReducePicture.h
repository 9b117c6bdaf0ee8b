// Turns a picture into an 8-bit palette picture: a palette chosen by the
// reduction method, a lookup for it, and a dither engine walking the rows.
#pragma once

#include <vector>

#include "gifencoder/Bitmap.h"
#include "gifencoder/GIFTypes.h"
#include "gifencoder/NearestColorSearch.h"

namespace gif {

// Returns a new 8-bit picture of the source's size whose palette is the
// method's palette followed by black up to 256 entries. rmNone returns a
// 24-bit copy instead. A palette without entries or an unknown dither mode
// gives an empty picture. Palette is used by rmPalette only.
// Search, when given, is storage for the nearest-colour queries that is
// reused from call to call (it holds no result between calls); the source is
// never changed.
Bitmap ReducePicture(const Bitmap& Source, TColorReduction ColorReduction, TDitherMode DitherMode,
                     const std::vector<TGIFColor>* Palette, int ReductionBits, NearestColorSearch* Search = nullptr);

// The octree palette: Count entries (256 with the fixed colours, whose
// first and last ten entries are the default palette's) with the quantized
// colours in between; entries the quantizer could not fill stay black.
std::vector<TGIFColor> OctreePalette(const Bitmap& Source, int Count, bool WithFixedColors);

}  // namespace gif
