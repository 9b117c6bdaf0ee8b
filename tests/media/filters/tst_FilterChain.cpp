// The chain as a whole: parsing, order of our stage and libavfilter graphs,
// sizes, conversions, the end of the stream and refused texts.
#include "FrameFixture.h"

#include "media/filters/FfmpegError.h"

#include <QTest>

using media::FramePtr;
using media::PullResult;

namespace {

// Sample (x, y) of component c is x*(3+c) + y*11 + c*60, cut to 8 bits by the cast. For example,
// component 1 at (2, 1) gives 2*4 + 11 + 60 = 79. Each component thus gets its own pattern, so a
// swapped or shifted plane shows up in the byte comparisons.
FramePtr MakePicture(AVPixelFormat format, int width, int height, int64_t pts = 0)
{
    return testing::MakeFrame(format, width, height,
                              [](int component, int x, int y) -> uint8_t {
                                  return static_cast<uint8_t>(x * (3 + component) + y * 11
                                                              + component * 60);
                              },
                              pts);
}

// Compares the bytes of the first `components` components one by one and stops at the first
// difference. Format, pts and range are not looked at, so tests check those separately.
bool SamePlanes(const AVFrame& a, const AVFrame& b, int components = 3)
{
    for (int component = 0; component < components; ++component) {
        if (testing::ComponentBytes(a, component) != testing::ComponentBytes(b, component))
            return false;
    }
    return true;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows that
// QFETCH reads in its namesake.
class FilterChainTest : public QObject {
    Q_OBJECT

private slots:
    void emptyTextPassesFramesUnchanged_data();
    void emptyTextPassesFramesUnchanged();
    void chainGivesExpectedSize_data();
    void chainGivesExpectedSize();
    void filtersRunInTextOrder();
    void adjustmentConvertsOtherLayoutsFirst();
    void conversionKeepsSampleRange_data();
    void conversionKeepsSampleRange();
    void convertsToRequestedOutputFormat_data();
    void convertsToRequestedOutputFormat();
    void heldFramesComeOutAtEndOfStream();
    void badTextFailsWithReason_data();
    void badTextFailsWithReason();
    void unsetInputFormatRefused();
};

void FilterChainTest::emptyTextPassesFramesUnchanged_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "  \t ";
}

void FilterChainTest::emptyTextPassesFramesUnchanged()
{
    QFETCH(QString, text);
    const FramePtr input = MakePicture(AV_PIX_FMT_YUV420P, 33, 17, 7);
    const auto chain = testing::MakeChain(text.toStdString(), *input);
    QVERIFY(chain);
    QCOMPARE(chain->OutputFormat().width, 33);
    QCOMPARE(chain->OutputFormat().pixelFormat, AV_PIX_FMT_YUV420P);

    std::string error;
    const FramePtr output = media::MakeFrame();
    // Before anything is pushed, a pull must report NeedMore rather than an error or the end.
    QCOMPARE(chain->Pull(output.get(), error), PullResult::NeedMore);
    QVERIFY(chain->Push(input.get(), error));
    QCOMPARE(chain->Pull(output.get(), error), PullResult::Frame);
    QVERIFY(SamePlanes(*output, *input));
    QCOMPARE(output->pts, 7);
    // Pushing nullptr marks the end of the stream; since nothing is held, the next pull must
    // report EndOfStream at once.
    QVERIFY(chain->Push(nullptr, error));
    QCOMPARE(chain->Pull(output.get(), error), PullResult::EndOfStream);
}

void FilterChainTest::chainGivesExpectedSize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    // From 640x480: the crop gives 630x480, the pad centres it in 854x480 with (854 - 630) / 2 =
    // 112 on the left, and the scale ends at 320x180.
    QTest::newRow("full conversion chain")
        << "nativeeq=10:20, nativehue=0:30, crop=630:480:10:0, pad=854:480:112:0:black, "
           "scale=320:180"
        << 320 << 180;
    // (854 - 640) / 2 = 107 pixels on each side centre the uncropped 640x480 picture.
    QTest::newRow("side padding") << "pad=854:480:107:0:black,scale=320:180" << 320 << 180;
    // (640 - 480) / 2 = 80 rows above and below make the picture square before scaling.
    QTest::newRow("top and bottom padding") << "pad=640:640:0:80:black,scale=320:320" << 320
                                            << 320;
    QTest::newRow("crop only") << "crop=630:480:10:0" << 630 << 480;
    // -1:-1 picks no new size, so the input's 640x480 passes through.
    QTest::newRow("no frame size chosen") << "scale=-1:-1" << 640 << 480;
    // The adjustment stage sits between two graph filters and works on the 320x240 crop.
    QTest::newRow("adjustment after crop")
        << "crop=320:240:0:0,nativehue=0:-20,scale=160:120" << 160 << 120;
}

void FilterChainTest::chainGivesExpectedSize()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, height);

    const FramePtr input = MakePicture(AV_PIX_FMT_YUV420P, 640, 480, 3);
    const auto chain = testing::MakeChain(text.toStdString(), *input);
    QVERIFY(chain);
    QCOMPARE(chain->OutputFormat().width, width);
    QCOMPARE(chain->OutputFormat().height, height);
    const FramePtr output = testing::RunOne(*chain, *input);
    QVERIFY(output);
    QCOMPARE(output->width, width);
    QCOMPARE(output->height, height);
    // Each frame must carry the pixel format that the chain announced before any frame was pushed.
    QCOMPARE(output->format, chain->OutputFormat().pixelFormat);
    // The input's pts of 3 must survive every stage unchanged.
    QCOMPARE(output->pts, 3);
}

// Our stage and graph segments alternate in the order the text gives; the
// same steps done one by one give the same picture.
void FilterChainTest::filtersRunInTextOrder()
{
    // The expected picture is built one step at a time: graph crop, reference eq, graph pad,
    // reference hue. Identical planes show that the chain ran its segments in the same order.
    const FramePtr input = MakePicture(AV_PIX_FMT_YUV444P, 40, 20);
    const auto chain = testing::MakeChain(
        "crop=16:8:8:4, nativeeq=40:20, pad=24:16:4:4:black, nativehue=10:30", *input);
    QVERIFY(chain);
    const FramePtr output = testing::RunOne(*chain, *input);
    QVERIFY(output);

    const auto crop = testing::MakeChain("crop=16:8:8:4", *input);
    const FramePtr cropped = testing::RunOne(*crop, *input);
    QVERIFY(cropped);
    testing::ApplyReferenceEq(*cropped, 40, 20);
    const auto pad = testing::MakeChain("pad=24:16:4:4:black", *cropped);
    const FramePtr expected = testing::RunOne(*pad, *cropped);
    QVERIFY(expected);
    testing::ApplyReferenceHue(*expected, 10, 30);

    // 24x16 is the pad's size, the last size change in the text.
    QCOMPARE(output->width, 24);
    QCOMPARE(output->height, 16);
    QVERIFY(SamePlanes(*output, *expected));
}

// RGB pictures are turned into planar YUV before the adjustment; the result
// is what that conversion alone gives, adjusted by the formula.
void FilterChainTest::adjustmentConvertsOtherLayoutsFirst()
{
    // A packed RGB layout cannot go straight into the adjustment stage; the chain must announce
    // and deliver YUV444P instead.
    const FramePtr input = MakePicture(AV_PIX_FMT_RGB24, 32, 16);
    const auto chain = testing::MakeChain("nativeeq=20:10", *input);
    QVERIFY(chain);
    const FramePtr output = testing::RunOne(*chain, *input);
    QVERIFY(output);
    QCOMPARE(output->format, AV_PIX_FMT_YUV444P);
    QCOMPARE(chain->OutputFormat().pixelFormat, AV_PIX_FMT_YUV444P);

    // The expected picture comes from a chain that only converts, so the test holds the chain to
    // that very conversion, followed by the formula.
    const auto convert = testing::MakeChain("format=yuv444p", *input);
    const FramePtr expected = testing::RunOne(*convert, *input);
    QVERIFY(expected);
    testing::ApplyReferenceEq(*expected, 20, 10);
    QVERIFY(SamePlanes(*output, *expected));
}

void FilterChainTest::conversionKeepsSampleRange_data()
{
    QTest::addColumn<int>("range");
    QTest::newRow("full") << int(AVCOL_RANGE_JPEG);
    QTest::newRow("limited") << int(AVCOL_RANGE_MPEG);
}

// A packed picture keeps its samples and its range through the conversion in
// front of our stage: full range must not be squeezed into limited.
void FilterChainTest::conversionKeepsSampleRange()
{
    QFETCH(int, range);
    // NV12 keeps its chroma interleaved, so a conversion runs before the stage. nativehue=0:0
    // leaves the samples as they are, so any change in them comes from that conversion.
    const FramePtr input = MakePicture(AV_PIX_FMT_NV12, 32, 16);
    input->color_range = static_cast<AVColorRange>(range);
    const auto chain = testing::MakeChain("nativehue=0:0", *input);
    QVERIFY(chain);
    // The range is checked in the format announced before any frame, and again on the frame
    // itself.
    QCOMPARE(chain->OutputFormat().colorRange, input->color_range);
    const FramePtr output = testing::RunOne(*chain, *input);
    QVERIFY(output);
    QCOMPARE(output->color_range, input->color_range);
    QVERIFY(SamePlanes(*output, *input));
}

void FilterChainTest::convertsToRequestedOutputFormat_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("no filters") << "";
    QTest::newRow("ending in our stage") << "nativeeq=10:10";
    QTest::newRow("ending in a graph") << "nativeeq=10:10, scale=16:8";
}

void FilterChainTest::convertsToRequestedOutputFormat()
{
    QFETCH(QString, text);
    const FramePtr input = MakePicture(AV_PIX_FMT_YUV420P, 32, 16);
    // RGB24 is requested as the final format. The rows cover no filter, a chain ending in the
    // stage and one ending in a graph, so the closing conversion must be added in each case.
    const auto chain = testing::MakeChain(text.toStdString(), *input, AV_PIX_FMT_RGB24);
    QVERIFY(chain);
    QCOMPARE(chain->OutputFormat().pixelFormat, AV_PIX_FMT_RGB24);
    const FramePtr output = testing::RunOne(*chain, *input);
    QVERIFY(output);
    QCOMPARE(output->format, AV_PIX_FMT_RGB24);
    QCOMPARE(output->width, chain->OutputFormat().width);
}

// A graph that holds every frame until the end ("reverse") sits between two
// adjustment stages: nothing comes out before the end, then all frames do,
// each adjusted by both stages, and then the end.
void FilterChainTest::heldFramesComeOutAtEndOfStream()
{
    std::vector<FramePtr> inputs;
    for (int64_t pts = 0; pts < 3; ++pts)
        inputs.push_back(MakePicture(AV_PIX_FMT_YUV420P, 16, 8, pts));
    // Luma is set to a flat 0, 50 and 100 (16*8 bytes each), so every frame can be told apart
    // after the reversal.
    for (int i = 0; i < 3; ++i)
        testing::SetComponentBytes(*inputs[i], 0, QByteArray(16 * 8, static_cast<char>(50 * i)));

    const auto chain = testing::MakeChain("nativeeq=10:0, reverse, nativehue=0:20", *inputs[0]);
    QVERIFY(chain);
    std::string error;
    const FramePtr output = media::MakeFrame();
    for (const FramePtr& input : inputs) {
        QVERIFY(chain->Push(input.get(), error));
        // "reverse" holds every frame, so each pull right after a push must still report NeedMore.
        QCOMPARE(chain->Pull(output.get(), error), PullResult::NeedMore);
    }
    QVERIFY(chain->Push(nullptr, error));
    // "reverse" plays the pictures backwards under the original timestamps.
    for (int64_t pts = 0; pts < 3; ++pts) {
        QCOMPARE(chain->Pull(output.get(), error), PullResult::Frame);
        QCOMPARE(output->pts, pts);
        // The frame with pts k shows input 2 - k: pts 0 carries the third picture (luma 100), and
        // pts 2 the first.
        const FramePtr expected = testing::CloneFrame(*inputs[2 - pts]);
        testing::ApplyReferenceEq(*expected, 10, 0);
        testing::ApplyReferenceHue(*expected, 0, 20);
        QVERIFY(SamePlanes(*output, *expected));
    }
    QCOMPARE(chain->Pull(output.get(), error), PullResult::EndOfStream);
    // Pulling again after the end keeps reporting EndOfStream instead of failing.
    QCOMPARE(chain->Pull(output.get(), error), PullResult::EndOfStream);
}

void FilterChainTest::badTextFailsWithReason_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason"); // a part the one-line reason must hold

    // Rows whose fault lies in a graph expect libav's own text for EINVAL rather than the chain's
    // wording.
    const QString invalid = QString::fromStdString(media::FfmpegErrorText(AVERROR(EINVAL)));
    // The name is checked even when it is not the first filter.
    QTest::newRow("unknown filter") << "scale=8:8, nosuchfilter=1" << "unknown filter \"nosuchfilter\"";
    // The adjustment filters take two values, or two values followed by two cell addresses; any
    // other count is refused.
    QTest::newRow("one number") << "nativeeq=1" << "two or four";
    QTest::newRow("three numbers") << "nativeeq=1:2:3" << "two or four";
    QTest::newRow("five numbers") << "nativehue=1:2:0:0:0" << "two or four";
    QTest::newRow("no arguments") << "nativehue" << "two or four";
    // "nativeeq=5:" leaves the second argument empty, and the message quotes it as "".
    QTest::newRow("empty argument") << "nativeeq=5:" << "\"\" is not a decimal integer";
    QTest::newRow("word") << "nativehue=a:5" << "\"a\" is not a decimal integer";
    QTest::newRow("fraction") << "nativeeq=1.5:2" << "\"1.5\" is not a decimal integer";
    QTest::newRow("plus sign") << "nativeeq=+5:2" << "\"+5\" is not a decimal integer";
    // In the four-argument form the last two are cell addresses, which cannot be negative.
    QTest::newRow("negative cell") << "nativeeq=1:2:-5:0" << "\"-5\" is not a cell address";
    // Filters are counted from 1, so the empty text between the two commas is filter 2.
    QTest::newRow("empty filter") << "scale=10:10,,crop=2:2" << "filter 2 is empty";
    QTest::newRow("trailing comma") << "nativeeq=1:2," << "filter 2 is empty";
    QTest::newRow("no name") << "=5" << "has no name";
    // Only a single linear chain is accepted, so chain separators and pad labels are refused by
    // name.
    QTest::newRow("two chains") << "scale=10:10;crop=2:2" << "';' is not supported";
    QTest::newRow("labels") << "[in]scale=10:10" << "'[' is not supported";
    QTest::newRow("open quote") << "crop='1:2" << "unclosed quote";
    // The faulty crop follows a stage filter, so graph errors must surface from a later segment
    // too.
    QTest::newRow("bad crop expression") << "nativeeq=5:5, crop=w=nonsense" << invalid;
    QTest::newRow("crop larger than picture") << "crop=2000:10" << invalid;
    // Only "filter graph" is required in this case's message.
    QTest::newRow("unknown option") << "scale=8:8:nosuchoption=1" << "filter graph";
}

void FilterChainTest::badTextFailsWithReason()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);

    const FramePtr input = MakePicture(AV_PIX_FMT_YUV420P, 64, 48);
    std::string error;
    // Create is called directly, instead of through the fixture, to get the error text that a
    // refusal fills in.
    const auto chain = media::FilterChain::Create(text.toStdString(), testing::FormatOf(*input),
                                                  AV_PIX_FMT_NONE, error);
    QVERIFY(!chain);
    // The row's reason need only appear somewhere in the message; on failure the whole message is
    // printed.
    QVERIFY2(error.find(reason.toStdString()) != std::string::npos, error.c_str());
    // Every refusal must fit on one line.
    QVERIFY2(error.find('\n') == std::string::npos, error.c_str());
}

void FilterChainTest::unsetInputFormatRefused()
{
    std::string error;
    // A default VideoFrameFormat has neither size nor pixel format, and Create must name that.
    media::VideoFrameFormat input; // no size, no pixel format
    QVERIFY(!media::FilterChain::Create("scale=8:8", input, AV_PIX_FMT_NONE, error));
    QVERIFY(error.find("not set") != std::string::npos);
}

// QTEST_GUILESS_MAIN builds main() around a non-GUI application, which is all the filter tests
// need.
QTEST_GUILESS_MAIN(FilterChainTest)
#include "tst_FilterChain.moc"
