// One node of the colour octree. Nodes live in the quantizer's pool and refer
// to each other by pool index (-1 for none).
#pragma once

#include <array>
#include <cstdint>

namespace gif {

struct TOctreeNode {
  bool IsLeaf = false;
  std::int32_t PixelCount = 0;
  // 64-bit so that a large one-colour area cannot overflow a leaf's sums.
  std::int64_t RedSum = 0;
  std::int64_t GreenSum = 0;
  std::int64_t BlueSum = 0;
  int Next = -1;  // next inner node of the same level's reducible list
  std::array<int, 8> Child{-1, -1, -1, -1, -1, -1, -1, -1};
};

}  // namespace gif
