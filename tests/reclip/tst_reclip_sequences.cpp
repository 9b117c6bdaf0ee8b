// reclip's window between jobs: sequences of commands a user runs around a
// conversion, each ending either in a job the player follows or in the
// refusal the window owes at that point. Two of them run the program as a
// process: SIGTERM during a job, and Start on a garbled profile file.
#include "FfprobeStreams.h"
#include "PostedEvents.h"
#include "ReclipWindowFixture.h"

#include "media/ffplayer/TFFPlayer.h"
#include "shell/StandardFolders.h"
#include "shell/TimeText.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QThread>

#include <csignal>
#include <functional>
#include <set>

using reciptest::ClipShelf;
using reciptest::ReclipWindow;
using reclip::TForm1;

namespace {

constexpr int kJobTimeout_ms = 240000;

const QString kStillConverting =
    QStringLiteral("The conversion is still running. Please wait until it is done, or stop it.");
const QString kNoResultToSave = QStringLiteral("There is no FLV yet. Please convert before to save!");
const QString kNoResultToPreview = QStringLiteral("There is no FLV yet. Please convert before to preview!");

void ChooseProfile(TForm1& window, const QString& title, const QString& size)
{
    const int index = window.cmbProfile()->findText(title);
    QVERIFY2(index >= 0, qPrintable(title));
    window.cmbProfile()->setCurrentIndex(index);
    emit window.cmbProfile()->activated(index);
    window.cmbResolution()->setEditText(size);
}

bool WaitForJobEnd(TForm1& window)
{
    return QTest::qWaitFor([&window] { return !window.JobRunning() && !window.FFVCL().EventsPending(); },
                           kJobTimeout_ms);
}

// What one sequence works with: the window, its clips, and the positions
// the player reported while a job was on.
struct Sequence {
    ReclipWindow& window;
    ClipShelf& shelf;
    std::vector<qint64> positionsDuringJob;

    QString LongClip() const { return shelf.Path("vga30.mp4"); }
    QString ShortClip() const { return shelf.Path("vga8.mp4"); }
    QString ResultFolder() const
    {
        return window->GetSpecialPath(shell::folder_id::AppData) + QStringLiteral("/Tavrelin/Vantorel");
    }

    // A job that runs for seconds: 30 s of video to 1920 x 1080 MKV.
    void StartLongJob()
    {
        ChooseProfile(*window, "MKV (Matroska)", "1920*1080");
        window->StartConvertButtonClick();
        QVERIFY(window->JobRunning());
    }
    // A job of one second to FLV, waited for.
    void RunShortJob(const QString& profile = "FLV", const QString& size = "320*240")
    {
        ChooseProfile(*window, profile, size);
        window->TimeStart()->setText("00:00:01");
        window->TimeStartKeyPress(QChar(13));
        window->TimeEnd()->setText("00:00:02");
        window->TimeEndKeyPress(QChar(13));
        window->StartConvertButtonClick();
        QVERIFY(WaitForJobEnd(*window));
        window->resetbuttonClick();
    }
    void SaveAs(const QString& path)
    {
        window.dialogs().QueueFile(path);
        window->SaveButtonClick();
    }
    std::vector<QString> MessagesSince(std::size_t first) const
    {
        std::vector<QString> texts;
        const auto& messages = window.dialogs().Messages();
        for (std::size_t i = first; i < messages.size(); ++i) {
            texts.push_back(messages[i].text);
        }
        return texts;
    }
};

using Steps = std::function<void(Sequence&)>;

enum class End {
    // A job is running and the player shows what it converts.
    JobFollowed,
    // The steps checked the refusal themselves; no job is running.
    Refused,
};

} // namespace

Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(End)

class ReclipSequencesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sequences_data();
    void sequences();

private:
    ClipShelf shelf_;
};

void ReclipSequencesTest::initTestCase()
{
    QString error;
    testsupport::ClipOptions options;
    options.width = 640;
    options.height = 480;
    options.sound = true;
    options.seconds = 30.0;
    QVERIFY2(!shelf_.Clip("vga30.mp4", options, error).isEmpty(), qPrintable(error));
    options.seconds = 8.0;
    QVERIFY2(!shelf_.Clip("vga8.mp4", options, error).isEmpty(), qPrintable(error));
}

namespace {

// --- sequences in the window --------------------------------------------

void PausedThenStart(Sequence& s)
{
    QVERIFY(s.window.OpenAndWait(s.LongClip()));
    QVERIFY(s.window.PauseAndWait());
    s.StartLongJob();
}

void EndedThenStart(Sequence& s)
{
    QVERIFY(s.window.OpenAndWait(s.LongClip()));
    s.window->FFPlayer().Seek(29'800'000, 0, true);
    QVERIFY(QTest::qWaitFor([&] { return s.window->State().LastPlayerState == media::psStop; }, kJobTimeout_ms));
    s.StartLongJob();
}

void FailedOpenThenStart(Sequence& s)
{
    QVERIFY(s.window.OpenAndWait(s.LongClip()));
    const QString text = s.shelf.File("notes.mp4", "not a video at all\n");
    s.window.Open(text);
    QCOMPARE(s.window->LabelStatus()->text(), QString("Status: Awaiting File"));
    s.window.NewLines();
    const std::size_t messages = s.window.dialogs().Messages().size();
    s.window->StartConvertButtonClick();
    // Start ends at its second step: nothing is left to convert.
    QCOMPARE(s.window.NewLines(), QStringList{"-> Start is clicked"});
    QCOMPARE(s.window.dialogs().Messages().size(), messages);
    QVERIFY(!s.window->JobRunning());
    QCOMPARE(s.window->FFVCL().TasksCount(), 0);
    // The next good open works as the first did.
    QVERIFY(s.window.OpenAndWait(s.LongClip()));
    QCOMPARE(s.window->LabelStatus()->text(), QString("Status: Ready to convert"));
    s.StartLongJob();
}

void JobThenJob(Sequence& s)
{
    QVERIFY(s.window.OpenAndWait(s.LongClip()));
    s.RunShortJob();
    s.StartLongJob();
}

void StartInTheGapBeforeTheTerminateEvent(Sequence& s)
{
    QVERIFY(s.window.OpenAndWait(s.LongClip()));
    ChooseProfile(*s.window, "FLV", "320*240");
    s.window->TimeEnd()->setText("00:00:01");
    s.window->TimeEndKeyPress(QChar(13));
    s.window->StartConvertButtonClick();
    // The engine is done, its last event not yet delivered: no event is
    // handled while waiting.
    while (s.window->FFVCL().Working()) {
        QThread::yieldCurrentThread();
    }
    QVERIFY(s.window->FFVCL().EventsPending());
    s.window->resetbuttonClick();
    s.StartLongJob();
    // The earlier job's end, delivered now, leaves the new job running.
    QVERIFY(testsupport::DeliverPostedEvents());
    QVERIFY(s.window->JobRunning());
    QVERIFY(s.window->StopConvertButton()->isVisible());
    QVERIFY(!s.window->Log().Lines().join('\n').contains("-> Conversion complete."));
}

void PreviewReachesTheEndDuringAJob(Sequence& s)
{
    QVERIFY(s.window.OpenAndWait(s.LongClip()));
    s.StartLongJob();
    s.window->FFPlayerState(media::psEnd);
    QVERIFY(s.window->JobRunning());
    QVERIFY(s.window->FFVCL().Working());
}

void SaveAsAndPreviewDuringAJob(Sequence& s)
{
    QVERIFY(s.window.OpenAndWait(s.LongClip()));
    s.StartLongJob();
    const std::size_t first = s.window.dialogs().Messages().size();
    const QString target = s.shelf.Path("during.mkv");
    s.SaveAs(target);
    s.window->PreviewButtonClick();
    QCOMPARE(s.MessagesSince(first), (std::vector<QString>{kStillConverting, kStillConverting}));
    QVERIFY(!QFileInfo::exists(target));
    QVERIFY(s.window.desktop().openedUrls.empty());
}

void AfterAFailedJob(Sequence& s)
{
    QVERIFY(s.window.OpenAndWait(s.ShortClip()));
    // A folder where the result would go: the job cannot write it.
    QVERIFY(QDir().mkpath(s.ResultFolder() + "/out.flv"));
    s.RunShortJob();
    QVERIFY(s.window->Result().isEmpty());
    const std::size_t first = s.window.dialogs().Messages().size();
    s.SaveAs(s.shelf.Path("failed.flv"));
    s.window->PreviewButtonClick();
    QCOMPARE(s.MessagesSince(first), (std::vector<QString>{kNoResultToSave, kNoResultToPreview}));
    QVERIFY(!QFileInfo::exists(s.shelf.Path("failed.flv")));
}

void AfterAJobOfAnEarlierRun(Sequence& s)
{
    // An earlier run left its MKV behind.
    QVERIFY(QDir().mkpath(s.ResultFolder()));
    QFile earlier(s.ResultFolder() + "/out.mkv");
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier run's result");
    earlier.close();
    QVERIFY(s.window.OpenAndWait(s.ShortClip()));
    ChooseProfile(*s.window, "MKV (Matroska)", "320*240");
    const std::size_t first = s.window.dialogs().Messages().size();
    s.SaveAs(s.shelf.Path("earlier.mkv"));
    QCOMPARE(s.MessagesSince(first), std::vector<QString>{kNoResultToSave});
    QVERIFY(!QFileInfo::exists(s.shelf.Path("earlier.mkv")));

    // This run converts to WebM, then the user picks MKV: the result is
    // still the WebM, and a typed name without a type gets its type.
    s.RunShortJob("WebM", "320*240");
    const QString result = s.window->Result();
    QVERIFY2(result.endsWith("/out.webm"), qPrintable(result));
    ChooseProfile(*s.window, "MKV (Matroska)", "320*240");
    s.SaveAs(s.shelf.Path("typed"));
    QFile saved(s.shelf.Path("typed.webm"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QFile converted(result);
    QVERIFY(converted.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), converted.readAll());
    QCOMPARE(s.window.dialogs().FileDialogsRun().back().Filter, QString("*.webm|*.webm"));
}

void SaveIntoAKernelFolderThenSaveAgain(Sequence& s)
{
    QVERIFY(s.window.OpenAndWait(s.ShortClip()));
    s.RunShortJob();
    s.window.NewLines();
    s.SaveAs("/proc/out.flv");
    QCOMPARE(s.window.NewLines().value(1),
             "-> !!! ERROR: Error copying file to /proc/out.flv CODELINEMARK: CLM_FLVCopy");
    // The failed save keeps no folder: the next dialog starts in Documents.
    const QString target = s.shelf.Path("second.flv");
    s.SaveAs(target);
    const shell::FileDialog second = s.window.dialogs().FileDialogsRun().back();
    QVERIFY2(!second.FileName.startsWith("/proc"), qPrintable(second.FileName));
    QVERIFY2(!second.InitialDir.startsWith("/proc"), qPrintable(second.InitialDir));
    QVERIFY(QFileInfo(target).size() > 0);
    QCOMPARE(s.window->dlgSave().FileName, target);
    // A kept folder that is no ordinary writable one (as a stored setting
    // may name) gives way to Documents.
    s.window->dlgSave().FileName = "/proc/sys/earlier.flv";
    s.SaveAs(s.shelf.Path("third.flv"));
    const shell::FileDialog third = s.window.dialogs().FileDialogsRun().back();
    QCOMPARE(third.InitialDir, s.window.harness().home.Documents());
    QCOMPARE(third.FileName, QString());
    QVERIFY(QFileInfo(s.shelf.Path("third.flv")).size() > 0);
}

void SnapshotDuringAJob(Sequence& s)
{
    QVERIFY(s.window.OpenAndWait(s.LongClip()));
    s.StartLongJob();
    QVERIFY(QTest::qWaitFor([&] { return !s.window->FFPlayer().CurrentFrame().isNull(); }, kJobTimeout_ms));
    s.window.Trigger("Snapshot1");
    QVERIFY(s.window->JobRunning());
    QCOMPARE(s.window->SnapshotCounter(), 2);
    QVERIFY(QFileInfo(QDir(s.window->SnapshotFolder()).filePath("1.jpg")).size() > 0);
}

// --- sequences that end the program -------------------------------------

// A program folder for reclip_driven in the sequence's profile: the data
// folder, the player module and `formats` as Formats.dat.
QString ProgramFolder(Sequence& s, const QByteArray& formats)
{
    TemporaryHome& home = s.window.harness().home;
    const QString path = home.ProgramFolder() + "/vantorel-flv-profiles/Formats.dat";
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(formats) != formats.size()) {
        return {};
    }
    return home.ProgramFolder();
}

QByteArray DeliveredFormats()
{
    QFile delivered(reciptest::BuiltLibAvFolder() + "/../vantorel-flv-profiles/Formats.dat");
    return delivered.open(QIODevice::ReadOnly) ? delivered.readAll() : QByteArray();
}

QString DriverPath()
{
    return QCoreApplication::applicationDirPath() + "/reclip_driven";
}

// Waits until the driver has written `line`; all it wrote goes to `output`.
bool WaitForLine(QProcess& driver, const QString& line, QString& output)
{
    return QTest::qWaitFor(
        [&] {
            output += QString::fromUtf8(driver.readAllStandardOutput());
            return output.split('\n').contains(line) || driver.state() == QProcess::NotRunning;
        },
        kJobTimeout_ms) &&
           output.split('\n').contains(line);
}

QString StoredSettings(Sequence& s)
{
    return s.window.harness().home.Path(".config/Tavrelin/Vantorel.conf");
}

void SigtermDuringAJob(Sequence& s)
{
    const QString folder = ProgramFolder(s, DeliveredFormats());
    QVERIFY(!folder.isEmpty());
    QFile::remove(StoredSettings(s));
    QProcess driver;
    driver.setProcessChannelMode(QProcess::SeparateChannels);
    driver.start(DriverPath(), {folder, "job", s.LongClip()});
    QVERIFY2(driver.waitForStarted(), qPrintable(driver.errorString()));
    QString output;
    QVERIFY2(WaitForLine(driver, "converting", output), qPrintable(output + driver.readAllStandardError()));
    ::kill(static_cast<pid_t>(driver.processId()), SIGTERM);
    QVERIFY(driver.waitForFinished(kJobTimeout_ms));
    output += QString::fromUtf8(driver.readAllStandardOutput());
    QCOMPARE(driver.exitStatus(), QProcess::NormalExit);
    QVERIFY2(output.contains("event loop ended 0"), qPrintable(output));
    // The close sequence wrote the settings; the job was stopped as Stop
    // does, so its file is whole.
    QVERIFY(QFileInfo::exists(StoredSettings(s)));
    const reciptest::ProbedFile probed = reciptest::ProbeFile(s.ResultFolder() + "/out.mkv");
    QVERIFY2(probed.error.isEmpty(), qPrintable(probed.error));
    QVERIFY(probed.videoFrames > 0);
}

void StartWithAGarbledProfileFile(Sequence& s)
{
    QByteArray random(4096, '\0');
    for (qsizetype i = 0; i < random.size(); ++i) {
        random[i] = static_cast<char>((i * 7919 + 13) % 251);
    }
    const QString folder = ProgramFolder(s, random);
    QVERIFY(!folder.isEmpty());
    QProcess driver;
    driver.start(DriverPath(), {folder, "start", s.ShortClip()});
    QVERIFY2(driver.waitForStarted(), qPrintable(driver.errorString()));
    // Every report is answered with OK; the program ends by itself.
    QVERIFY(driver.waitForFinished(kJobTimeout_ms));
    const QString output = QString::fromUtf8(driver.readAllStandardOutput());
    QCOMPARE(driver.exitStatus(), QProcess::NormalExit);
    QVERIFY2(output.contains("event loop ended 0"), qPrintable(output));
    // One warning at start names the file; Start reports the missing profile.
    const QStringList lines = output.split('\n');
    QCOMPARE(lines.filter("message ").size(), 1);
    QVERIFY2(lines.filter("message ").front().contains(QDir::toNativeSeparators(folder)), qPrintable(output));
    QVERIFY2(output.contains("modal ErrorForm Error setting profile"), qPrintable(output));
}

// The delivered profiles with the first one's frame rate replaced.
QByteArray FormatsWithFrameRate(const QByteArray& frameRate)
{
    QByteArray text = DeliveredFormats();
    for (char& byte : text) {
        byte = static_cast<char>(255 - static_cast<unsigned char>(byte));
    }
    const qsizetype at = text.indexOf(" frame_rate=\"");
    const qsizetype value = at + qsizetype(sizeof(" frame_rate=\"") - 1);
    text.replace(value, text.indexOf('"', value) - value, frameRate);
    for (char& byte : text) {
        byte = static_cast<char>(255 - static_cast<unsigned char>(byte));
    }
    return text;
}

// Start on a profile whose frame rate no list holds: its reports are
// answered with OK and the program ends.
Steps StartWithAFrameRateOf(const QByteArray& frameRate)
{
    return [frameRate](Sequence& s) {
        const QString folder = ProgramFolder(s, FormatsWithFrameRate(frameRate));
        QVERIFY(!folder.isEmpty());
        QProcess driver;
        driver.start(DriverPath(), {folder, "start", s.ShortClip()});
        QVERIFY2(driver.waitForStarted(), qPrintable(driver.errorString()));
        QVERIFY(driver.waitForFinished(kJobTimeout_ms));
        const QString output = QString::fromUtf8(driver.readAllStandardOutput());
        QCOMPARE(driver.exitStatus(), QProcess::NormalExit);
        QVERIFY2(output.contains("event loop ended 0"), qPrintable(output));
        QVERIFY2(output.contains("modal ErrorForm "), qPrintable(output));
    };
}

} // namespace

void ReclipSequencesTest::sequences_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<End>("end");
    QTest::newRow("paused -> Start") << Steps(PausedThenStart) << End::JobFollowed;
    QTest::newRow("ended -> Start") << Steps(EndedThenStart) << End::JobFollowed;
    QTest::newRow("failed open -> Start") << Steps(FailedOpenThenStart) << End::JobFollowed;
    QTest::newRow("job -> job") << Steps(JobThenJob) << End::JobFollowed;
    QTest::newRow("Start in the gap before the terminate event")
        << Steps(StartInTheGapBeforeTheTerminateEvent) << End::JobFollowed;
    QTest::newRow("preview reaching the end during a job") << Steps(PreviewReachesTheEndDuringAJob)
                                                           << End::JobFollowed;
    QTest::newRow("Save As / Preview during a job") << Steps(SaveAsAndPreviewDuringAJob) << End::JobFollowed;
    QTest::newRow("after a failed job") << Steps(AfterAFailedJob) << End::Refused;
    QTest::newRow("after a job of an earlier run") << Steps(AfterAJobOfAnEarlierRun) << End::Refused;
    QTest::newRow("save into a kernel folder, then Save As again")
        << Steps(SaveIntoAKernelFolderThenSaveAgain) << End::Refused;
    QTest::newRow("Control / Snapshot during a job") << Steps(SnapshotDuringAJob) << End::JobFollowed;
    QTest::newRow("SIGTERM during a job (process)") << Steps(SigtermDuringAJob) << End::Refused;
    QTest::newRow("Start with a garbled Formats.dat (process)") << Steps(StartWithAGarbledProfileFile)
                                                                << End::Refused;
    QTest::newRow("Start on a frame rate of 0 (process)") << StartWithAFrameRateOf("0") << End::Refused;
    QTest::newRow("Start on a frame rate of 14 digits (process)")
        << StartWithAFrameRateOf("12345678901234") << End::Refused;
}

void ReclipSequencesTest::sequences()
{
    QFETCH(Steps, steps);
    QFETCH(End, end);
    ReclipWindow window;
    Sequence s{window, shelf_, {}};
    connect(&window->FFPlayer(), &media::TFFPlayer::OnPosition, window.get(), [&s](qint64 pts) {
        if (s.window->JobRunning()) {
            s.positionsDuringJob.push_back(pts);
        }
    });
    steps(s);
    if (QTest::currentTestFailed()) {
        return;
    }
    if (end == End::Refused) {
        QVERIFY(!window->JobRunning());
        return;
    }
    // The player follows: it is sent to the converted time and tells its
    // position, and the status tells the converted time.
    QVERIFY(window->JobRunning());
    s.positionsDuringJob.clear();
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     return std::any_of(s.positionsDuringJob.begin(), s.positionsDuringJob.end(),
                                        [](qint64 pts) { return pts > 0; }) ||
                            !window->JobRunning();
                 },
                 kJobTimeout_ms),
             "no position while the job ran");
    QVERIFY2(std::any_of(s.positionsDuringJob.begin(), s.positionsDuringJob.end(), [](qint64 pts) { return pts > 0; }),
             "the player did not follow the job");
    QVERIFY(window->FFPlayer().PlayState() != media::psStop);
    window.Click("StopConvertButton");
    QVERIFY(WaitForJobEnd(*window));
    QCOMPARE(window->LabelStatus()->text(), QString("Status: Conversion done"));
    QVERIFY(!window->Result().isEmpty());
}

QTEST_MAIN(ReclipSequencesTest)
#include "tst_reclip_sequences.moc"
