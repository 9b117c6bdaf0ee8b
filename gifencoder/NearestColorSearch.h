// Exact nearest palette entry (least squared RGB distance, the first of equal
// entries wins) without scanning the whole palette per query.
//
// Colour space is cut into 32 x 32 x 32 fine cells grouped in 8 x 8 x 8
// coarse cells. The first query in a cell lists the entries that can be
// nearest to any colour of that cell: those whose distance to the cell's box
// does not exceed the smallest farthest-corner distance of any entry. A
// coarse cell's list is taken from the whole palette, a fine cell's from its
// coarse cell's list (an entry that can be nearest in a box can be nearest
// in any box around it). Later queries scan the fine cell's short list.
// Lists live in one pool whose memory is reused from palette to palette; a
// new palette only bumps a generation stamp.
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
    if (FFineStamp[cell] != FStamp) BuildFineCell(cell);
    const std::uint16_t* list = FPool.data() + FFineOffset[cell];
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
  static constexpr int kFineCells = 32 * 32 * 32;
  static constexpr int kCoarseCells = 8 * 8 * 8;

  int Distance(int Index, int Red, int Green, int Blue) const {
    const int dr = FRed[static_cast<std::size_t>(Index)] - Red;
    const int dg = FGreen[static_cast<std::size_t>(Index)] - Green;
    const int db = FBlue[static_cast<std::size_t>(Index)] - Blue;
    return dr * dr + dg * dg + db * db;
  }
  void BuildFineCell(std::size_t Cell);
  void BuildCoarseCell(std::size_t Cell);
  // Appends to the pool the entries of Candidates (Count of them, in
  // palette order) that can be nearest in the box of side Side at (R0, G0,
  // B0); returns the list's offset.
  std::uint32_t BuildList(const std::uint16_t* Candidates, int Count, int R0, int G0, int B0, int Side);

  int FCount = 0;
  std::vector<TGIFColor> FEntries;
  std::vector<int> FRed, FGreen, FBlue;
  std::vector<std::uint16_t> FAllEntries;  // 0..Count-1
  std::vector<std::uint32_t> FFineStamp, FFineOffset;
  std::vector<std::uint32_t> FCoarseStamp, FCoarseOffset;
  std::vector<std::uint16_t> FPool;  // per built cell: count, then entry indices in palette order
  std::vector<int> FNear;
  std::vector<std::uint16_t> FParent;
  std::uint32_t FStamp = 1;
};

}  // namespace gif
