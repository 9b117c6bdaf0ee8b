// The command line of both programs: "--open FILE" anywhere names the file
// to open at start and leaves the rest to the first-argument rule; a lone
// "--help" or "--version" is answered before any window exists; the events
// log copies its lines to a sink as they come.
#include "shell/EventsLog.h"
#include "shell/ProgramContext.h"
#include "shell/ProgramStart.h"

#include <QTest>

#include <vector>

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the argument list, the file that --open should name, and the first argument
    // left over.
    void openOptionAndFirstArgument_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("openFile");
        QTest::addColumn<QString>("firstArgument");
        QTest::newRow("nothing") << QStringList{"reclip"} << QString() << QString();
        QTest::newRow("other program") << QStringList{"reclip", "animclip"} << QString() << "animclip";
        // The file name arrives as one argument, so its space is kept.
        QTest::newRow("open only") << QStringList{"reclip", "--open", "a b.mp4"} << "a b.mp4" << QString();
        QTest::newRow("open, then program") << QStringList{"reclip", "--open", "a.mp4", "animclip"} << "a.mp4"
                                            << "animclip";
        QTest::newRow("program, then open") << QStringList{"reclip", "animclip", "--open", "a.mp4"} << "a.mp4"
                                            << "animclip";
        // A trailing --open takes nothing, and it is not itself taken as the first argument.
        QTest::newRow("open without a file") << QStringList{"reclip", "--open"} << QString() << QString();
        // The word after --open is the file even when it names the other program, so no first
        // argument is left.
        QTest::newRow("a file named like a program") << QStringList{"reclip", "--open", "animclip"} << "animclip"
                                                     << QString();
    }

    void openOptionAndFirstArgument()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, openFile);
        QFETCH(QString, firstArgument);
        // Parses the whole argument list, program name included, as the real start does.
        const shell::ProgramContext context = shell::ProgramContext::Real(arguments);
        QCOMPARE(context.openFile, openFile);
        QCOMPARE(context.firstArgument, firstArgument);
    }

    void informationRequests()
    {
        // Builds argc and argv from the word list and passes "9.9" as the version to print.
        const auto answer = [](std::vector<const char*> words) {
            return shell::AnswerInformationRequest(static_cast<int>(words.size()), const_cast<char**>(words.data()),
                                                   "9.9");
        };
        // An answered request returns exit code 0.
        QCOMPARE(answer({"reclip", "--version"}), std::optional<int>(0));
        QCOMPARE(answer({"reclip", "--help"}), std::optional<int>(0));
        // Anything else goes on to the window.
        QCOMPARE(answer({"reclip"}), std::nullopt);
        QCOMPARE(answer({"reclip", "animclip"}), std::nullopt);
        // Only a lone option counts; any further word sends the start on to the window.
        QCOMPARE(answer({"reclip", "--version", "x"}), std::nullopt);
        QCOMPARE(answer({"reclip", "--open", "--help"}), std::nullopt);
    }

    void logLinesAreCopiedAsTheyCome()
    {
        shell::EventsLog log([] { return QTime(10, 20, 30); }, QLocale::c());
        const QString at = log.TimePrefix();
        // Logged before a sink is set, so it is not copied; the last comparison skips this first
        // line.
        log.LogRaw("before");
        QStringList copied;
        log.CopyLinesTo([&copied](const QString& line) { copied << line; });
        log.LogRaw("raw");
        log.LogEvent("-> event");
        log.LogError("message", "CLM_X");
        // The sink receives each line in its final form: raw lines bare, events and errors with
        // the time prefix.
        QCOMPARE(copied, (QStringList{"raw", at + "-> event", at + "-> !!! ERROR: message CODELINEMARK: CLM_X"}));
        QCOMPARE(log.Lines().mid(1), copied);
    }
};

QTEST_MAIN(CommandLineTest)
#include "tst_command_line.moc"
