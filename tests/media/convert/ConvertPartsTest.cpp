// The pieces of the converter that decide timing and options on their own:
// the constant frame rate (which input frame fills which output tick), the
// extra options text and the options in it that name files, and the filters
// that turn a stored picture into the one a player shows (the same turn as
// the player's own).
#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "media/convert/ConstantFrameRate.h"
#include "media/convert/ExtOptions.h"
#include "media/convert/UprightPicture.h"
#include "media/engine/PictureRotation.h"
#include "media/filters/FilterChain.h"

extern "C" {
#include <libavutil/display.h>
}

using media::ConstantFrameRate;

namespace {

// The input frame (its position in `pts`) shown at each output tick.
std::vector<int> Ticks(const std::vector<std::int64_t>& pts, std::int64_t lastDuration, AVRational rate,
                       std::int64_t maxTicks)
{
    // Input times are in milliseconds (time base 1/1000), so each pts below is a millisecond
    // offset. The output rate is the given frames per second, and maxTicks caps how many ticks are
    // emitted (the rows pass -1 when there is no cap).
    ConstantFrameRate cfr(AVRational{1, 1000}, rate, maxTicks);
    std::vector<int> shown;
    std::int64_t expectedTick = 0;
    bool inOrder = true;
    // Receives each output tick. It records which input frame filled the tick and checks that
    // ticks arrive as 0, 1, 2 and so on with none skipped or repeated. It accepts every frame.
    const auto take = [&](const AVFrame& frame, std::int64_t tick) {
        inOrder &= tick == expectedTick++;
        // The frame's opaque pointer carries its index in `pts`, set below, so the result lists
        // input positions rather than times.
        shown.push_back(static_cast<int>(reinterpret_cast<std::intptr_t>(frame.opaque)));
        return true;
    };
    for (std::size_t i = 0; i < pts.size(); ++i) {
        media::FramePtr frame = media::MakeFrame();
        frame->pts = pts[i];
        // Only the last frame gets a duration. Every earlier frame's extent is known only from the
        // next frame's pts, so ConstantFrameRate has to hold a frame until its successor arrives.
        frame->pkt_duration = i + 1 == pts.size() ? lastDuration : 0;
        frame->opaque = reinterpret_cast<void*>(static_cast<std::intptr_t>(i));
        cfr.Add(std::move(frame), take);
    }
    // Finish drains the held last frame. It fills ticks up to the end of its duration or up to
    // maxTicks, whichever comes first.
    cfr.Finish(take);
    // No expected row contains -1, so a tick out of order shows up as a mismatch rather than
    // passing silently.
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

        // At 25 fps a tick lasts 40 ms, the same as the input spacing, so each frame fills exactly
        // one tick.
        QTest::newRow("same rate") << std::vector<std::int64_t>{0, 40, 80, 120} << qint64(40) << 25 << qint64(-1)
                                   << std::vector<int>{0, 1, 2, 3};
        // The ticks fall at 0, 40 and 80 ms, which hit frames 0, 2 and 4. Frame 5 starts at 100
        // and ends at 120, which is before the next tick.
        QTest::newRow("half the rate drops every other frame")
            << std::vector<std::int64_t>{0, 20, 40, 60, 80, 100} << qint64(20) << 25 << qint64(-1)
            << std::vector<int>{0, 2, 4};
        // At 50 fps the ticks are 20 ms apart. Each 40 ms frame covers two ticks, and the last
        // ends at 120, giving six ticks.
        QTest::newRow("double the rate repeats each frame")
            << std::vector<std::int64_t>{0, 40, 80} << qint64(40) << 50 << qint64(-1)
            << std::vector<int>{0, 0, 1, 1, 2, 2};
        // Frame 1 starts at 40 and the next frame comes at 200. Ticks 40, 80, 120 and 160 all show
        // frame 1, then tick 200 shows frame 2, which ends at 240.
        QTest::newRow("a gap is filled with the frame before it")
            << std::vector<std::int64_t>{0, 40, 200} << qint64(40) << 25 << qint64(-1)
            << std::vector<int>{0, 1, 1, 1, 1, 2};
        // Frame 0 starts at 80 but still fills ticks 0, 40 and 80. Frame 1 fills tick 120.
        QTest::newRow("a late first frame also fills the ticks before it")
            << std::vector<std::int64_t>{80, 120} << qint64(40) << 25 << qint64(-1) << std::vector<int>{0, 0, 0, 1};
        // The 400 ms duration would carry frame 2 from 80 to 480 ms, but maxTicks stops the output
        // after five ticks (0 to 160 ms).
        QTest::newRow("the limit cuts the last frame")
            << std::vector<std::int64_t>{0, 40, 80} << qint64(400) << 25 << qint64(5)
            << std::vector<int>{0, 1, 2, 2, 2};
        // With zero duration, the last frame still gets the one tick at which it starts.
        QTest::newRow("a last frame without duration shows once")
            << std::vector<std::int64_t>{0, 40} << qint64(0) << 25 << qint64(-1) << std::vector<int>{0, 1};
        // Frame 1 starts at 10, after tick 0 has already been given to frame 0, so it shows at
        // tick 40. Frame 2 starts at 50 and ends at 90, so it takes tick 80 only.
        QTest::newRow("a frame beginning between ticks shows from the next one")
            << std::vector<std::int64_t>{0, 10, 50} << qint64(40) << 25 << qint64(-1) << std::vector<int>{0, 1, 2};
        // A 30 fps tick lasts 33.33 ms, and whole-millisecond times such as 33 and 67 still land
        // on ticks 1 and 2.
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
        // The frame rate is passed as the fraction fps/1.
        QCOMPARE(Ticks(pts, lastDuration, AVRational{fps, 1}, maxTicks), shown);
    }

    void extOptions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("options");

        QTest::newRow("empty") << "" << true << QStringList{};
        QTest::newRow("one") << "g=12" << true << QStringList{"g", "12"};
        // The literal text <CRLF> separates entries. Blanks around names and values are trimmed,
        // and empty entries are dropped.
        QTest::newRow("separated by <CRLF>, blanks trimmed")
            << " g = 12 <CRLF>flags=+cgop<CRLF><CRLF>movflags=faststart" << true
            << QStringList{"g", "12", "flags", "+cgop", "movflags", "faststart"};
        QTest::newRow("real line breaks") << "g=12\r\nbf=0\n" << true << QStringList{"g", "12", "bf", "0"};
        // Only the first '=' splits the name from the value; the rest belongs to the value.
        QTest::newRow("a value with '='") << "x264-params=keyint=60:bframes=0" << true
                                          << QStringList{"x264-params", "keyint=60:bframes=0"};
        QTest::newRow("an empty value") << "tune=" << true << QStringList{"tune", ""};
        // One bad entry fails the whole text, even though the entry before it was valid.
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
        // When parsing fails, only the non-empty error is checked; the contents of `parsed` are
        // not.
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

    void optionsNamingFiles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named"); // empty: accepted

        QTest::newRow("encoder settings") << "g=12<CRLF>profile=high<CRLF>preset=fast<CRLF>movflags=faststart" << "";
        // Keys inside an x264-params value are checked one by one, so parameters that name no file
        // pass.
        QTest::newRow("x264 parameters without files") << "x264-params=keyint=60:direct=auto:psnr=1" << "";
        QTest::newRow("x264 picture dump") << "x264-params=keyint=60:dump-yuv=raw.yuv" << "dump-yuv";
        QTest::newRow("x264 statistics") << "x264-params=stats=x.log" << "stats";
        QTest::newRow("x264 quantiser file") << "x264opts=qpfile=q.txt" << "qpfile";
        QTest::newRow("x265 csv") << "x265-params=csv=a.csv" << "csv";
        QTest::newRow("x265 analysis") << "x265-params=analysis-save=a.dat" << "analysis-save";
        QTest::newRow("pass log") << "passlogfile=pass" << "passlogfile";
        QTest::newRow("encoder statistics") << "stats=stats.log" << "stats";
        QTest::newRow("segment list") << "segment_list=list.m3u8" << "segment_list";
        // Names are matched regardless of case, and the error quotes the key as it was written.
        QTest::newRow("upper case") << "X264-Params=Dump-YUV=raw.yuv" << "Dump-YUV";
    }

    // Options that would have an encoder or muxer write or read a file of
    // their own choosing are refused by name.
    void optionsNamingFiles()
    {
        QFETCH(QString, text);
        QFETCH(QString, named);
        std::vector<media::ExtOption> options;
        std::string error;
        QVERIFY(media::ParseExtOptions(text.toStdString(), options, error));
        // Returns true when every option is accepted. On refusal, the error names the offending
        // key in double quotes.
        const bool accepted = media::RefuseOptionsNamingFiles(options, error);
        QCOMPARE(accepted, named.isEmpty());
        if (!accepted)
            QVERIFY2(QString::fromStdString(error).contains("\"" + named + "\""), error.c_str());
    }

    void uprightFilters_data()
    {
        // The matrix as av_display_rotation_set makes it (NaN: no matrix),
        // then mirrored left to right by av_display_matrix_flip.
        QTest::addColumn<double>("clockwise_deg");
        QTest::addColumn<bool>("mirror");
        QTest::addColumn<QString>("sampleAspect");
        QTest::addColumn<QString>("filters");

        const double none = std::numeric_limits<double>::quiet_NaN();
        // NaN stands for a stream with no display matrix; PictureTurnOf is then given nullptr.
        QTest::newRow("no matrix, square pixels") << none << false << "1:1" << "";
        QTest::newRow("no turn") << 0.0 << false << "1:1" << "";
        QTest::newRow("a quarter clockwise") << 90.0 << false << "1:1" << "transpose=clock";
        QTest::newRow("a quarter counter-clockwise") << -90.0 << false << "1:1" << "transpose=cclock";
        QTest::newRow("half a turn") << 180.0 << false << "1:1" << "hflip,vflip";
        // An angle near a quarter turn is rounded to the nearest quarter.
        QTest::newRow("nearly a quarter snaps") << 88.0 << false << "1:1" << "transpose=clock";
        QTest::newRow("mirrored") << 0.0 << true << "1:1" << "hflip";
        // The turn is applied before the mirror.
        QTest::newRow("a quarter counter-clockwise, mirrored") << -90.0 << true << "1:1" << "transpose=cclock,hflip";
        // A half turn is hflip plus vflip, and the mirror's own hflip cancels the first, leaving
        // vflip.
        QTest::newRow("half a turn, mirrored") << 180.0 << true << "1:1" << "vflip";
        // 320 × 4/3 = 426.67 is rounded to 427, the 240 height is kept, and setsar marks the
        // pixels as square.
        QTest::newRow("wide pixels") << none << false << "4:3" << "scale=427:240,setsar=1";
        // 320 × 8/9 = 284.44 is rounded to 284. The scale comes before the transpose, so it works
        // on the stored orientation.
        QTest::newRow("narrow pixels, turned")
            << 90.0 << false << "8:9" << "scale=284:240,setsar=1,transpose=clock";
    }

    // A 320 x 240 stored picture: stretched to square pixels (height kept),
    // then turned and mirrored as the display matrix says.
    void uprightFilters()
    {
        QFETCH(double, clockwise_deg);
        QFETCH(bool, mirror);
        QFETCH(QString, sampleAspect);
        QFETCH(QString, filters);
        std::int32_t matrix[9];
        // In the NaN case the matrix is still filled, but it goes unused at the PictureTurnOf
        // call.
        av_display_rotation_set(matrix, std::isnan(clockwise_deg) ? 0.0 : clockwise_deg);
        av_display_matrix_flip(matrix, mirror ? 1 : 0, 0);
        const media::PictureTurn turn = media::PictureTurnOf(std::isnan(clockwise_deg) ? nullptr : matrix);
        const QStringList aspect = sampleAspect.split(':');
        QCOMPARE(QString::fromStdString(
                     media::UprightFilterText(320, 240, aspect[0].toInt(), aspect[1].toInt(), turn)),
                 filters);
    }

    void playerTurnsAsTheConverterDoes_data()
    {
        QTest::addColumn<int>("clockwise_deg");
        QTest::addColumn<bool>("mirrored");
        for (const int turn : {0, 90, 180, 270})
            for (const bool mirrored : {false, true})
                QTest::newRow(qPrintable(QString("%1%2").arg(turn).arg(mirrored ? ", mirrored" : "")))
                    << turn << mirrored;
    }

    // A 5 x 3 picture whose every pixel differs, turned by the player and by
    // the converter's filter text: the same picture comes out.
    void playerTurnsAsTheConverterDoes()
    {
        QFETCH(int, clockwise_deg);
        QFETCH(bool, mirrored);
        // Builds the turn directly from the mirror flag and clockwise degrees, with no display
        // matrix.
        const media::PictureTurn turn{mirrored, clockwise_deg};
        constexpr int kWidth = 5;
        // A picture wider than it is tall makes a quarter turn visible in the swapped width and
        // height.
        constexpr int kHeight = 3;
        media::PicturePool pool;
        std::shared_ptr<media::Picture> stored = pool.Allocate(kWidth, kHeight);
        QVERIFY(stored);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Four bytes per pixel in BGRA order. The first byte encodes x and the second
                // encodes y, so every pixel is distinct and any misplacement is caught.
                std::uint8_t* pixel = stored->Row(y) + 4 * x;
                pixel[0] = static_cast<std::uint8_t>(10 * x);
                pixel[1] = static_cast<std::uint8_t>(100 + 10 * y);
                pixel[2] = 7;
                pixel[3] = 255;
            }
        media::PicturePool turnedPool;
        const std::shared_ptr<media::Picture> shown = media::TurnPicture(stored, turn, turnedPool);
        QVERIFY(shown);

        // A 1:1 sample aspect means the filter text holds only the turn, with no scale.
        const std::string text = media::UprightFilterText(kWidth, kHeight, 1, 1, turn);
        media::FramePtr frame = media::MakeFrame();
        frame->width = kWidth;
        frame->height = kHeight;
        frame->format = AV_PIX_FMT_BGRA;
        frame->pts = 0;
        QCOMPARE(av_frame_get_buffer(frame.get(), 0), 0);
        // Rows are copied one at a time because the frame's linesize may be wider than 4 × width.
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(frame->data[0] + y * frame->linesize[0], stored->Row(y), 4 * kWidth);
        media::FramePtr converted = media::MakeFrame();
        // No turn gives empty filter text, and the frame is then used as it is.
        if (text.empty()) {
            QVERIFY(av_frame_ref(converted.get(), frame.get()) == 0);
        } else {
            media::VideoFrameFormat input;
            input.width = kWidth;
            input.height = kHeight;
            input.pixelFormat = AV_PIX_FMT_BGRA;
            input.timeBase = AVRational{1, 25};
            std::string error;
            auto chain = media::FilterChain::Create(text, input, AV_PIX_FMT_BGRA, error);
            QVERIFY2(chain, error.c_str());
            QVERIFY2(chain->Push(frame.get(), error), error.c_str());
            // Pushing nullptr ends the input, which lets the chain release the filtered frame for
            // the Pull below.
            QVERIFY2(chain->Push(nullptr, error), error.c_str());
            QVERIFY2(chain->Pull(converted.get(), error) == media::PullResult::Frame, error.c_str());
        }

        QCOMPARE(QSize(shown->width, shown->height), QSize(converted->width, converted->height));
        for (int y = 0; y < shown->height; ++y)
            QVERIFY2(std::memcmp(shown->Row(y), converted->data[0] + y * converted->linesize[0],
                                 4 * static_cast<std::size_t>(shown->width)) == 0,
                     qPrintable(QString("row %1 differs").arg(y)));
    }
};


// Nothing here needs an application object, so the tests run without one.
QTEST_APPLESS_MAIN(ConvertPartsTest)
#include "ConvertPartsTest.moc"
