// Exact nearest palette entry (least squared RGB distance, the first of equal
// entries wins) without scanning the whole palette per query.
//
// Colour space is cut into 32 x 32 x 32 cells. The first query in a cell
// lists the entries that can be nearest to any colour of that cell: those
// whose distance to the cell's box does not exceed the smallest farthest-
// corner distance of any entry. Later queries in the cell only scan that
// short list. Cell lists are kept in one pool whose memory is reused from
// palette to palette; a new palette only bumps a generation stamp.
#pragma once

#include <cstdint>
#include <vector>

#include "gifencoder/GIFTypes.h"

namespace gif {

class NearestColorSearch {
 public:
  NearestColorSearch();

  void SetPalette(const TGIFColor* Entries, int Count);
  int Count() const { return FCount; }
  const TGIFColor& Entry(int Index) const { return FEntries[static_cast<std::size_t>(Index)]; }

  // Index of the nearest entry; the palette must not be empty.
  int Nearest(int Red, int Green, int Blue) {
    const std::size_t cell = (static_cast<std::size_t>(Red >> 3) << 10) |
                             (static_cast<std::size_t>(Green >> 3) << 5) | static_cast<std::size_t>(Blue >> 3);
    if (FCellStamp[cell] != FStamp) BuildCell(cell);
    const std::uint16_t* list = FPool.data() + FCellOffset[cell];
    const int n = list[0];
    int best = list[1];
    int bestDistance = Distance(best, Red, Green, Blue);
    for (int k = 2; k <= n; ++k) {
      const int d = Distance(list[k], Red, Green, Blue);
      if (d < bestDistance) {
        bestDistance = d;
        best = list[k];
      }
    }
    return best;
  }

 private:
  static constexpr int kCells = 32 * 32 * 32;

  int Distance(int Index, int Red, int Green, int Blue) const {
    const int dr = FRed[static_cast<std::size_t>(Index)] - Red;
    const int dg = FGreen[static_cast<std::size_t>(Index)] - Green;
    const int db = FBlue[static_cast<std::size_t>(Index)] - Blue;
    return dr * dr + dg * dg + db * db;
  }
  void BuildCell(std::size_t Cell);

  int FCount = 0;
  std::vector<TGIFColor> FEntries;
  std::vector<int> FRed, FGreen, FBlue;
  std::vector<std::uint32_t> FCellStamp;
  std::vector<std::uint32_t> FCellOffset;
  std::vector<std::uint16_t> FPool;  // per built cell: count, then entry indices in palette order
  std::vector<int> FScratch;
  std::uint32_t FStamp = 1;
};

}  // namespace gif
