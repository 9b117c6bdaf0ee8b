/*
 * Builds both system palettes at compile time and returns references to the same static tables on
 * every call. The 256-entry table is assembled by MakeHalftone: the 20-entry table's first half, a
 * generated colour cube, a generated grey ramp, then its second half.
 */
#include "gifencoder/SystemPalettes.h"

namespace gif {

namespace {

constexpr std::array<TGIFColor, 20> kDefault20 = {{
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
}};

// n runs through 10 + 216 + 20 + 10 = 256 writes, so every slot is filled exactly once and none is
// left at its zero default.
constexpr std::array<TGIFColor, 256> MakeHalftone() {
  std::array<TGIFColor, 256> p{};
  int n = 0;
  for (int i = 0; i < 10; ++i) p[n++] = kDefault20[i];
  // Levels are 0, 51, 102, 153, 204, 255 with blue changing fastest, so (r, g, b) lands at index
  // 10 + 36r + 6g + b.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        p[n++] = TGIFColor{static_cast<std::uint8_t>(51 * r), static_cast<std::uint8_t>(51 * g),
                           static_cast<std::uint8_t>(51 * b)};
  // Greys halfway between neighbouring cube levels and at their quarters.
  for (int i = 1; i <= 20; ++i) {
    // The +10 rounds the division: i = 1 gives 265 / 21 = 12, and i = 20 gives 5110 / 21 = 243.
    const auto v = static_cast<std::uint8_t>((255 * i + 10) / 21);
    p[n++] = TGIFColor{v, v, v};
  }
  for (int i = 10; i < 20; ++i) p[n++] = kDefault20[i];
  return p;
}

constexpr std::array<TGIFColor, 256> kHalftone256 = MakeHalftone();

}  // namespace

const std::array<TGIFColor, 20>& DefaultPalette20() { return kDefault20; }
const std::array<TGIFColor, 256>& HalftonePalette256() { return kHalftone256; }

}  // namespace gif
