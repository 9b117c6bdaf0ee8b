#include "gifencoder/NearestColorSearch.h"

#include <algorithm>
#include <climits>

namespace gif {

namespace {
// Squared distance from value v to the range [lo, hi] and to its far end.
inline int NearSquare(int v, int lo, int hi) {
  const int d = v < lo ? lo - v : (v > hi ? v - hi : 0);
  return d * d;
}
inline int FarSquare(int v, int lo, int hi) {
  const int d = std::max(v - lo, hi - v);
  return d * d;
}
}  // namespace

NearestColorSearch::NearestColorSearch() : FCellStamp(kCells, 0), FCellOffset(kCells, 0) {}

void NearestColorSearch::SetPalette(const TGIFColor* Entries, int Count) {
  FCount = Count;
  FEntries.assign(Entries, Entries + Count);
  FRed.resize(static_cast<std::size_t>(Count));
  FGreen.resize(static_cast<std::size_t>(Count));
  FBlue.resize(static_cast<std::size_t>(Count));
  for (std::size_t i = 0; i < FEntries.size(); ++i) {
    FRed[i] = FEntries[i].Red;
    FGreen[i] = FEntries[i].Green;
    FBlue[i] = FEntries[i].Blue;
  }
  FPool.clear();
  if (++FStamp == 0) {
    std::fill(FCellStamp.begin(), FCellStamp.end(), 0);
    FStamp = 1;
  }
}

void NearestColorSearch::BuildCell(std::size_t Cell) {
  const int r0 = static_cast<int>(Cell >> 10) << 3;
  const int g0 = static_cast<int>((Cell >> 5) & 31) << 3;
  const int b0 = static_cast<int>(Cell & 31) << 3;
  const int r1 = r0 + 7, g1 = g0 + 7, b1 = b0 + 7;

  // Every colour of the cell is within `bound` of some entry, so its nearest
  // entry (and any entry tied with it) lies no farther than `bound` from the box.
  int bound = INT_MAX;
  FScratch.resize(static_cast<std::size_t>(FCount));
  for (std::size_t i = 0; i < static_cast<std::size_t>(FCount); ++i) {
    const int far = FarSquare(FRed[i], r0, r1) + FarSquare(FGreen[i], g0, g1) + FarSquare(FBlue[i], b0, b1);
    bound = std::min(bound, far);
    FScratch[i] = NearSquare(FRed[i], r0, r1) + NearSquare(FGreen[i], g0, g1) + NearSquare(FBlue[i], b0, b1);
  }
  const std::size_t offset = FPool.size();
  FPool.push_back(0);
  for (std::size_t i = 0; i < static_cast<std::size_t>(FCount); ++i)
    if (FScratch[i] <= bound) FPool.push_back(static_cast<std::uint16_t>(i));
  FPool[offset] = static_cast<std::uint16_t>(FPool.size() - offset - 1);
  FCellOffset[Cell] = static_cast<std::uint32_t>(offset);
  FCellStamp[Cell] = FStamp;
}

}  // namespace gif
