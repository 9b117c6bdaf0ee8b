// The two adjustment filters against their formulas, sample for sample.
#include "FrameFixture.h"

#include <QTemporaryDir>
#include <QTest>

using media::FramePtr;

namespace {

// Pictures whose samples cover the ranges the formulas act on, in planar
// layouts of each subsampling, with odd sizes where chroma is subsampled.
struct Fixture {
    const char* name;
    AVPixelFormat format;
    int width;
    int height;
};

// 256×256 yuv444p with the pattern below gives U = x and V = y plus a small offset wrapping mod
// 256, so each U meets all 256 V values: every chroma pair appears once. The odd sizes check
// rounded-up chroma planes.
constexpr Fixture kFixtures[] = {
    {"yuv444p, every chroma pair", AV_PIX_FMT_YUV444P, 256, 256},
    {"yuv420p, odd size", AV_PIX_FMT_YUV420P, 33, 17},
    {"yuv422p, odd width", AV_PIX_FMT_YUV422P, 31, 9},
    {"yuvj420p", AV_PIX_FMT_YUVJ420P, 32, 10},
};

FramePtr MakeFixtureFrame(const Fixture& fixture)
{
    return testing::MakeFrame(fixture.format, fixture.width, fixture.height,
                              [](int component, int x, int y) -> uint8_t {
                                  switch (component) {
                                  // Luma wraps mod 256; since 7 shares no factor with 256, x × 7
                                  // alone reaches every value over the 256 columns.
                                  case 0: return static_cast<uint8_t>(x * 7 + y * 13);
                                  case 1: return static_cast<uint8_t>(x + 3 * (y / 256));
                                  default: return static_cast<uint8_t>(y + 5 * x / 256);
                                  }
                              });
}

// Every luma value 0..255 appears in the yuv444p fixture; it drives the table
// check of the equalizer.
bool CoversAllLuma(const QByteArray& luma)
{
    // One flag per byte value; the block covers all values only if all 256 flags end set.
    bool seen[256] = {};
    for (const char sample : luma)
        seen[static_cast<uint8_t>(sample)] = true;
    return std::all_of(std::begin(seen), std::end(seen), [](bool s) { return s; });
}

// Runs `text` over every fixture and compares each plane with `reference`
// applied to a copy of the input. Returns what differs, empty when all match.
template <typename Reference>
QString CompareWithReference(const QString& text, Reference reference)
{
    for (const Fixture& fixture : kFixtures) {
        const FramePtr input = MakeFixtureFrame(fixture);
        // MakeChain already fails the test on error; the returned text only stops the loop and
        // names the fixture.
        const auto chain = testing::MakeChain(text.toStdString(), *input);
        if (!chain)
            return QStringLiteral("no chain for %1").arg(fixture.name);
        const FramePtr output = testing::RunOne(*chain, *input);
        if (!output)
            return QStringLiteral("no frame out for %1").arg(fixture.name);

        // The expected picture starts from a copy of the input, so the reference never reads the
        // filter's output.
        const FramePtr expected = testing::CloneFrame(*input);
        reference(*expected);
        // Only components 0 to 2 are compared; every fixture is planar YUV with three components.
        for (int plane = 0; plane < 3; ++plane) {
            if (testing::ComponentBytes(*output, plane) != testing::ComponentBytes(*expected, plane))
                return QStringLiteral("plane %1 differs for %2").arg(plane).arg(fixture.name);
        }
    }
    return {};
}

} // namespace

// Compares each filter's output with the reference formulas over every fixture, checks neutral
// settings give the input back, and checks decoded frames are adjusted without changing the
// decoder's buffers.
class AdjustmentFilters : public QObject {
    Q_OBJECT

private slots:
    void equalizerFollowsFormula_data();
    void equalizerFollowsFormula();
    void hueFollowsFormula_data();
    void hueFollowsFormula();
    void neutralSettingsPassPictureUnchanged_data();
    void neutralSettingsPassPictureUnchanged();
    void decodedFramesAdjustedAndSourceUntouched();
};

void AdjustmentFilters::equalizerFollowsFormula_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("brightness");
    QTest::addColumn<int>("contrast");

    QTest::newRow("both up") << "nativeeq=10:20" << 10 << 20;
    QTest::newRow("both down") << "nativeeq=-50:-70" << -50 << -70;
    QTest::newRow("contrast alone") << "nativeeq=0:30" << 0 << 30;
    QTest::newRow("brightness alone") << "nativeeq=5:0" << 5 << 0;
    // Brightness −1 gives 99 × 511 / 200 = 252 in integer division, so the formula lowers every
    // sample by 4 instead of 1 at 0.
    QTest::newRow("brightness -1") << "nativeeq=-1:0" << -1 << 0;
    QTest::newRow("upper bounds") << "nativeeq=100:100" << 100 << 100;
    // Contrast −100 makes k = 0 and brightness −100 a term of 0, so every sample is −128, clamped
    // to 0: a flat black luma plane.
    QTest::newRow("lower bounds, flat picture") << "nativeeq=-100:-100" << -100 << -100;
    // The two extra zero fields must leave the result as for plain −20:40.
    QTest::newRow("four numbers, no cells") << "nativeeq=-20:40:0:0" << -20 << 40;
    QTest::newRow("blanks around numbers") << " nativeeq = 7 : -7 " << 7 << -7;
    // Settings past ±100 are expected to act as the bounds themselves.
    QTest::newRow("clamped above") << "nativeeq=250:1000" << 100 << 100;
    QTest::newRow("clamped below") << "nativeeq=-101:-5000" << -100 << -100;
    // A number too large for 64 bits must still clamp to 100 rather than become some other value.
    QTest::newRow("beyond 64 bits, clamped")
        << "nativeeq=99999999999999999999999:-3" << 100 << -3;
}

void AdjustmentFilters::equalizerFollowsFormula()
{
    QFETCH(QString, text);
    QFETCH(int, brightness);
    QFETCH(int, contrast);

    const QString mismatch = CompareWithReference(
        text, [&](AVFrame& frame) { testing::ApplyReferenceEq(frame, brightness, contrast); });
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // Confirms the first fixture does reach every luma value, so the equalizer has been compared
    // against all 256 inputs.
    QVERIFY(CoversAllLuma(testing::ComponentBytes(*MakeFixtureFrame(kFixtures[0]), 0)));
}

void AdjustmentFilters::hueFollowsFormula_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("saturation");

    QTest::newRow("saturation up") << "nativehue=0:30" << 0 << 30;
    QTest::newRow("saturation down") << "nativehue=0:-20" << 0 << -20;
    QTest::newRow("hue alone") << "nativehue=25:0" << 25 << 0;
    QTest::newRow("hue back, saturation up") << "nativehue=-50:50" << -50 << 50;
    // Angle π at scale 2 makes c = −131072 and s round to 0, so U' = 128 − 2 × (U − 128), clamped:
    // U = 200 gives −16, clamped to 0.
    QTest::newRow("half turn, doubled") << "nativehue=100:100" << 100 << 100;
    // Scale 0 makes c = s = 0, so every U' and V' is 0x808000 / 65536 = 128: grey.
    QTest::newRow("no colour left") << "nativehue=-100:-100" << -100 << -100;
    QTest::newRow("grey, hue alone") << "nativehue=0:-100" << 0 << -100;
    QTest::newRow("clamped") << "nativehue=300:-300" << 100 << -100;
    QTest::newRow("four numbers, no cells") << "nativehue=-7:13:0:0" << -7 << 13;
}

void AdjustmentFilters::hueFollowsFormula()
{
    QFETCH(QString, text);
    QFETCH(int, hue);
    QFETCH(int, saturation);

    const QString mismatch = CompareWithReference(
        text, [&](AVFrame& frame) { testing::ApplyReferenceHue(frame, hue, saturation); });
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void AdjustmentFilters::neutralSettingsPassPictureUnchanged_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("nativeeq") << "nativeeq=0:0";
    QTest::newRow("nativehue") << "nativehue=0:0";
    // Two filters separated by a comma form one chain; both must still be exact at neutral
    // settings.
    QTest::newRow("both, with empty cells") << "nativeeq=0:0:0:0, nativehue=0:0:0:0";
    // "-0" must read as 0, not as some other value.
    QTest::newRow("negative zero") << "nativeeq=-0:-0";
}

// At 0, 0 the equalizer's formula itself would lower every sample by one; the
// neutral setting must still be exact.
void AdjustmentFilters::neutralSettingsPassPictureUnchanged()
{
    QFETCH(QString, text);
    for (const Fixture& fixture : kFixtures) {
        const FramePtr input = MakeFixtureFrame(fixture);
        // A distinct pts shows that frame properties are carried through, not just samples.
        input->pts = 42;
        const auto chain = testing::MakeChain(text.toStdString(), *input);
        QVERIFY(chain);
        const FramePtr output = testing::RunOne(*chain, *input);
        QVERIFY(output);
        QCOMPARE(output->pts, 42);
        QCOMPARE(output->format, input->format);
        // Compared with the input itself, not with ReferenceEq, since neutral settings must be
        // exact.
        for (int component = 0; component < 3; ++component)
            QVERIFY2(testing::ComponentBytes(*output, component)
                         == testing::ComponentBytes(*input, component),
                     fixture.name);
    }
}

// Frames straight from a decoder share their buffers with it; the filters
// must adjust a copy and leave the decoder's pictures as they were.
void AdjustmentFilters::decodedFramesAdjustedAndSourceUntouched()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString clip = folder.filePath("clip.avi");
    QVERIFY(testing::RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=64x48:rate=10", "-frames:v",
                                "4", "-pix_fmt", "yuv420p", "-c:v", "mpeg4", "-q:v", "2", clip}));
    const std::vector<FramePtr> decoded = testing::DecodeVideo(clip);
    QCOMPARE(decoded.size(), std::size_t{4});

    const auto chain = testing::MakeChain("nativeeq=30:40, nativehue=20:-30", *decoded.front());
    QVERIFY(chain);
    for (const FramePtr& frame : decoded) {
        // Taken before filtering, so any write into the decoder's buffers shows up against it.
        const FramePtr before = testing::CloneFrame(*frame);
        const FramePtr output = testing::RunOne(*chain, *frame);
        QVERIFY(output);

        // ApplyReferenceEq changes only luma and ApplyReferenceHue only chroma, so the two calls
        // give the same result in either order.
        const FramePtr expected = testing::CloneFrame(*before);
        testing::ApplyReferenceEq(*expected, 30, 40);
        testing::ApplyReferenceHue(*expected, 20, -30);
        for (int component = 0; component < 3; ++component) {
            QVERIFY(testing::ComponentBytes(*output, component)
                    == testing::ComponentBytes(*expected, component));
            QVERIFY(testing::ComponentBytes(*frame, component)
                    == testing::ComponentBytes(*before, component));
        }
        // Settings 30:40 must visibly change luma, so a chain that passed frames through unchanged
        // could not pass the checks above.
        QVERIFY(testing::ComponentBytes(*output, 0) != testing::ComponentBytes(*before, 0));
    }
}

QTEST_GUILESS_MAIN(AdjustmentFilters)
#include "tst_AdjustmentFilters.moc"
