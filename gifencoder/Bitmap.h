// A picture of 1, 4, 8, 24 or 32 bits per pixel: rows top to bottom without
// padding, palette for the indexed depths. 24-bit pixels are stored blue,
// green, red; 32-bit pixels blue, green, red, reserved. Indexed rows pack
// their pixels most significant bits first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gifencoder/GIFTypes.h"
#include "gifencoder/TGraphic.h"

namespace gif {

class Bitmap final : public TGraphic {
 public:
  Bitmap() = default;
  // Zero-filled picture; throws std::invalid_argument for a depth other than
  // 1, 4, 8, 24, 32, a negative size or a palette of more than 256 entries.
  Bitmap(int Width, int Height, int BitsPerPixel, std::vector<TGIFColor> Palette = {});

  bool Empty() const override { return FWidth == 0 || FHeight == 0; }
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  int BitsPerPixel() const { return FBitsPerPixel; }
  const std::vector<TGIFColor>& Palette() const { return FPalette; }

  std::size_t RowBytes() const { return FRowBytes; }
  std::uint8_t* Row(int Y) { return FPixels.data() + static_cast<std::size_t>(Y) * FRowBytes; }
  const std::uint8_t* Row(int Y) const { return FPixels.data() + static_cast<std::size_t>(Y) * FRowBytes; }

  // Row Y as 24-bit blue, green, red pixels, whatever the depth (indexed
  // pixels go through the palette, entries beyond it read as black).
  void ReadRow24(int Y, std::uint8_t* Out) const;

  // Sets one pixel of a 24- or 32-bit picture.
  void SetPixelColor(int X, int Y, TGIFColor Color);
  // Sets one palette index of an indexed picture.
  void SetPixelIndex(int X, int Y, int Index);

 private:
  int FWidth = 0;
  int FHeight = 0;
  int FBitsPerPixel = 24;
  std::size_t FRowBytes = 0;
  std::vector<TGIFColor> FPalette;
  std::vector<std::uint8_t> FPixels;
};

}  // namespace gif
