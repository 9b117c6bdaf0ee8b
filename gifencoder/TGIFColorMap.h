// An ordered colour table of up to 256 entries, written red, green, blue and
// padded with black entries up to a power of two.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gifencoder/ByteSink.h"
#include "gifencoder/GIFTypes.h"

namespace gif {

class TGIFColorMap {
 public:
  virtual ~TGIFColorMap() = default;
  TGIFColorMap(const TGIFColorMap&) = delete;
  TGIFColorMap& operator=(const TGIFColorMap&) = delete;

  int Count() const { return FCount; }
  int Capacity() const { return FCapacity; }
  // Marked sorted by importance; only a colour-map optimiser sets this.
  bool Optimized() const { return FOptimized; }
  void SetOptimized(bool Value) { FOptimized = Value; }
  const TGIFColor& Colors(int Index) const { return FColorMap[static_cast<std::size_t>(Index)]; }

  // Appends a colour and returns its index; "Color table overflow" when full.
  int Add(TColor Color);
  // Index of the colour, searching from the last entry down (from the first
  // up when the map is marked sorted); -1 when absent.
  int IndexOf(TColor Color) const;
  int AddUnique(TColor Color);
  void Delete(int Index);
  // An index outside the map warns "Invalid color index" and reads entry 0;
  // an empty map fails with "Color table is empty".
  TColor EntryColor(int Index) const;
  void Clear();
  // Appends all entries of a palette, in order.
  void ImportPalette(const std::vector<TGIFColor>& Palette);
  // Appends Count entries of a blue, green, red, reserved table.
  void ImportColorTable(const std::uint8_t* Quads, int Count);

  // 0 for an empty map, else the least b >= 1 with 2^b >= Count.
  static int BitsPerPixelFor(int Count);
  int BitsPerPixel() const { return BitsPerPixelFor(FCount); }

  // Entries followed by black ones up to 2^BitsPerPixel.
  void SaveToStream(ByteSink& Stream) const;

 protected:
  TGIFColorMap() = default;
  virtual void Warning(TGIFSeverity Severity, const std::string& Message) const = 0;

 private:
  void Grow(int Needed);

  std::vector<TGIFColor> FColorMap;
  int FCount = 0;
  int FCapacity = 0;
  bool FOptimized = false;
};

}  // namespace gif
