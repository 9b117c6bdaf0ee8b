// Whole documents through giflib: for every reduction method and dither
// mode, interlaced or not, with either encoder, frames of many sizes decode
// to exactly the document's indices, colour tables and extension blocks.
#include <QtTest>

#include "GifPeer.h"
#include "gifencoder/MemorySink.h"
#include "gifencoder/TGIFAppExtNSLoop.h"
#include "gifencoder/TGIFDocument.h"
#include "gifencoder/TGIFGraphicControlExtension.h"

using namespace gif;

// Registering the two enums lets them be QTest columns and QFETCH values.
Q_DECLARE_METATYPE(gif::TColorReduction)
Q_DECLARE_METATYPE(gif::TDitherMode)

namespace {

// Every method is crossed with every mode in everySettingDecodesToTheDocument_data; these names
// become the row labels.
const std::pair<const char*, TColorReduction> kMethods[] = {
    {"none", rmNone},         {"windows20", rmWindows20}, {"windows256", rmWindows256}, {"windowsgray", rmWindowsGray},
    {"monochrome", rmMonochrome}, {"grayscale", rmGrayScale}, {"netscape", rmNetscape}, {"quantize", rmQuantize},
    {"quantizewindows", rmQuantizeWindows}, {"palette", rmPalette}};
const std::pair<const char*, TDitherMode> kModes[] = {
    {"nearest", dmNearest}, {"floydsteinberg", dmFloydSteinberg}, {"stucki", dmStucki}, {"sierra", dmSierra},
    {"jajuni", dmJaJuNI},   {"stevearche", dmSteveArche},         {"burkes", dmBurkes}};

// Smooth areas with noise on top; at most 240 distinct colours so that a
// picture also goes through the true-colour import unreduced.
Bitmap Picture(int Width, int Height, std::uint32_t Seed) {
  // One generator draws both the palette and the per-pixel noise, so the seed fixes the whole
  // picture.
  giftest::Random random(Seed);
  std::vector<TGIFColor> colours(240);
  for (auto& c : colours) c = TGIFColor{std::uint8_t(random.Below(256)), std::uint8_t(random.Below(256)), std::uint8_t(random.Below(256))};
  return giftest::MakePicture(Width, Height, [&](int x, int y) {
    const int noise = random.Below(8);
    // The index is (x/3 + (y/2)*5 + noise) mod 240; for example, x = 7, y = 5 and noise 2 give 2 +
    // 10 + 2 = 14.
    return colours[std::size_t((x / 3 + y / 2 * 5 + noise) % 240)];
  });
}

// Only the first frame gets the loop block, with Delay * 3 loops. Every frame gets a control block
// with the delay and background disposal.
void AddBlocks(TGIFSubImage& Frame, int Index, int Delay) {
  if (Index == 0) {
    auto loop = std::make_unique<TGIFAppExtNSLoop>(Frame);
    loop->SetLoops(Delay * 3);
    Frame.Extensions().Add(std::move(loop));
  }
  auto control = std::make_unique<TGIFGraphicControlExtension>(Frame);
  control->SetDelay(Delay);
  control->SetDisposal(dmBackground);
  // A frame without a colour map gets no transparent index, which also keeps the modulo below from
  // using a count of zero.
  if (Frame.ColorMap().Count() > 0) {
    control->SetTransparent(true);
    control->SetTransparentColorIndex(Index % Frame.ColorMap().Count());
  }
  Frame.Extensions().Add(std::move(control));
}

}  // namespace

class RoundTripTest : public QObject {
  Q_OBJECT

 private slots:
  void everySettingDecodesToTheDocument_data() {
    QTest::addColumn<TColorReduction>("method");
    QTest::addColumn<TDitherMode>("mode");
    for (const auto& [method, m] : kMethods)
      for (const auto& [mode, d] : kModes) QTest::addRow("%s %s", method, mode) << m << d;
  }
  void everySettingDecodesToTheDocument() {
    QFETCH(TColorReduction, method);
    QFETCH(TDitherMode, mode);
    // The single-row and single-column sizes test the edges of interlacing and of the dither
    // margins.
    const std::pair<int, int> sizes[] = {{1, 1}, {1, 23}, {31, 1}, {2, 9}, {17, 13}, {48, 36}};
    for (const bool interlace : {false, true})
      for (const TGIFCompression compression : {gcLZW, gcRLE}) {
        TGIFDocument document;
        document.SetColorReduction(method);
        document.SetDitherMode(mode);
        document.SetCompression(compression);
        document.SetReductionBits(5);
        int index = 0;
        for (const auto& [w, h] : sizes) {
          // The seed mixes the size, method and mode, so each data row encodes different pictures;
          // Add returns the new frame's index.
          const int k = document.Add(Picture(w, h, std::uint32_t(w * 31 + h + int(method) * 7 + int(mode))));
          TGIFSubImage& frame = document.Images()[k];
          frame.SetInterlaced(interlace);
          AddBlocks(frame, index++, 4 + k);
        }
        MemorySink sink;
        document.SaveToStream(sink);
        const std::string diff = giftest::CompareWithDocument(giftest::DecodeWithGiflib(sink.Bytes()), document);
        // The failure message adds the interlace and compression settings, because both loops
        // share one test row.
        QVERIFY2(diff.empty(), (diff + (interlace ? " interlaced" : "") + (compression == gcRLE ? " RLE" : " LZW")).c_str());
      }
  }

  void largeFramesFillTheStringTableSeveralTimes_data() {
    // The compression is kept as an int column and cast back with TGIFCompression when fetched.
    QTest::addColumn<int>("compression");
    QTest::addColumn<bool>("interlace");
    QTest::newRow("LZW") << int(gcLZW) << false;
    QTest::newRow("LZW interlaced") << int(gcLZW) << true;
    QTest::newRow("RLE") << int(gcRLE) << false;
    QTest::newRow("RLE interlaced") << int(gcRLE) << true;
  }
  void largeFramesFillTheStringTableSeveralTimes() {
    QFETCH(int, compression);
    QFETCH(bool, interlace);
    TGIFDocument document;
    document.SetCompression(TGIFCompression(compression));
    giftest::Random random(11);
    // The frames are 320x240 with 256 colours, 257x129 with 5, a 1x4000 column, and a 5000x1 row
    // with two colours.
    for (const auto& [w, h, colours] : {std::tuple{320, 240, 256}, {257, 129, 5}, {1, 4000, 256}, {5000, 1, 2}}) {
      std::vector<TGIFColor> palette(static_cast<std::size_t>(colours));
      for (int i = 0; i < colours; ++i) palette[std::size_t(i)] = TGIFColor{std::uint8_t(i), std::uint8_t(i * 3), 1};
      Bitmap indexed(w, h, 8, palette);
      int run = 0, colour = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // When the run counter is used up, a new colour is picked. If Below(4) is 0, that colour
          // lasts Below(400) more pixels; otherwise it covers only this pixel.
          if (run-- <= 0) {
            colour = random.Below(colours);
            run = random.Below(4) == 0 ? random.Below(400) : 0;
          }
          indexed.SetPixelIndex(x, y, colour);
        }
      const int k = document.Add(indexed);
      document.Images()[k].SetInterlaced(interlace);
    }
    MemorySink sink;
    document.SaveToStream(sink);
    const std::string diff = giftest::CompareWithDocument(giftest::DecodeWithGiflib(sink.Bytes()), document);
    QVERIFY2(diff.empty(), diff.c_str());
  }
};

// Runs without any application object.
QTEST_APPLESS_MAIN(RoundTripTest)
#include "tst_roundtrip.moc"
