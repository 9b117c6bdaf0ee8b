/*
 * Turns any picture into an 8-bit palette picture. ReductionPalette picks the colours for the
 * method, MakeLookup a colour matcher for them, and MakeEngine a ditherer that uses that matcher.
 * ReducePicture then reads each row as 24-bit and lets the engine fill columns in the order it
 * asks for. With rmNone the picture is only copied to 24 bits, and when the lookup has no colours
 * or no engine exists for the mode, the result is an empty picture.
 */
#include "gifencoder/ReducePicture.h"

#include <memory>

#include "gifencoder/SystemPalettes.h"
#include "gifencoder/TBurkesDitherer.h"
#include "gifencoder/TColorQuantizer.h"
#include "gifencoder/TFastColorLookup.h"
#include "gifencoder/TFloydSteinbergDitherer.h"
#include "gifencoder/TGrayScaleLookup.h"
#include "gifencoder/TJaJuNiDitherer.h"
#include "gifencoder/TMonochromeLookup.h"
#include "gifencoder/TNetscapeColorLookup.h"
#include "gifencoder/TSierraDitherer.h"
#include "gifencoder/TSlowColorLookup.h"
#include "gifencoder/TSteveArcheDitherer.h"
#include "gifencoder/TStuckiDitherer.h"

namespace gif {

namespace {

std::vector<TGIFColor> GreyPalette(std::initializer_list<int> Levels) {
  std::vector<TGIFColor> palette;
  for (const int v : Levels) palette.push_back(TGIFColor{std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)});
  return palette;
}

std::vector<TGIFColor> ReductionPalette(const Bitmap& Source, TColorReduction Method,
                                        const std::vector<TGIFColor>* Given, int ReductionBits) {
  switch (Method) {
    case rmWindows20: {
      const auto& p = DefaultPalette20();
      return {p.begin(), p.end()};
    }
    case rmWindows256: {
      const auto& p = HalftonePalette256();
      return {p.begin(), p.end()};
    }
    case rmWindowsGray:
      return GreyPalette({0, 128, 192, 255});
    case rmMonochrome:
      return GreyPalette({0, 255});
    case rmGrayScale: {
      std::vector<TGIFColor> p(256);
      for (int i = 0; i < 256; ++i) p[std::size_t(i)] = TGIFColor{std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)};
      return p;
    }
    case rmNetscape: {
      std::vector<TGIFColor> p;
      for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
          for (int b = 0; b < 6; ++b) p.push_back(TGIFColor{std::uint8_t(51 * r), std::uint8_t(51 * g), std::uint8_t(51 * b)});
      return p;
    }
    case rmQuantize:
      // ReductionBits sets the size: 6 asks for 64 entries.
      return OctreePalette(Source, 1 << ReductionBits, false);
    case rmQuantizeWindows:
      return OctreePalette(Source, 256, true);
    case rmPalette:
      // Copies the caller's palette, or gives an empty one when none is given.
      return Given != nullptr ? *Given : std::vector<TGIFColor>{};
    case rmNone:
      break;
  }
  return {};
}

std::unique_ptr<TColorLookup> MakeLookup(TColorReduction Method, const std::vector<TGIFColor>& Palette,
                                         NearestColorSearch* Search) {
  switch (Method) {
    case rmMonochrome:
      return std::make_unique<TMonochromeLookup>();
    case rmGrayScale:
      return std::make_unique<TGrayScaleLookup>();
    case rmNetscape:
      return std::make_unique<TNetscapeColorLookup>();
    case rmQuantize:
      // Only rmQuantize gets TFastColorLookup. Every other palette method, including rmPalette,
      // rmQuantizeWindows and the Windows palettes, goes to TSlowColorLookup with the caller's
      // search storage.
      return std::make_unique<TFastColorLookup>(Palette);
    default:
      return std::make_unique<TSlowColorLookup>(Palette, Search);
  }
}

std::unique_ptr<TDitherEngine> MakeEngine(TDitherMode Mode, int Width, TColorLookup& Lookup) {
  switch (Mode) {
    case dmNearest:
      return std::make_unique<TDitherEngine>(Width, Lookup);
    case dmFloydSteinberg:
      return std::make_unique<TFloydSteinbergDitherer>(Width, Lookup);
    case dmStucki:
      return std::make_unique<TStuckiDitherer>(Width, Lookup);
    case dmSierra:
      return std::make_unique<TSierraDitherer>(Width, Lookup);
    case dmJaJuNI:
      return std::make_unique<TJaJuNiDitherer>(Width, Lookup);
    case dmSteveArche:
      return std::make_unique<TSteveArcheDitherer>(Width, Lookup);
    case dmBurkes:
      return std::make_unique<TBurkesDitherer>(Width, Lookup);
  }
  // Reached only for a value outside the enum; ReducePicture turns the null engine into an empty
  // picture.
  return nullptr;
}

Bitmap Copy24(const Bitmap& Source) {
  Bitmap copy(Source.Width(), Source.Height(), 24);
  for (int y = 0; y < Source.Height(); ++y) Source.ReadRow24(y, copy.Row(y));
  return copy;
}

}  // namespace

std::vector<TGIFColor> OctreePalette(const Bitmap& Source, int Count, bool WithFixedColors) {
  std::vector<TGIFColor> palette(static_cast<std::size_t>(Count));
  int first = 0;
  int wanted = Count;
  // The first ten and last ten entries come from the 20-colour default palette, and the quantizer
  // fills only the Count - 20 slots between them: for Count 256, entries 10 to 245.
  if (WithFixedColors) {
    const auto& fixed = DefaultPalette20();
    for (std::size_t i = 0; i < 10; ++i) {
      palette[i] = fixed[i];
      palette[palette.size() - 10 + i] = fixed[10 + i];
    }
    first = 10;
    wanted = Count - 20;
  }
  TColorQuantizer quantizer(wanted, 8);
  quantizer.ProcessImage(Source);
  const std::vector<TRGBQuad> table = quantizer.GetColorTable();
  // The quantizer may return fewer colours than asked, and the slots it leaves stay black from the
  // value-initialized vector. Any colours beyond wanted are dropped.
  for (std::size_t i = 0; i < table.size() && static_cast<int>(i) < wanted; ++i)
    palette[static_cast<std::size_t>(first) + i] = TGIFColor{table[i].Red, table[i].Green, table[i].Blue};
  return palette;
}

Bitmap ReducePicture(const Bitmap& Source, TColorReduction ColorReduction, TDitherMode DitherMode,
                     const std::vector<TGIFColor>* Palette, int ReductionBits, NearestColorSearch* Search) {
  if (ColorReduction == rmNone) return Copy24(Source);

  const std::vector<TGIFColor> palette = ReductionPalette(Source, ColorReduction, Palette, ReductionBits);
  const std::unique_ptr<TColorLookup> lookup = MakeLookup(ColorReduction, palette, Search);
  if (lookup->Colors() == 0) return Bitmap();
  const std::unique_ptr<TDitherEngine> engine = MakeEngine(DitherMode, Source.Width(), *lookup);
  if (!engine) return Bitmap();

  // The palette is cut to 256 entries and padded with black to exactly 256, so the 8-bit result
  // always has a full table: the 216 Netscape colours get 40 black entries after them.
  std::vector<TGIFColor> table(palette.begin(), palette.begin() + std::min<std::size_t>(palette.size(), 256));
  table.resize(256);
  Bitmap result(Source.Width(), Source.Height(), 8, std::move(table));

  std::vector<std::uint8_t> row(static_cast<std::size_t>(Source.Width()) * 3);
  int r = 0, g = 0, b = 0;
  for (int y = 0; y < Source.Height(); ++y) {
    Source.ReadRow24(y, row.data());
    std::uint8_t* out = result.Row(y);
    // The engine names the next column to fill, and the row ends once Column returns a value
    // outside 0 .. Width - 1.
    for (int x = engine->Column(); x >= 0 && x < Source.Width(); x = engine->Column()) {
      const std::uint8_t* p = row.data() + 3 * static_cast<std::size_t>(x);
      // ReadRow24 stores blue, green, red, so p[2] is red and p[0] is blue.
      out[x] = engine->Dither(p[2], p[1], p[0], r, g, b);
    }
    engine->NextLine();
  }
  return result;
}

}  // namespace gif
