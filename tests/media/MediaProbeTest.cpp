// media-probe, the command-line look through the engine.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>

#include <sys/stat.h>
#include <unistd.h>

#include "MediaClip.h"

using testsupport::ClipOptions;

namespace {

// Result of one media-probe run; exitCode stays -1 and both lists stay empty when the process has
// not finished within the wait, so any test comparing the exit code then fails.
struct ProbeRun {
    int exitCode = -1;
    QStringList out;
    QStringList err;
};

// Runs the probe with the given arguments and waits up to 60 s, then splits stdout and stderr into
// lines.
ProbeRun Probe(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(MEDIA_PROBE_PATH), arguments);
    ProbeRun run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitCode();
    // SkipEmptyParts drops blank lines and the empty piece after a final newline, so a size of 1
    // means exactly one non-empty line was printed.
    run.out = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    run.err = QString::fromUtf8(process.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    return run;
}

} // namespace

class MediaProbeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void printsWhatThePlayerSees_data();
    void printsWhatThePlayerSees();
    void seeksAndGrabsThePicture();
    void playsAndPrintsPositionsAndStates();
    void refusesAFileWithItsReasonOnOneLine();
    void refusesWhatIsNotAFileWithoutWaiting_data();
    void refusesWhatIsNotAFileWithoutWaiting();
    void saysPermissionDeniedForAFolderItCannotEnter();
    void namesTheFileWhoseCodecIsUnknown();
    void refusesValuesOutOfRange_data();
    void refusesValuesOutOfRange();
    void aWrongContainerDurationIsNotBelieved_data();
    void aWrongContainerDurationIsNotBelieved();
    void playsOnFromTheSeekWithoutAnEarlierPosition();
    void endsOnSigtermWhileSoundPlays();

private:
    QTemporaryDir dir_;
    QString clip_;
};

// Makes the clip that every other test reads; it must run first, and its sound makes the probe
// report audio=1.
void MediaProbeTest::initTestCase()
{
    clip_ = dir_.filePath("clip.mp4");
    ClipOptions options;
    options.sound = true;
    const QString error = testsupport::MakeClip(clip_, options);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void MediaProbeTest::printsWhatThePlayerSees_data()
{
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("line");
    // The crop row changes only the reported frame size to 80 x 60; length and sound stay as in
    // the plain row.
    QTest::newRow("plain") << QStringList{} << "duration_ms=2000 width=160 height=120 audio=1";
    QTest::newRow("with filters") << QStringList{"--filters", "crop=80:60:0:0"}
                                  << "duration_ms=2000 width=80 height=60 audio=1";
}

void MediaProbeTest::printsWhatThePlayerSees()
{
    QFETCH(QStringList, extra);
    QFETCH(QString, line);
    // The extra options follow the file name on the command line.
    const ProbeRun run = Probe(QStringList{clip_} + extra);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(!run.out.isEmpty());
    QCOMPARE(run.out.front(), line);
}

void MediaProbeTest::seeksAndGrabsThePicture()
{
    const QString png = dir_.filePath("grab.png");
    // Seeks to 1000 ms and saves that picture; the frame index drawn into it must be 25, the frame
    // at 1 s.
    const ProbeRun run = Probe({clip_, "--seek", "1000", "--grab", png});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains("position_ms=1000"));
    QCOMPARE(testsupport::ReadFrameIndex(QImage(png)), 25);
}

void MediaProbeTest::playsAndPrintsPositionsAndStates()
{
    // Time enough for the 2 s clip to reach its end on a busy machine.
    const ProbeRun run = Probe({clip_, "--play", "8"});
    QCOMPARE(run.exitCode, 0);
    // Only lines holding " state=" count, so position lines and the first summary line are left
    // out.
    const QStringList states = run.out.filter(" state=");
    // Opened paused (for --seek and --grab), then played to the end.
    QCOMPARE(states.size(), 3);
    QVERIFY(states[0].endsWith("state=pause"));
    QVERIFY(states[1].endsWith("state=play"));
    QVERIFY(states[2].endsWith("state=end"));
    // Positions along the way, never going back, the last one the end
    // (their pace is measured where tests run alone).
    const QStringList positions = run.out.filter(" position_ms=");
    QVERIFY(positions.size() >= 3);
    // Starts at 0, so a negative first position fails the check as well as any step backwards.
    qint64 previous_ms = 0;
    for (const QString& line : positions) {
        // Takes the number after the marker; a line without one would read as 0.
        const qint64 position_ms = line.section("position_ms=", 1).toLongLong();
        QVERIFY2(position_ms >= previous_ms, qPrintable(positions.join('|')));
        previous_ms = position_ms;
    }
    QVERIFY(positions.back().endsWith("position_ms=2000"));
}

void MediaProbeTest::refusesAFileWithItsReasonOnOneLine()
{
    const ProbeRun missing = Probe({dir_.filePath("missing.mp4")});
    // A file that cannot be opened gives exit code 2, nothing on stdout and a single line on
    // stderr.
    QCOMPARE(missing.exitCode, 2);
    QVERIFY(missing.out.isEmpty());
    QCOMPARE(missing.err.size(), 1);
    QVERIFY(missing.err.front().contains("does not exist"));

    QFile text(dir_.filePath("note.mp4"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a video\n");
    text.close();
    const ProbeRun garbage = Probe({text.fileName()});
    QCOMPARE(garbage.exitCode, 2);
    QCOMPARE(garbage.err.size(), 1);

    // A value that is not a number gives exit code 1, unlike a refused file, which gives 2.
    QCOMPARE(Probe({clip_, "--seek", "soon"}).exitCode, 1);
}

void MediaProbeTest::refusesWhatIsNotAFileWithoutWaiting_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("told");
    QTest::newRow("named pipe") << "fifo" << "it is a named pipe";
    QTest::newRow("folder") << "folder" << "it is a folder";
}

void MediaProbeTest::refusesWhatIsNotAFileWithoutWaiting()
{
    QFETCH(QString, kind);
    QFETCH(QString, told);
    // Each row makes its own entry named after its kind, e.g. fifo.mp4, so the rows do not clash.
    const QString path = dir_.filePath(kind + ".mp4");
    if (kind == "fifo")
        QVERIFY2(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0, std::strerror(errno));
    else
        QVERIFY(QDir(dir_.path()).mkdir(kind + ".mp4"));
    // Opening a pipe nobody writes to would never return.
    const ProbeRun run = Probe({path});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err.size(), 1);
    // The one error line must both give the reason and name the file.
    QVERIFY2(run.err.front().contains(told) && run.err.front().contains(kind + ".mp4"),
             qPrintable(run.err.front()));
}

void MediaProbeTest::saysPermissionDeniedForAFolderItCannotEnter()
{
    QVERIFY(QDir(dir_.path()).mkdir("locked"));
    const QString locked = dir_.filePath("locked");
    const QString path = locked + "/clip.mp4";
    QVERIFY(QFile::copy(clip_, path));
    // With only write permission and no execute permission, the folder cannot be entered, so the
    // copy inside cannot be opened.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    // Restores full owner permissions on every exit path, including QSKIP and failures, so the
    // folder can be entered and removed again.
    const auto unlock = qScopeGuard([&] {
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    ProbeRun run;
    if (::geteuid() != 0) {
        run = Probe({path});
    } else {
        // Root enters every folder: run the probe as nobody.
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (setpriv.isEmpty())
            QSKIP("running as root without setpriv to become another user");
        QProcess process;
        // Runs the probe as user and group 65534 with no extra groups, for whom the locked folder
        // stays closed.
        process.start(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups", QStringLiteral(MEDIA_PROBE_PATH),
                                path});
        QVERIFY(process.waitForFinished(60000));
        run.exitCode = process.exitCode();
        run.err = QString::fromUtf8(process.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    }
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err.size(), 1);
    // The message names the file by its base name only, not the full path.
    QCOMPARE(run.err.front(), QString("Cannot open \"clip.mp4\": permission denied"));
}

void MediaProbeTest::namesTheFileWhoseCodecIsUnknown()
{
    // An AVI whose four-character code no decoder knows.
    const QString path = dir_.filePath("oddcodec.avi");
    // Encodes one second of 64 x 48 MPEG-4 video in an AVI and tags it FMP4.
    const QString made = testsupport::RunFfmpeg({"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                                 "nullsrc=s=64x48:r=25:d=1", "-c:v", "mpeg4", "-vtag", "FMP4",
                                                 path});
    QVERIFY2(made.isEmpty(), qPrintable(made));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    QVERIFY(bytes.contains("FMP4"));
    // Replaces every FMP4 with four other bytes of the same length, so the file size and all
    // offsets stay the same and only the codec tag becomes unknown.
    bytes.replace("FMP4", "QQQQ");
    // Writes from the start over the old bytes; the byte count must match so the whole file was
    // rewritten.
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    const ProbeRun run = Probe({path});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err.size(), 1);
    // The message ends with (none), which the probe prints when no codec was found.
    QCOMPARE(run.err.front(),
             QString("Cannot play \"oddcodec.avi\": the video stream's codec is unknown or unsupported (none)"));
}

void MediaProbeTest::refusesValuesOutOfRange_data()
{
    QTest::addColumn<QStringList>("extra");
    // Each row must be refused before anything is printed on stdout: negative, NaN, infinite and
    // very long play times, and the extreme 64-bit seek values.
    QTest::newRow("negative play") << QStringList{"--play", "-1"};
    QTest::newRow("play not a number") << QStringList{"--play", "nan"};
    QTest::newRow("endless play") << QStringList{"--play", "inf"};
    QTest::newRow("play of 300 years") << QStringList{"--play", "1e10"};
    QTest::newRow("largest seek") << QStringList{"--seek", "9223372036854775807"};
    QTest::newRow("smallest seek") << QStringList{"--seek", "-9223372036854775808"};
}

void MediaProbeTest::refusesValuesOutOfRange()
{
    QFETCH(QStringList, extra);
    const ProbeRun run = Probe(QStringList{clip_} + extra);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY(!run.err.isEmpty());
    QVERIFY2(run.err.front().contains("out of range"), qPrintable(run.err.front()));
}

void MediaProbeTest::aWrongContainerDurationIsNotBelieved_data()
{
    QTest::addColumn<double>("header_ms");
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    QTest::newRow("negative") << -1.0;
    QTest::newRow("ten to the twelfth") << 1e12;
}

void MediaProbeTest::aWrongContainerDurationIsNotBelieved()
{
    QFETCH(double, header_ms);
    // The data tag with its spaces removed makes one file per row, e.g.
    // durationtentothetwelfth.mkv.
    const QString path = dir_.filePath(QString("duration%1.mkv").arg(QTest::currentDataTag()).remove(' '));
    ClipOptions options;
    options.seconds = 3;
    QString error = testsupport::MakeClip(path, options);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The segment's Duration element: id 0x4489, an 8-byte float of
    // milliseconds (the default time code scale).
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // Finds the Duration element: its two ID bytes and then 0x88, the one-byte EBML size meaning 8
    // data bytes.
    const qsizetype at = bytes.indexOf(QByteArray::fromHex("448988"));
    QVERIFY(at > 0);
    std::uint64_t bits = 0;
    // Copies the double's bit pattern without changing it, so infinity and -1.0 keep their exact
    // encoding.
    std::memcpy(&bits, &header_ms, sizeof bits);
    // Writes the 8 bytes big-endian after the 3 header bytes: i = 0 stores bits >> 56, the top
    // byte, and i = 7 stores the lowest.
    for (int i = 0; i < 8; ++i)
        bytes[at + 3 + i] = static_cast<char>(bits >> (56 - 8 * i));
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();

    // Seeks far past the real 3 s end, so a believed header length would let the position pass
    // 3000.
    const ProbeRun run = Probe({path, "--seek", "60000"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(!run.out.isEmpty());
    // The length reported is the real 3000 ms from the streams, not the header value; this clip
    // has no sound.
    QCOMPARE(run.out.front(), QString("duration_ms=3000 width=160 height=120 audio=0"));
    QVERIFY2(run.out.contains("position_ms=3000"), qPrintable(run.out.join('|')));
}

void MediaProbeTest::playsOnFromTheSeekWithoutAnEarlierPosition()
{
    // The position the opening told is out of date once the seek landed;
    // several runs, as the events' order varies with the threads.
    for (int run = 0; run < 5; ++run) {
        // Seeks to 1500 ms, then plays for 0.3 s; no position printed afterwards may lie before
        // the seek target.
        const ProbeRun probe = Probe({clip_, "--seek", "1500", "--play", "0.3"});
        QCOMPARE(probe.exitCode, 0);
        for (const QString& line : probe.out.filter(" position_ms=")) {
            const qint64 position_ms = line.section("position_ms=", 1).toLongLong();
            QVERIFY2(position_ms >= 1500, qPrintable(line));
        }
    }
}

void MediaProbeTest::endsOnSigtermWhileSoundPlays()
{
    QProcess process;
    // Asks for 600 s of play so the process is still playing when the signal arrives.
    process.start(QStringLiteral(MEDIA_PROBE_PATH), {clip_, "--play", "600"});
    QVERIFY(process.waitForStarted());
    QByteArray out;
    // Adds up stdout across reads, since each read returns only the new bytes and the marker may
    // arrive split.
    QTRY_VERIFY_WITH_TIMEOUT((out += process.readAllStandardOutput()).contains("state=play"), 60000);
    process.terminate();  // SIGTERM
    QVERIFY2(process.waitForFinished(30000), "media-probe ran on after SIGTERM");
    // QProcess reports a process ended by a signal as CrashExit, so this shows the probe died from
    // SIGTERM rather than exiting on its own.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
}

// A core application without widgets is enough, since these tests only run processes and read
// files.
QTEST_GUILESS_MAIN(MediaProbeTest)
#include "MediaProbeTest.moc"
