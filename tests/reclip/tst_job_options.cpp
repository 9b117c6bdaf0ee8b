// The option records of a conversion job: the filter chain (adjustments,
// crop, pad, scale), the fitting arithmetic, the frame rate, the Xvid and
// DivX tags, the preset, the extra options, the trimmed part, the failures
// of the option block, and the settings as the events log lists them.
#include "reclip/JobOptions.h"

#include <QTest>

using reclip::Edges;
using reclip::JobSettings;

namespace {

// A 640 x 480 video, nothing cropped, to an MP4 profile of 320 x 180.
JobSettings Settings()
{
    // The pad width of the default chain follows from these numbers: 480 × 320 / 180 is 853.33, so
    // 107 pixels go on each side of 640, giving 854.
    JobSettings s;
    s.Profile.Title = "MP4 (H.264 + AAC)";
    s.Profile.FormatExt = ".mp4";
    s.Profile.VideoCodecName = "libx264";
    s.Profile.Width = "320";
    s.Profile.Height = "180";
    // Frame rates are given in thousandths, so "25000" ends up as the rate "25".
    s.Profile.FrameRate = "25000";
    s.Profile.VideoBitRate = "1000000";
    s.Profile.AudioCodecName = "aac";
    s.Profile.SampleRate = "44100";
    s.Profile.Channel = "2";
    s.Profile.AudioBitRate = "128000";
    s.ResultFolder = "results";
    s.VideoWidth = 640;
    s.VideoHeight = 480;
    s.CropWidth = 640;
    s.CropHeight = 480;
    s.TrimEnd_us = 30'000'000;
    return s;
}

// Both records of one job, filled together by a single FillJobOptions call.
struct Job {
    media::TInputOptions input;
    media::TOutputOptions output;
};

// Returns a filled copy; the failure tests call FillJobOptions directly instead, so they can
// inspect what was filled before the throw.
Job Fill(const JobSettings& settings)
{
    Job job;
    reclip::FillJobOptions(settings, job.input, job.output);
    return job;
}

// A change to the standard settings, one per table row.
using Change = std::function<void(JobSettings&)>;

} // namespace

// Registering the std::function type lets a change serve as a QTest data column.
Q_DECLARE_METATYPE(Change)

class JobOptionsTest : public QObject {
    Q_OBJECT
private slots:
    void filterChain_data();
    void filterChain();
    void fitting_data();
    void fitting();
    void fittingWithoutAShapeFails_data();
    void fittingWithoutAShapeFails();
    void frameRate_data();
    void frameRate();
    void tags_data();
    void tags();
    void recordsOfTheJob();
    void notANumberStopsTheBlockWhereItStands_data();
    void notANumberStopsTheBlockWhereItStands();
    void logLinesListEverySettingInOrder();
};

void JobOptionsTest::filterChain_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("chain");

    // Fitting 640 x 480 into 16:9 adds 107 pixels on both sides, so the 854 x 480 pad is then
    // scaled to 320 x 180.
    QTest::newRow("wider target: side bars")
        << Change([](JobSettings&) {}) << "pad=854:480:107:0:black,scale=320:180";
    // A square target gives 640 x 640: (640 − 480) / 2 = 80 pixels above and below.
    QTest::newRow("square target: top and bottom bands")
        << Change([](JobSettings& s) { s.Profile.Width = s.Profile.Height = "320"; })
        << "pad=640:640:0:80:black,scale=320:320";
    QTest::newRow("same shape: scale alone")
        << Change([](JobSettings& s) { s.Profile.Width = "320", s.Profile.Height = "240"; }) << "scale=320:240";
    // 480 × 16 / 9 is 853.33; (853.33 − 630) / 2 = 111.67 rounds to 112, so the padded width is
    // 630 + 224 = 854.
    QTest::newRow("crop 10 px on the left comes first")
        << Change([](JobSettings& s) { s.CropLeft = 10, s.CropWidth = 630; })
        << "crop=630:480:10:0,pad=854:480:112:0:black,scale=320:180";
    // 440 × 16 / 9 is 782.2; (782.2 − 600) / 2 = 91.1 gives 91, so the padded width is 600 + 182 =
    // 782.
    QTest::newRow("crop on all sides")
        << Change([](JobSettings& s) { s.CropLeft = 20, s.CropTop = 10, s.CropWidth = 600, s.CropHeight = 440; })
        << "crop=600:440:20:10,pad=782:440:91:0:black,scale=320:180";
    // The eq filter carries brightness and then contrast, and in these rows it appears only when
    // brightness is nonzero.
    QTest::newRow("brightness with its contrast")
        << Change([](JobSettings& s) { s.Brightness = 5, s.Contrast = 0; })
        << "nativeeq=5:0,pad=854:480:107:0:black,scale=320:180";
    QTest::newRow("contrast alone adds nothing")
        << Change([](JobSettings& s) { s.Contrast = 30; }) << "pad=854:480:107:0:black,scale=320:180";
    // Saturation goes in the hue filter's second place, after a hue of 0.
    QTest::newRow("saturation")
        << Change([](JobSettings& s) { s.Saturation = -20; }) << "nativehue=0:-20,pad=854:480:107:0:black,scale=320:180";
    // The fixed order is eq, hue, crop, pad and scale, whichever settings are present.
    QTest::newRow("all in order")
        << Change([](JobSettings& s) {
               s.Brightness = -7, s.Contrast = 12, s.Saturation = 40, s.CropLeft = 10, s.CropWidth = 630;
           })
        << "nativeeq=-7:12,nativehue=0:40,crop=630:480:10:0,pad=854:480:112:0:black,scale=320:180";
    // Width and height of −1 form a ratio of 1, so the chain pads to a square exactly as for the
    // 320 x 320 target.
    QTest::newRow("no frame size chosen")
        << Change([](JobSettings& s) { s.Profile.Width = s.Profile.Height = "-1"; })
        << "pad=640:640:0:80:black,scale=-1:-1";
    // A width of −1 with a height of 180 gives a negative ratio and negative bands, so the pad is
    // left out and only the scale stays.
    QTest::newRow("width unset: negative bands give no pad")
        << Change([](JobSettings& s) { s.Profile.Width = "-1"; }) << "scale=-1:180";
}

void JobOptionsTest::filterChain()
{
    QFETCH(Change, change);
    QFETCH(QString, chain);
    JobSettings settings = Settings();
    change(settings);
    const Job job = Fill(settings);
    QCOMPARE(job.output.VideoFilters, chain);
    // The size reaches the output only through the scale filter; FrameSize stays empty.
    QCOMPARE(job.output.FrameSize, QString());
}

void JobOptionsTest::fitting_data()
{
    QTest::addColumn<int>("tw");
    QTest::addColumn<int>("th");
    QTest::addColumn<int>("cw");
    QTest::addColumn<int>("ch");
    QTest::addColumn<Edges>("padding");

    // Edges read Left, Top, Right, Bottom, the order the failure message prints them.
    QTest::newRow("16:9 from 4:3") << 320 << 180 << 640 << 480 << Edges{107, 0, 107, 0};
    QTest::newRow("1:1 from 4:3") << 320 << 320 << 640 << 480 << Edges{0, 80, 0, 80};
    // 1280 × 3 / 4 is 960 rows, so (960 − 720) / 2 = 120 rows go above and below.
    QTest::newRow("4:3 from 16:9") << 640 << 480 << 1280 << 720 << Edges{0, 120, 0, 120};
    // Matching shapes give all four edges as 0.
    QTest::newRow("same shape") << 320 << 240 << 640 << 480 << Edges{};
    // Sides of 2.5 and 3.5 pixels: ties go to the even neighbour.
    QTest::newRow("tie down to even") << 9 << 2 << 4 << 2 << Edges{2, 0, 2, 0};
    // Width 2 × 11 / 2 = 11, and (11 − 4) / 2 = 3.5 goes to 4; the row above gives (9 − 4) / 2 =
    // 2.5, which goes to 2.
    QTest::newRow("tie up to even") << 11 << 2 << 4 << 2 << Edges{4, 0, 4, 0};
}

void JobOptionsTest::fitting()
{
    QFETCH(int, tw);
    QFETCH(int, th);
    QFETCH(int, cw);
    QFETCH(int, ch);
    QFETCH(Edges, padding);
    const Edges got = reclip::Fitting(tw, th, cw, ch);
    QVERIFY2(got == padding, qPrintable(QString("%1 %2 %3 %4").arg(got.Left).arg(got.Top).arg(got.Right).arg(got.Bottom)));
}

void JobOptionsTest::fittingWithoutAShapeFails_data()
{
    QTest::addColumn<int>("tw");
    QTest::addColumn<int>("th");
    QTest::addColumn<int>("cw");
    QTest::addColumn<int>("ch");
    // A zero height on either side, or a crop of nothing, leaves no shape to fit, and Fitting
    // throws FittingError.
    QTest::newRow("target height 0") << 320 << 0 << 640 << 480;
    QTest::newRow("cropped to nothing") << 320 << 180 << 0 << 0;
    QTest::newRow("cropped height 0") << 320 << 180 << 640 << 0;
}

void JobOptionsTest::fittingWithoutAShapeFails()
{
    QFETCH(int, tw);
    QFETCH(int, th);
    QFETCH(int, cw);
    QFETCH(int, ch);
    QVERIFY_THROWS_EXCEPTION(reclip::FittingError, reclip::Fitting(tw, th, cw, ch));
}

void JobOptionsTest::frameRate_data()
{
    QTest::addColumn<QString>("thousandths");
    QTest::addColumn<QString>("rate");
    // Thousandths are divided by 1000 and rounded: 29970 gives 29.97, which becomes 30.
    QTest::newRow("29970") << "29970" << "30";
    QTest::newRow("25000") << "25000" << "25";
    // 12.5 and 13.5 round half to even, to 12 and 14.
    QTest::newRow("12500 ties to even") << "12500" << "12";
    QTest::newRow("13500 ties to even") << "13500" << "14";
    QTest::newRow("23976") << "23976" << "24";
    // 0.499 rounds to 0, and no minimum of 1 is applied.
    QTest::newRow("499") << "499" << "0";
}

void JobOptionsTest::frameRate()
{
    QFETCH(QString, thousandths);
    QFETCH(QString, rate);
    JobSettings settings = Settings();
    settings.Profile.FrameRate = thousandths;
    QCOMPARE(Fill(settings).output.FrameRate, rate);
}

void JobOptionsTest::tags_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("preset");

    const auto xvid = [](JobSettings& s) { s.Profile.Title = "AVI Xvid + MP3", s.Profile.VideoCodecName = "libxvid"; };
    // The preset is set only when the codec is exactly "libx264"; the last row shows that
    // "LIBX264" gets none.
    QTest::newRow("H.264 gets its preset") << Change([](JobSettings&) {}) << "libx264" << "" << "libx264-default";
    // The title is matched in any letter case and gives the tag "DIVX", while the profile's codec
    // passes through unchanged.
    QTest::newRow("DivX in any case")
        << Change([](JobSettings& s) { s.Profile.Title = "AVI dIvX", s.Profile.VideoCodecName = "mpeg4"; })
        << "mpeg4" << "DIVX" << "";
    QTest::newRow("Xvid uncropped stays Xvid") << Change(xvid) << "libxvid" << "" << "";
    // Any crop of an Xvid profile switches the codec to mpeg4 with the tag "XVID".
    QTest::newRow("Xvid cropped is tagged MPEG-4")
        << Change([xvid](JobSettings& s) { xvid(s), s.CropTop = 4, s.CropHeight = 476; }) << "mpeg4" << "XVID" << "";
    // Only the width is reduced, with the left edge at 0, and that counts as cropped too.
    QTest::newRow("Xvid cropped at the right edge only")
        << Change([xvid](JobSettings& s) { xvid(s), s.CropWidth = 600; }) << "mpeg4" << "XVID" << "";
    // The Xvid rule is checked ahead of the DivX title, so the tag stays "XVID".
    QTest::newRow("DivX title with cropped Xvid: the Xvid tag wins")
        << Change([xvid](JobSettings& s) { xvid(s), s.Profile.Title = "DivX", s.CropLeft = 2, s.CropWidth = 638; })
        << "mpeg4" << "XVID" << "";
    QTest::newRow("preset only for libx264 by name")
        << Change([](JobSettings& s) { s.Profile.VideoCodecName = "LIBX264"; }) << "LIBX264" << "" << "";
}

void JobOptionsTest::tags()
{
    QFETCH(Change, change);
    QFETCH(QString, codec);
    QFETCH(QString, tag);
    QFETCH(QString, preset);
    JobSettings settings = Settings();
    change(settings);
    const Job job = Fill(settings);
    QCOMPARE(job.output.VideoCodec, codec);
    QCOMPARE(job.output.VideoTag, tag);
    QCOMPARE(job.output.VideoPreset, preset);
}

void JobOptionsTest::recordsOfTheJob()
{
    JobSettings settings = Settings();
    settings.TrimStart_us = 10'000'000;
    settings.TrimEnd_us = 25'000'000;
    settings.Profile.ExtraParam = "g=50<CRLF>bf=0";
    const Job job = Fill(settings);

    // The seek to the trim start goes on the input, so the output starts from kNoTime and carries
    // only the length: 25 s − 10 s = 15 s.
    QCOMPARE(job.input.TimeStart, qint64(10'000'000));
    QCOMPARE(job.output.TimeLength, qint64(15'000'000));
    QCOMPARE(job.output.TimeStart, media::kNoTime);
    QCOMPARE(job.output.Info.TimeStamp, qint64(0));
    // The result path is the folder, then "/out", then the extension.
    QCOMPARE(job.output.FileName, QString("results/out.mp4"));
    QCOMPARE(job.output.FileExt, QString(".mp4"));
    QCOMPARE(job.output.VideoBitrate, 1000000);
    QCOMPARE(job.output.AudioCodec, QString("aac"));
    QCOMPARE(job.output.AudioChannels, 2);
    QCOMPARE(job.output.AudioSampleRate, 44100);
    QCOMPARE(job.output.AudioBitrate, 128000);
    // ExtraParam is copied verbatim, separator text included; it is not split here.
    QCOMPARE(job.output.ExtOptions, QString("g=50<CRLF>bf=0"));
    // What the job does not set keeps the defaults.
    QCOMPARE(job.output.AudioVolume, -1);
    QCOMPARE(job.output.DisableAudio, false);
    QCOMPARE(job.input.FileName, QString());
}

void JobOptionsTest::notANumberStopsTheBlockWhereItStands_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("videoCodec");
    QTest::addColumn<QString>("frameRate");
    QTest::addColumn<QString>("audioCodec");
    QTest::addColumn<QString>("filters");

    // In these rows the video codec is already set when the failure comes, and neither the frame
    // rate nor anything after it is set.
    QTest::newRow("video bitrate")
        << Change([](JobSettings& s) { s.Profile.VideoBitRate = "1M"; }) << "libx264" << "" << "" << "";
    QTest::newRow("frame rate")
        << Change([](JobSettings& s) { s.Profile.FrameRate = "29.97"; }) << "libx264" << "" << "" << "";
    QTest::newRow("empty frame rate")
        << Change([](JobSettings& s) { s.Profile.FrameRate = ""; }) << "libx264" << "" << "" << "";
    // Bad channels fail after the frame rate and the audio codec are filled, but before the filter
    // chain is built.
    QTest::newRow("channels")
        << Change([](JobSettings& s) { s.Profile.Channel = "Stereo"; }) << "libx264" << "25" << "aac" << "";
    // The extension is joined into the result's path: nothing is filled
    // from a profile whose extension could name a file elsewhere.
    for (const char* ext : {"/../../x", ".mp4/../../x", ".", "", "mp4", ".m p4", ".mp4\\x"}) {
        // Slashes, a backslash, a lone dot, empty text, a missing leading dot or a space all fail
        // before any field is filled.
        QTest::addRow("extension \"%s\"", ext)
            << Change([ext](JobSettings& s) { s.Profile.FormatExt = QString::fromLatin1(ext); }) << "" << "" << ""
            << "";
    }
    // The adjustment filters are already in the chain when the width fails to parse, so they
    // remain and no crop, pad or scale follows.
    QTest::newRow("width, after the adjustments")
        << Change([](JobSettings& s) { s.Profile.Width = "x", s.Saturation = 3; })
        << "libx264" << "25" << "aac" << "nativehue=0:3";
}

void JobOptionsTest::notANumberStopsTheBlockWhereItStands()
{
    QFETCH(Change, change);
    QFETCH(QString, videoCodec);
    QFETCH(QString, frameRate);
    QFETCH(QString, audioCodec);
    QFETCH(QString, filters);
    JobSettings settings = Settings();
    change(settings);
    // Declared outside the throwing call so the partly filled records can still be read after the
    // exception.
    Job job;
    QVERIFY_THROWS_EXCEPTION(reclip::JobOptionError, reclip::FillJobOptions(settings, job.input, job.output));
    QCOMPARE(job.output.VideoCodec, videoCodec);
    QCOMPARE(job.output.FrameRate, frameRate);
    QCOMPARE(job.output.AudioCodec, audioCodec);
    QCOMPARE(job.output.VideoFilters, filters);
    // In every row the trim length keeps its default kNoTime, since the failure comes before the
    // length is filled.
    QCOMPARE(job.output.TimeLength, media::kNoTime);
}

void JobOptionsTest::logLinesListEverySettingInOrder()
{
    JobSettings settings = Settings();
    settings.TrimStart_us = 2'000'000;
    settings.TrimEnd_us = 5'000'000;
    const Job job = Fill(settings);
    // Thirty output fields in a fixed order, each as "    Name = value"; numbers left unset show
    // −1.
    const QStringList want{
        "    AudioCodec = aac",
        "    AudioPreset = ",
        "    DisableAudio = 0",
        "    AudioVolume = -1",
        "    AudioChannels = 2",
        "    AudioSampleRate = 44100",
        "    AudioBitrate = 128000",
        "    AudioSyncMethod = -1",
        "    VideoCodec = libx264",
        "    VideoPreset = libx264-default",
        "    DisableVideo = 0",
        "    FrameRate = 25",
        "    FrameSize = ",
        "    FrameAspectRatio = ",
        "    VideoBitrate = 1000000",
        "    VideoMaxRate = -1",
        "    VideoMinRate = -1",
        "    VideoBitRateTolerance = -1",
        "    VideoBufSize = -1",
        "    VideoSyncMethod = -1",
        "    VideoFilters = pad=854:480:107:0:black,scale=320:180",
        "    VideoLanguage = ",
        "    SubtitleCodec = ",
        "    SubtitlePreset = ",
        "    DisableSubtitle = 0",
        "    SubtitleLanguage = ",
        "    TimeStart = -9223372036854775808",
        "    TimeLength = 3000000",
        "    Join = 0",
        "    ExtOptions = ",
    };
    // TimeStart prints kNoTime as the smallest 64-bit integer, and TimeLength is 5 s − 2 s =
    // 3000000 µs.
    QCOMPARE(reclip::JobLogLines(job.output), want);

    media::TOutputOptions switches;
    // Default records with all four switches turned on, to see how true is printed.
    switches.DisableAudio = switches.DisableVideo = switches.DisableSubtitle = switches.Join = true;
    const QStringList lines = reclip::JobLogLines(switches);
    // True prints as −1 and false as 0; indexes 2, 10, 24 and 28 are those switches' places in the
    // list above.
    QCOMPARE(lines[2], QString("    DisableAudio = -1"));
    QCOMPARE(lines[10], QString("    DisableVideo = -1"));
    QCOMPARE(lines[24], QString("    DisableSubtitle = -1"));
    QCOMPARE(lines[28], QString("    Join = -1"));
}

QTEST_GUILESS_MAIN(JobOptionsTest)
#include "tst_job_options.moc"
