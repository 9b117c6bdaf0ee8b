// media-probe, the command-line look through the engine.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "MediaClip.h"

using testsupport::ClipOptions;

namespace {

struct ProbeRun {
    int exitCode = -1;
    QStringList out;
    QStringList err;
};

ProbeRun Probe(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(MEDIA_PROBE_PATH), arguments);
    ProbeRun run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitCode();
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

private:
    QTemporaryDir dir_;
    QString clip_;
};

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
    QTest::newRow("plain") << QStringList{} << "duration_ms=2000 width=160 height=120 audio=1";
    QTest::newRow("with filters") << QStringList{"--filters", "crop=80:60:0:0"}
                                  << "duration_ms=2000 width=80 height=60 audio=1";
}

void MediaProbeTest::printsWhatThePlayerSees()
{
    QFETCH(QStringList, extra);
    QFETCH(QString, line);
    const ProbeRun run = Probe(QStringList{clip_} + extra);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(!run.out.isEmpty());
    QCOMPARE(run.out.front(), line);
}

void MediaProbeTest::seeksAndGrabsThePicture()
{
    const QString png = dir_.filePath("grab.png");
    const ProbeRun run = Probe({clip_, "--seek", "1000", "--grab", png});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains("position_ms=1000"));
    QCOMPARE(testsupport::ReadFrameIndex(QImage(png)), 25);
}

void MediaProbeTest::playsAndPrintsPositionsAndStates()
{
    const ProbeRun run = Probe({clip_, "--play", "2.6"});
    QCOMPARE(run.exitCode, 0);
    const QStringList states = run.out.filter(" state=");
    // Opened paused (for --seek and --grab), then played to the end.
    QCOMPARE(states.size(), 3);
    QVERIFY(states[0].endsWith("state=pause"));
    QVERIFY(states[1].endsWith("state=play"));
    QVERIFY(states[2].endsWith("state=end"));
    QVERIFY(run.out.filter(" position_ms=").size() >= 15);
    QVERIFY(run.out.filter(" position_ms=").back().endsWith("position_ms=2000"));
}

void MediaProbeTest::refusesAFileWithItsReasonOnOneLine()
{
    const ProbeRun missing = Probe({dir_.filePath("missing.mp4")});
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

    QCOMPARE(Probe({clip_, "--seek", "soon"}).exitCode, 1);
}

QTEST_GUILESS_MAIN(MediaProbeTest)
#include "MediaProbeTest.moc"
