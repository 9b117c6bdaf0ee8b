// media-convert's progress bar: the line drawn for a terminal, and the tool
// drawing it only when its output is a terminal (a pseudo-terminal made by
// `script`), keeping a line per event otherwise.
#include "media/convert/tool/ProgressBar.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Runs the bar's text through fixed cases, then runs the real tool twice on one clip: once under a
// pseudo-terminal and once with a pipe as its standard output.
class ProgressBarTest : public QObject {
    Q_OBJECT
private slots:
    void line_data()
    {
        QTest::addColumn<qint64>("converted_us");
        QTest::addColumn<qint64>("total_us");
        QTest::addColumn<double>("elapsed_s");
        QTest::addColumn<QString>("line");
        // Nothing has been converted and no time has passed, so no rate exists yet and the
        // expected line shows dashes instead of a time left.
        QTest::newRow("start") << qint64{0} << qint64{10'000'000} << 0.0
                               << "[..........]   0%  --:--:-- left";
        // 2.5 s of 10 s is 25%, so 2 of the 10 cells are filled; 2.5 s took 5 s, so the remaining
        // 7.5 s are expected to take 15 s, giving 00:00:15.
        QTest::newRow("a quarter in 5 s") << qint64{2'500'000} << qint64{10'000'000} << 5.0
                                          << "[##........]  25%  00:00:15 left";
        QTest::newRow("done") << qint64{10'000'000} << qint64{10'000'000} << 7.0
                              << "[##########] 100%  00:00:00 left";
        // A converter past the announced length stays at the end of the bar.
        QTest::newRow("past the total") << qint64{12'000'000} << qint64{10'000'000} << 7.0
                                        << "[##########] 100%  00:00:00 left";
        // With a total of 0, the row expects an empty bar and no estimate, even though 3 s were
        // converted in 2 s.
        QTest::newRow("no total") << qint64{3'000'000} << qint64{0} << 2.0 << "[..........]   0%  --:--:-- left";
        // 1 s of 7200 s rounds down to 0% and no filled cell, and 7199 s left prints as 01:59:59,
        // so the hours field counts past one hour.
        QTest::newRow("hours left") << qint64{1'000'000} << qint64{7'200'000'000} << 1.0
                                    << "[..........]   0%  01:59:59 left";
    }

    void line()
    {
        QFETCH(qint64, converted_us);
        QFETCH(qint64, total_us);
        QFETCH(double, elapsed_s);
        QFETCH(QString, line);
        // The last argument is the bar width in cells, the ten characters between the brackets in
        // every expected line.
        QCOMPARE(QString::fromStdString(media::ProgressBarLine(converted_us, total_us, elapsed_s, 10)), line);
    }

    void barOnlyOnATerminal()
    {
        // `script` runs the tool on a pseudo-terminal, which is the only way this test gets a
        // terminal as its output.
        if (QStandardPaths::findExecutable("script").isEmpty())
            QSKIP("no script command to make a terminal");
        QTemporaryDir dir;
        const QString clip = dir.filePath("clip.mp4");
        // 2 s at 25 pictures a second is 50 pictures, the count the terminal run checks as
        // "frames=50".
        QCOMPARE(QProcess::execute("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=25",
                                              "-t", "2", "-pix_fmt", "yuv420p", clip}),
                 0);
        const QString tool = VANTOREL_MEDIA_CONVERT;

        QProcess onTerminal;
        // -q drops script's own messages, -e returns the tool's exit code, -f flushes as output
        // comes, -c gives the command, and /dev/null discards the typescript, so only the tool's
        // output reaches standard output.
        onTerminal.start("script", {"-qefc", tool + " " + clip + " " + dir.filePath("a.flv"), "/dev/null"});
        QVERIFY(onTerminal.waitForFinished(120000));
        QCOMPARE(onTerminal.exitCode(), 0);
        const QString drawn = QString::fromLocal8Bit(onTerminal.readAllStandardOutput());
        // The last bar drawn must reach the end with no time left.
        QVERIFY2(drawn.contains("] 100%  00:00:00 left"), qPrintable(drawn));
        // On a terminal the bar replaces the per-event "progress frame=" lines.
        QVERIFY2(!drawn.contains("progress frame="), qPrintable(drawn));
        // The closing summary is still printed with the bar.
        QVERIFY2(drawn.contains("frames=50 "), qPrintable(drawn));

        QProcess onPipe;
        // Started directly, the tool's standard output is a pipe to this process, not a terminal.
        onPipe.start(tool, {clip, dir.filePath("b.flv")});
        QVERIFY(onPipe.waitForFinished(120000));
        QCOMPARE(onPipe.exitCode(), 0);
        const QString lines = QString::fromLocal8Bit(onPipe.readAllStandardOutput());
        QVERIFY2(lines.contains("progress frame="), qPrintable(lines));
        // "left" appears only in the bar's text, so its absence shows no bar was drawn.
        QVERIFY2(!lines.contains("left"), qPrintable(lines));
    }
};

QTEST_GUILESS_MAIN(ProgressBarTest)
#include "ProgressBarTest.moc"
