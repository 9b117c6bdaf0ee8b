// Octree colour quantizer: every pixel is added down to depth ColorBits, and
// whenever the tree has more than MaxColors leaves the most recently created
// inner node of the deepest level is folded into a leaf.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "gifencoder/Bitmap.h"
#include "gifencoder/TOctreeNode.h"

namespace gif {

// Colour-table record of a quantizer: blue, green, red, reserved.
struct TRGBQuad {
  std::uint8_t Blue = 0;
  std::uint8_t Green = 0;
  std::uint8_t Red = 0;
  std::uint8_t Reserved = 0;
};

class TColorQuantizer {
 public:
  // ColorBits above 8 stops on the assertion "ColorBits must be 8 or less".
  TColorQuantizer(int MaxColors, int ColorBits);

  void AddColor(int Red, int Green, int Blue);
  // Adds every pixel, rows top to bottom, each row left to right.
  void ProcessImage(const Bitmap& Source);
  // One record per leaf, depth first, children in index order.
  std::vector<TRGBQuad> GetColorTable() const;
  int ColorCount() const { return FLeafCount; }

 private:
  int CreateNode(int Level);
  // Folds one inner node into a leaf; false when there is none left.
  bool ReduceTree();
  void FreeNode(int Node);
  void CollectLeaves(int Node, std::vector<TRGBQuad>& Table) const;

  std::vector<TOctreeNode> FNodes;
  std::vector<int> FFreeNodes;
  int FTree = -1;
  int FLeafCount = 0;
  std::array<int, 8> FReducibleNodes{-1, -1, -1, -1, -1, -1, -1, -1};
  int FMaxColors;
  int FColorBits;
};

}  // namespace gif
