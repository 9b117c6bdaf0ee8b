// Composing a GIF frame from a recorded frame: source and destination
// rectangles (each edge rounded once, ties to even) and the pixels drawn.
#include "OutputTestSupport.h"

#include "animclip/output/FrameComposition.h"

#include <QTest>
#include <QTransform>

using animclip::RecordingGeometry;

namespace {

// The rows (or columns) of `image` whose pixels all have `color`, counted
// from the top (or left) edge and from the bottom (or right) edge.
struct Bars {
    // On a picture that is entirely `color`, both counts reach the full height, so before and
    // after overlap instead of adding up to it.
    int before = 0;
    int after = 0;
};

// True when every pixel of row y equals `color` exactly by QColor comparison; a zero-width image
// counts as matching.
bool RowIs(const QImage& image, int y, const QColor& color)
{
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, y) != color) {
            return false;
        }
    }
    return true;
}

Bars RowBars(const QImage& image, const QColor& color)
{
    Bars bars;
    // The height bound ends the scan on a picture that is entirely `color`; without it RowIs would
    // be asked for a row below the last one.
    while (bars.before < image.height() && RowIs(image, bars.before, color)) {
        ++bars.before;
    }
    // Scans upward from row height - 1, independently of the first scan, so the two counts are
    // measured from opposite edges.
    while (bars.after < image.height() && RowIs(image, image.height() - 1 - bars.after, color)) {
        ++bars.after;
    }
    return bars;
}

// Bars at the left and right: the rows of the transposed picture.
Bars ColumnBars(const QImage& image, const QColor& color)
{
    // QTransform(0, 1, 1, 0, 0, 0) maps (x, y) to (y, x), so columns become rows and the left and
    // right bars become before and after.
    return RowBars(image.transformed(QTransform(0, 1, 1, 0, 0, 0)), color);
}

// Counts exact matches only; the tests use it to check how many GIF pixels the crop area covered.
int CountOf(const QImage& image, const QColor& color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixelColor(x, y) == color ? 1 : 0;
        }
    }
    return count;
}

// A QImage built this way has uninitialised pixels, so every check on it depends on ComposeFrame,
// or an explicit fill, writing each pixel.
QImage FrameImageOf(const RecordingGeometry& geometry)
{
    return QImage(geometry.GifWidth, geometry.GifHeight, QImage::Format_RGB32);
}

// Lime is the background the tests expect from FrameBackground(true); red marks the crop area of a
// recorded frame and blue its outside.
const QColor kLimeColor(0, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

} // namespace

class TestFrameComposition : public QObject {
    Q_OBJECT
private slots:
    void rectanglesRoundEachEdgeOnce_data();
    void rectanglesRoundEachEdgeOnce();
    void wideCropAreaGetsBarsAboveAndBelow();
    void tallCropAreaGetsBarsLeftAndRight();
    void cropAreaWithTheGifAspectFillsTheFrame();
    void backgroundIsBlackWithoutTransparency();
    void blankRecordedFrameLeavesOnlyTheBackground();
    void refusesAFramePictureOfTheWrongSize();
};

void TestFrameComposition::rectanglesRoundEachEdgeOnce_data()
{
    // The QRect columns hold inclusive corners, so each right or bottom value is one less than the
    // rounded exclusive edge: an edge at 88 is written as 87.
    QTest::addColumn<QRect>("crop");
    QTest::addColumn<QSize>("gif");
    QTest::addColumn<QSize>("video");
    QTest::addColumn<QRect>("source");      // edges left, top, right, bottom
    QTest::addColumn<QRect>("destination"); // edges left, top, right, bottom

    // Round(12.5) = 12 and Round(87.5) = 88: the crop area is 76 rows high.
    QTest::newRow("320 x 240 into 100*100") << QRect(64, 48, 320, 240) << QSize(100, 100) << QSize(640, 480)
                                            << QRect(QPoint(20, 15), QPoint(119, 89))
                                            << QRect(QPoint(0, 12), QPoint(99, 87));
    // Crop 200 x 100 fits the 100 x 100 GIF as 100 x 50, leaving (100 - 50) / 2 = 25 rows above,
    // so destination rows 25..74; at scale 0.5 the crop is source columns 0..99 and rows 0..49.
    QTest::newRow("200 x 100 into 100*100") << QRect(0, 0, 200, 100) << QSize(100, 100) << QSize(400, 300)
                                            << QRect(QPoint(0, 0), QPoint(99, 49))
                                            << QRect(QPoint(0, 25), QPoint(99, 74));
    // The transposed case: a fit 50 columns wide, centred with 25 columns on each side.
    QTest::newRow("100 x 200 into 100*100") << QRect(0, 0, 100, 200) << QSize(100, 100) << QSize(400, 300)
                                            << QRect(QPoint(0, 0), QPoint(49, 99))
                                            << QRect(QPoint(25, 0), QPoint(74, 99));
    // Crop 320 x 240 and GIF 80 x 60 are both 4:3, so the destination is the whole GIF; at scale
    // 0.25 the crop starts at (8, 6) and ends at the exclusive edges (88, 66).
    QTest::newRow("same aspect, no bars") << QRect(32, 24, 320, 240) << QSize(80, 60) << QSize(640, 480)
                                          << QRect(QPoint(8, 6), QPoint(87, 65)) << QRect(QPoint(0, 0), QPoint(79, 59));
    // Fit 64 x 27.43: top 18.29 -> 18, bottom 45.71 -> 46. The stored frame
    // is 91 x 91, so the scale is 9.1: source edges 9.1 -> 9, 72.8 -> 73,
    // 36.4 -> 36.
    QTest::newRow("fractional") << QRect(1, 1, 7, 3) << QSize(64, 64) << QSize(10, 10)
                                << QRect(QPoint(9, 9), QPoint(72, 35)) << QRect(QPoint(0, 18), QPoint(63, 45));
    // Scale 2.5 on odd edges: 12.5 -> 12, 37.5 -> 38, 62.5 -> 62.
    QTest::newRow("source ties to even") << QRect(5, 15, 10, 10) << QSize(25, 25) << QSize(40, 40)
                                         << QRect(QPoint(12, 38), QPoint(37, 61))
                                         << QRect(QPoint(0, 0), QPoint(24, 24));
}

void TestFrameComposition::rectanglesRoundEachEdgeOnce()
{
    QFETCH(QRect, crop);
    QFETCH(QSize, gif);
    QFETCH(QSize, video);
    QFETCH(QRect, source);
    QFETCH(QRect, destination);

    // Source rectangles are in stored-frame pixels (scale 9.1 in the fractional row) and
    // destination rectangles in GIF pixels, so SourceRect is also given the stored frame's width.
    const RecordingGeometry geometry = RecordingGeometry::Freeze(crop, gif, video);
    QCOMPARE(animclip::SourceRect(geometry.StoredFrameSize().width(), geometry), source);
    QCOMPARE(animclip::DestinationRect(geometry), destination);
}

void TestFrameComposition::wideCropAreaGetsBarsAboveAndBelow()
{
    // The crop area of the recorded frame is red, the rest blue: any blue in
    // the GIF frame means the source rectangle reached outside the crop.
    const RecordingGeometry geometry = ExampleGeometry();
    QImage FrameImage = FrameImageOf(geometry);
    animclip::ComposeFrame(FrameImage, RecordedFrame(geometry, kRed), geometry, animclip::FrameBackground(true));

    // The checks expect the first data row's numbers for ExampleGeometry: 12 lime rows above and
    // below a band 76 rows high.
    const Bars bars = RowBars(FrameImage, kLimeColor);
    QCOMPARE(bars.before, 12);
    QCOMPARE(bars.after, 12);
    // 100 * 76: the crop band spans rows 12..87 across the full width.
    QCOMPARE(CountOf(FrameImage, kRed), 100 * 76);
    QCOMPARE(CountOf(FrameImage, kBlue), 0);
}

void TestFrameComposition::tallCropAreaGetsBarsLeftAndRight()
{
    // Crop 100 x 200 fits the 100 x 100 GIF as 50 x 100, centred with 25 lime columns on each
    // side.
    const RecordingGeometry geometry =
        RecordingGeometry::Freeze(QRect(40, 20, 100, 200), QSize(100, 100), QSize(400, 300));
    QImage FrameImage = FrameImageOf(geometry);
    animclip::ComposeFrame(FrameImage, RecordedFrame(geometry, kRed), geometry, animclip::FrameBackground(true));

    const Bars bars = ColumnBars(FrameImage, kLimeColor);
    QCOMPARE(bars.before, 25);
    QCOMPARE(bars.after, 25);
    // 50 * 100 red pixels: columns 25..74 over every row.
    QCOMPARE(CountOf(FrameImage, kRed), 50 * 100);
    QCOMPARE(CountOf(FrameImage, kBlue), 0);
}

void TestFrameComposition::cropAreaWithTheGifAspectFillsTheFrame()
{
    const RecordingGeometry geometry =
        RecordingGeometry::Freeze(QRect(32, 24, 320, 240), QSize(80, 60), QSize(640, 480));
    QImage FrameImage = FrameImageOf(geometry);
    animclip::ComposeFrame(FrameImage, RecordedFrame(geometry, kRed), geometry, animclip::FrameBackground(true));
    // No bars: every one of the 80 * 60 pixels must come from the crop area.
    QCOMPARE(CountOf(FrameImage, kRed), 80 * 60);
}

void TestFrameComposition::backgroundIsBlackWithoutTransparency()
{
    const RecordingGeometry geometry = ExampleGeometry();
    QImage FrameImage = FrameImageOf(geometry);
    FrameImage.fill(kLimeColor); // what an earlier frame left
    // FrameBackground(false) must overwrite every pixel outside the crop with black, so none of
    // the lime fill survives.
    animclip::ComposeFrame(FrameImage, RecordedFrame(geometry, kRed), geometry, animclip::FrameBackground(false));

    // Black bars have the same 12-row size as the lime ones.
    const Bars bars = RowBars(FrameImage, QColor(0, 0, 0));
    QCOMPARE(bars.before, 12);
    QCOMPARE(bars.after, 12);
    QCOMPARE(CountOf(FrameImage, kLimeColor), 0);
}

void TestFrameComposition::blankRecordedFrameLeavesOnlyTheBackground()
{
    const RecordingGeometry geometry = ExampleGeometry();
    QImage FrameImage = FrameImageOf(geometry);
    FrameImage.fill(kRed);
    // A null QImage as the recorded frame: only the background is drawn, and it replaces the red
    // fill everywhere.
    animclip::ComposeFrame(FrameImage, QImage(), geometry, animclip::FrameBackground(true));
    QCOMPARE(CountOf(FrameImage, kLimeColor), 100 * 100);
}

void TestFrameComposition::refusesAFramePictureOfTheWrongSize()
{
    const RecordingGeometry geometry = ExampleGeometry();
    const QImage recorded = RecordedFrame(geometry, kRed);
    QImage none;
    // Both a null destination and one of 50 x 100 instead of the geometry's GIF size must throw
    // std::runtime_error rather than draw.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             animclip::ComposeFrame(none, recorded, geometry, animclip::FrameBackground(true)));
    QImage smaller(50, 100, QImage::Format_RGB32);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             animclip::ComposeFrame(smaller, recorded, geometry, animclip::FrameBackground(true)));
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestFrameComposition)
#include "tst_frame_composition.moc"
