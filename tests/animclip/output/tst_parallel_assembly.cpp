// The assembly with its frames prepared on worker threads against the same
// assembly one frame at a time: the same out.gif byte for byte and the same
// calls to the window (gauge steps, reports) for every reduction and dither
// mode the window offers, with and without transparent bars; a frame that
// fails on a worker is reported in its place, the assembly goes on or stops
// when the report closes the window, and no worker outlives the assembly.
#include "OutputTestSupport.h"

#include "animclip/output/GifAssembly.h"
#include "gifencoder/GIFException.h"

#include <QDir>
#include <QTest>

using animclip::OutputOptions;
using animclip::RecordingGeometry;

namespace {

constexpr int kFrames = 7;

int ThreadCount()
{
    return static_cast<int>(
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// The scene's frames, recorded for an assembly on the given workers.
void RecordScene(Assembly& assembly, const RecordingGeometry& geometry, int workers)
{
    assembly.workers = workers;
    for (int i = 0; i < kFrames; ++i) {
        assembly.RecordedBitmaps.push_back(SceneFrame(geometry, i));
    }
}

// The marker of the recorded frame that the failing reduction refuses: the
// whole crop area in one colour no scene frame has.
const QColor kRefused(1, 2, 3);

// The document's reduction, except for the frame whose picture is the marker
// colour in the middle.
gif::Bitmap ReduceOrRefuse(const gif::Bitmap& source, const gif::FrameSettings& settings,
                           gif::NearestColorSearch& search)
{
    std::uint8_t centre[3 * 100];
    source.ReadRow24(source.Height() / 2, centre);
    const std::uint8_t* pixel = centre + 3 * (source.Width() / 2);
    if (pixel[2] == kRefused.red() && pixel[1] == kRefused.green() && pixel[0] == kRefused.blue()) {
        throw gif::GIFException("Out of system resources");
    }
    return gif::ReduceForFrame(source, settings, search);
}

// The recorded frame at index fails on its worker.
void RefuseFrame(Assembly& assembly, const RecordingGeometry& geometry, int index)
{
    assembly.reduction = ReduceOrRefuse;
    assembly.RecordedBitmaps[static_cast<std::size_t>(index)] = RecordedFrame(geometry, kRefused);
}

QStringList ExpectedGauge(int frames)
{
    QStringList gauge;
    for (int i = 1; i <= frames; ++i) {
        gauge << QStringLiteral("Gauge %1").arg(qRound(i * 100.0 / frames));
    }
    return gauge;
}

} // namespace

class TestParallelAssembly : public QObject {
    Q_OBJECT
private slots:
    void severalWorkersWriteTheFileOfOne_data();
    void severalWorkersWriteTheFileOfOne();
    void frameFailingOnAWorkerIsReportedInItsPlace();
    void reportThatClosesTheWindowEndsTheWorkers();
};

void TestParallelAssembly::severalWorkersWriteTheFileOfOne_data()
{
    QTest::addColumn<bool>("grayscale");
    QTest::addColumn<int>("ditheringIndex");
    QTest::addColumn<bool>("transparent");
    const char* const dithers[] = {"Nearest color", "Floyd Steinberg", "Stucki", "Sierra"};
    for (const bool grayscale : {false, true}) {
        for (int dither = 0; dither < 4; ++dither) {
            for (const bool transparent : {true, false}) {
                QTest::addRow("%s, %s, %s", grayscale ? "grayscale" : "quantized", dithers[dither],
                              transparent ? "lime bars transparent" : "black bars")
                    << grayscale << dither << transparent;
            }
        }
    }
}

void TestParallelAssembly::severalWorkersWriteTheFileOfOne()
{
    QFETCH(bool, grayscale);
    QFETCH(int, ditheringIndex);
    QFETCH(bool, transparent);

    OutputOptions options;
    options.GrayscalePalette = grayscale;
    options.DitheringIndex = ditheringIndex;
    options.TransparentOutside = transparent;
    options.Alternation = true;
    const RecordingGeometry geometry = ExampleGeometry();

    Assembly one;
    RecordScene(one, geometry, 1);
    one.Run(geometry, options);
    const QByteArray expected = ReadFile(one.OutGif());
    QVERIFY(!expected.isEmpty());
    const DecodedGif decoded = DecodeGif(one.OutGif());
    QVERIFY2(decoded.ok, qPrintable(decoded.error));
    QCOMPARE(decoded.frames.size(), std::size_t(2 * kFrames));
    if (transparent && !grayscale) {
        // The lime bars are there and declared transparent.
        QVERIFY(decoded.frames.front().transparent >= 0);
    }

    for (const int workers : {2, 3, 5}) {
        Assembly several;
        RecordScene(several, geometry, workers);
        several.Run(geometry, options);
        QCOMPARE(several.host.calls.join('\n'), one.host.calls.join('\n').replace(one.appData.Path(), several.appData.Path()));
        QVERIFY2(ReadFile(several.OutGif()) == expected, qPrintable(QStringLiteral("%1 workers").arg(workers)));
    }
}

void TestParallelAssembly::frameFailingOnAWorkerIsReportedInItsPlace()
{
    const RecordingGeometry geometry = ExampleGeometry();
    const int before = ThreadCount();
    {
        Assembly assembly;
        RecordScene(assembly, geometry, 3);
        RefuseFrame(assembly, geometry, 3);
        int threadsDuringReport = 0;
        assembly.host.onReport = [&] { threadsDuringReport = ThreadCount(); };
        OutputOptions options;
        assembly.Run(geometry, options);

        // Frame 4 of 7 is reported where it comes; the gauge steps for it
        // too and the frames after it follow.
        QStringList expected = ExpectedGauge(kFrames);
        expected.insert(3, QStringLiteral("Report CLM_GifAnimateAddImage | GifAnimateAddImage function failed"));
        QStringList calls = assembly.host.calls.mid(assembly.host.calls.indexOf(QStringLiteral("Gauge 10")) + 1);
        calls = calls.mid(0, expected.size());
        QCOMPARE(calls, expected);
        // The report came while the workers were running.
        QCOMPARE(threadsDuringReport, before + 3);
        QTRY_COMPARE_WITH_TIMEOUT(ThreadCount(), before, 10000);

        const DecodedGif decoded = DecodeGif(assembly.OutGif());
        QVERIFY2(decoded.ok, qPrintable(decoded.error));
        QCOMPARE(decoded.frames.size(), std::size_t(kFrames - 1));
    }

    // The next assembly works, and writes what one worker writes.
    Assembly next;
    RecordScene(next, geometry, 3);
    next.Run(geometry, OutputOptions());
    QVERIFY(next.host.CallsOf(QStringLiteral("Report ")).isEmpty());
    Assembly one;
    RecordScene(one, geometry, 1);
    one.Run(geometry, OutputOptions());
    QVERIFY(ReadFile(next.OutGif()) == ReadFile(one.OutGif()));
    QTRY_COMPARE_WITH_TIMEOUT(ThreadCount(), before, 10000);
}

void TestParallelAssembly::reportThatClosesTheWindowEndsTheWorkers()
{
    // The user confirms the error dialog: the window's close frees the
    // recorded frames and the document while frames are still on the
    // workers; the assembly touches nothing more.
    const RecordingGeometry geometry = ExampleGeometry();
    const int before = ThreadCount();
    Assembly assembly;
    RecordScene(assembly, geometry, 3);
    RefuseFrame(assembly, geometry, 2);
    assembly.CloseOnReport();
    OutputOptions options;
    options.Alternation = true;
    assembly.Run(geometry, options);

    QCOMPARE(assembly.host.calls.last(),
             QStringLiteral("Report CLM_GifAnimateAddImage | GifAnimateAddImage function failed"));
    QCOMPARE(assembly.host.CallsOf(QStringLiteral("Gauge ")), (QStringList{"0", "10", "7", "14"}));
    QVERIFY(assembly.resultFolder.isEmpty());
    QVERIFY(assembly.appData.Files().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(ThreadCount(), before, 10000);
}

QTEST_GUILESS_MAIN(TestParallelAssembly)
#include "tst_parallel_assembly.moc"
