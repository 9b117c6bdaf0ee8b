// The GIF size limit: the plan of the fitting passes against files whose
// bytes follow known laws, and the assembly that scales the recorded frames
// down until the GIF fits (giflib reads back every out.gif), keeps the
// full-size GIF with a warning when it cannot, and is untouched without a
// limit.
#include "OutputTestSupport.h"

#include "animclip/output/GifSizePlanner.h"

#include <QTest>

#include <cmath>

using animclip::GifSizePlanner;
using animclip::OutputOptions;
using animclip::RecordingGeometry;

namespace {

// Sixteen frames per scene: the assembled GIF has this many frames, or twice as many with
// alternation, and FixedBytes is asked for this count in the test of a limit that cannot be met.
constexpr int kSceneFrames = 16;

// A clip of 320 x 240 cropped whole into a GIF of 160 x 120.
RecordingGeometry SceneGeometry()
{
    // The crop has the GIF's 4:3 aspect, so it fills the whole 160 x 120 GIF at scale 0.5, and
    // frames are stored at 320 x 0.5 by 240 x 0.5 = 160 x 120.
    return RecordingGeometry::Freeze(QRect(0, 0, 320, 240), QSize(160, 120), QSize(320, 240));
}

// Appends rather than replaces, so each Assembly should be given the scene once; a second call
// would double its frames.
void RecordScene(Assembly& assembly, const RecordingGeometry& geometry)
{
    for (int i = 0; i < kSceneFrames; ++i) {
        assembly.RecordedBitmaps.push_back(SceneFrame(geometry, i));
    }
}

// The bytes of out.gif after assembling the scene with `limit_bytes`.
QByteArray AssembleScene(Assembly& assembly, const OutputOptions& options, long long limit_bytes)
{
    // The frames and the limit must be on the assembly before Run. A limit of 0 means no limit, as
    // the test of an unlimited assembly shows.
    const RecordingGeometry geometry = SceneGeometry();
    RecordScene(assembly, geometry);
    assembly.sizeLimit_bytes = limit_bytes;
    assembly.Run(geometry, options);
    return ReadFile(assembly.OutGif());
}

// A file whose image data follows data = c x pixels^exponent, on top of the
// bytes every GIF of `frames` frames has.
long long ModelBytes(QSize size, int frames, double exponent)
{
    // c is chosen so that the image data at the full 160 x 120 is exactly 4,000,000 bytes whatever
    // the exponent. With exponent 1.0, 80 x 60 then gives 1,000,000 bytes; with 0.6, a quarter of
    // the pixels still gives about 0.25^0.6 x 4e6 ≈ 1.74e6 bytes.
    const double c = 4.0e6 / std::pow(160.0 * 120.0, exponent);
    return GifSizePlanner::FixedBytes(frames) +
           std::llround(c * std::pow(static_cast<double>(size.width()) * size.height(), exponent));
}

// The outcome of one planner run: its final verdict, every measured pass in order, and the best
// pass if there is one.
struct PlannedFit {
    GifSizePlanner::Verdict verdict = GifSizePlanner::Verdict::Done;
    std::vector<GifSizePlanner::Pass> passes;
    std::optional<GifSizePlanner::Pass> best;
};

// Drives the planner as the assembly would. It asks for a first size, optionally from an estimate,
// records the model's bytes for that size, and keeps asking for the next size while the verdict is
// TryAnother.
PlannedFit RunPlanner(long long limit_bytes, double exponent, std::optional<long long> estimate)
{
    // Forty frames both for the planner and for the model, so that FixedBytes is the same on both
    // sides.
    constexpr int kFrames = 40;
    const QSize full(160, 120);
    GifSizePlanner planner(full, kFrames, limit_bytes);
    QSize size = planner.FirstSize(estimate);
    for (;;) {
        planner.Record(size, ModelBytes(size, kFrames, exponent));
        if (planner.Next() != GifSizePlanner::Verdict::TryAnother) {
            break;
        }
        size = planner.NextSize();
    }
    // The verdict returned comes from one more call to Next, made after the last Record.
    return {planner.Next(), planner.Passes(), planner.Best()};
}

// CallsOf gives each matching call with the prefix removed, so each string here starts at the pass
// number, as in "1: frame size 160 x 120, ...".
QStringList PassLines(const RecordingHost& host)
{
    return host.CallsOf(QStringLiteral("LogEvent  ---> Size limit pass "));
}

} // namespace

class TestGifSizeLimit : public QObject {
    Q_OBJECT
private slots:
    void plannerLandsCloselyUnderTheLimit_data();
    void plannerLandsCloselyUnderTheLimit();
    void plannerGivesUpBelowTheSmallestSide();

    void noLimitLeavesTheAssemblyAsItWas();
    void limitUnderTheFullSizeIsMet_data();
    void limitUnderTheFullSizeIsMet();
    void limitThatCannotBeMetKeepsTheFullSizeGif();
};

void TestGifSizeLimit::plannerLandsCloselyUnderTheLimit_data()
{
    QTest::addColumn<double>("exponent");
    QTest::addColumn<double>("limitShare"); // of the full-size file
    QTest::addColumn<bool>("estimated");
    QTest::addColumn<int>("mostPasses");
    // Twenty-four rows: four exponents, three limit shares and runs with and without an estimate,
    // each allowed at most three passes.
    for (const double exponent : {0.6, 0.8, 1.0, 1.2}) {
        for (const double share : {0.3, 0.5, 0.8}) {
            for (const bool estimated : {false, true}) {
                QTest::addRow("bytes ~ pixels^%.1f, limit %.0f %% of the file%s", exponent, share * 100,
                              estimated ? ", estimated" : "")
                    << exponent << share << estimated << 3;
            }
        }
    }
}

void TestGifSizeLimit::plannerLandsCloselyUnderTheLimit()
{
    QFETCH(double, exponent);
    QFETCH(double, limitShare);
    QFETCH(bool, estimated);
    QFETCH(int, mostPasses);
    // The full-size file under the same law and frame count as RunPlanner, so the limit is a true
    // share of what the planner measures first.
    const long long fullBytes = ModelBytes(QSize(160, 120), 40, exponent);
    const auto limit = static_cast<long long>(limitShare * static_cast<double>(fullBytes));

    // The estimate, when given, is the exact full-size bytes, which lie above every limit here
    // because each share is below 1.
    const PlannedFit fit = RunPlanner(limit, exponent, estimated ? std::optional(fullBytes) : std::nullopt);

    QCOMPARE(fit.verdict, GifSizePlanner::Verdict::Done);
    QVERIFY(static_cast<int>(fit.passes.size()) <= mostPasses);
    QVERIFY(fit.best);
    // The best pass must be at or under the limit, and no more than 15 % below it.
    QVERIFY2(fit.best->bytes <= limit, qPrintable(QStringLiteral("%1 > %2").arg(fit.best->bytes).arg(limit)));
    QVERIFY2(fit.best->bytes >= 0.85 * static_cast<double>(limit),
             qPrintable(QStringLiteral("%1 of %2").arg(fit.best->bytes).arg(limit)));
    // The aspect of 160 x 120 stays, up to the rounding of the height.
    QVERIFY(std::abs(fit.best->gifSize.height() - fit.best->gifSize.width() * 0.75) <= 0.5);
    // An estimate over the limit lets the planner start below full size; without one, the first
    // pass measures the full 160 x 120.
    if (estimated) {
        QVERIFY(fit.passes.front().gifSize != QSize(160, 120));
    } else {
        QCOMPARE(fit.passes.front().gifSize, QSize(160, 120));
    }
}

void TestGifSizeLimit::plannerGivesUpBelowTheSmallestSide()
{
    // Even frames of 32 pixels cannot bring the file under this.
    const long long limit = GifSizePlanner::FixedBytes(40) + 1000;
    // Both with no estimate and with an estimate of 4,000,000 bytes, far over the limit.
    for (const std::optional<long long> estimate : {std::optional<long long>(), std::optional<long long>(4000000)}) {
        const PlannedFit fit = RunPlanner(limit, 0.8, estimate);
        QCOMPARE(fit.verdict, GifSizePlanner::Verdict::TooSmall);
        QVERIFY(!fit.best);
        for (const GifSizePlanner::Pass& pass : fit.passes) {
            // No pass may go below the planner's smallest side on either dimension.
            QVERIFY(std::min(pass.gifSize.width(), pass.gifSize.height()) >= GifSizePlanner::kSmallestSide);
        }
        // The full size is measured before the limit is declared out of reach.
        QCOMPARE(fit.passes.front().gifSize, QSize(160, 120));
    }
}

// A limit of 0 must add no gauge steps and no pass lines.
void TestGifSizeLimit::noLimitLeavesTheAssemblyAsItWas()
{
    Assembly unlimited;
    const QByteArray today = AssembleScene(unlimited, OutputOptions(), 0);
    QVERIFY(!today.isEmpty());
    QCOMPARE(unlimited.host.CallsOf(QStringLiteral("Step ")), QStringList());
    QCOMPARE(PassLines(unlimited.host), QStringList());

    // A limit the GIF keeps to: one pass at full size, the same bytes.
    Assembly kept;
    // A limit equal to the GIF's own size is met, since it is inclusive. One pass at full size
    // follows, and the bytes are identical to those of the unlimited run.
    QCOMPARE(AssembleScene(kept, OutputOptions(), today.size()), today);
    QCOMPARE(PassLines(kept.host), QStringList{QStringLiteral("1: frame size 160 x 120, %1 bytes.").arg(today.size())});
    QVERIFY(kept.host.CallsOf(QStringLiteral("Warning ")).isEmpty());
}

void TestGifSizeLimit::limitUnderTheFullSizeIsMet_data()
{
    // Three rows: forward only, forward and back, and forward with an estimate.
    QTest::addColumn<bool>("alternation");
    QTest::addColumn<bool>("estimated");
    QTest::newRow("forward") << false << false;
    QTest::newRow("forward and back") << true << false;
    QTest::newRow("forward, the estimate over the limit") << false << true;
}

void TestGifSizeLimit::limitUnderTheFullSizeIsMet()
{
    QFETCH(bool, alternation);
    QFETCH(bool, estimated);
    OutputOptions options;
    options.Alternation = alternation;
    // At 16 fps each frame lasts 100 / 16 = 6.25 hundredths of a second, which is written as the
    // delay of 6 checked below.
    options.FrameRate_fps = 16;
    Assembly full;
    const long long fullBytes = AssembleScene(full, options, 0).size();
    // Integer arithmetic: 45 % of the unlimited file, rounded down.
    const long long limit = fullBytes * 45 / 100;

    Assembly fitted;
    if (estimated) {
        // The estimate is the full size, which is over the limit, so the first pass is not at 160
        // x 120.
        fitted.estimated_bytes = fullBytes;
    }
    const QByteArray bytes = AssembleScene(fitted, options, limit);

    QVERIFY2(bytes.size() <= limit, qPrintable(QStringLiteral("%1 > %2").arg(bytes.size()).arg(limit)));
    const QStringList passes = PassLines(fitted.host);
    // Without an estimate the full size is measured first, and is over.
    QVERIFY2(passes.size() >= (estimated ? 1 : 2) && passes.size() <= GifSizePlanner::kMostPasses,
             qPrintable(passes.join(u'\n')));
    // Each pass steps the gauge exactly once.
    QCOMPARE(fitted.host.CallsOf(QStringLiteral("Step ")).size(), passes.size());
    QCOMPARE(passes.front().startsWith(QStringLiteral("1: frame size 160 x 120")), !estimated);
    QVERIFY(fitted.host.CallsOf(QStringLiteral("Warning ")).isEmpty());

    const DecodedGif gif = DecodeGif(fitted.OutGif());
    QVERIFY2(gif.ok, qPrintable(gif.error));
    // Fitting has shrunk the GIF, and the height still keeps the 0.75 aspect within half a pixel.
    QVERIFY(gif.width < 160);
    QVERIFY2(std::abs(gif.height - gif.width * 0.75) <= 0.5,
             qPrintable(QStringLiteral("%1 x %2").arg(gif.width).arg(gif.height)));
    QCOMPARE(fitted.host.CallsOf(QStringLiteral("LogEvent  ---> The GIF of ")),
             QStringList{QStringLiteral("%1 x %2 is kept: %3 bytes, within the size limit of %4 bytes.")
                             .arg(gif.width)
                             .arg(gif.height)
                             .arg(bytes.size())
                             .arg(limit)});
    // Alternation plays the frames forward and then back: 16 becomes 32.
    QCOMPARE(static_cast<int>(gif.frames.size()), kSceneFrames * (alternation ? 2 : 1));
    for (std::size_t i = 0; i < gif.frames.size(); ++i) {
        const DecodedFrame& frame = gif.frames[i];
        QCOMPARE(frame.width, gif.width);
        QCOMPARE(frame.height, gif.height);
        QCOMPARE(frame.delay, 6);
        // Only the first frame carries the loop block.
        QCOMPARE(frame.HasLoopBlock(), i == 0);
    }
    // The recorded frames are released once the assembly ends, and only one Open call is made
    // across all passes.
    QCOMPARE(fitted.RecordedBitmaps.size(), std::size_t(0));
    QCOMPARE(fitted.host.CallsOf(QStringLiteral("Open ")).size(), 1);
}

void TestGifSizeLimit::limitThatCannotBeMetKeepsTheFullSizeGif()
{
    Assembly full;
    const QByteArray today = AssembleScene(full, OutputOptions(), 0);
    // Less than the colour tables and blocks of the frames alone.
    const long long limit = GifSizePlanner::FixedBytes(kSceneFrames) - 100;

    Assembly overLimit;
    // The GIF written is byte for byte the unlimited one.
    QCOMPARE(AssembleScene(overLimit, OutputOptions(), limit), today);

    const QStringList warnings = overLimit.host.CallsOf(QStringLiteral("Warning "));
    QCOMPARE(warnings.size(), 1);
    // The log reports by how much the kept file exceeds the limit.
    const long long over = today.size() - limit;
    QVERIFY2(warnings.front().contains(QStringLiteral("over the size limit")), qPrintable(warnings.front()));
    QVERIFY2(warnings.front().contains(QStringLiteral("smaller than 32 pixels on a side")),
             qPrintable(warnings.front()));
    QCOMPARE(overLimit.host.CallsOf(QStringLiteral("LogEvent  ---> The GIF is ")),
             QStringList{QStringLiteral("%1 bytes over the size limit of %2 bytes: the full-size GIF is kept.")
                             .arg(over)
                             .arg(limit)});
    // The limit is given up on after the single full-size pass.
    QCOMPARE(PassLines(overLimit.host).size(), 1);
    QCOMPARE(overLimit.host.CallsOf(QStringLiteral("Open ")).size(), 1);
}

QTEST_MAIN(TestGifSizeLimit)
#include "tst_gif_size_limit.moc"
