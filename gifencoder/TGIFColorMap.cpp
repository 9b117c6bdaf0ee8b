/*
 * Keeps colours in a vector whose size is the capacity, with FCount marking how many entries are
 * in use. Grow enlarges the vector in steps. Add and Delete keep its size equal to the capacity.
 * SaveToStream writes the used entries and pads with zero bytes up to a power of two.
 */
#include "gifencoder/TGIFColorMap.h"

#include <algorithm>

#include "gifencoder/GIFException.h"

namespace gif {

namespace {
constexpr int kMaxColors = 256;
}

void TGIFColorMap::Grow(int Needed) {
  if (Needed <= FCapacity) return;
  // Needed 10 gives 16, 17 gives 32, 33 gives 64, and 250 gives 256. Add never asks for more than
  // 256.
  const int capacity = Needed <= 16 ? 16 : std::min(kMaxColors, (Needed + 31) / 32 * 32);
  FColorMap.resize(static_cast<std::size_t>(capacity));
  FCapacity = capacity;
}

int TGIFColorMap::Add(TColor Color) {
  // The 257th add throws before anything is grown or written.
  if (FCount >= kMaxColors) throw GIFException("Color table overflow");
  Grow(FCount + 1);
  FColorMap[static_cast<std::size_t>(FCount)] = Color2RGB(Color);
  // An appended entry may break the sorted order, so the mark is dropped.
  FOptimized = false;
  return FCount++;
}

int TGIFColorMap::IndexOf(TColor Color) const {
  const TGIFColor c = Color2RGB(Color);
  if (FOptimized) {
    for (int i = 0; i < FCount; ++i)
      if (FColorMap[static_cast<std::size_t>(i)] == c) return i;
  } else {
    // With duplicates, the most recently added match wins in an unsorted map.
    for (int i = FCount - 1; i >= 0; --i)
      if (FColorMap[static_cast<std::size_t>(i)] == c) return i;
  }
  return -1;
}

int TGIFColorMap::AddUnique(TColor Color) {
  const int index = IndexOf(Color);
  // Appends only when the colour is absent, so it can still throw when the map is full.
  return index >= 0 ? index : Add(Color);
}

void TGIFColorMap::Delete(int Index) {
  if (Index < 0 || Index >= FCount) throw GIFException("Invalid color index");
  // Later entries shift down one index, and the push_back keeps the vector at its capacity.
  FColorMap.erase(FColorMap.begin() + Index);
  FColorMap.push_back(TGIFColor{});
  --FCount;
}

TColor TGIFColorMap::EntryColor(int Index) const {
  if (Index < 0 || Index >= FCount) {
    Warning(gsWarning, "Invalid color index");
    if (FCount == 0) throw GIFException("Color table is empty");
    // After the warning, entry 0 is read instead.
    Index = 0;
  }
  return RGB2Color(FColorMap[static_cast<std::size_t>(Index)]);
}

void TGIFColorMap::Clear() {
  FColorMap.clear();
  FCount = 0;
  FCapacity = 0;
  FOptimized = false;
}

void TGIFColorMap::ImportPalette(const std::vector<TGIFColor>& Palette) {
  for (const TGIFColor& c : Palette) Add(RGB2Color(c));
}

void TGIFColorMap::ImportColorTable(const std::uint8_t* Quads, int Count) {
  for (int i = 0; i < Count; ++i) {
    const std::uint8_t* q = Quads + 4 * i;
    // Quads are blue, green, red, reserved; the fourth byte is ignored.
    Add(RGB2Color(TGIFColor{q[2], q[1], q[0]}));
  }
}

int TGIFColorMap::BitsPerPixelFor(int Count) {
  if (Count <= 0) return 0;
  int bits = 1;
  while ((1 << bits) < Count) ++bits;
  return bits;
}

void TGIFColorMap::SaveToStream(ByteSink& Stream) const {
  // For example, 5 colours give 3 bits and 8 entries: 24 bytes, with the last 9 left zero (black).
  const int entries = FCount == 0 ? 0 : 1 << BitsPerPixel();
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(entries) * 3, 0);
  for (int i = 0; i < FCount; ++i) {
    const TGIFColor& c = FColorMap[static_cast<std::size_t>(i)];
    bytes[3 * static_cast<std::size_t>(i)] = c.Red;
    bytes[3 * static_cast<std::size_t>(i) + 1] = c.Green;
    bytes[3 * static_cast<std::size_t>(i) + 2] = c.Blue;
  }
  if (!bytes.empty()) Stream.Write(bytes.data(), bytes.size());
}

}  // namespace gif
