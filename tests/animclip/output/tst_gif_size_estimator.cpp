// The estimate of the GIF's size made while recording: with every frame
// made it is the assembled file's size to the byte, for every setting that
// changes what a frame becomes; half way through a steady recording its
// range holds the final size and stays narrow; and the worker that makes it
// ends cleanly with frames still waiting.
#include "OutputTestSupport.h"

#include "animclip/output/GifSizeEstimator.h"

#include <QTest>

using animclip::GifSizeEstimator;
using animclip::OutputOptions;
using animclip::RecordingGeometry;

Q_DECLARE_METATYPE(OutputOptions)

namespace {

constexpr int kFrames = 12;

RecordingGeometry SceneGeometry()
{
    // A crop narrower than the GIF: bars left and right, transparent lime.
    return RecordingGeometry::Freeze(QRect(40, 0, 240, 240), QSize(160, 120), QSize(320, 240));
}

long long AssembledBytes(const animclip::RecordedFrames& frames, const OutputOptions& options)
{
    Assembly assembly;
    assembly.RecordedBitmaps = frames;
    assembly.Run(SceneGeometry(), options);
    return ReadFile(assembly.OutGif()).size();
}

// Recorded frames of a moving scene in thousands of colours, written pixel
// by pixel: Qt paints large pictures on threads of its own, whose hand-over
// ThreadSanitizer cannot see.
animclip::RecordedFrames Scene()
{
    const QSize size = SceneGeometry().StoredFrameSize();
    animclip::RecordedFrames frames;
    for (int i = 0; i < kFrames; ++i) {
        QImage frame(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(frame.scanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                const int wave = (x * x + (y + 3 * i) * (y + 3 * i)) / (40 + i);
                row[x] = qRgb((x * 2 + i * 9) & 0xFF, (y * 3 + wave) & 0xFF, (wave * 5 + (x ^ y)) & 0xFF);
            }
        }
        frames.push_back(frame);
    }
    return frames;
}

} // namespace

class TestGifSizeEstimator : public QObject {
    Q_OBJECT
private slots:
    void everyFrameMadeGivesTheFileSize_data();
    void everyFrameMadeGivesTheFileSize();
    void halfWayTheRangeHoldsTheFinalSize();
    void nothingMadeNoEstimate();
    void endsWithFramesWaiting();
};

void TestGifSizeEstimator::everyFrameMadeGivesTheFileSize_data()
{
    QTest::addColumn<OutputOptions>("options");
    OutputOptions standard;
    QTest::newRow("the window's defaults") << standard;
    OutputOptions alternation;
    alternation.Alternation = true;
    QTest::newRow("forward and back") << alternation;
    OutputOptions grey;
    grey.GrayscalePalette = true;
    QTest::newRow("grey palette") << grey;
    OutputOptions nearest;
    nearest.DitheringIndex = 0;
    QTest::newRow("nearest colour") << nearest;
    OutputOptions sierra;
    sierra.DitheringIndex = 3;
    sierra.TransparentOutside = false;
    QTest::newRow("Sierra, black bars") << sierra;
}

void TestGifSizeEstimator::everyFrameMadeGivesTheFileSize()
{
    QFETCH(OutputOptions, options);
    const animclip::RecordedFrames frames = Scene();

    GifSizeEstimator estimator(SceneGeometry(), options, kFrames);
    for (const QImage& frame : frames) {
        estimator.Offer(frame);
        estimator.WaitUntilIdle();
    }
    const auto estimate = estimator.Current(kFrames, true);

    QVERIFY(estimate);
    QCOMPARE(estimate->framesMade, kFrames);
    QCOMPARE(estimate->middle_bytes, AssembledBytes(frames, options));
    QVERIFY(estimate->low_bytes < estimate->middle_bytes);
    QVERIFY(estimate->high_bytes > estimate->middle_bytes);
}

void TestGifSizeEstimator::halfWayTheRangeHoldsTheFinalSize()
{
    const animclip::RecordedFrames frames = Scene();
    const long long final_bytes = AssembledBytes(frames, OutputOptions());

    GifSizeEstimator estimator(SceneGeometry(), OutputOptions(), kFrames);
    for (int i = 0; i < kFrames / 2; ++i) {
        estimator.Offer(frames[static_cast<std::size_t>(i)]);
        estimator.WaitUntilIdle();
    }
    const auto estimate = estimator.Current(kFrames / 2, false);

    QVERIFY(estimate);
    const QString range = QStringLiteral("%1 to %2, final %3")
                              .arg(estimate->low_bytes)
                              .arg(estimate->high_bytes)
                              .arg(final_bytes);
    QVERIFY2(estimate->low_bytes <= final_bytes && final_bytes <= estimate->high_bytes, qPrintable(range));
    // No wider than a fifth of the middle on either side.
    QVERIFY2(estimate->high_bytes - estimate->middle_bytes <= estimate->middle_bytes / 5 + 1, qPrintable(range));
    QVERIFY2(estimate->middle_bytes - estimate->low_bytes <= estimate->middle_bytes / 5 + 1, qPrintable(range));
}

void TestGifSizeEstimator::nothingMadeNoEstimate()
{
    GifSizeEstimator estimator(SceneGeometry(), OutputOptions(), kFrames);
    QVERIFY(!estimator.Current(0, false));
    // A blank frame (a grab that failed) is made like any other.
    estimator.Offer(QImage());
    estimator.WaitUntilIdle();
    QVERIFY(estimator.Current(1, false));
}

void TestGifSizeEstimator::endsWithFramesWaiting()
{
    const animclip::RecordedFrames frames = Scene();
    for (int round = 0; round < 3; ++round) {
        GifSizeEstimator estimator(SceneGeometry(), OutputOptions(), kFrames);
        for (const QImage& frame : frames) {
            estimator.Offer(frame);
            // Read while the worker writes, as the caption does.
            (void)estimator.Current(kFrames, false);
        }
    }
}

QTEST_MAIN(TestGifSizeEstimator)
#include "tst_gif_size_estimator.moc"
