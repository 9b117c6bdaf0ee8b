// The pieces of the converter that decide timing and options on their own:
// the constant frame rate (which input frame fills which output tick) and the
// extra options text.
#include <QTest>

#include <vector>

#include "media/convert/ConstantFrameRate.h"
#include "media/convert/ExtOptions.h"

using media::ConstantFrameRate;

namespace {

// The input frame (its position in `pts`) shown at each output tick.
std::vector<int> Ticks(const std::vector<std::int64_t>& pts, std::int64_t lastDuration, AVRational rate,
                       std::int64_t maxTicks)
{
    ConstantFrameRate cfr(AVRational{1, 1000}, rate, maxTicks);
    std::vector<int> shown;
    std::int64_t expectedTick = 0;
    bool inOrder = true;
    const auto take = [&](const AVFrame& frame, std::int64_t tick) {
        inOrder &= tick == expectedTick++;
        shown.push_back(static_cast<int>(reinterpret_cast<std::intptr_t>(frame.opaque)));
        return true;
    };
    for (std::size_t i = 0; i < pts.size(); ++i) {
        media::FramePtr frame = media::MakeFrame();
        frame->pts = pts[i];
        frame->pkt_duration = i + 1 == pts.size() ? lastDuration : 0;
        frame->opaque = reinterpret_cast<void*>(static_cast<std::intptr_t>(i));
        cfr.Add(std::move(frame), take);
    }
    cfr.Finish(take);
    if (!inOrder)
        return {-1};
    return shown;
}

} // namespace

class ConvertPartsTest : public QObject {
    Q_OBJECT

private slots:
    void constantFrameRate_data()
    {
        QTest::addColumn<std::vector<std::int64_t>>("pts");
        QTest::addColumn<qint64>("lastDuration");
        QTest::addColumn<int>("fps");
        QTest::addColumn<qint64>("maxTicks");
        QTest::addColumn<std::vector<int>>("shown");

        QTest::newRow("same rate") << std::vector<std::int64_t>{0, 40, 80, 120} << qint64(40) << 25 << qint64(-1)
                                   << std::vector<int>{0, 1, 2, 3};
        QTest::newRow("half the rate drops every other frame")
            << std::vector<std::int64_t>{0, 20, 40, 60, 80, 100} << qint64(20) << 25 << qint64(-1)
            << std::vector<int>{0, 2, 4};
        QTest::newRow("double the rate repeats each frame")
            << std::vector<std::int64_t>{0, 40, 80} << qint64(40) << 50 << qint64(-1)
            << std::vector<int>{0, 0, 1, 1, 2, 2};
        QTest::newRow("a gap is filled with the frame before it")
            << std::vector<std::int64_t>{0, 40, 200} << qint64(40) << 25 << qint64(-1)
            << std::vector<int>{0, 1, 1, 1, 1, 2};
        QTest::newRow("a late first frame also fills the ticks before it")
            << std::vector<std::int64_t>{80, 120} << qint64(40) << 25 << qint64(-1) << std::vector<int>{0, 0, 0, 1};
        QTest::newRow("the limit cuts the last frame")
            << std::vector<std::int64_t>{0, 40, 80} << qint64(400) << 25 << qint64(5)
            << std::vector<int>{0, 1, 2, 2, 2};
        QTest::newRow("a last frame without duration shows once")
            << std::vector<std::int64_t>{0, 40} << qint64(0) << 25 << qint64(-1) << std::vector<int>{0, 1};
        QTest::newRow("a frame beginning between ticks shows from the next one")
            << std::vector<std::int64_t>{0, 10, 50} << qint64(40) << 25 << qint64(-1) << std::vector<int>{0, 1, 2};
        QTest::newRow("rates of the NTSC kind stay on their ticks")
            << std::vector<std::int64_t>{0, 33, 67, 100} << qint64(33) << 30 << qint64(-1)
            << std::vector<int>{0, 1, 2, 3};
        QTest::newRow("a single frame") << std::vector<std::int64_t>{0} << qint64(0) << 25 << qint64(-1)
                                        << std::vector<int>{0};
    }

    void constantFrameRate()
    {
        QFETCH(std::vector<std::int64_t>, pts);
        QFETCH(qint64, lastDuration);
        QFETCH(int, fps);
        QFETCH(qint64, maxTicks);
        QFETCH(std::vector<int>, shown);
        QCOMPARE(Ticks(pts, lastDuration, AVRational{fps, 1}, maxTicks), shown);
    }

    void extOptions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("options");

        QTest::newRow("empty") << "" << true << QStringList{};
        QTest::newRow("one") << "g=12" << true << QStringList{"g", "12"};
        QTest::newRow("separated by <CRLF>, blanks trimmed")
            << " g = 12 <CRLF>flags=+cgop<CRLF><CRLF>movflags=faststart" << true
            << QStringList{"g", "12", "flags", "+cgop", "movflags", "faststart"};
        QTest::newRow("real line breaks") << "g=12\r\nbf=0\n" << true << QStringList{"g", "12", "bf", "0"};
        QTest::newRow("a value with '='") << "x264-params=keyint=60:bframes=0" << true
                                          << QStringList{"x264-params", "keyint=60:bframes=0"};
        QTest::newRow("an empty value") << "tune=" << true << QStringList{"tune", ""};
        QTest::newRow("no '='") << "g=12<CRLF>fast" << false << QStringList{};
        QTest::newRow("no name") << "=12" << false << QStringList{};
    }

    void extOptions()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QStringList, options);
        std::vector<media::ExtOption> parsed;
        std::string error;
        QCOMPARE(media::ParseExtOptions(text.toStdString(), parsed, error), ok);
        if (!ok) {
            QVERIFY(!error.empty());
            return;
        }
        QStringList flat;
        for (const auto& [name, value] : parsed)
            flat << QString::fromStdString(name) << QString::fromStdString(value);
        QCOMPARE(flat, options);
    }
};


QTEST_APPLESS_MAIN(ConvertPartsTest)
#include "ConvertPartsTest.moc"
