// The assembly of recorded frames into the GIF document and its preview:
// frame order with alternation, delays, the looping block, transparency,
// the gauge, the document settings and the failure paths. giflib reads back
// every out.gif written.
#include "OutputTestSupport.h"

#include "animclip/output/FindTransparentIndex.h"
#include "animclip/output/GifAssembly.h"
#include "gifencoder/TGIFDocument.h"

#include <QTest>

#include <memory>

using animclip::OutputOptions;
using animclip::RecordingGeometry;

// Lets the palette and the expected frame order serve as QTest data columns and QFETCH targets.
Q_DECLARE_METATYPE(std::vector<gif::TGIFColor>)

namespace {

const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kMagenta(255, 0, 255);

gif::TGIFColor GifColorOf(const QColor& color)
{
    // Builds the encoder's colour type through the support file's Rgb helper; the alpha of `color`
    // is not passed on.
    return Rgb(color.red(), color.green(), color.blue());
}

// out.gif as giflib reads it, checked for what every GIF of the assembly has.
DecodedGif ReadOutGif(const Assembly& assembly, const RecordingGeometry& geometry)
{
    const DecodedGif decoded = DecodeGif(assembly.OutGif());
    // QVERIFY2 and QCOMPARE expand to a bare return on failure, which needs a void function; the
    // lambda called at once gives them one, so a failed check marks the test failed while this
    // helper still returns the decoded GIF.
    [&] {
        QVERIFY2(decoded.ok, qPrintable(decoded.error));
        QCOMPARE(decoded.signature, QByteArray("GIF89a"));
        QCOMPARE(decoded.width, geometry.GifWidth);
        QCOMPARE(decoded.height, geometry.GifHeight);
        // Each frame must be as large as the GIF itself.
        for (const DecodedFrame& frame : decoded.frames) {
            QCOMPARE(frame.width, geometry.GifWidth);
            QCOMPARE(frame.height, geometry.GifHeight);
        }
    }();
    return decoded;
}

// Records one frame per colour of the example geometry's crop area, assembles
// them with `options` and reads out.gif back.
DecodedGif AssembleExample(Assembly& assembly, const QList<QColor>& insides, const OutputOptions& options)
{
    const RecordingGeometry geometry = ExampleGeometry();
    // Record stores one recorded frame per colour; Run then performs the whole assembly, after
    // which OutGif names the written file.
    assembly.Record(geometry, insides);
    assembly.Run(geometry, options);
    return ReadOutGif(assembly, geometry);
}

QStringList CallsAfter(const QStringList& calls, const QString& prefix)
{
    // Returns the calls after the first one starting with `prefix`; when none matches, a single
    // marker string is returned so the QCOMPARE failure names the missing call instead of showing
    // an empty list.
    for (qsizetype i = 0; i < calls.size(); ++i) {
        if (calls[i].startsWith(prefix)) {
            return calls.mid(i + 1);
        }
    }
    return {QStringLiteral("<no call starting with %1>").arg(prefix)};
}

// Compared as exact text in the host's call log, so it must match the program's message character
// for character.
const QString kNoGifToPreview = QStringLiteral("There is no GIF yet. Please convert before to preview!");

} // namespace

class TestGifAssembly : public QObject {
    Q_OBJECT
private slots:
    void framesFollowTheRecordingWithAlternationReversed_data();
    void framesFollowTheRecordingWithAlternationReversed();
    void everyFrameGetsTheDelayOfTheFrameRate_data();
    void everyFrameGetsTheDelayOfTheFrameRate();
    void onlyTheFirstFrameCarriesTheLoopingBlock_data();
    void onlyTheFirstFrameCarriesTheLoopingBlock();
    void barsAreTransparentLime();
    void withoutTransparencyBarsAreBlackAndNothingIsTransparent();
    void transparencyNeedsAPixelThatUsesLime_data();
    void transparencyNeedsAPixelThatUsesLime();
    void findTransparentIndexTakesTheLowestUsedEntry_data();
    void findTransparentIndexTakesTheLowestUsedEntry();
    void documentIsReplacedAndSetUpFromTheOptions_data();
    void documentIsReplacedAndSetUpFromTheOptions();
    void stepsRunInOrderAndLeaveNoRecordedFrames();
    void zeroFramesEndWithThePreviewWarning();
    void frameThatCannotBeAddedIsReportedAndTheNextFollows();
    void failureInTheFrameLoopEndsItAndTheRestRuns();
    void reportThatClosesTheWindowStopsTheAssembly_data();
    void reportThatClosesTheWindowStopsTheAssembly();
};

void TestGifAssembly::framesFollowTheRecordingWithAlternationReversed_data()
{
    QTest::addColumn<bool>("alternation");
    QTest::addColumn<std::vector<gif::TGIFColor>>("order");
    QTest::addColumn<QStringList>("gauge");

    const gif::TGIFColor r = GifColorOf(kRed), y = GifColorOf(kYellow), m = GifColorOf(kMagenta);
    // Colours are read at (50, 50), inside the crop band of rows 12..87. After the fixed 0 and 10
    // the gauge reports frames done out of the total: 1/3 gives 33, 2/3 gives 67, 3/3 gives 100;
    // with alternation six frames give 1/6 = 17, 2/6 = 33 and so on.
    QTest::newRow("one pass") << false << std::vector<gif::TGIFColor>{r, y, m}
                              << QStringList{"0", "10", "33", "67", "100"};
    // 1, 2, 3, 3, 2, 1; the gauge reaches 50 after the first pass.
    QTest::newRow("alternation") << true << std::vector<gif::TGIFColor>{r, y, m, m, y, r}
                                 << QStringList{"0", "10", "17", "33", "50", "67", "83", "100"};
}

void TestGifAssembly::framesFollowTheRecordingWithAlternationReversed()
{
    QFETCH(bool, alternation);
    QFETCH(std::vector<gif::TGIFColor>, order);
    QFETCH(QStringList, gauge);

    Assembly assembly;
    OutputOptions options;
    options.Alternation = alternation;
    const DecodedGif decoded = AssembleExample(assembly, {kRed, kYellow, kMagenta}, options);
    // The frame count is compared first so the indexed loop below cannot run past the decoded
    // frames.
    QCOMPARE(decoded.frames.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Colours are compared as text so a mismatch prints readable values.
        QCOMPARE(ColorText(decoded.frames[i].ColorAt(50, 50)), ColorText(order[i]));
    }
    // CallsOf yields the values of the host's Gauge calls in order, without the prefix.
    QCOMPARE(assembly.host.CallsOf(QStringLiteral("Gauge ")), gauge);
}

void TestGifAssembly::everyFrameGetsTheDelayOfTheFrameRate_data()
{
    QTest::addColumn<int>("fps");
    QTest::addColumn<int>("delay");
    // GIF delays count hundredths of a second: 16 fps is 62.5 ms per frame, written as 6; 7 fps is
    // about 142.9 ms, written as 14.
    QTest::newRow("16 fps: 62 ms") << 16 << 6;
    QTest::newRow("30 fps: 33 ms") << 30 << 3;
    QTest::newRow("1 fps: 1000 ms") << 1 << 100;
    QTest::newRow("7 fps: 143 ms") << 7 << 14;
    QTest::newRow("25 fps: 40 ms") << 25 << 4;
}

void TestGifAssembly::everyFrameGetsTheDelayOfTheFrameRate()
{
    QFETCH(int, fps);
    QFETCH(int, delay);

    Assembly assembly;
    OutputOptions options;
    options.FrameRate_fps = fps;
    // Alternation turns the two recorded frames into four, so the delay is checked on the repeated
    // frames too.
    options.Alternation = true;
    const DecodedGif decoded = AssembleExample(assembly, {kRed, kYellow}, options);
    QCOMPARE(decoded.frames.size(), std::size_t(4));
    for (const DecodedFrame& frame : decoded.frames) {
        QCOMPARE(frame.delay, delay);
    }
}

void TestGifAssembly::onlyTheFirstFrameCarriesTheLoopingBlock_data()
{
    QTest::addColumn<bool>("loop");
    QTest::newRow("loop") << true;
    QTest::newRow("no loop") << false;
}

void TestGifAssembly::onlyTheFirstFrameCarriesTheLoopingBlock()
{
    QFETCH(bool, loop);

    Assembly assembly;
    OutputOptions options;
    options.LoopAnimation = loop;
    const DecodedGif decoded = AssembleExample(assembly, {kRed, kYellow, kMagenta}, options);
    QCOMPARE(decoded.frames.size(), std::size_t(3));
    QCOMPARE(decoded.frames[0].HasLoopBlock(), loop);
    // A loop count of 0 in the looping block means repeat forever; the test expects -1 when frame
    // 0 has no such block.
    QCOMPARE(decoded.frames[0].LoopCount(), loop ? 0 : -1);
    if (loop) {
        // The looping block comes before the frame's control block.
        QCOMPARE(decoded.frames[0].extensions.front().first, 0xFF);
        QCOMPARE(decoded.frames[0].extensions.back().first, 0xF9);
    }
    for (std::size_t i = 1; i < decoded.frames.size(); ++i) {
        QVERIFY(!decoded.frames[i].HasLoopBlock());
        // Every later frame carries exactly one extension, its graphic control block.
        QCOMPARE(decoded.frames[i].extensions.size(), std::size_t(1));
        QCOMPARE(decoded.frames[i].extensions.front().first, 0xF9);
    }
}

void TestGifAssembly::barsAreTransparentLime()
{
    // Floyd Steinberg, as the window's design sets it: a solid crop area and
    // solid bars keep their exact colours.
    Assembly assembly;
    // Default options: transparency outside the crop is on and dithering is as in the window's
    // design.
    const DecodedGif decoded = AssembleExample(assembly, {kRed, kYellow}, OutputOptions());
    QCOMPARE(decoded.frames.size(), std::size_t(2));
    for (const DecodedFrame& frame : decoded.frames) {
        // transparent is the frame's transparent palette index, -1 when it has none.
        QVERIFY(frame.transparent >= 0);
        QCOMPARE(ColorText(frame.colors.at(static_cast<std::size_t>(frame.transparent))), ColorText(kLime));
        for (int y = 0; y < 100; ++y) {
            // The bars are rows 0..11 and 88..99 of the 100 x 100 example frame, matching the
            // rounded destination edges 12 and 88.
            const bool bar = y < 12 || y >= 88;
            for (int x = 0; x < 100; ++x) {
                // Fails on the first pixel whose transparency disagrees with being in a bar, in
                // either direction.
                if ((frame.IndexAt(x, y) == frame.transparent) != bar) {
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is%3 transparent")
                                         .arg(x)
                                         .arg(y)
                                         .arg(bar ? QStringLiteral(" not") : QString())));
                }
            }
        }
    }
}

void TestGifAssembly::withoutTransparencyBarsAreBlackAndNothingIsTransparent()
{
    Assembly assembly;
    OutputOptions options;
    options.TransparentOutside = false;
    const DecodedGif decoded = AssembleExample(assembly, {kRed, kYellow}, options);
    for (const DecodedFrame& frame : decoded.frames) {
        // -1: the frame has no transparent index at all.
        QCOMPARE(frame.transparent, -1);
        // The corners (0, 0) and (99, 99) lie in the top and bottom bars.
        QCOMPARE(ColorText(frame.ColorAt(0, 0)), ColorText(Rgb(0, 0, 0)));
        QCOMPARE(ColorText(frame.ColorAt(99, 99)), ColorText(Rgb(0, 0, 0)));
    }
}

void TestGifAssembly::transparencyNeedsAPixelThatUsesLime_data()
{
    QTest::addColumn<bool>("limeSpot");
    QTest::newRow("picture without lime") << false;
    QTest::newRow("lime in the picture itself") << true;
}

void TestGifAssembly::transparencyNeedsAPixelThatUsesLime()
{
    QFETCH(bool, limeSpot);

    // The crop area has the GIF's aspect: no bars, only the picture.
    const RecordingGeometry geometry =
        RecordingGeometry::Freeze(QRect(32, 24, 320, 240), QSize(80, 60), QSize(640, 480));
    Assembly assembly;
    assembly.Record(geometry, {kRed});
    if (limeSpot) {
        // Stored at scale 0.25: the crop area starts at (8, 6).
        QImage& frame = assembly.RecordedBitmaps.front();
        // The 4 x 4 spot covers crop pixels x 20..23 and y 10..13; crop and GIF are both 80 x 60,
        // so it lands on GIF pixels (20..23, 10..13), which include (21, 11).
        for (int y = 6 + 10; y < 6 + 14; ++y) {
            for (int x = 8 + 20; x < 8 + 24; ++x) {
                frame.setPixelColor(x, y, QColor(0, 255, 0));
            }
        }
    }
    OutputOptions options;
    // Nearest-colour reduction (index 0) keeps the lime spot exact, with no dithering mixed into
    // it.
    options.DitheringIndex = 0;
    assembly.Run(geometry, options);

    const DecodedGif decoded = ReadOutGif(assembly, geometry);
    QCOMPARE(decoded.frames.size(), std::size_t(1));
    const DecodedFrame& frame = decoded.frames.front();
    if (!limeSpot) {
        // With no pixel using lime no index may be transparent, even though the default options
        // ask for transparency.
        QCOMPARE(frame.transparent, -1);
        return;
    }
    QVERIFY(frame.transparent >= 0);
    QCOMPARE(frame.IndexAt(21, 11), frame.transparent);
    // The rest of the picture keeps its red.
    QCOMPARE(ColorText(frame.ColorAt(0, 0)), ColorText(GifColorOf(kRed)));
}

void TestGifAssembly::findTransparentIndexTakesTheLowestUsedEntry_data()
{
    QTest::addColumn<std::vector<gif::TGIFColor>>("palette");
    QTest::addColumn<QList<int>>("used"); // the indices the pixels use
    QTest::addColumn<int>("index");

    const gif::TGIFColor red = Rgb(255, 0, 0), blue = Rgb(0, 0, 255);
    // An entry counts only when some pixel uses it and only on an exact (0, 255, 0) match, so (0,
    // 254, 0) gives -1; among used lime entries the lowest index is taken.
    QTest::newRow("used lime") << std::vector{red, kLime, blue} << QList<int>{0, 1, 2} << 1;
    QTest::newRow("two lime entries, both used") << std::vector{red, kLime, blue, kLime} << QList<int>{3, 1} << 1;
    QTest::newRow("lower lime entry unused") << std::vector{red, kLime, blue, kLime} << QList<int>{0, 3} << 3;
    QTest::newRow("lime in the table, unused") << std::vector{red, kLime, blue} << QList<int>{0, 2} << -1;
    QTest::newRow("no lime in the table") << std::vector{red, blue} << QList<int>{0, 1} << -1;
    QTest::newRow("near lime is no lime") << std::vector{red, Rgb(0, 254, 0)} << QList<int>{0, 1} << -1;
}

void TestGifAssembly::findTransparentIndexTakesTheLowestUsedEntry()
{
    QFETCH(std::vector<gif::TGIFColor>, palette);
    QFETCH(QList<int>, used);
    QFETCH(int, index);

    // An 8-bit picture becomes a frame with its palette and indices as they are.
    gif::Bitmap picture(static_cast<int>(used.size()), 2, 8, palette);
    // Row 1 holds each listed index once and row 0 repeats used[0], so the pixels use exactly the
    // listed indices.
    for (int x = 0; x < used.size(); ++x) {
        picture.SetPixelIndex(x, 1, used[x]);
        picture.SetPixelIndex(x, 0, used[0]);
    }
    gif::TGIFDocument document;
    // Add returns the position of the new image in the document's image list.
    const int k = document.Add(picture);
    QCOMPARE(animclip::FindTransparentIndex(document.Images()[k], gif::RGB2Color(kLime)), index);
}

void TestGifAssembly::documentIsReplacedAndSetUpFromTheOptions_data()
{
    QTest::addColumn<bool>("grayscale");
    QTest::addColumn<int>("ditheringIndex");
    QTest::addColumn<int>("reduction");
    QTest::addColumn<int>("dither");

    // DitheringIndex maps 0 to nearest, 1 to Floyd Steinberg, 2 to Stucki and 3 to Sierra; -1 and
    // 4 fall back to nearest. The grayscale option selects rmGrayScale, otherwise
    // rmQuantizeWindows.
    QTest::newRow("design values") << false << 1 << int(gif::rmQuantizeWindows) << int(gif::dmFloydSteinberg);
    QTest::newRow("nearest colour") << false << 0 << int(gif::rmQuantizeWindows) << int(gif::dmNearest);
    QTest::newRow("Stucki") << false << 2 << int(gif::rmQuantizeWindows) << int(gif::dmStucki);
    QTest::newRow("Sierra, grayscale") << true << 3 << int(gif::rmGrayScale) << int(gif::dmSierra);
    QTest::newRow("no item keeps the default") << false << -1 << int(gif::rmQuantizeWindows) << int(gif::dmNearest);
    QTest::newRow("unknown item keeps the default") << false << 4 << int(gif::rmQuantizeWindows)
                                                    << int(gif::dmNearest);
}

void TestGifAssembly::documentIsReplacedAndSetUpFromTheOptions()
{
    QFETCH(bool, grayscale);
    QFETCH(int, ditheringIndex);
    QFETCH(int, reduction);
    QFETCH(int, dither);

    const RecordingGeometry geometry = ExampleGeometry();
    Assembly assembly;
    // The previous GIF: three frames that must not survive.
    gif::Bitmap old(8, 8, 24);
    for (int i = 0; i < 3; ++i) {
        assembly.FImage->Add(old);
    }
    assembly.Record(geometry, {kRed});
    OutputOptions options;
    options.GrayscalePalette = grayscale;
    options.DitheringIndex = ditheringIndex;
    assembly.Run(geometry, options);

    QVERIFY(assembly.FImage);
    // Of the four images the document would otherwise hold, only the newly recorded frame remains.
    QCOMPARE(assembly.FImage->Images().Count(), 1);
    QCOMPARE(int(assembly.FImage->ColorReduction()), reduction);
    QCOMPARE(int(assembly.FImage->DitherMode()), dither);
    QCOMPARE(assembly.FImage->Compression(), gif::gcLZW);
    // 100 is the example geometry's GIF width.
    QCOMPARE(assembly.FImage->Width(), 100);
    if (grayscale) {
        // No lime in a gray palette: the bars are gray and nothing is transparent.
        const DecodedGif decoded = ReadOutGif(assembly, geometry);
        QCOMPARE(decoded.frames.front().transparent, -1);
        const gif::TGIFColor bar = decoded.frames.front().ColorAt(0, 0);
        // Equal channels show that the bar colour came from the gray palette.
        QVERIFY(bar.Red == bar.Green && bar.Green == bar.Blue);
    }
}

void TestGifAssembly::stepsRunInOrderAndLeaveNoRecordedFrames()
{
    const RecordingGeometry geometry = ExampleGeometry();
    Assembly assembly;
    assembly.Record(geometry, {kRed});
    assembly.Run(geometry, OutputOptions());

    // The result folder lies under the application data folder that the Assembly fixture provides.
    const QString folder = assembly.appData.Path(QStringLiteral("Tavrelin/Vantorel"));
    QCOMPARE(assembly.resultFolder, folder);
    // The exact host call sequence is compared, text included: one frame moves the gauge from 10
    // straight to 100, and the page is opened only after the processing window has closed.
    QCOMPARE(assembly.host.calls, (QStringList{
                                      "ShowProcessingWindow",
                                      "LogRaw Stop recording. Convert bitmaps to GIF",
                                      "RefreshProcessingWindow",
                                      "Gauge 0",
                                      "Gauge 10",
                                      "Gauge 100",
                                      "LogRaw Stop conversting. GIF complete.",
                                      "CloseProcessingWindow",
                                      "Open " + folder + "/out.html",
                                  }));
    // Run empties the recorded frames on success.
    QVERIFY(assembly.RecordedBitmaps.empty());
    // Only out.gif and out.html are written; no temporary file is left.
    QCOMPARE(assembly.appData.Files(),
             (QStringList{"Tavrelin/Vantorel/out.gif", "Tavrelin/Vantorel/out.html"}));
}

void TestGifAssembly::zeroFramesEndWithThePreviewWarning()
{
    Assembly assembly;
    // No Record call, so Run starts with zero recorded frames.
    assembly.Run(ExampleGeometry(), OutputOptions());

    // With no frames the gauge stops at 10, the preview warning comes before the window closes,
    // and nothing is opened.
    QCOMPARE(assembly.host.calls, (QStringList{
                                      "ShowProcessingWindow",
                                      "LogRaw Stop recording. Convert bitmaps to GIF",
                                      "RefreshProcessingWindow",
                                      "Gauge 0",
                                      "Gauge 10",
                                      "LogRaw Stop conversting. GIF complete.",
                                      "Warning " + kNoGifToPreview,
                                      "CloseProcessingWindow",
                                  }));
    // The document exists but holds no image, no result folder is chosen and no file is written.
    QVERIFY(assembly.FImage && assembly.FImage->Empty());
    QVERIFY(assembly.resultFolder.isEmpty());
    QVERIFY(assembly.appData.Files().isEmpty());
}

void TestGifAssembly::frameThatCannotBeAddedIsReportedAndTheNextFollows()
{
    // A GIF side beyond 16 bits: every frame is composed, and every one is
    // refused by the document.
    const RecordingGeometry geometry =
        RecordingGeometry::Freeze(QRect(64, 48, 320, 240), QSize(70000, 1), QSize(640, 480));
    Assembly assembly;
    assembly.Record(geometry, {kRed, kYellow, kMagenta});
    assembly.Run(geometry, OutputOptions());

    // Each refusal yields one report and the gauge still advances, so the loop goes on with the
    // next frame; with no frame added, the ending matches the zero-frame case.
    const QString failed = QStringLiteral("Report CLM_GifAnimateAddImage | GifAnimateAddImage function failed");
    QCOMPARE(CallsAfter(assembly.host.calls, QStringLiteral("Gauge 10")),
             (QStringList{failed, "Gauge 33", failed, "Gauge 67", failed, "Gauge 100",
                          "LogRaw Stop conversting. GIF complete.", "Warning " + kNoGifToPreview,
                          "CloseProcessingWindow"}));
    // The recorded frames are emptied on this failure path too.
    QVERIFY(assembly.RecordedBitmaps.empty());
}

void TestGifAssembly::failureInTheFrameLoopEndsItAndTheRestRuns()
{
    const RecordingGeometry geometry = ExampleGeometry();
    Assembly assembly;
    assembly.Record(geometry, {kRed, kYellow});
    OutputOptions options;
    options.FrameRate_fps = 0; // no delay can be computed
    assembly.Run(geometry, options);

    // One report carries the recorded frame count, no gauge step follows Gauge 10, and the log,
    // the warning and the closing still run after the loop.
    QCOMPARE(CallsAfter(assembly.host.calls, QStringLiteral("Gauge 10")),
             (QStringList{"Report CLM_ProcessingGIF | Error converting recorded Bitmaps to GIF (number of bitmaps: 2)",
                          "LogRaw Stop conversting. GIF complete.", "Warning " + kNoGifToPreview,
                          "CloseProcessingWindow"}));
    // The recorded frames are emptied even when the loop fails.
    QVERIFY(assembly.RecordedBitmaps.empty());
}

void TestGifAssembly::reportThatClosesTheWindowStopsTheAssembly_data()
{
    QTest::addColumn<QSize>("gifSize");
    QTest::addColumn<int>("fps");
    QTest::addColumn<QString>("code");
    // One row for each failure path: a refused frame and a failure inside the frame loop.
    QTest::newRow("adding a frame") << QSize(70000, 1) << 10 << "CLM_GifAnimateAddImage";
    QTest::newRow("the frame loop") << QSize(100, 100) << 0 << "CLM_ProcessingGIF";
}

void TestGifAssembly::reportThatClosesTheWindowStopsTheAssembly()
{
    QFETCH(QSize, gifSize);
    QFETCH(int, fps);
    QFETCH(QString, code);

    // The user confirms the error dialog: the window closes and frees the
    // recorded frames and the document while the report is on screen.
    const RecordingGeometry geometry =
        RecordingGeometry::Freeze(QRect(64, 48, 320, 240), gifSize, QSize(640, 480));
    Assembly assembly;
    assembly.Record(geometry, {kRed, kYellow, kMagenta});
    assembly.CloseOnReport();
    OutputOptions options;
    options.FrameRate_fps = fps;
    // Alternation gives six frames to go through, so stopping after the first report is visible.
    options.Alternation = true;
    assembly.Run(geometry, options);

    // Exactly one report, and it is the last host call: after it there is no second report, no
    // log, no warning and no preview.
    QCOMPARE(assembly.host.CallsOf(QStringLiteral("Report ")).size(), 1);
    QVERIFY(assembly.host.calls.last().startsWith(QStringLiteral("Report ") + code));
    // No result folder and no file: nothing is written once the window has closed.
    QVERIFY(assembly.resultFolder.isEmpty());
    QVERIFY(assembly.appData.Files().isEmpty());
}

QTEST_GUILESS_MAIN(TestGifAssembly)
#include "tst_gif_assembly.moc"
