// Colour reduction: the lookups' thresholds, the exact nearest-colour
// search, the octree quantizer and palettes, and the dither engines' row
// order, error rules and margins.
#include <QtTest>

#include <set>

#include "GifPeer.h"
#include "gifencoder/NearestColorSearch.h"
#include "gifencoder/ReducePicture.h"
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

using namespace gif;

// Registering the two enums lets them be columns in QTest data tables and be read back with
// QFETCH.
Q_DECLARE_METATYPE(gif::TDitherMode)
Q_DECLARE_METATYPE(gif::TColorReduction)

namespace {

// Builds a grey with all three channels equal to v.
TGIFColor Grey(int v) { return TGIFColor{std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)}; }

// Maps each dither mode to its engine class; dmNearest uses the base TDitherEngine itself, and any
// value outside the listed modes falls through to nullptr.
std::unique_ptr<TDitherEngine> MakeEngine(TDitherMode Mode, int Width, TColorLookup& Lookup) {
  switch (Mode) {
    case dmNearest: return std::make_unique<TDitherEngine>(Width, Lookup);
    case dmFloydSteinberg: return std::make_unique<TFloydSteinbergDitherer>(Width, Lookup);
    case dmStucki: return std::make_unique<TStuckiDitherer>(Width, Lookup);
    case dmSierra: return std::make_unique<TSierraDitherer>(Width, Lookup);
    case dmJaJuNI: return std::make_unique<TJaJuNiDitherer>(Width, Lookup);
    case dmSteveArche: return std::make_unique<TSteveArcheDitherer>(Width, Lookup);
    case dmBurkes: return std::make_unique<TBurkesDitherer>(Width, Lookup);
  }
  return nullptr;
}

// Adds the "mode" column and one row per dither mode; both per-mode data functions below share it.
void AddAllDitherModes() {
  QTest::addColumn<TDitherMode>("mode");
  QTest::newRow("nearest") << dmNearest;
  QTest::newRow("floydsteinberg") << dmFloydSteinberg;
  QTest::newRow("stucki") << dmStucki;
  QTest::newRow("sierra") << dmSierra;
  QTest::newRow("jajuni") << dmJaJuNI;
  QTest::newRow("stevearche") << dmSteveArche;
  QTest::newRow("burkes") << dmBurkes;
}

// Red rises from 0 to 255 across the width and green down the height, while blue is a wrapping mix
// of both; max(1, ...) keeps a one-pixel-wide or one-pixel-tall picture from dividing by zero,
// e.g. width 37 at x = 36 gives 36 * 255 / 36 = 255.
Bitmap Gradient(int Width, int Height) {
  return giftest::MakePicture(Width, Height, [&](int x, int y) {
    return TGIFColor{std::uint8_t(x * 255 / std::max(1, Width - 1)), std::uint8_t(y * 255 / std::max(1, Height - 1)),
                     std::uint8_t((x * 7 + y * 13) % 256)};
  });
}

}  // namespace

class ReductionTest : public QObject {
  Q_OBJECT

 private slots:
  void lookupThresholds_data() {
    // The kind value indexes the lookups array built in lookupThresholds, in this same order.
    QTest::addColumn<int>("kind");  // 0 monochrome, 1 netscape, 2 grayscale
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("outRed");
    // The two monochrome rows differ by one step in red, which is enough to move the pixel from
    // black to white.
    QTest::newRow("monochrome sum 32512 is black") << 0 << 127 << 127 << 127 << 0 << 0;
    QTest::newRow("monochrome sum 32589 is white") << 0 << 128 << 127 << 127 << 1 << 255;
    // One step in red, from 47 to 48, moves the channel from level 0 to level 1; level 1 has red
    // 51 at index 36, and full level 5 on every channel is index 215.
    QTest::newRow("netscape 47 is level 0") << 1 << 47 << 0 << 0 << 0 << 0;
    QTest::newRow("netscape 48 is level 1") << 1 << 48 << 0 << 0 << 36 << 51;
    QTest::newRow("netscape 252 is level 5") << 1 << 252 << 252 << 252 << 215 << 255;
    // Grey output keeps the index equal to its level: pure green lands on 149 and its palette red
    // is 149, and white stays at 255.
    QTest::newRow("grayscale pure green is 149") << 2 << 0 << 255 << 0 << 149 << 149;
    QTest::newRow("grayscale white stays 255") << 2 << 255 << 255 << 255 << 255 << 255;
  }
  void lookupThresholds() {
    QFETCH(int, kind);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(int, index);
    QFETCH(int, outRed);
    TMonochromeLookup mono;
    TNetscapeColorLookup netscape;
    TGrayScaleLookup grey;
    // This order must match the kind column: 0 monochrome, 1 netscape, 2 grayscale.
    TColorLookup* lookups[] = {&mono, &netscape, &grey};
    // The outputs start at -1, so the check on r proves Lookup wrote the output colour.
    int r = -1, g = -1, b = -1;
    QCOMPARE(int(lookups[kind]->Lookup(red, green, blue, r, g, b)), index);
    QCOMPARE(r, outRed);
  }

  void fastLookupAnswersACellWithItsFirstColour() {
    // (9,9,9) is nearer to black, (15,15,15) to (20,20,20); both fall into
    // the same 5-bit cell, which keeps the first answer.
    TFastColorLookup lookup({Grey(0), Grey(20)});
    // The first two queries land in the same 5-bit cell; whichever entry answered that cell first
    // keeps it, even for (15,15,15), which is nearer to 20.
    int r, g, b;
    QCOMPARE(int(lookup.Lookup(9, 9, 9, r, g, b)), 0);
    QCOMPARE(int(lookup.Lookup(15, 15, 15, r, g, b)), 0);
    QCOMPARE(int(lookup.Lookup(20, 20, 20, r, g, b)), 1);
    // An entry claims its own cell only when no earlier entry has.
    TFastColorLookup shared({Grey(0), Grey(1)});
    // Grey(1) shares Grey(0)'s cell, so even an exact query for (1,1,1) still gets index 0.
    QCOMPARE(int(shared.Lookup(1, 1, 1, r, g, b)), 0);
  }

  void nearestSearchMatchesExhaustiveSearch() {
    giftest::Random random(7);
    NearestColorSearch search;  // one object over many palettes: cells must not leak between them
    for (int round = 0; round < 12; ++round) {
      const int count = 1 + random.Below(256);
      std::vector<TGIFColor> palette(static_cast<std::size_t>(count));
      for (auto& c : palette) {
        // A coarse grid makes equal distances and duplicate entries common.
        const int step = round % 2 == 0 ? 1 : 51;
        c = TGIFColor{std::uint8_t(random.Below(256 / step + 1) * step % 256), std::uint8_t(random.Below(256 / step + 1) * step % 256),
                      std::uint8_t(random.Below(256 / step + 1) * step % 256)};
      }
      // SetPalette is called again on the same object each round; its answers must depend only on
      // the palette now set.
      search.SetPalette(palette.data(), count);
      for (int q = 0; q < 3000; ++q) {
        const int r = random.Below(256), g = random.Below(256), b = random.Below(256);
        // The strict < keeps the lowest index among equal distances, so Nearest must break ties
        // the same way to pass.
        int best = 0, bestDistance = 1 << 30;
        for (int i = 0; i < count; ++i) {
          const auto& c = palette[static_cast<std::size_t>(i)];
          const int d = (c.Red - r) * (c.Red - r) + (c.Green - g) * (c.Green - g) + (c.Blue - b) * (c.Blue - b);
          if (d < bestDistance) {
            bestDistance = d;
            best = i;
          }
        }
        // Each round runs 3000 random queries, and every answer must equal the brute-force
        // squared-distance winner.
        QCOMPARE(search.Nearest(r, g, b), best);
      }
    }
  }

  void quantizerFoldsTheNewestDeepestNode() {
    // Black and (1,0,0) share a node at level 7, as do white and
    // (254,255,255). The fourth colour exceeds three leaves; the node folded
    // is the one created last, white's.
    TColorQuantizer quantizer(3, 8);
    quantizer.AddColor(0, 0, 0);
    quantizer.AddColor(1, 0, 0);
    quantizer.AddColor(255, 255, 255);
    quantizer.AddColor(254, 255, 255);
    const std::vector<TRGBQuad> table = quantizer.GetColorTable();
    QCOMPARE(quantizer.ColorCount(), 3);
    QCOMPARE(int(table.size()), 3);
    QCOMPARE(int(table[0].Red), 0);
    QCOMPARE(int(table[1].Red), 1);
    QCOMPARE(int(table[2].Red), 254);  // (255 + 254) div 2
    QCOMPARE(int(table[2].Green), 255);
  }

  // For each requested count the quantizer must hold at most that many colours, and its table must
  // be exactly as long as ColorCount.
  void quantizerNeverHoldsMoreLeavesThanAsked() {
    const Bitmap picture = Gradient(97, 61);
    for (const int colors : {1, 2, 16, 236}) {
      TColorQuantizer quantizer(colors, 8);
      quantizer.ProcessImage(picture);
      QVERIFY(quantizer.ColorCount() <= colors);
      QCOMPARE(int(quantizer.GetColorTable().size()), quantizer.ColorCount());
    }
    // The constructor rejects 256 colours at depth 9 with std::logic_error.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, TColorQuantizer(256, 9));
  }

  void fewColoursAreKeptExactly_data() {
    QTest::addColumn<TColorReduction>("method");
    QTest::addColumn<int>("first");  // first quantized entry
    // rmQuantizeWindows starts its quantized entries at index 10, after the ten fixed entries
    // checked in fixedEntriesStayFromFrameToFrame, and leaves 236 slots for them; rmQuantize
    // starts at 0 and has all 256.
    QTest::newRow("quantize windows") << rmQuantizeWindows << 10;
    QTest::newRow("quantize 8 bits") << rmQuantize << 0;
  }
  void fewColoursAreKeptExactly() {
    QFETCH(TColorReduction, method);
    QFETCH(int, first);
    giftest::Random random(3);
    std::vector<TGIFColor> colors(50);
    for (auto& c : colors) c = TGIFColor{std::uint8_t(random.Below(256)), std::uint8_t(random.Below(256)), std::uint8_t(random.Below(256))};
    // The pixel at (x, y) takes colors[(3x + 7y) mod 50]; for example, (1, 2) takes entry 17.
    const Bitmap picture = giftest::MakePicture(40, 30, [&](int x, int y) { return colors[std::size_t(x * 3 + y * 7) % 50]; });
    const Bitmap result = ReducePicture(picture, method, dmNearest, nullptr, 8);
    QCOMPARE(result.BitsPerPixel(), 8);
    QCOMPARE(int(result.Palette().size()), 256);
    std::set<std::uint32_t> distinct;
    // Random colours may repeat, so they are counted by their RGB2Color key; unused entries begin
    // after the distinct count.
    for (const TGIFColor& c : colors) distinct.insert(RGB2Color(c));
    const int quantized = int(distinct.size());
    // Unused quantized entries stay black.
    for (int i = first + quantized; i < first + (method == rmQuantize ? 256 : 236); ++i)
      QCOMPARE(result.Palette()[std::size_t(i)], TGIFColor{});
    // Every pixel is mapped to an entry that is exactly its colour.
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
        QCOMPARE(result.Palette()[result.Row(y)[x]], colors[std::size_t(x * 3 + y * 7) % 50]);
  }

  // For two different pictures, the first ten and last ten entries of DefaultPalette20 sit at
  // indices 0..9 and 246..255 of the rmQuantizeWindows palette.
  void fixedEntriesStayFromFrameToFrame() {
    const auto& fixed = DefaultPalette20();
    // Pure green must be among the fixed entries for the lime bar in pureGreenKeepsAnExactEntry to
    // have an exact match.
    QVERIFY(std::find(fixed.begin(), fixed.end(), TGIFColor{0, 255, 0}) != fixed.end());
    NearestColorSearch search;
    for (const Bitmap& picture : {Gradient(64, 48), giftest::MakePicture(33, 17, [](int x, int) { return Grey(x * 7); })}) {
      // The same NearestColorSearch is handed to both frames in turn.
      const Bitmap result = ReducePicture(picture, rmQuantizeWindows, dmFloydSteinberg, nullptr, 8, &search);
      for (std::size_t i = 0; i < 10; ++i) {
        QCOMPARE(result.Palette()[i], fixed[i]);
        QCOMPARE(result.Palette()[246 + i], fixed[10 + i]);
      }
    }
  }

  void pureGreenKeepsAnExactEntry() {
    // A lime frame around a gradient, as the GIF program composes it.
    const Bitmap picture = giftest::MakePicture(60, 40, [](int x, int y) {
      // Rows 0-7 and 32-39 are lime; the rows between are a gradient with red up to 236 and green
      // up to 186.
      return (y < 8 || y >= 32) ? TGIFColor{0, 255, 0} : TGIFColor{std::uint8_t(x * 4), std::uint8_t(y * 6), 90};
    });
    const Bitmap result = ReducePicture(picture, rmQuantizeWindows, dmFloydSteinberg, nullptr, 8);
    // Above the picture no error has been made yet: every pixel is exact.
    for (int y : {0, 3, 7})
      for (int x = 0; x < 60; ++x) QCOMPARE(result.Palette()[result.Row(y)[x]], (TGIFColor{0, 255, 0}));
    // Below it the diffused error may move a few pixels, but the bar keeps the colour.
    int exact = 0;
    // Counts the exact lime pixels in the last row, which must be more than half of its 60.
    for (int x = 0; x < 60; ++x) exact += result.Palette()[result.Row(39)[x]] == TGIFColor{0, 255, 0} ? 1 : 0;
    QVERIFY(exact > 30);
    const Bitmap grey = ReducePicture(picture, rmGrayScale, dmNearest, nullptr, 8);
    // Without dithering, lime turns to grey index 149, as in lookupThresholds.
    QCOMPARE(int(grey.Row(0)[0]), 149);
  }

  void floydSteinbergKeepsSumsOnZeroErrorAndTruncates() {
    // Palette greys 0, 100, 200. Row 0: 90 -> 100 (error -10), then 103 with
    // carry (-70 + 8) / 16 = -3 (truncated, not -4) -> exactly 100, error 0,
    // so the running sums stay and row 1's left pixel sees -50:
    // 151 + (-50 + 8) / 16 = 149 -> 100. Had the zero error shifted the sums,
    // it would see -10 and choose 200.
    const std::vector<TGIFColor> palette{Grey(0), Grey(100), Grey(200)};
    const int rows[2][2] = {{90, 103}, {151, 100}};
    const Bitmap picture = giftest::MakePicture(2, 2, [&](int x, int y) { return Grey(rows[y][x]); });
    // rmPalette maps onto the given three greys, so index 1 means grey 100.
    const Bitmap result = ReducePicture(picture, rmPalette, dmFloydSteinberg, &palette, 8);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) QCOMPARE(int(result.Row(y)[x]), 1);
  }

  void rowsAlternateDirection_data() { AddAllDitherModes(); }
  // Rows are walked in a serpentine: even rows run from column 0 to 5, and odd rows from 4 to -1.
  // Each Dither steps Column by Direction, and NextLine turns the row around.
  void rowsAlternateDirection() {
    QFETCH(TDitherMode, mode);
    TGrayScaleLookup lookup;
    const auto engine = MakeEngine(mode, 5, lookup);
    int r, g, b;
    for (int row = 0; row < 4; ++row) {
      const bool leftToRight = row % 2 == 0;
      QCOMPARE(engine->Column(), leftToRight ? 0 : 4);
      QCOMPARE(engine->Direction(), leftToRight ? 1 : -1);
      for (int i = 0; i < 5; ++i) engine->Dither(100, 100, 100, r, g, b);
      QCOMPARE(engine->Column(), leftToRight ? 5 : -1);
      engine->NextLine();
    }
  }

  void narrowPicturesStayInsideTheirArrays_data() { AddAllDitherModes(); }
  void narrowPicturesStayInsideTheirArrays() {
    // Every kernel offset of a one- or two-pixel-wide row lands in the
    // margin slots; the address sanitizer build checks the accesses.
    QFETCH(TDitherMode, mode);
    // Covers widths 1, 2 and 3 with several rows, plus a single row of 9.
    for (const auto& [w, h] : {std::pair{1, 9}, {2, 7}, {3, 5}, {9, 1}}) {
      const Bitmap picture = Gradient(w, h);
      // rmWindowsGray has four entries, so every index must be below 4.
      const Bitmap result = ReducePicture(picture, rmWindowsGray, mode, nullptr, 8);
      QCOMPARE(result.Width(), w);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) QVERIFY(result.Row(y)[x] < 4);
    }
  }

  void everyMethodGivesIndicesIntoItsPalette_data() {
    QTest::addColumn<TColorReduction>("method");
    QTest::addColumn<int>("colors");
    QTest::newRow("windows20") << rmWindows20 << 20;
    QTest::newRow("windows256") << rmWindows256 << 256;
    QTest::newRow("windowsgray") << rmWindowsGray << 4;
    QTest::newRow("monochrome") << rmMonochrome << 2;
    QTest::newRow("grayscale") << rmGrayScale << 256;
    QTest::newRow("netscape") << rmNetscape << 216;
    QTest::newRow("quantize") << rmQuantize << 32;
    QTest::newRow("quantizewindows") << rmQuantizeWindows << 256;
  }
  void everyMethodGivesIndicesIntoItsPalette() {
    QFETCH(TColorReduction, method);
    QFETCH(int, colors);
    const Bitmap picture = Gradient(37, 23);
    // Loops through every mode by its int value, from dmNearest to dmBurkes.
    for (int m = dmNearest; m <= dmBurkes; ++m) {
      // The reduction bits are 5, which is why the quantize row expects 2^5 = 32 colours.
      const Bitmap result = ReducePicture(picture, method, TDitherMode(m), nullptr, 5);
      QCOMPARE(int(result.Palette().size()), 256);
      // Entries past the method's own count must be left as the default colour.
      for (int i = colors; i < 256; ++i) QCOMPARE(result.Palette()[std::size_t(i)], TGIFColor{});
      for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) QVERIFY(result.Row(y)[x] < colors);
    }
  }

  void sourceIsNeverChangedAndEmptyPalettesGiveNothing() {
    Bitmap picture(4, 3, 32);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) picture.SetPixelColor(x, y, TGIFColor{std::uint8_t(x * 60), 7, std::uint8_t(y * 90)});
    const Bitmap before = picture;
    // rmNone gives a 24-bit copy. At pixel (3, 2), red x*60 and blue y*90 are both 180, so byte
    // 3*3+2 of row 2 is 180 in either channel order.
    const Bitmap copy = ReducePicture(picture, rmNone, dmFloydSteinberg, nullptr, 8);
    QCOMPARE(copy.BitsPerPixel(), 24);
    QCOMPARE(copy.Row(2)[3 * 3 + 2], std::uint8_t{180});
    ReducePicture(picture, rmQuantizeWindows, dmFloydSteinberg, nullptr, 8);
    // Compares RowBytes()*3 bytes from the start of row 0 with the copy taken before the
    // reductions.
    QVERIFY(std::equal(picture.Row(0), picture.Row(0) + picture.RowBytes() * 3, before.Row(0)));
    // rmPalette without a palette, and an unknown dither mode, both give an empty bitmap.
    QVERIFY(ReducePicture(picture, rmPalette, dmNearest, nullptr, 8).Empty());
    QVERIFY(ReducePicture(picture, rmWindows20, TDitherMode(99), nullptr, 8).Empty());
  }
};

// QTEST_APPLESS_MAIN runs the tests without creating any application object.
QTEST_APPLESS_MAIN(ReductionTest)
#include "tst_reduction.moc"
