// Frames prepared ahead of the document (reduced and compressed apart from
// it, on worker threads) against pictures added directly: the same file
// bytes for every reduction, dither mode and compression, changes made to a
// frame after it joined the document reach the file, a failed reduction
// fails the frame as it would have directly, and the pool hands frames back
// in order and leaves no thread behind.
#include <QtTest>

#include <QDir>

#include <atomic>

#include "GifPeer.h"
#include "gifencoder/FramePreparationPool.h"
#include "gifencoder/GIFException.h"
#include "gifencoder/MemorySink.h"
#include "gifencoder/PreparedFrame.h"
#include "gifencoder/TGIFDocument.h"
#include "gifencoder/TGIFGraphicControlExtension.h"

using namespace gif;
using Bytes = std::vector<std::uint8_t>;

Q_DECLARE_METATYPE(gif::TColorReduction)
Q_DECLARE_METATYPE(gif::TDitherMode)
Q_DECLARE_METATYPE(gif::TGIFCompression)

namespace {

// A true-colour picture with smooth gradients, hard edges and a few
// hundred colours; Seed moves its shapes.
Bitmap Scene(int Width, int Height, int Seed) {
  return giftest::MakePicture(Width, Height, [&](int x, int y) {
    const int cx = (Seed * 7) % Width, cy = (Seed * 5) % Height;
    const bool disc = (x - cx) * (x - cx) + (y - cy) * (y - cy) < 90;
    if (disc) return TGIFColor{0, 255, 0};
    return TGIFColor{std::uint8_t(x * 255 / Width), std::uint8_t((y * 3 + Seed * 11) & 0xFF),
                     std::uint8_t((x * y + Seed) % 200)};
  });
}

// An indexed picture of Depth bits whose pixels cycle through its palette.
Bitmap IndexedScene(int Width, int Height, int Depth, int Seed) {
  std::vector<TGIFColor> palette;
  for (int i = 0; i < (1 << Depth); ++i) palette.push_back(TGIFColor{std::uint8_t(i * 13), std::uint8_t(255 - i), 7});
  Bitmap picture(Width, Height, Depth, palette);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) picture.SetPixelIndex(x, y, ((x / 3) + y + Seed) % (1 << Depth));
  return picture;
}

Bytes Save(TGIFDocument& Document) {
  MemorySink sink;
  Document.SaveToStream(sink);
  return sink.Bytes();
}

void SetUp(TGIFDocument& Document, TColorReduction Reduction, TDitherMode Dither, TGIFCompression Compression) {
  Document.SetColorReduction(Reduction);
  Document.SetDitherMode(Dither);
  Document.SetCompression(Compression);
  Document.SetReductionBits(5);
}

// Each picture added with a control block, as the GIF program adds them.
void AddDirectly(TGIFDocument& Document, const std::vector<Bitmap>& Pictures) {
  for (const Bitmap& picture : Pictures) {
    TGIFSubImage& frame = Document.Images()[Document.Add(picture)];
    frame.Extensions().Add(std::make_unique<TGIFGraphicControlExtension>(frame));
  }
}

void AddPrepared(TGIFDocument& Document, const std::vector<Bitmap>& Pictures) {
  NearestColorSearch search;
  for (const Bitmap& picture : Pictures) {
    TGIFSubImage& frame = Document.Images()[Document.Add(PrepareFrame(picture, FrameSettingsOf(Document), search))];
    frame.Extensions().Add(std::make_unique<TGIFGraphicControlExtension>(frame));
  }
}

int ThreadCount() { return static_cast<int>(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }

}  // namespace

class FramePreparationTest : public QObject {
  Q_OBJECT

 private slots:
  void preparedFramesSaveAsPicturesAddedDirectly_data() {
    QTest::addColumn<TColorReduction>("reduction");
    QTest::addColumn<TDitherMode>("dither");
    QTest::addColumn<TGIFCompression>("compression");
    QTest::addColumn<int>("depth");  // of the pictures; 24 for true colour
    QTest::newRow("quantize with fixed colours, Floyd Steinberg") << rmQuantizeWindows << dmFloydSteinberg << gcLZW << 24;
    QTest::newRow("quantize with fixed colours, nearest") << rmQuantizeWindows << dmNearest << gcLZW << 24;
    QTest::newRow("grayscale, Sierra") << rmGrayScale << dmSierra << gcLZW << 24;
    QTest::newRow("grayscale, Stucki") << rmGrayScale << dmStucki << gcLZW << 24;
    QTest::newRow("quantize 5 bits, Burkes") << rmQuantize << dmBurkes << gcLZW << 24;
    QTest::newRow("netscape, Steve Arche, run lengths") << rmNetscape << dmSteveArche << gcRLE << 24;
    QTest::newRow("indexed 8 bits, kept as it is") << rmQuantizeWindows << dmFloydSteinberg << gcLZW << 8;
    QTest::newRow("indexed 4 bits") << rmGrayScale << dmNearest << gcLZW << 4;
    QTest::newRow("indexed 1 bit, run lengths") << rmGrayScale << dmNearest << gcRLE << 1;
  }
  void preparedFramesSaveAsPicturesAddedDirectly() {
    QFETCH(TColorReduction, reduction);
    QFETCH(TDitherMode, dither);
    QFETCH(TGIFCompression, compression);
    QFETCH(int, depth);
    std::vector<Bitmap> pictures;
    for (int seed = 0; seed < 3; ++seed)
      pictures.push_back(depth == 24 ? Scene(96, 64, seed) : IndexedScene(96, 64, depth, seed));
    TGIFDocument direct, prepared;
    SetUp(direct, reduction, dither, compression);
    SetUp(prepared, reduction, dither, compression);
    AddDirectly(direct, pictures);
    AddPrepared(prepared, pictures);
    const Bytes expected = Save(direct);
    QVERIFY(Save(prepared) == expected);
    QCOMPARE(giftest::CompareWithDocument(giftest::DecodeWithGiflib(expected), prepared), std::string());
  }

  // Image data compressed ahead must not stand for pixels, tables or
  // settings changed after the frame joined the document.
  void changesAfterAddingReachTheFile_data() {
    QTest::addColumn<int>("change");
    QTest::newRow("pixel written through its row") << 0;
    QTest::newRow("pixel written through the data") << 1;
    QTest::newRow("frame made interlaced") << 2;
    QTest::newRow("document switched to run lengths") << 3;
    QTest::newRow("colour added to the frame's table") << 4;
    QTest::newRow("frame resized") << 5;
  }
  void changesAfterAddingReachTheFile() {
    QFETCH(int, change);
    const std::vector<Bitmap> pictures{IndexedScene(40, 30, 4, 1), IndexedScene(40, 30, 4, 2)};
    auto changeFrame = [change](TGIFDocument& Document) {
      TGIFSubImage& frame = Document.Images()[1];
      switch (change) {
        case 0: frame.RowStart(7)[5] = 15; break;
        case 1: frame.Data()[100] = 0; break;
        case 2: frame.SetInterlaced(true); break;
        case 3: Document.SetCompression(gcRLE); break;
        case 4: frame.ColorMap().Add(RGB2Color(TGIFColor{1, 2, 3})); break;
        case 5: frame.SetWidth(20); break;
      }
    };
    TGIFDocument direct, prepared;
    SetUp(direct, rmQuantizeWindows, dmNearest, gcLZW);
    SetUp(prepared, rmQuantizeWindows, dmNearest, gcLZW);
    AddDirectly(direct, pictures);
    AddPrepared(prepared, pictures);
    const Bytes unchanged = Save(prepared);
    changeFrame(direct);
    changeFrame(prepared);
    const Bytes expected = Save(direct);
    QVERIFY(expected != unchanged);
    QVERIFY(Save(prepared) == expected);
  }

  void failedReductionFailsWhenTheFrameIsTakenOver() {
    TGIFDocument document;
    std::vector<std::string> warnings;
    NearestColorSearch search;
    const FrameReduction failing = [](const Bitmap&, const FrameSettings&, NearestColorSearch&) -> Bitmap {
      throw GIFException("Out of system resources");
    };
    PreparedFrame frame = PrepareFrame(Scene(30, 20, 0), FrameSettingsOf(document), search, failing);
    QVERIFY(frame.Failure);
    try {
      document.Add(std::move(frame));
      QFAIL("the frame was added");
    } catch (const GIFException& e) {
      QCOMPARE(std::string(e.what()), std::string("Out of system resources"));
    }
    // As with the picture itself: no frame, but the screen has its size.
    QCOMPARE(document.Images().Count(), 0);
    QCOMPARE(document.Width(), 30);
    QCOMPARE(document.Height(), 20);

    // A picture beyond 16 bits is refused before any reduction.
    try {
      document.Add(PrepareFrame(Bitmap(70000, 1, 24), FrameSettingsOf(document), search, failing));
      QFAIL("the frame was added");
    } catch (const GIFException& e) {
      QCOMPARE(std::string(e.what()), std::string("Frame bounds exceed 65535 pixels"));
    }
    QCOMPARE(document.Add(PrepareFrame(Bitmap(), FrameSettingsOf(document), search, failing)), 0);
    QVERIFY(document.Images()[0].Empty());
  }

  // Frames that take longer to reduce finish later; the pool still hands
  // them back in the order the pictures went in, one failure included.
  void poolHandsFramesBackInOrder() {
    const FrameSettings settings{rmQuantizeWindows, dmFloydSteinberg, 8, gcLZW};
    const FrameReduction uneven = [](const Bitmap& Source, const FrameSettings& Settings, NearestColorSearch& Search) {
      if (Source.Width() == 33) throw GIFException("Color table overflow");
      Bitmap reduced = ReduceForFrame(Source, Settings, Search);
      if (Source.Height() % 2 == 0)
        for (int i = 0; i < 4; ++i) reduced = ReduceForFrame(Source, Settings, Search);
      return reduced;
    };
    std::vector<Bitmap> pictures;
    for (int i = 0; i < 16; ++i) pictures.push_back(Scene(i == 9 ? 33 : 48, 40 + i, i));
    FramePreparationPool pool(settings, 3, uneven);
    QCOMPARE(pool.Workers(), 3);
    for (const Bitmap& picture : pictures) pool.Submit(picture);
    QCOMPARE(pool.Waiting(), 16);
    NearestColorSearch search;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      PreparedFrame frame = pool.TakeNext();
      QCOMPARE(frame.Height, pictures[i].Height());
      if (i == 9) {
        QVERIFY(frame.Failure);
        continue;
      }
      QVERIFY(!frame.Failure);
      const PreparedFrame alone = PrepareFrame(pictures[i], settings, search);
      QVERIFY(frame.Encoded.Bytes == alone.Encoded.Bytes);
      QVERIFY(!frame.Encoded.Empty());
    }
    QCOMPARE(pool.Waiting(), 0);
  }

  // Ending a pool with pictures still queued and frames not taken waits
  // for the workers and leaves none running.
  void endingThePoolLeavesNoThread() {
    const int before = ThreadCount();
    std::atomic<int> reduced{0};
    {
      const FrameReduction counting = [&reduced](const Bitmap& Source, const FrameSettings& Settings,
                                                 NearestColorSearch& Search) {
        ++reduced;
        return ReduceForFrame(Source, Settings, Search);
      };
      FramePreparationPool pool(FrameSettings{rmQuantizeWindows, dmStucki, 8, gcLZW}, 4, counting);
      QCOMPARE(ThreadCount(), before + 4);
      for (int i = 0; i < 40; ++i) pool.Submit(Scene(160, 120, i));
      (void)pool.TakeNext();
    }
    QVERIFY(reduced >= 1);
    QVERIFY(reduced <= 40);
    QTRY_COMPARE_WITH_TIMEOUT(ThreadCount(), before, 10000);
  }
};

QTEST_GUILESS_MAIN(FramePreparationTest)
#include "tst_frame_preparation.moc"
