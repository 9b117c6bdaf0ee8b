// Live cells: values read anew for every frame from registered cells, and
// refused when the text names a cell nobody registered.
#include "FrameFixture.h"

#include "media/filters/LiveCells.h"

#include <QTest>

#include <atomic>
#include <thread>

using media::FramePtr;

namespace {

// Registers a cell for the lifetime of a test, as the window does for its
// adjustment fields.
class RegisteredCell {
public:
    explicit RegisteredCell(int32_t value = 0) : cell_(value) { media::RegisterLiveCell(&cell_); }
    ~RegisteredCell() { media::UnregisterLiveCell(&cell_); }
    RegisteredCell(const RegisteredCell&) = delete;
    RegisteredCell& operator=(const RegisteredCell&) = delete;

    void Set(int32_t value) { cell_.store(value, std::memory_order_relaxed); }
    std::string Address() const { return std::to_string(media::LiveCellAddress(&cell_)); }

private:
    std::atomic<int32_t> cell_;
};

FramePtr MakePicture(int64_t pts = 0, int width = 32, int height = 16)
{
    return testing::MakeFrame(AV_PIX_FMT_YUV420P, width, height,
                              [](int component, int x, int y) -> uint8_t {
                                  return static_cast<uint8_t>(component == 0 ? x * 8 + y
                                                                             : 100 + x * 5 - y * 3);
                              },
                              pts);
}

FramePtr Expected(const AVFrame& input, int brightness, int contrast, int hue, int saturation)
{
    FramePtr expected = testing::CloneFrame(input);
    if (brightness != 0 || contrast != 0)
        testing::ApplyReferenceEq(*expected, brightness, contrast);
    if (hue != 0 || saturation != 0)
        testing::ApplyReferenceHue(*expected, hue, saturation);
    return expected;
}

bool SamePicture(const AVFrame& a, const AVFrame& b)
{
    for (int component = 0; component < 3; ++component) {
        if (testing::ComponentBytes(a, component) != testing::ComponentBytes(b, component))
            return false;
    }
    return true;
}

} // namespace

class LiveCells : public QObject {
    Q_OBJECT

private slots:
    void previewTextFollowsCellsFrameByFrame();
    void unregisteredAddressRefused_data();
    void unregisteredAddressRefused();
    void withdrawnCellKeepsLastValue();
    void eachFrameUsesOneValue();
};

// The preview's text: values, then the cells of brightness, contrast, hue
// and saturation. A change of a cell shows on the very next frame.
void LiveCells::previewTextFollowsCellsFrameByFrame()
{
    RegisteredCell brightness;
    RegisteredCell contrast;
    RegisteredCell hue;
    RegisteredCell saturation;
    const std::string text = "nativeeq=0:0:" + brightness.Address() + ":" + contrast.Address()
                             + ", nativehue=0:0:" + hue.Address() + ":" + saturation.Address();
    const FramePtr first = MakePicture();
    const auto chain = testing::MakeChain(text, *first);
    QVERIFY(chain);

    struct Step {
        int32_t brightness, contrast, hue, saturation;        // written into the cells
        int usedBrightness, usedContrast, usedHue, usedSaturation; // in force after clamping
    };
    const Step steps[] = {
        {0, 0, 0, 0, 0, 0, 0, 0},
        {10, 20, 0, 30, 10, 20, 0, 30},
        {-40, 0, 0, 0, -40, 0, 0, 0},
        {0, 0, 15, -20, 0, 0, 15, -20},
        {150, -250, 0, 500, 100, -100, 0, 100},
        {INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, -100, 100, 100, -100},
        {0, 0, 0, 0, 0, 0, 0, 0},
    };
    int64_t pts = 0;
    for (const Step& step : steps) {
        brightness.Set(step.brightness);
        contrast.Set(step.contrast);
        hue.Set(step.hue);
        saturation.Set(step.saturation);
        const FramePtr input = MakePicture(pts++);
        const FramePtr output = testing::RunOne(*chain, *input);
        QVERIFY(output);
        const FramePtr expected = Expected(*input, step.usedBrightness, step.usedContrast,
                                           step.usedHue, step.usedSaturation);
        QVERIFY2(SamePicture(*output, *expected), ("frame " + std::to_string(pts - 1)).c_str());
    }
}

void LiveCells::unregisteredAddressRefused_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("position"); // which cell argument names the stray address
    QTest::newRow("brightness cell") << "nativeeq" << 0;
    QTest::newRow("contrast cell") << "nativeeq" << 1;
    QTest::newRow("hue cell") << "nativehue" << 0;
    QTest::newRow("saturation cell") << "nativehue" << 1;
}

void LiveCells::unregisteredAddressRefused()
{
    QFETCH(QString, filter);
    QFETCH(int, position);

    RegisteredCell registered;
    std::atomic<int32_t> stray{50}; // a real cell, but its owner never registered it
    const std::string strayAddress = std::to_string(media::LiveCellAddress(&stray));
    const std::string cells[2] = {position == 0 ? strayAddress : registered.Address(),
                                  position == 1 ? strayAddress : registered.Address()};
    const std::string text = filter.toStdString() + "=1:2:" + cells[0] + ":" + cells[1];

    const FramePtr input = MakePicture();
    std::string error;
    QVERIFY(!media::FilterChain::Create(text, testing::FormatOf(*input), AV_PIX_FMT_NONE, error));
    QVERIFY2(error.find("no live cell is registered at address " + strayAddress)
                 != std::string::npos,
             error.c_str());
    QVERIFY(error.find('\n') == std::string::npos);

    // Once registered, the same text builds.
    media::RegisterLiveCell(&stray);
    std::string unused;
    QVERIFY(media::FilterChain::Create(text, testing::FormatOf(*input), AV_PIX_FMT_NONE, unused));
    media::UnregisterLiveCell(&stray);
}

// A cell withdrawn (and freed) while a chain still runs is no longer read;
// the value it gave last stays in force. AddressSanitizer guards the "no
// longer read".
void LiveCells::withdrawnCellKeepsLastValue()
{
    auto cell = std::make_unique<std::atomic<int32_t>>(40);
    media::RegisterLiveCell(cell.get());
    const std::string text =
        "nativeeq=-60:0:" + std::to_string(media::LiveCellAddress(cell.get())) + ":0";
    const FramePtr input = MakePicture();
    const auto chain = testing::MakeChain(text, *input);
    QVERIFY(chain);

    const FramePtr expected = Expected(*input, 40, 0, 0, 0);
    const FramePtr live = testing::RunOne(*chain, *input);
    QVERIFY(live && SamePicture(*live, *expected));

    media::UnregisterLiveCell(cell.get());
    cell.reset();
    const FramePtr afterwards = testing::RunOne(*chain, *input);
    QVERIFY(afterwards && SamePicture(*afterwards, *expected));
}

// The cell is read once per frame: a frame filtered while another thread
// flips the value shows either the old or the new value throughout.
void LiveCells::eachFrameUsesOneValue()
{
    RegisteredCell brightness(20);
    const FramePtr input = MakePicture(0, 320, 240);
    const auto chain = testing::MakeChain("nativeeq=0:0:" + brightness.Address() + ":0", *input);
    QVERIFY(chain);
    const FramePtr low = Expected(*input, 20, 0, 0, 0);
    const FramePtr high = Expected(*input, 60, 0, 0, 0);

    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; !stop.load(); ++i)
            brightness.Set(i % 2 == 0 ? 60 : 20);
    });
    bool allWhole = true;
    for (int frame = 0; frame < 200 && allWhole; ++frame) {
        const FramePtr output = testing::RunOne(*chain, *input);
        allWhole = output && (SamePicture(*output, *low) || SamePicture(*output, *high));
    }
    stop = true;
    writer.join();
    QVERIFY(allWhole);
}

QTEST_GUILESS_MAIN(LiveCells)
#include "tst_LiveCells.moc"
