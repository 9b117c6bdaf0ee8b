/*
 * Builds and caches, per colour cell, the short candidate lists that Nearest scans. A fine cell is
 * built on first use from its coarse cell's list, and a coarse cell on first use from the whole
 * palette. Each list is appended to the shared pool and found again through an offset stored next
 * to the current stamp, so SetPalette invalidates every cell just by advancing the stamp.
 */
#include "gifencoder/NearestColorSearch.h"

#include <algorithm>
#include <climits>

namespace gif {

NearestColorSearch::NearestColorSearch()
    : FFineStamp(kFineCells, 0), FFineOffset(kFineCells, 0), FCoarseStamp(kCoarseCells, 0), FCoarseOffset(kCoarseCells, 0) {}

void NearestColorSearch::SetPalette(const TGIFColor* Entries, int Count) {
  FCount = Count;
  FEntries.assign(Entries, Entries + Count);
  const auto n = static_cast<std::size_t>(Count);
  FRed.resize(n);
  FGreen.resize(n);
  FBlue.resize(n);
  FAllEntries.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    FRed[i] = FEntries[i].Red;
    FGreen[i] = FEntries[i].Green;
    FBlue[i] = FEntries[i].Blue;
    FAllEntries[i] = static_cast<std::uint16_t>(i);
  }
  FPool.clear();
  // When the stamp wraps to 0, old cells could match a later stamp, so every stamp is reset and
  // counting restarts at 1, leaving 0 to mean never built.
  if (++FStamp == 0) {
    std::fill(FFineStamp.begin(), FFineStamp.end(), 0);
    std::fill(FCoarseStamp.begin(), FCoarseStamp.end(), 0);
    FStamp = 1;
  }
}

void NearestColorSearch::BuildCoarseCell(std::size_t Cell) {
  // The coarse index packs red, green and blue in three bits each, and shifting each by 5 gives
  // the box corner: cell 337 (5, 2, 1) starts at (160, 64, 32) with side 32.
  const int r0 = static_cast<int>(Cell >> 6) << 5;
  const int g0 = static_cast<int>((Cell >> 3) & 7) << 5;
  const int b0 = static_cast<int>(Cell & 7) << 5;
  FCoarseOffset[Cell] = BuildList(FAllEntries.data(), FCount, r0, g0, b0, 32);
  FCoarseStamp[Cell] = FStamp;
}

void NearestColorSearch::BuildFineCell(std::size_t Cell) {
  const int r = static_cast<int>(Cell >> 10), g = static_cast<int>((Cell >> 5) & 31), b = static_cast<int>(Cell & 31);
  const auto coarse = static_cast<std::size_t>(((r >> 2) << 6) | ((g >> 2) << 3) | (b >> 2));
  if (FCoarseStamp[coarse] != FStamp) BuildCoarseCell(coarse);
  // The pool may grow while the fine list is built, so the parent list is copied first.
  const std::uint16_t* parent = FPool.data() + FCoarseOffset[coarse];
  FParent.assign(parent + 1, parent + 1 + parent[0]);
  FFineOffset[Cell] = BuildList(FParent.data(), static_cast<int>(FParent.size()), r << 3, g << 3, b << 3, 8);
  FFineStamp[Cell] = FStamp;
}

std::uint32_t NearestColorSearch::BuildList(const std::uint16_t* Candidates, int Count, int R0, int G0, int B0,
                                            int Side) {
  const int r1 = R0 + Side - 1, g1 = G0 + Side - 1, b1 = B0 + Side - 1;
  // Every colour of the box is within `bound` of some entry (its farthest
  // corner), so its nearest entry, and any entry tied with it, lies no
  // farther than `bound` from the box.
  const auto n = static_cast<std::size_t>(Count);
  FNear.resize(n);
  int bound = INT_MAX;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = Candidates[k];
    const int fr = std::max(FRed[i] - R0, r1 - FRed[i]);
    const int fg = std::max(FGreen[i] - G0, g1 - FGreen[i]);
    const int fb = std::max(FBlue[i] - B0, b1 - FBlue[i]);
    bound = std::min(bound, fr * fr + fg * fg + fb * fb);
    const int nr = std::max(0, std::max(R0 - FRed[i], FRed[i] - r1));
    const int ng = std::max(0, std::max(G0 - FGreen[i], FGreen[i] - g1));
    const int nb = std::max(0, std::max(B0 - FBlue[i], FBlue[i] - b1));
    FNear[k] = nr * nr + ng * ng + nb * nb;
  }
  const std::size_t offset = FPool.size();
  FPool.push_back(0);
  for (std::size_t k = 0; k < n; ++k)
    if (FNear[k] <= bound) FPool.push_back(Candidates[k]);
  // The count goes into the slot reserved at offset once the kept entries are known. Candidates
  // are walked in order, so lists stay in palette order and Nearest's first-wins rule for ties
  // holds.
  FPool[offset] = static_cast<std::uint16_t>(FPool.size() - offset - 1);
  return static_cast<std::uint32_t>(offset);
}

}  // namespace gif
