/*
 * Nearest-colour lookup that uses a caller's search or, when none is given, one it owns.
 */
#include "gifencoder/TSlowColorLookup.h"

namespace gif {

// FOwnSearch is declared before FSearch, so it exists when FSearch takes its pointer.
TSlowColorLookup::TSlowColorLookup(const std::vector<TGIFColor>& Palette, NearestColorSearch* Search)
    : TColorLookup(static_cast<int>(Palette.size())),
      FOwnSearch(Search != nullptr ? nullptr : std::make_unique<NearestColorSearch>()),
      FSearch(Search != nullptr ? Search : FOwnSearch.get()) {
  FSearch->SetPalette(Palette.data(), static_cast<int>(Palette.size()));
}

}  // namespace gif
