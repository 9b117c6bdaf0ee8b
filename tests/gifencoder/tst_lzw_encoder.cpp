// Image-data encoders: exact bytes of the small cases, the layers under
// them (bit packing, sub-blocks, pixel order), code widths and clears, the
// colour limit, and round trips through giflib for both encoders.
#include <QtTest>

#include <cmath>

#include "GifPeer.h"
#include "gifencoder/GIFException.h"
#include "gifencoder/MemorySink.h"
#include "gifencoder/TGIFWriter.h"
#include "gifencoder/TLZWEncoder.h"
#include "gifencoder/TRLEEncoder.h"

using namespace gif;
using Bytes = std::vector<std::uint8_t>;
using giftest::Noise;
using giftest::Runs;

// Registers the byte vector with Qt's meta-type system, which QTest data columns and QFETCH of
// type Bytes require.
Q_DECLARE_METATYPE(Bytes)

namespace {

// Picks which encoder Encode builds; the data tables carry it as an int, 0 for LZW and 1 for RLE,
// and convert before calling.
enum class Encoder { LZW, RLE };

// Builds a fresh encoder and MemorySink on every call, so two calls share no state and the same
// input can be encoded twice and compared. Pixels holds Width times Height indices in row order,
// and MaxColor is the index limit handed to the encoder.
Bytes Encode(Encoder Kind, int Depth, int Width, int Height, const Bytes& Pixels, int MaxColor, bool Interlace = false) {
  MemorySink sink;
  std::unique_ptr<TGIFEncoder> encoder;
  if (Kind == Encoder::LZW)
    encoder = std::make_unique<TLZWEncoder>();
  else
    encoder = std::make_unique<TRLEEncoder>();
  encoder->Compress(sink, Depth, Width, Height, Interlace, Pixels.data(), MaxColor);
  return sink.Bytes();
}

}  // namespace

class LzwEncoderTest : public QObject {
  Q_OBJECT

 private slots:
  // Each expected string is the minimum code size byte, one length byte, the packed codes and a
  // zero terminator. For 2x2 zeros, codes 4, 0, 6 and 0 packed low bit first in 3 bits fill 0x84
  // with one bit of 6 left over; that bit, then 0, then 5 in 4 bits, give 0x51.
  void smallFramesEncodeToKnownBytes_data() {
    QTest::addColumn<int>("encoder");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("width");
    QTest::addColumn<Bytes>("pixels");
    QTest::addColumn<Bytes>("expected");
    // Codes 4 (clear), 0, 6, 0 in 3 bits, 5 (end) in 4 bits.
    QTest::newRow("2x2 zeros, 4 colours, LZW") << 0 << 2 << 2 << Bytes(4, 0) << Bytes{0x02, 0x02, 0x84, 0x51, 0x00};
    // Codes 4, 0, 6, 7 in 3 bits, 8 and 5 in 4 bits; for RLE runs of 1, 2, 3, 4.
    QTest::newRow("10x1 zeros, LZW") << 0 << 2 << 10 << Bytes(10, 0) << Bytes{0x02, 0x03, 0x84, 0x8F, 0x05, 0x00};
    // The RLE row expects the same bytes as the LZW row above, so for ten zeros both encoders must
    // send the same codes.
    QTest::newRow("10x1 zeros, RLE") << 1 << 2 << 10 << Bytes(10, 0) << Bytes{0x02, 0x03, 0x84, 0x8F, 0x05, 0x00};
    // Two colours still use minimum code size 2: codes 4, 0, 5 in 3 bits.
    QTest::newRow("1 pixel, 2 colours") << 0 << 1 << 1 << Bytes{0} << Bytes{0x02, 0x02, 0x44, 0x01, 0x00};
    // 0x4C unpacks to 4, 1 and 5 in 3 bits, so depth 0 still uses minimum code size 2, and index 1
    // passes because the limit is 4.
    QTest::newRow("1 pixel, depth 0") << 0 << 0 << 1 << Bytes{1} << Bytes{0x02, 0x02, 0x4C, 0x01, 0x00};
  }
  void smallFramesEncodeToKnownBytes() {
    QFETCH(int, encoder);
    QFETCH(int, depth);
    QFETCH(int, width);
    QFETCH(Bytes, pixels);
    QFETCH(Bytes, expected);
    // Every row's pixel count is a multiple of its width, so the division leaves no remainder.
    const int height = static_cast<int>(pixels.size()) / width;
    const Bytes out = Encode(encoder == 0 ? Encoder::LZW : Encoder::RLE, depth, width, height, pixels, 4);
    QCOMPARE(out, expected);
    // Decoding through giflib checks that the bytes are readable GIF data and not only equal to
    // the table.
    const giftest::PeerGif decoded = giftest::DecodeWithGiflib(giftest::WrapImageData(width, height, 2, false, out));
    QVERIFY2(decoded.Ok, decoded.Error.c_str());
    QCOMPARE(decoded.Frames.at(0).Pixels, pixels);
  }

  // With depth 8, codes 256 and 257 are clear and end. The first 7 is sent alone, the second adds
  // 258 for "7 7", and the last two pixels match 258.
  void depth8FrameStartsWithNineBitClear() {
    const Bytes out = Encode(Encoder::LZW, 8, 3, 1, Bytes{7, 7, 7}, 256);
    QCOMPARE(out.at(0), std::uint8_t{8});
    const std::vector<int> codes = giftest::ReadCodes(out);
    QCOMPARE(codes, (std::vector<int>{256, 7, 258, 257}));
  }

  // A length byte precedes each block of at most 255 bytes, and writing nothing yields no output
  // at all, not even an empty block.
  void subBlocksHoldAtMost255Bytes_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<Bytes>("lengthBytes");
    QTest::newRow("nothing writes nothing") << 0 << Bytes{};
    QTest::newRow("one byte") << 1 << Bytes{1};
    QTest::newRow("exactly one full block") << 255 << Bytes{255};
    QTest::newRow("one past a full block") << 256 << Bytes{255, 1};
    QTest::newRow("two full blocks") << 510 << Bytes{255, 255};
  }
  void subBlocksHoldAtMost255Bytes() {
    QFETCH(int, count);
    QFETCH(Bytes, lengthBytes);
    MemorySink sink;
    {
      TGIFWriter writer(sink);
      for (int i = 0; i < count; ++i) writer.WriteByte(static_cast<std::uint8_t>(i * 7));
      writer.Flush();
    }
    Bytes expected;
    int written = 0;
    // Rebuilds the expected stream: each length byte is followed by that many bytes continuing the
    // i * 7 sequence, which wraps modulo 256 in uint8_t.
    for (const std::uint8_t n : lengthBytes) {
      expected.push_back(n);
      for (int i = 0; i < n; ++i, ++written) expected.push_back(static_cast<std::uint8_t>(written * 7));
    }
    QCOMPARE(sink.Bytes(), expected);
  }

  void widthGrowsOneCodeAfterTheTablePassesIt() {
    // Noise makes nearly every pixel a new string, so the table fills fast.
    const Bytes pixels = Noise(6000, 256, 1);
    const std::vector<int> codes = giftest::ReadCodes(Encode(Encoder::LZW, 8, 6000, 1, pixels, 256));
    // The decoder's width rule reads the whole stream back to the end code
    // only when the encoder widens at the same code.
    QCOMPARE(codes.back(), 257);
    // After the clear at code 4095 the stream goes on at 9 bits; between two
    // clears 3838 data codes are sent (assignments 258..4094 plus one).
    std::vector<std::size_t> clears;
    for (std::size_t i = 0; i < codes.size(); ++i)
      if (codes[i] == 256) clears.push_back(i);
    QVERIFY(clears.size() >= 2);
    QCOMPARE(clears[1] - clears[0] - 1, std::size_t{3838});
    // Encodes the same pixels again; the code checks above describe what giflib decodes only if
    // both encodings match.
    const giftest::PeerGif decoded = giftest::DecodeWithGiflib(giftest::WrapImageData(
        6000, 1, 8, false, Encode(Encoder::LZW, 8, 6000, 1, pixels, 256)));
    QVERIFY2(decoded.Ok, decoded.Error.c_str());
    QCOMPARE(decoded.Frames.at(0).Pixels, pixels);
  }

  // The four passes take every 8th row from 0, every 8th from 4, every 4th from 2, then every 2nd
  // from 1; for 9 rows that gives 0, 8 | 4 | 2, 6 | 1, 3, 5, 7.
  void interlacedRowsGoInFourPasses_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<std::vector<int>>("order");
    QTest::newRow("1 row") << 1 << std::vector<int>{0};
    QTest::newRow("2 rows") << 2 << std::vector<int>{0, 1};
    QTest::newRow("3 rows") << 3 << std::vector<int>{0, 2, 1};
    QTest::newRow("5 rows") << 5 << std::vector<int>{0, 4, 2, 1, 3};
    QTest::newRow("9 rows") << 9 << std::vector<int>{0, 8, 4, 2, 6, 1, 3, 5, 7};
  }
  void interlacedRowsGoInFourPasses() {
    QFETCH(int, height);
    QFETCH(std::vector<int>, order);
    const int width = 3;
    Bytes pixels, reordered;
    // The values (y * 5 + x) % 16 differ between rows, so a wrong row order changes the output,
    // and all stay below the limit of 16.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) pixels.push_back(static_cast<std::uint8_t>((y * 5 + x) % 16));
    for (const int y : order)
      for (int x = 0; x < width; ++x) reordered.push_back(pixels[static_cast<std::size_t>(y * width + x)]);
    // Interlaced output must equal the plain encoding of rows shuffled by hand, so for either
    // encoder interlacing changes only the pixel order.
    for (const Encoder kind : {Encoder::LZW, Encoder::RLE})
      QCOMPARE(Encode(kind, 4, width, height, pixels, 16, true), Encode(kind, 4, width, height, reordered, 16, false));
  }

  void indexAtTheColourLimitFailsWithoutTerminator_data() {
    QTest::addColumn<int>("encoder");
    QTest::newRow("LZW") << 0;
    QTest::newRow("RLE") << 1;
  }
  void indexAtTheColourLimitFailsWithoutTerminator() {
    QFETCH(int, encoder);
    Bytes pixels = Noise(3000, 16, 2);
    // Index 16 equals the limit of 16, and sits far enough in that earlier blocks are already
    // written.
    pixels[2500] = 16;
    MemorySink sink;
    std::unique_ptr<TGIFEncoder> coder;
    if (encoder == 0)
      coder = std::make_unique<TLZWEncoder>();
    else
      coder = std::make_unique<TRLEEncoder>();
    try {
      coder->Compress(sink, 4, 3000, 1, false, pixels.data(), 16);
      QFAIL("no exception");
    } catch (const GIFException& e) {
      QCOMPARE(std::string(e.what()), std::string("Color not in color table"));
    }
    // Minimum code size, then whole sub-blocks of what was encoded so far,
    // and no terminator after them.
    const Bytes& out = sink.Bytes();
    QCOMPARE(out.at(0), std::uint8_t{4});
    // More than 256 bytes means at least one full sub-block was flushed before the throw.
    QVERIFY(out.size() > 256);
    std::size_t at = 1;
    // Walks the stream by its length bytes; landing exactly on the end shows only whole blocks
    // were written, and a nonzero length at each step shows no terminator.
    while (at < out.size()) {
      QVERIFY(out[at] != 0);
      at += 1 + out[at];
    }
    QCOMPARE(at, out.size());
  }

  void indexBeyondTheCodeSizeIsRejected() {
    // A limit larger than the code size can address must not let an index
    // through that a decoder would read as the clear or end code.
    const Bytes pixels{0, 1, 4};
    // At depth 2, codes 4 and 5 are clear and end, so index 4 must throw even though 256 allows
    // it.
    QVERIFY_THROWS_EXCEPTION(GIFException, Encode(Encoder::LZW, 2, 3, 1, pixels, 256));
  }

  void decodesBackThroughGiflib_data() {
    QTest::addColumn<int>("encoder");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("interlace");
    QTest::addColumn<bool>("flat");
    int seed = 0;
    // Gives 2 x 6 x 6 x 2 = 144 rows. Because the innermost loop runs twice, flat is true on every
    // interlaced row and false on every other row.
    for (const int encoder : {0, 1})
      for (const int depth : {1, 2, 3, 4, 5, 8})
        for (const auto& [w, h] : {std::pair{1, 1}, {1, 37}, {61, 1}, {7, 9}, {64, 48}, {320, 200}})
          for (const bool interlace : {false, true}) {
            const bool flat = (++seed % 2) == 0;
            QTest::addRow("%s depth %d %dx%d%s%s", encoder == 0 ? "LZW" : "RLE", depth, w, h,
                          interlace ? " interlaced" : "", flat ? " flat" : " noise")
                << encoder << depth << w << h << interlace << flat;
          }
  }
  void decodesBackThroughGiflib() {
    QFETCH(int, encoder);
    QFETCH(int, depth);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, interlace);
    QFETCH(bool, flat);
    // All generated indices fit below 1 << depth, and the seed depends only on depth and size, so
    // LZW and RLE rows of the same shape get the same pixels.
    const int colors = 1 << depth;
    const auto seed = static_cast<std::uint32_t>(depth * 1000 + width + height);
    const Bytes pixels = flat ? Runs(width * height, colors, 300, seed) : Noise(width * height, colors, seed);
    const Bytes data =
        Encode(encoder == 0 ? Encoder::LZW : Encoder::RLE, depth, width, height, pixels, colors, interlace);
    const giftest::PeerGif decoded =
        giftest::DecodeWithGiflib(giftest::WrapImageData(width, height, depth, interlace, data));
    QVERIFY2(decoded.Ok, decoded.Error.c_str());
    QCOMPARE(decoded.Frames.at(0).Pixels, pixels);
  }

  // Depth 2 makes 4 and 5 the clear and end codes, so codes below 4 are single pixels; a count of
  // 40 means no code stood for two or more pixels.
  void rleNeverCompressesAcrossColours() {
    // Alternating colours leave nothing to repeat: one code per pixel.
    Bytes pixels;
    for (int i = 0; i < 40; ++i) pixels.push_back(static_cast<std::uint8_t>(i % 2));
    const std::vector<int> codes = giftest::ReadCodes(Encode(Encoder::RLE, 2, 40, 1, pixels, 4));
    int dataCodes = 0;
    for (const int c : codes) dataCodes += c < 4 ? 1 : 0;
    QCOMPARE(dataCodes, 40);
  }

  void integerSquareRootIsTheFloor() {
    // Checks every value below 1000, then steps by 37 up to 200000.
    for (int x = 0; x < 200000; x += (x < 1000 ? 1 : 37))
      QCOMPARE(IntegerSqrt(x), static_cast<int>(std::floor(std::sqrt(static_cast<double>(x)))));
  }

  // With a large m the expected cost is the smallest k whose sum 1+2+...+k reaches n: 3 gives 2, 4
  // gives 3 and 10 gives 4. With m of 3, 6 costs 3, 7 costs 4 and 12 costs 6.
  void triangleCost_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("cost");
    QTest::newRow("one pixel") << 1 << 100 << 1;
    QTest::newRow("1+2 pixels") << 3 << 100 << 2;
    QTest::newRow("just over 1+2") << 4 << 100 << 3;
    QTest::newRow("1+2+3+4") << 10 << 100 << 4;
    QTest::newRow("one full triangle") << 6 << 3 << 3;
    QTest::newRow("triangle and one") << 7 << 3 << 4;
    QTest::newRow("two triangles") << 12 << 3 << 6;
  }
  void triangleCost() {
    QFETCH(int, n);
    QFETCH(int, m);
    QFETCH(int, cost);
    QCOMPARE(TriangleCost(n, m), cost);
  }
};

// Creates no Qt application object; these tests run without one.
QTEST_APPLESS_MAIN(LzwEncoderTest)
#include "tst_lzw_encoder.moc"
