// Our LZW image data against giflib's encoder on the same indices: the same
// bytes for every depth, for flat runs and noise, and for frames long enough
// to clear the string table many times; and the string table, kept per
// thread from frame to frame, leaves nothing behind after a frame that fails
// half-way.
#include <QtTest>

#include <gif_lib.h>

#include "GifPeer.h"
#include "gifencoder/GIFException.h"
#include "gifencoder/MemorySink.h"
#include "gifencoder/TLZWEncoder.h"

using Bytes = std::vector<std::uint8_t>;
using giftest::Noise;
using giftest::Runs;

namespace {

Bytes Ours(int Depth, int Width, int Height, const Bytes& Pixels) {
  gif::MemorySink sink;
  gif::TLZWEncoder encoder;
  encoder.Compress(sink, Depth, Width, Height, false, Pixels.data(), 1 << Depth);
  return sink.Bytes();
}

int ToMemory(GifFileType* File, const GifByteType* Buffer, int Count) {
  auto* out = static_cast<Bytes*>(File->UserData);
  out->insert(out->end(), Buffer, Buffer + Count);
  return Count;
}

// The image data giflib's EGifPutLine writes for the frame: what follows the
// 10-byte image descriptor, up to the trailer.
Bytes Giflib(int Depth, int Width, int Height, const Bytes& Pixels) {
  Bytes out;
  int error = 0;
  GifFileType* file = EGifOpen(&out, ToMemory, &error);
  if (file == nullptr) return {};
  std::vector<GifColorType> colours(std::size_t(1) << Depth);
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
  Bytes line = Pixels;
  bool ok = EGifPutScreenDesc(file, Width, Height, Depth, 0, map) == GIF_OK;
  const std::size_t start = out.size();
  ok = ok && EGifPutImageDesc(file, 0, 0, Width, Height, false, nullptr) == GIF_OK;
  ok = ok && EGifPutLine(file, line.data(), Width * Height) == GIF_OK;
  EGifCloseFile(file, &error);
  GifFreeMapObject(map);
  if (!ok) return {};
  return Bytes(out.begin() + static_cast<long>(start + 10), out.end() - 1);  // no descriptor, no trailer
}

// A smooth picture: neighbouring indices close to each other, as after
// reduction of a natural picture.
Bytes Gradient(int Width, int Height, int Colors) {
  Bytes pixels(static_cast<std::size_t>(Width) * Height);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      pixels[static_cast<std::size_t>(y) * Width + x] = static_cast<std::uint8_t>(((x * 7 + y * 3) / 5 + (x * y) % 3) % Colors);
  return pixels;
}

}  // namespace

class LzwGiflibBytesTest : public QObject {
  Q_OBJECT

 private slots:
  void sameBytesAsGiflib_data() {
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<Bytes>("pixels");
    QTest::newRow("one pixel, depth 2") << 2 << 1 << 1 << Bytes{3};
    QTest::newRow("noise, depth 2, many clears") << 2 << 320 << 240 << Noise(320 * 240, 4, 1);
    QTest::newRow("noise, depth 4") << 4 << 320 << 240 << Noise(320 * 240, 16, 2);
    QTest::newRow("noise, depth 8, a clear every few hundred codes") << 8 << 320 << 240 << Noise(320 * 240, 256, 3);
    QTest::newRow("runs, depth 8") << 8 << 320 << 240 << Runs(320 * 240, 256, 40, 4);
    QTest::newRow("long runs of few colours, depth 3") << 3 << 640 << 480 << Runs(640 * 480, 8, 3000, 5);
    QTest::newRow("one colour, depth 8") << 8 << 1024 << 1024 << Bytes(1024 * 1024, 200);
    QTest::newRow("gradient, depth 8") << 8 << 500 << 300 << Gradient(500, 300, 256);
    QTest::newRow("gradient, depth 5") << 5 << 200 << 100 << Gradient(200, 100, 32);
  }
  void sameBytesAsGiflib() {
    QFETCH(int, depth);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(Bytes, pixels);
    const Bytes peer = Giflib(depth, width, height, pixels);
    QVERIFY(!peer.empty());
    const Bytes ours = Ours(depth, width, height, pixels);
    QCOMPARE(ours.size(), peer.size());
    QVERIFY(ours == peer);
  }

  // The string table outlives the frame on its thread: a frame that stops at
  // a bad index must not leave strings that the next frame would find.
  void frameAfterAFailedOneEncodesAsAlone() {
    const Bytes next = Runs(320 * 240, 16, 30, 7);
    const Bytes alone = Ours(4, 320, 240, next);

    Bytes bad = Runs(320 * 240, 16, 30, 8);
    bad[bad.size() / 2] = 16;  // beyond a 16-entry table
    gif::MemorySink sink;
    gif::TLZWEncoder encoder;
    QVERIFY_THROWS_EXCEPTION(gif::GIFException, encoder.Compress(sink, 4, 320, 240, false, bad.data(), 16));

    QVERIFY(Ours(4, 320, 240, next) == alone);
    QVERIFY(alone == Giflib(4, 320, 240, next));
  }

  // Encoders on several threads at once each keep to their own table.
  void encodersOnSeveralThreadsGiveTheSameBytes() {
    std::vector<Bytes> frames;
    for (std::uint32_t i = 0; i < 8; ++i) frames.push_back(i % 2 ? Noise(160 * 120, 64, i) : Runs(160 * 120, 64, 50, i));
    std::vector<Bytes> expected;
    for (const Bytes& f : frames) expected.push_back(Giflib(8, 160, 120, f));
    std::vector<std::vector<Bytes>> results(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < results.size(); ++t)
      threads.emplace_back([&, t] {
        for (int round = 0; round < 3; ++round)
          for (const Bytes& f : frames) results[t].push_back(Ours(8, 160, 120, f));
      });
    for (std::thread& t : threads) t.join();
    for (const auto& result : results) {
      QCOMPARE(result.size(), frames.size() * 3);
      for (std::size_t i = 0; i < result.size(); ++i) QVERIFY(result[i] == expected[i % frames.size()]);
    }
  }
};

QTEST_GUILESS_MAIN(LzwGiflibBytesTest)
#include "tst_lzw_giflib_bytes.moc"
