/*
 * Holds a picture in memory as rows of FRowBytes bytes, with no row padding, at 1, 4, 8, 24 or 32
 * bits per pixel. Sub-byte pixels are packed high bits first. ReadRow24 expands any row into
 * 3-byte blue, green, red pixels, looking indices up in the palette. SetPixelColor writes
 * direct-colour pixels and SetPixelIndex writes indexed ones; each refuses the other kind of
 * depth.
 */
#include "gifencoder/Bitmap.h"

#include <stdexcept>

namespace gif {

Bitmap::Bitmap(int Width, int Height, int BitsPerPixel, std::vector<TGIFColor> Palette)
    : FWidth(Width), FHeight(Height), FBitsPerPixel(BitsPerPixel), FPalette(std::move(Palette)) {
  if (Width < 0 || Height < 0) throw std::invalid_argument("Bitmap size must not be negative");
  if (BitsPerPixel != 1 && BitsPerPixel != 4 && BitsPerPixel != 8 && BitsPerPixel != 24 && BitsPerPixel != 32)
    throw std::invalid_argument("Bitmap depth must be 1, 4, 8, 24 or 32 bits per pixel");
  if (FPalette.size() > 256) throw std::invalid_argument("Bitmap palette holds at most 256 entries");
  // Rounds bits up to whole bytes: 10 pixels at 4 bits is 40 bits, 5 bytes; at 1 bit it is 10
  // bits, 2 bytes.
  FRowBytes = (static_cast<std::size_t>(Width) * static_cast<std::size_t>(BitsPerPixel) + 7) / 8;
  // Every pixel starts at zero, which is palette index 0 in indexed depths.
  FPixels.assign(FRowBytes * static_cast<std::size_t>(Height), 0);
}

void Bitmap::ReadRow24(int Y, std::uint8_t* Out) const {
  const std::uint8_t* row = Row(Y);
  auto putIndex = [this](std::uint8_t*& out, unsigned index) {
    // An index past the palette's end, including any index with an empty palette, gives a
    // default-constructed colour instead of reading outside the vector.
    const TGIFColor c = index < FPalette.size() ? FPalette[index] : TGIFColor{};
    *out++ = c.Blue;
    *out++ = c.Green;
    *out++ = c.Red;
  };
  switch (FBitsPerPixel) {
    case 24:
      // 24-bit rows are copied as stored, so they must already be in blue, green, red order.
      for (std::size_t i = 0; i < FRowBytes; ++i) Out[i] = row[i];
      break;
    case 32:
      for (int x = 0; x < FWidth; ++x) {
        // The fourth byte of each 32-bit pixel is dropped.
        Out[3 * x] = row[4 * x];
        Out[3 * x + 1] = row[4 * x + 1];
        Out[3 * x + 2] = row[4 * x + 2];
      }
      break;
    case 8:
      for (int x = 0; x < FWidth; ++x) putIndex(Out, row[x]);
      break;
    case 4:
      // Even x takes the high nibble and odd x the low one: x = 3 is the low nibble of byte 1.
      for (int x = 0; x < FWidth; ++x) putIndex(Out, (x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4));
      break;
    default:
      // The constructor leaves only 1 bit for this branch; bit 7 is the leftmost pixel.
      for (int x = 0; x < FWidth; ++x) putIndex(Out, (row[x / 8] >> (7 - (x & 7))) & 1);
      break;
  }
}

void Bitmap::SetPixelColor(int X, int Y, TGIFColor Color) {
  if (FBitsPerPixel < 24) throw std::logic_error("SetPixelColor needs a 24- or 32-bit picture");
  // Steps 3 or 4 bytes per pixel; in 32-bit pictures the fourth byte is left untouched.
  std::uint8_t* p = Row(Y) + static_cast<std::size_t>(X) * static_cast<std::size_t>(FBitsPerPixel / 8);
  p[0] = Color.Blue;
  p[1] = Color.Green;
  p[2] = Color.Red;
}

void Bitmap::SetPixelIndex(int X, int Y, int Index) {
  std::uint8_t* row = Row(Y);
  switch (FBitsPerPixel) {
    case 8:
      row[X] = static_cast<std::uint8_t>(Index);
      break;
    case 4: {
      const int shift = (X & 1) ? 0 : 4;
      // The index is masked to 4 bits and the neighbouring nibble is preserved.
      row[X / 2] = static_cast<std::uint8_t>((row[X / 2] & ~(0x0F << shift)) | ((Index & 0x0F) << shift));
      break;
    }
    case 1: {
      const int bit = 7 - (X & 7);
      row[X / 8] = static_cast<std::uint8_t>((row[X / 8] & ~(1 << bit)) | ((Index & 1) << bit));
      break;
    }
    default:
      throw std::logic_error("SetPixelIndex needs an indexed picture");
  }
}

}  // namespace gif
