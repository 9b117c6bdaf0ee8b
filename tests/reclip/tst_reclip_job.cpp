// The conversion job in reclip's main window with the delivered profiles:
// the options it hands to the encoder for the window's settings, its log
// lines and status texts, a whole conversion read back by ffprobe, Stop in
// the middle, Start during a job, Preview and Save As before and after.
#include "FfprobeStreams.h"
#include "ReclipWindowFixture.h"

#include "cropeditor/CropField.h"
#include "media/ffplayer/TFFPlayer.h"
#include "shell/TimeText.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

#include <set>

using reciptest::ClipShelf;
using reciptest::ReclipWindow;
using reciptest::ChooseProfile;
using reciptest::CropLeft;
using reciptest::SetTrim;
using reclip::TForm1;

namespace {

// Three minutes, used both for whole jobs to end and for the waits on their first progress; the
// Matroska jobs at 1920*1080 are the slowest to reach these points.
constexpr int kJobTimeout_ms = 180000;

// Builds the exact error line the window logs. For example, ("Error copying file to /a/b.flv",
// "CLM_FLVCopy") gives "-> !!! ERROR: Error copying file to /a/b.flv CODELINEMARK: CLM_FLVCopy".
// Callers compare whole lines, so every space counts.
QString ErrorLine(const QString& message, const QString& code)
{
    return QStringLiteral("-> !!! ERROR: ") + message + QStringLiteral(" CODELINEMARK: ") + code;
}

// Picks an entry by its exact shown text. A label the list lacks fails the test through QVERIFY2
// and leaves the selection as it was.
void ChooseItem(QComboBox* list, const QString& label)
{
    const int index = list->findText(label);
    QVERIFY2(index >= 0, qPrintable(label));
    list->setCurrentIndex(index);
}

// Polls the status label until it reads exactly "Status: Conversion done", and returns false on
// timeout. A job ended by Stop also ends on this text, so stopInTheMiddle and startDuringAJob use
// this wait too.
bool WaitForJobEnd(const TForm1& window)
{
    return QTest::qWaitFor(
        [&window] { return window.LabelStatus()->text() == QStringLiteral("Status: Conversion done"); },
        kJobTimeout_ms);
}

// A substring test on the label's style sheet: "#ff0000" while converting and "#000000" once the
// job has ended.
bool StatusColour(const TForm1& window, const char* colour)
{
    return window.LabelStatus()->styleSheet().contains(QLatin1String(colour));
}

using Settings = std::function<void(TForm1&)>;

} // namespace

// Lets a std::function be a QTest data column, so each row of optionsOfTheJob carries the settings
// it applies to the window.
Q_DECLARE_METATYPE(Settings)

class ReclipJobTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void previewAndSaveFindNoResultBeforeTheFirstJob();
    void startWithoutAVideoOnlyLogs();
    void optionsOfTheJob_data();
    void optionsOfTheJob();
    void logLinesStatusAndEndOfAJob();
    void conversionReadBackByFfprobe();
    void stopInTheMiddleEndsTheJobWithAPlayableResult();
    void startDuringAJobLeavesItAlone();
    void progressSeeksGoToTheNewestPosition();
    void previewAndSaveAsAfterAJob();
    void statusTitleAndLogTellTheConvertedTime();

private:
    // Hands the work to reciptest::SoundClip on the shared shelf. The clip's path comes back, or
    // an empty string if making it failed, which initTestCase checks.
    QString Clip(const QString& name, int width, int height, double seconds);
    // One shelf for all tests; clips made here stay and are found again by their names.
    ClipShelf shelf_;
};

QString ReclipJobTest::Clip(const QString& name, int width, int height, double seconds)
{
    return reciptest::SoundClip(shelf_, name, width, height, seconds);
}

void ReclipJobTest::initTestCase()
{
    // The 30 s clip is long enough for a job to be caught and stopped in the middle; the 8 s clip
    // keeps the short jobs quick.
    QVERIFY(!Clip("vga30.mp4", 640, 480, 30.0).isEmpty());
    QVERIFY(!Clip("vga8.mp4", 640, 480, 8.0).isEmpty());
}

void ReclipJobTest::previewAndSaveFindNoResultBeforeTheFirstJob()
{
    ReclipWindow window;
    // NewLines returns only the log lines added since its last call, so this first call drops the
    // lines of startup.
    window.NewLines();
    window.Click("PreviewButton");
    // Save runs its file dialog (its title and filter are checked below), so a name is queued for
    // it. No file may appear under that name.
    window.dialogs().QueueFile(shelf_.Path("saved.flv"));
    window.Click("SaveButton");
    // One click line each, in click order; the warnings go to message boxes, not the log.
    QCOMPARE(window.NewLines(), (QStringList{"-> Preview is clicked", "-> Save As... clicked"}));
    const auto& messages = window.dialogs().Messages();
    QCOMPARE(messages.size(), std::size_t(2));
    QCOMPARE(messages[0].text, QString("There is no FLV yet. Please convert before to preview!"));
    QCOMPARE(messages[0].kind, shell::MessageKind::Warning);
    QCOMPARE(messages[1].text, QString("There is no FLV yet. Please convert before to save!"));
    QCOMPARE(messages[1].kind, shell::MessageKind::Warning);
    QVERIFY(window.desktop().openedUrls.empty());
    QVERIFY(!QFileInfo::exists(shelf_.Path("saved.flv")));
    // The save dialog offers the profile's type.
    const shell::FileDialog& save = window.dialogs().FileDialogsRun().back();
    QCOMPARE(save.Title, QString("Save file"));
    QCOMPARE(save.Filter, QString("*.flv|*.flv"));
}

void ReclipJobTest::startWithoutAVideoOnlyLogs()
{
    // With no video opened, Start only logs its click: no Stop button, no result folder.
    ReclipWindow window;
    window.NewLines();
    window.Click("StartConvertButton");
    QCOMPARE(window.NewLines(), QStringList{"-> Start is clicked"});
    QVERIFY(window->StopConvertButton()->isHidden());
    QCOMPARE(window->ResultFolder(), QString());
}

void ReclipJobTest::optionsOfTheJob_data()
{
    // Each row gives the settings made after the 1–2 s trim, and then the filter chain, codec,
    // codec tag and frame rate the job must get. The source is 640x480 in every row.
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QString>("chain");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("frameRate");

    const auto mp4 = [](TForm1& w, const QString& size) {
        ChooseProfile(w, "MP4 (H.264 + AAC)");
        w.cmbResolution()->setEditText(size);
    };
    // A 16:9 output pads 640x480 to 854x480 first, since 480 × 16 / 9 = 853.3 is taken up to 854.
    // The picture sits at x = (854 − 640) / 2 = 107 before scaling to 320x180.
    QTest::newRow("wider output: side bars")
        << Settings([mp4](TForm1& w) { mp4(w, "320*180"); }) << "pad=854:480:107:0:black,scale=320:180"
        << "libx264" << "" << "25";
    // A square output pads to 640x640 with the picture at y = (640 − 480) / 2 = 80.
    QTest::newRow("square output: bands")
        << Settings([mp4](TForm1& w) { mp4(w, "320*320"); }) << "pad=640:640:0:80:black,scale=320:320"
        << "libx264" << "" << "25";
    // The crop comes first in the chain: 630 columns remain and are padded to 854, at x = (854 −
    // 630) / 2 = 112.
    QTest::newRow("crop 10 px on the left first")
        << Settings([mp4](TForm1& w) { mp4(w, "320*180"), CropLeft(w, 10); })
        << "crop=630:480:10:0,pad=854:480:112:0:black,scale=320:180" << "libx264" << "" << "25";
    // Brightness alone still gives the eq filter with a contrast of 0.
    QTest::newRow("brightness 5, contrast 0")
        << Settings([mp4](TForm1& w) { mp4(w, "320*240"), w.edBrightness()->setValue(5); })
        << "nativeeq=5:0,scale=320:240" << "libx264" << "" << "25";
    // A contrast change alone adds no filter: the chain is only the scale.
    QTest::newRow("contrast 30 alone")
        << Settings([mp4](TForm1& w) { mp4(w, "320*240"), w.edContrast()->setValue(30); }) << "scale=320:240"
        << "libx264" << "" << "25";
    QTest::newRow("saturation -20")
        << Settings([mp4](TForm1& w) { mp4(w, "320*240"), w.edSaturation()->setValue(-20); })
        << "nativehue=0:-20,scale=320:240" << "libx264" << "" << "25";
    // An empty frame size leaves the scale at -1:-1, after the same 640x640 pad as the square row.
    QTest::newRow("no frame size")
        << Settings([mp4](TForm1& w) { mp4(w, ""); }) << "pad=640:640:0:80:black,scale=-1:-1" << "libx264" << ""
        << "25";
    // No profile is chosen here, so the default profile's flv codec and 320:240 apply. The list's
    // "29.97 fps" reaches the encoder as "30".
    QTest::newRow("29.97 fps")
        << Settings([](TForm1& w) { ChooseItem(w.cmbFrameRate(), "29.97 fps"); }) << "scale=320:240" << "flv" << ""
        << "30";
    // DivX goes out as the mpeg4 codec with the DIVX tag.
    QTest::newRow("DivX profile")
        << Settings([](TForm1& w) { ChooseProfile(w, "AVI DivX + MP3"), w.cmbResolution()->setEditText("320*240"); })
        << "scale=320:240" << "mpeg4" << "DIVX" << "25";
    QTest::newRow("Xvid uncropped")
        << Settings([](TForm1& w) { ChooseProfile(w, "AVI Xvid + MP3"), w.cmbResolution()->setEditText("320*240"); })
        << "scale=320:240" << "libxvid" << "" << "25";
    // Cropped Xvid changes codec: 630 columns are padded back to 640 at x = 5, and the job uses
    // mpeg4 with the XVID tag rather than libxvid.
    QTest::newRow("Xvid cropped")
        << Settings([](TForm1& w) {
               ChooseProfile(w, "AVI Xvid + MP3"), w.cmbResolution()->setEditText("320*240"), CropLeft(w, 10);
           })
        << "crop=630:480:10:0,pad=640:480:5:0:black,scale=320:240" << "mpeg4" << "XVID" << "25";
}

void ReclipJobTest::optionsOfTheJob()
{
    QFETCH(Settings, settings);
    QFETCH(QString, chain);
    QFETCH(QString, codec);
    QFETCH(QString, tag);
    QFETCH(QString, frameRate);
    ReclipWindow window;
    QVERIFY(window.OpenAndWait(shelf_.Path("vga8.mp4")));
    SetTrim(*window, "00:00:01", "00:00:02");
    settings(*window);
    // Called directly rather than through a click, so the job's options can be read at once, while
    // it runs.
    window->StartConvertButtonClick();

    // JobOutput and JobInput are read before the job ends. Times are in microseconds, so the 1 s
    // start and the 1 s length are both 1'000'000.
    const media::TOutputOptions& out = window->JobOutput();
    QCOMPARE(out.VideoFilters, chain);
    QCOMPARE(out.VideoCodec, codec);
    QCOMPARE(out.VideoTag, tag);
    QCOMPARE(out.FrameRate, frameRate);
    // No row sets a frame size; the size reaches the encoder only through the scale in the chain.
    QCOMPARE(out.FrameSize, QString());
    QCOMPARE(out.VideoPreset, codec == "libx264" ? QString("libx264-default") : QString());
    QCOMPARE(window->JobInput().TimeStart, qint64(1'000'000));
    QCOMPARE(out.TimeLength, qint64(1'000'000));
    // The options must also encode cleanly: the log has no ERROR and no message box was shown.
    QVERIFY(WaitForJobEnd(*window));
    QVERIFY(!window->Log().Lines().join('\n').contains("ERROR"));
    QVERIFY(window.dialogs().Messages().empty());
}

void ReclipJobTest::logLinesStatusAndEndOfAJob()
{
    ReclipWindow window;
    const QString source = shelf_.Path("vga30.mp4");
    QVERIFY(window.OpenAndWait(source));
    // Trimming 10 s to 25 s puts the start, 10'000'000, on the input and the length, 15'000'000,
    // on the output.
    SetTrim(*window, "00:00:10", "00:00:25");
    window.NewLines();
    window.Click("StartConvertButton");

    QCOMPARE(window->JobInput().TimeStart, qint64(10'000'000));
    QCOMPARE(window->JobOutput().TimeLength, qint64(15'000'000));
    QVERIFY(StatusColour(*window, "#ff0000"));
    QCOMPARE(window->LabelStatus()->text(), QString("Status: Converting..."));
    QVERIFY(window->StopConvertButton()->isVisible());
    // While a job runs the status is red, Stop is shown and the player is muted.
    QVERIFY(window->FFPlayer().Mute());

    const QString result = window->ResultFolder() + "/out.flv";
    QCOMPARE(window->JobOutput().FileName, result);
    // The result folder lies under the fixture's home, in the Tavrelin/Vantorel folder.
    QVERIFY(result.contains("/Tavrelin/Vantorel/"));
    const QStringList lines = window.NewLines();
    const qsizetype begin = lines.indexOf("-> Begin converting " + result + " with parameters:");
    QVERIFY2(begin >= 0, qPrintable(lines.join('\n')));
    // The Stop and Play commands come before it, with their lines.
    QCOMPARE(lines.mid(0, 3), (QStringList{"-> Start is clicked", "-> Stop is clicked", "-> Play is clicked"}));
    // One line per output option, in this order. The size check below allows no other line after
    // the parameter list at this point.
    const QStringList names{"AudioCodec",   "AudioPreset",      "DisableAudio",    "AudioVolume",
                            "AudioChannels", "AudioSampleRate", "AudioBitrate",    "AudioSyncMethod",
                            "VideoCodec",   "VideoPreset",      "DisableVideo",    "FrameRate",
                            "FrameSize",    "FrameAspectRatio", "VideoBitrate",    "VideoMaxRate",
                            "VideoMinRate", "VideoBitRateTolerance", "VideoBufSize", "VideoSyncMethod",
                            "VideoFilters", "VideoLanguage",    "SubtitleCodec",   "SubtitlePreset",
                            "DisableSubtitle", "SubtitleLanguage", "TimeStart",    "TimeLength",
                            "Join",         "ExtOptions"};
    QCOMPARE(lines.size(), begin + 1 + names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        QVERIFY2(lines[begin + 1 + i].startsWith("    " + names[i] + " = "), qPrintable(lines[begin + 1 + i]));
    }
    // Raw lines: no time prefix.
    QVERIFY(window->Log().Lines().contains("    AudioCodec = libmp3lame"));
    // The output's own TimeStart is logged as the smallest qint64. The 10 s start sits on the
    // input, as checked above.
    QVERIFY(lines.contains("    TimeStart = -9223372036854775808"));
    QVERIFY(lines.contains("    TimeLength = 15000000"));
    QVERIFY(lines.contains("    DisableVideo = 0"));
    QVERIFY(lines.contains("    AudioVolume = -1"));
    // The default profile without further settings gives only the 320:240 scale.
    QVERIFY(lines.contains("    VideoFilters = scale=320:240"));

    QVERIFY(WaitForJobEnd(*window));
    QVERIFY(StatusColour(*window, "#000000"));
    QVERIFY(window->StopConvertButton()->isHidden());
    // At the end the status is black again, Stop is hidden, the log says so, and the desktop was
    // asked to open the result once.
    QVERIFY(window.NewLines().contains("-> Conversion complete."));
    QCOMPARE(window.desktop().openedUrls.size(), std::size_t(1));
    QCOMPARE(window.desktop().openedUrls.front(), QUrl::fromLocalFile(result));
    const reciptest::ProbedFile probed = reciptest::ProbeFile(result);
    QVERIFY2(probed.error.isEmpty(), qPrintable(probed.error));
    QCOMPARE(probed.videoCodec, QString("flv1"));
    // 15 s at 25 fps is 375 frames; one frame either way is allowed.
    QVERIFY2(qAbs(probed.videoFrames - 15 * 25) <= 1, qPrintable(QString::number(probed.videoFrames)));
}

void ReclipJobTest::conversionReadBackByFfprobe()
{
    ReclipWindow window;
    const QString source = shelf_.Path("vga8.mp4");
    QVERIFY(window.OpenAndWait(source));
    SetTrim(*window, "00:00:02", "00:00:05");
    CropLeft(*window, 10);
    ChooseProfile(*window, "MP4 (H.264 + AAC)");
    window->cmbResolution()->setEditText("320*180");
    window->edBrightness()->setValue(5);
    window.Click("StartConvertButton");
    QVERIFY(WaitForJobEnd(*window));
    QVERIFY2(!window->Log().Lines().join('\n').contains("ERROR"), qPrintable(window->Log().Lines().join('\n')));

    const QString result = window->ResultFolder() + "/out.mp4";
    const reciptest::ProbedFile probed = reciptest::ProbeFile(result);
    QVERIFY2(probed.error.isEmpty(), qPrintable(probed.error));
    QCOMPARE(probed.videoCodec, QString("h264"));
    QCOMPARE(QSize(probed.width, probed.height), QSize(320, 180));
    QCOMPARE(probed.audioCodec, QString("aac"));
    // The 2–5 s trim lasts 3 s, within one 40 ms frame plus 1 ms, and holds 3 × 25 = 75 frames.
    QVERIFY2(qAbs(probed.videoDuration_s - 3.0) <= 0.041, qPrintable(QString::number(probed.videoDuration_s)));
    QVERIFY2(qAbs(probed.videoFrames - 75) <= 1, qPrintable(QString::number(probed.videoFrames)));

    const QString first = shelf_.Path("first.png");
    QCOMPARE(testsupport::RunFfmpeg({"-v", "error", "-y", "-i", result, "-frames:v", "1", first}), QString());
    const QImage picture(first);
    QCOMPARE(picture.size(), QSize(320, 180));
    // The picture fills 630 x 480 * (180 / 480) = 236 x 180 in the middle;
    // the bars beside it are black.
    QCOMPARE(testsupport::ReadFrameIndex(picture.copy(46, 2, 228, 176)),
             testsupport::FrameIndexAt(2000, 25, 200));
    // Columns 2–38 lie left of x = 42 and 282–317 lie right of x = 278, so every sampled point
    // lies in a bar and must be dark.
    for (const int x : {2, 20, 38, 282, 300, 317}) {
        for (const int y : {10, 90, 170}) {
            QVERIFY2(qGray(picture.pixel(x, y)) < 24, qPrintable(QString("%1,%2").arg(x).arg(y)));
        }
    }
}

void ReclipJobTest::stopInTheMiddleEndsTheJobWithAPlayableResult()
{
    ReclipWindow window;
    QVERIFY(window.OpenAndWait(shelf_.Path("vga30.mp4")));
    ChooseProfile(*window, "MKV (Matroska)");
    // A large Matroska output keeps the job running long enough to be stopped in the middle.
    ChooseItem(window->cmbResolution(), "1920*1080");
    window.Click("StartConvertButton");
    // The result's name is known as soon as Start returns.
    const QString result = window->JobOutput().FileName;
    // The paused player follows the conversion: its positions say so.
    QVERIFY(QTest::qWaitFor([&] { return window->LabelStatus()->text().startsWith("Converting "); }, kJobTimeout_ms));
    QVERIFY(QTest::qWaitFor([&] { return window->LastPTS() > 0; }, kJobTimeout_ms));
    // The output grows in a temporary file beside the result until the job
    // ends.
    const QDir folder = QFileInfo(result).dir();
    // The growing file starts with a dot, so QDir::Hidden is needed below to list it on Unix.
    const QStringList growing{"." + QFileInfo(result).fileName() + ".part-*"};
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QFileInfoList parts = folder.entryInfoList(growing, QDir::Files | QDir::Hidden);
            // Stop comes only after the encoder has written some bytes, so there is a partial
            // result to finish.
            return !parts.isEmpty() && parts.front().size() > 0;
        },
        kJobTimeout_ms));
    QVERIFY(window->StopConvertButton()->isVisible());
    window.NewLines();
    window.Click("StopConvertButton");
    QVERIFY(WaitForJobEnd(*window));
    QCOMPARE(window.NewLines().mid(0, 1), QStringList{"-> Stop is clicked"});
    QVERIFY(window->StopConvertButton()->isHidden());
    QCOMPARE(window.desktop().openedUrls.back(), QUrl::fromLocalFile(result));
    const reciptest::ProbedFile probed = reciptest::ProbeFile(result);
    QVERIFY2(probed.error.isEmpty(), qPrintable(probed.error));
    QCOMPARE(probed.videoCodec, QString("h264"));
    QVERIFY(probed.videoFrames > 0);
    // Fewer frames than the whole clip, 30 × 25 = 750, show that the job really ended early.
    QVERIFY2(probed.videoFrames < 30 * 25, qPrintable(QString::number(probed.videoFrames)));
    // After Stop the temporary file is gone and only the result remains.
    QCOMPARE(folder.entryList(growing, QDir::Files | QDir::Hidden), QStringList());
}

void ReclipJobTest::startDuringAJobLeavesItAlone()
{
    ReclipWindow window;
    QVERIFY(window.OpenAndWait(shelf_.Path("vga30.mp4")));
    ChooseProfile(*window, "MKV (Matroska)");
    ChooseItem(window->cmbResolution(), "1920*1080");
    window.Click("StartConvertButton");
    // The options of the running job are kept, to check that a second Start does not replace them.
    const media::TOutputOptions before = window->JobOutput();
    window->edBrightness()->setValue(40);
    ChooseItem(window->cmbResolution(), "320*240");
    window.NewLines();
    window->StartConvertButtonClick();
    // While a job runs, Start only logs its click. The new brightness and size reach no job, one
    // task remains and the encoder keeps working.
    QCOMPARE(window.NewLines(), QStringList{"-> Start is clicked"});
    QCOMPARE(window->JobOutput().VideoFilters, before.VideoFilters);
    QCOMPARE(window->FFVCL().TasksCount(), 1);
    QVERIFY(window->FFVCL().Working());
    // Stopped so that the window's job ends before the window closes.
    window.Click("StopConvertButton");
    QVERIFY(WaitForJobEnd(*window));
}

void ReclipJobTest::progressSeeksGoToTheNewestPosition()
{
    // Key frames at least a second apart, so a look at a key frame and an
    // exact seek land on different pictures.
    testsupport::ClipOptions options;
    options.width = 640;
    options.height = 480;
    options.seconds = 8.0;
    // One key frame every 25 frames, that is one a second at 25 fps.
    options.keyframeInterval = 25;
    QString error;
    const QString clip = shelf_.Clip("gop25.mp4", options, error);
    QVERIFY2(!clip.isEmpty(), qPrintable(error));
    ReclipWindow window;
    QVERIFY(window.OpenAndWait(clip));
    QVERIFY(window.PauseAndWait());
    window->FFVCL();
    // Positions arriving faster than the player seeks: it ends on the last,
    // at the key frame before it (one picture to decode for each look), and
    // the position it tells is that picture's own.
    for (const qint64 converted_us : {1'000'000, 2'000'000, 3'000'000, 4'600'000}) {
        media::TProgressInfo info;
        info.TaskIndex = 0;
        info.CurrentDuration = converted_us;
        window->FFVCLProgress(info);
    }
    // The frame shown must lie in the second before the exact frame at 4.6 s: the key frame before
    // it, not a picture from one of the earlier positions.
    const int exact = testsupport::FrameIndexAt(4600, 25, 200);
    QVERIFY(QTest::qWaitFor(
        [&] {
            const int shown = window.ShownFrame();
            return !window->FFPlayer().Seeking() && shown > exact - 25 && shown < exact;
        },
        kJobTimeout_ms));
    const int shown = window.ShownFrame();
    // At 25 fps each frame lasts 40'000 µs, so the player's position must be the shown frame's own
    // time; frame 100, for example, gives 4'000'000.
    QTRY_COMPARE_WITH_TIMEOUT(window->LastPTS(), qint64{shown} * 40'000, kJobTimeout_ms);
}

void ReclipJobTest::previewAndSaveAsAfterAJob()
{
    ReclipWindow window;
    QVERIFY(window.OpenAndWait(shelf_.Path("vga8.mp4")));
    SetTrim(*window, "00:00:01", "00:00:02");
    window.Click("StartConvertButton");
    QVERIFY(WaitForJobEnd(*window));
    const QString result = window->ResultFolder() + "/out.flv";
    QFile resultFile(result);
    QVERIFY(resultFile.open(QIODevice::ReadOnly));
    const QByteArray converted = resultFile.readAll();
    QVERIFY(!converted.isEmpty());

    // The job's end already opened the result once, so the list is cleared to see what Preview
    // alone does.
    window.desktop().openedUrls.clear();
    window.Click("PreviewButton");
    QCOMPARE(window.desktop().openedUrls, std::vector<QUrl>{QUrl::fromLocalFile(result)});

    // Saved to a new file.
    const QString saved = shelf_.Path("copy.flv");
    window.NewLines();
    window.dialogs().QueueFile(saved);
    window.Click("SaveButton");
    // A successful save logs and shows the same sentence, and the copy matches the result byte for
    // byte.
    QCOMPARE(window.NewLines(), (QStringList{"-> Save As... clicked", "-> Flash Video was successfully saved to " + saved}));
    QCOMPARE(window.dialogs().Messages().back().text, "Flash Video was successfully saved to " + saved);
    QFile savedFile(saved);
    QVERIFY(savedFile.open(QIODevice::ReadOnly));
    QCOMPARE(savedFile.readAll(), converted);

    // Onto a read-only file: the earlier file stays as it was.
    const QString locked = shelf_.File("locked.flv", "earlier contents");
    // Read-only for everyone, so the copy onto it fails.
    QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const std::size_t messages = window.dialogs().Messages().size();
    window.dialogs().QueueFile(locked);
    window.Click("SaveButton");
    // The failure is logged as an error line and adds no message box.
    QCOMPARE(window.NewLines(),
             (QStringList{"-> Save As... clicked", ErrorLine("Error copying file to " + locked, "CLM_FLVCopy")}));
    QCOMPARE(window.dialogs().Messages().size(), messages);
    QFile lockedFile(locked);
    QVERIFY(lockedFile.open(QIODevice::ReadOnly));
    QCOMPARE(lockedFile.readAll(), QByteArray("earlier contents"));
    // No temporary file stays beside the target: only locked.flv itself matches the pattern.
    QCOMPARE(QDir(QFileInfo(locked).path()).entryList({"locked.flv*"}, QDir::Files | QDir::Hidden),
             QStringList{"locked.flv"});

    // Onto a folder: reported the same way.
    QVERIFY(QDir(shelf_.Path("")).mkdir("folder.flv"));
    window.dialogs().QueueFile(shelf_.Path("folder.flv"));
    window.Click("SaveButton");
    // Entry 0 is the "Save As... clicked" line, and the error follows it.
    QCOMPARE(window.NewLines().value(1), ErrorLine("Error copying file to " + shelf_.Path("folder.flv"), "CLM_FLVCopy"));
    QVERIFY(QFileInfo(shelf_.Path("folder.flv")).isDir());
}

void ReclipJobTest::statusTitleAndLogTellTheConvertedTime()
{
    // Key frames 10 s apart: the player can only show one picture per 10 s
    // of video when it follows the job.
    testsupport::ClipOptions options;
    options.width = 640;
    options.height = 480;
    options.seconds = 30.0;
    // One key frame every 250 frames, that is every 10 s at 25 fps, so the player shows only a few
    // pictures during the job.
    options.keyframeInterval = 250;
    QString error;
    const QString clip = shelf_.Clip("gop250.mp4", options, error);
    QVERIFY2(!clip.isEmpty(), qPrintable(error));
    ReclipWindow window;
    QVERIFY(window.OpenAndWait(clip));
    ChooseProfile(*window, "MP4 (H.264 + AAC)");
    // A 1280*720 output slows the job enough to get several progress events.
    window->cmbResolution()->setEditText("1280*720");
    // Kept to check that the title comes back after the job.
    const QString idleTitle = window->windowTitle();

    // Looked at right after the window has handled each progress event.
    int progressEvents = 0;
    QStringList mismatches;
    std::set<QString> statusTexts;
    std::set<QString> convertedSeconds;
    QStringList titles;
    // The window is the context object, so the lambda runs on the window's thread and is dropped
    // with the window.
    connect(&window->FFVCL(), &media::TFFEncoder::OnProgress, window.get(), [&](const media::TProgressInfo& info) {
        // Progress that arrives before or after the job is not counted.
        if (!window->JobRunning()) {
            return;
        }
        ++progressEvents;
        // The status must read the converted time over the clip's whole duration, both in the
        // shell's time format.
        const QString expected = "Converting " + shell::Int64toTimeString(info.CurrentDuration) + " / " +
                                 shell::Int64toTimeString(window->FDuration());
        if (window->LabelStatus()->text() != expected) {
            mismatches << window->LabelStatus()->text() + " instead of " + expected;
        }
        statusTexts.insert(window->LabelStatus()->text());
        convertedSeconds.insert(shell::Int64toTimeString(info.CurrentDuration));
        titles << window->windowTitle();
    });
    // The desktop refuses to open the result, so the end of the job must warn with a message.
    window.desktop().succeeds = false;
    window.Click("StartConvertButton");
    QVERIFY(WaitForJobEnd(*window));

    // Every progress event (at least four a second) moved the status to the
    // converted time, not to the key frame the player shows.
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join('\n')));
    QVERIFY2(progressEvents >= 4, qPrintable(QString::number(progressEvents)));
    // As many distinct status texts as distinct converted times: the status follows the encoder,
    // not the few key frames the player can show.
    QCOMPARE(statusTexts.size(), convertedSeconds.size());
    QVERIFY2(statusTexts.size() > 4, qPrintable(QString::number(statusTexts.size())));
    // The title told the percentage and the time left, and is back now.
    QVERIFY2(titles.filter(QRegularExpression("^\\d+% - \\d\\d:\\d\\d:\\d\\d left - ")).size() > 0,
             qPrintable(titles.join('\n')));
    QCOMPARE(window->windowTitle(), idleTitle);
    // The log names the result; a desktop that cannot open it is told.
    const QString result = window->ResultFolder() + "/out.mp4";
    // The log names the result exactly once.
    QVERIFY(window->Log().Lines().filter("-> Result file: " + result).size() == 1);
    const auto& messages = window.dialogs().Messages();
    QVERIFY(!messages.empty());
    QCOMPARE(messages.back().kind, shell::MessageKind::Warning);
    // The closing warning names the result the desktop could not open.
    QVERIFY2(messages.back().text.contains(result), qPrintable(messages.back().text));
}

QTEST_MAIN(ReclipJobTest)
#include "tst_reclip_job.moc"
