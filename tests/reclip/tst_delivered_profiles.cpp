// The Formats.dat that ships beside reclip: its form, the profiles it must
// offer, and every value of every choice list converting a short clip
// through the conversion engine with the job's own options, read back by
// `ffprobe`.
#include "FfprobeStreams.h"
#include "MediaClip.h"
#include "media/ffplayer/TFFEncoder.h"
#include "media/ffplayer/TFFPlayer.h"
#include "reclip/ChoiceList.h"
#include "reclip/Decryptor.h"
#include "reclip/JobOptions.h"
#include "reclip/ProfileLine.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using reclip::TFormat;

namespace {

// The path is fixed at build time through VANTOREL_BIN_DIR, so every slot reads the very file
// placed beside the program's binaries.
QString DeliveredFile() { return QStringLiteral(VANTOREL_BIN_DIR "/vantorel-flv-profiles/Formats.dat"); }

reclip::TFormats ReadDelivered()
{
    // Profiles keep the order of their lines in the file, which offersTheProfilesOfTheProgram
    // relies on when it takes the front entry as the FLV profile.
    reclip::TFormats profiles;
    for (const QString& line : reclip::ProfileLinesOf(reclip::ReadInvertedFile(DeliveredFile()))) {
        // emplace_back returns a reference to the newly appended TFormat, so each line is parsed
        // straight into its own fresh entry at the end of the list.
        reclip::ParseProfileLine(line, profiles.emplace_back());
    }
    return profiles;
}

// Returns a pointer into `profiles`, so it stays valid only while that vector is unchanged; the
// first match in file order wins, and nullptr means no profile matched.
const TFormat* FindProfile(const reclip::TFormats& profiles, const std::function<bool(const TFormat&)>& match)
{
    for (const TFormat& p : profiles) {
        if (match(p)) {
            return &p;
        }
    }
    return nullptr;
}

bool IsPositiveNumber(const QString& text)
{
    // Qt's toInt gives 0 for text it cannot convert, so overflowing text fails the > 0 test; a
    // leading '+' is refused outright: "44100" passes, "0" and "+5" fail.
    return reclip::IsDecimalInteger(text) && text.toInt() > 0 && !text.startsWith(u'+');
}

// The FFmpeg codec an encoder writes.
QString CodecOf(const QString& encoder)
{
    // Maps an encoder name to the codec name ffprobe reports for its stream, e.g. "libx264" to
    // "h264" and "flv" to "flv1"; built once on first use.
    static const QHash<QString, QString> codecs{{"flv", "flv1"},       {"libx264", "h264"},  {"libxvid", "mpeg4"},
                                                {"mpeg4", "mpeg4"},    {"wmv2", "wmv2"},     {"mpeg2video", "mpeg2video"},
                                                {"h263", "h263"},      {"libvpx", "vp8"},    {"libmp3lame", "mp3"},
                                                {"aac", "aac"},        {"wmav2", "wmav2"},   {"mp2", "mp2"},
                                                {"libvorbis", "vorbis"}};
    // An encoder with no entry falls back to its own name, so an encoder whose codec has the same
    // name would need no entry.
    return codecs.value(encoder, encoder);
}

// Converts the first half second of `source` (320 x 240) as a job of
// profile `p` would; empty text on success, else what went wrong.
QString Convert(const TFormat& p, const QString& source, const QString& folder)
{
    reclip::JobSettings settings;
    settings.Profile = p;
    settings.ResultFolder = folder;
    // The width and height match the 320 x 240 clip built in everyChoiceConverts, and an equal
    // crop means nothing is cut away.
    settings.VideoWidth = settings.CropWidth = 320;
    settings.VideoHeight = settings.CropHeight = 240;
    // With the start left at its default, the end at 500000 µs limits the job to the clip's first
    // half second.
    settings.TrimEnd_us = 500000;
    media::TInputOptions input;
    media::TOutputOptions output;
    // Fills both option records, including the output file name built from the folder and the
    // profile's extension, which everyChoiceConverts recomputes as "out" plus the extension.
    reclip::FillJobOptions(settings, input, output);

    media::TFFEncoder encoder;
    // AddTask returns the new task's index, negative on failure; this is the encoder's only task,
    // so index 0 is used below.
    if (encoder.AddTask(source, input) < 0) {
        return "AddTask: " + encoder.LastErrMsg();
    }
    if (!encoder.SetOutputFile(0, output.FileName, output)) {
        return "SetOutputFile: " + encoder.LastErrMsg();
    }
    // The spy is attached before Start so that an end signalled right away is still recorded.
    QSignalSpy ended(&encoder, &media::TFFEncoder::OnTerminate);
    encoder.Start(1);
    // wait runs the event loop while it waits and returns false if no OnTerminate arrives within
    // 120 s.
    if (!ended.wait(120000)) {
        return "no end of the task";
    }
    // The first recorded emission, and its first argument, which holds the task's TTerminateInfo.
    const auto info = ended.front().front().value<media::TTerminateInfo>();
    // Success needs both a finished task and no exception; otherwise the exception text is
    // returned after a prefix.
    return info.Finished && !info.Exception ? QString() : "task ended with: " + info.ExceptionMsg;
}

} // namespace

class DeliveredProfilesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fileFormAndLines();
    void offersTheProfilesOfTheProgram();
    void everyProfileIsComplete();
    void everyChoiceConverts();

private:
    // Holds the generated source clip and every converted output; it must be valid before any
    // conversion runs.
    QTemporaryDir dir_;
    // Parsed once in initTestCase and then read by every later slot.
    reclip::TFormats profiles_;
    // Loads the conversion engine's module.
    media::TFFPlayer player_;
};

void DeliveredProfilesTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    // Conversions need the engine's libraries, so a failed load stops the whole run with the
    // player's own message.
    QVERIFY2(player_.LoadAVLib(QStringLiteral(VANTOREL_BIN_DIR "/LibAV")), qPrintable(player_.LastErrMsg()));
    profiles_ = ReadDelivered();
    QVERIFY(!profiles_.empty());
}

void DeliveredProfilesTest::fileFormAndLines()
{
    QFile file(DeliveredFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // InvertBytes turns the raw file bytes back into plain text, so the encoding checks below run
    // on bytes, not on parsed lines.
    const QByteArray text = reclip::InvertBytes(file.readAll());
    QVERIFY2(text.startsWith("\xEF\xBB\xBF"), "UTF-8 with its byte order mark");
    // Decoding to QString replaces invalid UTF-8 sequences, so the round trip equals the input
    // only when everything after the three mark bytes is valid UTF-8.
    QVERIFY(QString::fromUtf8(text.mid(3)).toUtf8() == text.mid(3));
    const QStringList lines = reclip::ReadInvertedFile(DeliveredFile());
    // Five lines carry no profile, so a file of 14 lines must yield exactly 9 profiles.
    QCOMPARE(qsizetype(profiles_.size()), lines.size() - 5);
    // The three leading and two trailing lines carry no profile; every line
    // between them does.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // With 10 lines, indexes 3 to 7 must begin with "<profile " and indexes 0 to 2, 8 and 9
        // must not.
        const bool profileLine = i >= 3 && i < lines.size() - 2;
        QCOMPARE(lines[i].startsWith("<profile "), profileLine);
    }
}

void DeliveredProfilesTest::offersTheProfilesOfTheProgram()
{
    const TFormat& first = profiles_.front();
    QCOMPARE(first.Title, QString("FLV"));
    QCOMPARE(first.FormatExt, QString(".flv"));
    QCOMPARE(first.VideoCodecName, QString("flv"));
    QCOMPARE(first.AudioCodecName, QString("libmp3lame"));
    const QSet<QString> flvRates{"11025", "22050", "44100"};
    // DivideOnStrings with true gives a choice list's values and with false its labels, as
    // everyProfileIsComplete compares them.
    for (const QString& rate : reclip::DivideOnStrings(first.SampleRates, true)) {
        QVERIFY2(flvRates.contains(rate), qPrintable("FLV holds MP3 only at 11025, 22050, 44100 Hz: " + rate));
    }

    // An empty video or audio name accepts any codec; divx further requires "divx" in the title in
    // any letter case.
    struct Wanted {
        const char* what;
        QString ext, video, audio;
        bool divx = false;
    };
    const Wanted wanted[] = {
        {"MP4", ".mp4", "libx264", "aac"},      {"AVI Xvid", ".avi", "libxvid", "libmp3lame"},
        {"AVI DivX", ".avi", "", "", true},     {"WMV", ".wmv", "wmv2", "wmav2"},
        {"MPEG-2", ".mpg", "mpeg2video", "mp2"}, {"3GP", ".3gp", "h263", "aac"},
        {"MOV", ".mov", "", ""},                {"MKV", ".mkv", "", ""},
        {"WebM", ".webm", "libvpx", "libvorbis"},
    };
    for (const Wanted& w : wanted) {
        // Each wanted kind needs at least one matching profile; one profile may satisfy several
        // entries.
        const TFormat* p = FindProfile(profiles_, [&w](const TFormat& f) {
            return f.FormatExt == w.ext && (w.video.isEmpty() || f.VideoCodecName == w.video) &&
                   (w.audio.isEmpty() || f.AudioCodecName == w.audio) &&
                   (!w.divx || f.Title.contains("divx", Qt::CaseInsensitive));
        });
        QVERIFY2(p, w.what);
    }

    // The first profile whose encoder is h263; its size labels must all be sizes that H.263
    // accepts.
    const TFormat* threeGp = FindProfile(profiles_, [](const TFormat& f) { return f.VideoCodecName == "h263"; });
    const QSet<QString> h263Sizes{"128*96", "176*144", "352*288", "704*576", "1408*1152"};
    for (const QString& size : reclip::DivideOnStrings(threeGp->Resolutions, false)) {
        QVERIFY2(h263Sizes.contains(size), qPrintable("H.263 has no size " + size));
    }
}

void DeliveredProfilesTest::everyProfileIsComplete()
{
    // Two positive integers without leading zeros joined by '*': "320*240" matches, while "0*240"
    // and "320x240" do not.
    const QRegularExpression frameSize("^[1-9][0-9]*\\*[1-9][0-9]*$");
    for (const TFormat& p : profiles_) {
        const QByteArray where = p.Title.toUtf8();
        QVERIFY2(!p.Title.isEmpty() && p.FormatExt.startsWith('.'), where);
        for (const QString& size : reclip::DivideOnStrings(p.Resolutions, false)) {
            QVERIFY2(frameSize.match(size).hasMatch(), where + " size " + size.toUtf8());
        }
        // FrameSizeText builds the "w*h" label of the default size, so the default must appear
        // among the size labels.
        QVERIFY2(reclip::DivideOnStrings(p.Resolutions, false).contains(reclip::FrameSizeText(p.Width, p.Height)), where);

        // Pointers pair each choice list with the field holding its default, so one loop checks
        // all seven lists of `p`.
        const std::pair<const QString*, const QString*> lists[] = {
            {&p.VideoCodecs, &p.VideoCodecName}, {&p.FrameRates, &p.FrameRate},   {&p.VideoBitRates, &p.VideoBitRate},
            {&p.AudioCodecs, &p.AudioCodecName}, {&p.SampleRates, &p.SampleRate}, {&p.Channels, &p.Channel},
            {&p.AudioBitRates, &p.AudioBitRate},
        };
        for (const auto& [list, chosen] : lists) {
            const QStringList values = reclip::DivideOnStrings(*list, true);
            const QStringList labels = reclip::DivideOnStrings(*list, false);
            // Every list needs at least one choice, and each value needs its own label.
            QVERIFY2(!values.isEmpty() && values.size() == labels.size(), where + " list " + list->toUtf8());
            QVERIFY2(!labels.contains(QString()), where + " list " + list->toUtf8());
            // IndexOfChoice returns a negative index when the default is none of the list's
            // values.
            QVERIFY2(reclip::IndexOfChoice(values, *chosen) >= 0, where + " default " + chosen->toUtf8());
        }
        for (const QString* numbers : {&p.FrameRates, &p.SampleRates, &p.Channels}) {
            for (const QString& value : reclip::DivideOnStrings(*numbers, true)) {
                QVERIFY2(IsPositiveNumber(value), where + " value " + value.toUtf8());
            }
        }
        // Bitrates are in bit/s: no list offers less than 8000.
        for (const QString* bitrates : {&p.VideoBitRates, &p.AudioBitRates}) {
            for (const QString& value : reclip::DivideOnStrings(*bitrates, true)) {
                // The bound is inclusive: "8000" passes and "7999" fails.
                QVERIFY2(IsPositiveNumber(value) && value.toInt() >= 8000, where + " bitrate " + value.toUtf8());
            }
        }
    }
}

void DeliveredProfilesTest::everyChoiceConverts()
{
    const QString source = dir_.filePath("source.mp4");
    testsupport::ClipOptions clip;
    clip.width = 320;
    clip.height = 240;
    clip.seconds = 0.5;
    // The clip carries sound so that each audio choice is checked on a real audio stream.
    clip.sound = true;
    // MakeClip returns empty text on success, otherwise the reason it failed.
    QCOMPARE(testsupport::MakeClip(source, clip), QString());

    int conversions = 0;
    for (const TFormat& profile : profiles_) {
        // One value at a time in place of the profile's default.
        std::vector<std::pair<QString, TFormat>> variants;
        for (const QString& size : reclip::DivideOnStrings(profile.Resolutions, false)) {
            TFormat p = profile;
            // section splits the label on '*': "352*288" gives the width "352" and the height
            // "288".
            p.Width = size.section('*', 0, 0);
            p.Height = size.section('*', 1, 1);
            variants.emplace_back("size " + size, p);
        }
        // Member pointers let one loop swap each list's values into the matching default field of
        // a copy of the profile.
        const std::pair<const QString TFormat::*, QString TFormat::*> lists[] = {
            {&TFormat::VideoCodecs, &TFormat::VideoCodecName}, {&TFormat::FrameRates, &TFormat::FrameRate},
            {&TFormat::VideoBitRates, &TFormat::VideoBitRate}, {&TFormat::AudioCodecs, &TFormat::AudioCodecName},
            {&TFormat::SampleRates, &TFormat::SampleRate},     {&TFormat::Channels, &TFormat::Channel},
            {&TFormat::AudioBitRates, &TFormat::AudioBitRate},
        };
        for (const auto& [list, chosen] : lists) {
            // Each variant changes one field only, so a profile with 3 sizes and 10 values across
            // its lists yields 13 conversions.
            for (const QString& value : reclip::DivideOnStrings(profile.*list, true)) {
                TFormat p = profile;
                p.*chosen = value;
                variants.emplace_back(value, p);
            }
        }
        for (const auto& [what, p] : variants) {
            const QByteArray where = (p.Title + ", " + what + ": ").toUtf8();
            // Convert names its output "out" plus the extension inside the given folder, so this
            // is the file to probe.
            const QString target = dir_.filePath("out" + p.FormatExt);
            // Variants share one name per extension; removing the earlier output keeps a leftover
            // file from being probed in place of this one.
            QFile::remove(target);
            const QString failure = Convert(p, source, dir_.path());
            QVERIFY2(failure.isEmpty(), where + failure.toUtf8());
            const reciptest::ProbedFile probed = reciptest::ProbeFile(target);
            QVERIFY2(probed.error.isEmpty(), where + probed.error.toUtf8());
            // Checked against CodecOf because the probe reports codec names, not encoder names.
            QVERIFY2(probed.videoCodec == CodecOf(p.VideoCodecName), where + probed.videoCodec.toUtf8());
            // The chosen size must come out exactly, whatever the size and shape of the 320 x 240
            // source.
            QVERIFY2(probed.width == p.Width.toInt() && probed.height == p.Height.toInt(), where);
            QVERIFY2(probed.videoFrames > 0, where);
            QVERIFY2(probed.audioCodec == CodecOf(p.AudioCodecName), where + probed.audioCodec.toUtf8());
            // Only the sample rate and the channel count are read back; the bitrates are not
            // compared.
            QVERIFY2(probed.sampleRate == p.SampleRate.toInt() && probed.channels == p.Channel.toInt(), where);
            ++conversions;
        }
    }
    qInfo("%d conversions", conversions);
}

QTEST_MAIN(DeliveredProfilesTest)
#include "tst_delivered_profiles.moc"
