/*
 * Builds an octree whose nodes live in one vector and are addressed by index, with freed slots
 * reused through a free list. AddColor walks each colour down from the root, taking one bit per
 * channel per level and creating nodes as needed. CreateNode counts leaves at depth ColorBits and
 * pushes inner nodes onto a per-level reducible list. After each add, ReduceTree folds inner nodes
 * until the leaf count is back within MaxColors or nothing is left to fold. GetColorTable then
 * averages each leaf's sums.
 */
#include "gifencoder/TColorQuantizer.h"

#include <stdexcept>

namespace gif {

TColorQuantizer::TColorQuantizer(int MaxColors, int ColorBits) : FMaxColors(MaxColors), FColorBits(ColorBits) {
  if (ColorBits > 8) throw std::logic_error("ColorBits must be 8 or less");
  // Only a capacity hint; the vector still grows past it when more nodes are needed.
  FNodes.reserve(static_cast<std::size_t>(MaxColors) * 3 + 64);
}

int TColorQuantizer::CreateNode(int Level) {
  int index;
  if (!FFreeNodes.empty()) {
    index = FFreeNodes.back();
    FFreeNodes.pop_back();
    // A reused slot is reset to a default-built node, so stale children, sums and leaf flags from
    // its last use do not carry over.
    FNodes[static_cast<std::size_t>(index)] = TOctreeNode{};
  } else {
    index = static_cast<int>(FNodes.size());
    FNodes.emplace_back();
  }
  TOctreeNode& node = FNodes[static_cast<std::size_t>(index)];
  if (Level == FColorBits) {
    node.IsLeaf = true;
    ++FLeafCount;
  } else {
    // Pushes onto the front of the level's list through Next, so ReduceTree folds the newest inner
    // node of a level first.
    node.Next = FReducibleNodes[static_cast<std::size_t>(Level)];
    FReducibleNodes[static_cast<std::size_t>(Level)] = index;
  }
  return index;
}

void TColorQuantizer::FreeNode(int Node) { FFreeNodes.push_back(Node); }

void TColorQuantizer::AddColor(int Red, int Green, int Blue) {
  // The root is created on the first colour only; an empty quantizer has FTree at -1 and an empty
  // table.
  if (FTree < 0) FTree = CreateNode(0);
  int node = FTree;
  for (int level = 0;; ++level) {
    if (FNodes[static_cast<std::size_t>(node)].IsLeaf) {
      TOctreeNode& leaf = FNodes[static_cast<std::size_t>(node)];
      ++leaf.PixelCount;
      leaf.RedSum += Red;
      leaf.GreenSum += Green;
      leaf.BlueSum += Blue;
      break;
    }
    // Level 0 takes bit 7 of each channel. For example, red 200 (1100 1000), green 0 and blue 255
    // give child index (1 << 2) | (0 << 1) | 1 = 5.
    const int shift = 7 - level;
    const auto index = static_cast<std::size_t>((((Red >> shift) & 1) << 2) | (((Green >> shift) & 1) << 1) |
                                                ((Blue >> shift) & 1));
    int child = FNodes[static_cast<std::size_t>(node)].Child[index];
    if (child < 0) {
      child = CreateNode(level + 1);
      FNodes[static_cast<std::size_t>(node)].Child[index] = child;
    }
    node = child;
  }
  // Can fold more than once per add. It stops early when ReduceTree finds nothing, leaving more
  // leaves than MaxColors.
  while (FLeafCount > FMaxColors && ReduceTree()) {
  }
}

bool TColorQuantizer::ReduceTree() {
  // Searches from the deepest inner level upwards. Level 0 is read even when its list is empty,
  // and the negative check then reports failure.
  int level = FColorBits - 1;
  while (level > 0 && FReducibleNodes[static_cast<std::size_t>(level)] < 0) --level;
  const int node = FReducibleNodes[static_cast<std::size_t>(level)];
  if (node < 0) return false;  // nothing left to fold
  FReducibleNodes[static_cast<std::size_t>(level)] = FNodes[static_cast<std::size_t>(node)].Next;

  std::int32_t pixels = 0;
  std::int64_t red = 0, green = 0, blue = 0;
  int children = 0;
  // child is a reference, so each slot is cleared to -1 right after its node goes to the free
  // list, and CollectLeaves never visits it again.
  for (int& child : FNodes[static_cast<std::size_t>(node)].Child) {
    if (child < 0) continue;
    const TOctreeNode& c = FNodes[static_cast<std::size_t>(child)];
    pixels += c.PixelCount;
    red += c.RedSum;
    green += c.GreenSum;
    blue += c.BlueSum;
    ++children;
    FreeNode(child);
    child = -1;
  }
  TOctreeNode& folded = FNodes[static_cast<std::size_t>(node)];
  folded.PixelCount += pixels;
  folded.RedSum = red;
  folded.GreenSum = green;
  folded.BlueSum = blue;
  folded.IsLeaf = true;
  // Each child removed cuts one leaf and the folded node adds one back: three children lower the
  // count by two.
  FLeafCount -= children - 1;
  return true;
}

void TColorQuantizer::ProcessImage(const Bitmap& Source) {
  std::vector<std::uint8_t> row(static_cast<std::size_t>(Source.Width()) * 3);
  for (int y = 0; y < Source.Height(); ++y) {
    Source.ReadRow24(y, row.data());
    // ReadRow24 bytes come blue, green, red, hence the reversed offsets.
    for (std::size_t x = 0; x < row.size(); x += 3) AddColor(row[x + 2], row[x + 1], row[x]);
  }
}

std::vector<TRGBQuad> TColorQuantizer::GetColorTable() const {
  std::vector<TRGBQuad> table;
  table.reserve(static_cast<std::size_t>(FLeafCount));
  if (FTree >= 0) CollectLeaves(FTree, table);
  return table;
}

void TColorQuantizer::CollectLeaves(int Node, std::vector<TRGBQuad>& Table) const {
  const TOctreeNode& node = FNodes[static_cast<std::size_t>(Node)];
  if (node.IsLeaf) {
    TRGBQuad q;
    // Guards the division; a leaf with no pixels yields a black record.
    if (node.PixelCount > 0) {
      // Integer division truncates: a red sum of 301 over 2 pixels gives 150.
      q.Red = static_cast<std::uint8_t>(node.RedSum / node.PixelCount);
      q.Green = static_cast<std::uint8_t>(node.GreenSum / node.PixelCount);
      q.Blue = static_cast<std::uint8_t>(node.BlueSum / node.PixelCount);
    }
    Table.push_back(q);
    return;
  }
  for (const int child : node.Child)
    if (child >= 0) CollectLeaves(child, Table);
}

}  // namespace gif
