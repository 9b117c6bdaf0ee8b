// The events log: line forms, the regional time prefix without zone or
// fraction, and the messages of the code line marks.
#include "shell/CodeLineMarks.h"
#include "shell/EventsLog.h"
#include "shell/TimePrefixFormat.h"

#include <QTest>

using shell::EventsLog;

// Checks the events log, the time-prefix format it builds from a locale, and the texts of the code
// line marks.
class EventsLogTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void lineForms();
    void linesKeepTheirOrderAndTime();
    void timePrefixPerRegion_data();
    void timePrefixPerRegion();
    void zoneAndFractionDropped_data();
    void zoneAndFractionDropped();
    void everyRegionKeepsHoursMinutesSeconds();
    void markMessages_data();
    void markMessages();
};

void EventsLogTest::initTestCase()
{
    // The zone part, if it survived, would show this zone's name.
    qputenv("TZ", "UTC");
}

// The prefix is joined to the event text with nothing between, so the text's own leading space or
// arrow decides the look. Raw lines get no prefix, and errors take the form "-> !!! ERROR: message
// CODELINEMARK: code" after it.
void EventsLogTest::lineForms()
{
    EventsLog log([] { return QTime(14, 5, 9); }, QLocale::c());
    log.LogEvent(QStringLiteral(" ---> Open is clicked."));
    log.LogEvent(QStringLiteral("-> Crop area is resizing"));
    log.LogRaw(QStringLiteral("FFLOGGER HISTORY:"));
    log.LogError(QStringLiteral("Error pause player"), QStringLiteral("CLM_PausePlayer"));

    const QStringList expected{
        QStringLiteral("14:05:09 ---> Open is clicked."),
        QStringLiteral("14:05:09-> Crop area is resizing"),
        QStringLiteral("FFLOGGER HISTORY:"),
        QStringLiteral("14:05:09-> !!! ERROR: Error pause player CODELINEMARK: CLM_PausePlayer"),
    };
    QCOMPARE(log.Lines(), expected);
}

void EventsLogTest::linesKeepTheirOrderAndTime()
{
    QTime now(23, 59, 58);
    // The clock reads `now` by reference, so each line takes the time that is current when it is
    // logged.
    EventsLog log([&now] { return now; }, QLocale::c());
    log.LogEvent(QStringLiteral("-> first"));
    now = now.addSecs(1);
    // The raw line has no time, though it sits between two timed lines.
    log.LogRaw(QStringLiteral("    raw"));
    log.LogEvent(QStringLiteral("-> second"));
    // One more second from 23:59:59 wraps to 00:00:00.
    now = now.addSecs(1);
    log.LogEvent(QStringLiteral("-> third"));

    const QStringList expected{
        QStringLiteral("23:59:58-> first"),
        QStringLiteral("    raw"),
        QStringLiteral("23:59:59-> second"),
        QStringLiteral("00:00:00-> third"),
    };
    QCOMPARE(log.Lines(), expected);
}

void EventsLogTest::timePrefixPerRegion_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("prefix");

    // The milliseconds (123) are set so the row also shows that the fraction is dropped.
    QTest::newRow("24-hour") << "de_DE" << QTime(14, 5, 9, 123) << "14:05:09";
    // 12-hour regions give the hour without a leading zero, followed by the designator.
    QTest::newRow("12-hour afternoon") << "en_US" << QTime(14, 5, 9, 123) << "2:05:09 PM";
    QTest::newRow("12-hour morning") << "en_US" << QTime(9, 5, 9) << "9:05:09 AM";
    // Hour zero shows as 12 in the 12-hour form.
    QTest::newRow("12-hour midnight") << "en_US" << QTime(0, 0, 1) << "12:00:01 AM";
    QTest::newRow("zone first") << "zh_CN" << QTime(14, 5, 9) << "14:05:09";
    QTest::newRow("designator first") << "zh_HK" << QTime(14, 5, 9) << "下午2:05:09";
    QTest::newRow("zone in brackets") << "ca_ES" << QTime(14, 5, 9) << "14:05:09";
    QTest::newRow("zone after comma") << "be_BY" << QTime(14, 5, 9) << "14:05:09";
    QTest::newRow("dots") << "fi_FI" << QTime(14, 5, 9) << "14.05.09";
    QTest::newRow("unit words") << "fr_CA" << QTime(14, 5, 9) << "14 h 05 min 09 s";
    QTest::newRow("abbreviation kept") << "bg_BG" << QTime(14, 5, 9) << "14:05:09 ч.";
    QTest::newRow("words around") << "ko_KR" << QTime(14, 5, 9) << "오후 2시 5분 9초";
}

void EventsLogTest::timePrefixPerRegion()
{
    QFETCH(QString, locale);
    QFETCH(QTime, time);
    QFETCH(QString, prefix);

    // The locale is built from the region name in the row.
    EventsLog log([time] { return time; }, QLocale(locale));
    log.LogEvent(QStringLiteral("-> Play is clicked"));

    // Some regions put a narrow no-break space before the designator.
    QString line = log.Lines().constFirst();
    line.replace(QChar(0x202F), u' ');
    // The event text follows the prefix directly in every region.
    QCOMPARE(line, prefix + QStringLiteral("-> Play is clicked"));
}

void EventsLogTest::zoneAndFractionDropped_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");

    // Each row formats 13:47:58.123 in the C locale with the reduced format; no zone or
    // milliseconds may remain.
    QTest::newRow("fraction") << "HH:mm:ss.zzz" << "13:47:58";
    // Dropping zzz also takes its leading dot, and dropping t takes its space, which leaves
    // "1:47:58 PM".
    QTest::newRow("fraction before designator") << "h:mm:ss.zzz AP t" << "1:47:58 PM";
    QTest::newRow("zone leading") << "t HH:mm:ss" << "13:47:58";
    QTest::newRow("zone in the middle") << "h:mm:ss t AP" << "1:47:58 PM";
    // Text in single quotes is copied as it is and never read as a zone or fraction token, so kl
    // survives.
    QTest::newRow("quoted text kept") << "'kl'. HH:mm:ss t" << "kl. 13:47:58";
    // A doubled quote inside quotes stands for one quote; without AP, h shows the hour as 13.
    QTest::newRow("escaped quote kept") << "h:mm:ss 'o''clock' t" << "13:47:58 o'clock";
    QTest::newRow("nothing to drop") << "HH:mm:ss" << "13:47:58";
}

void EventsLogTest::zoneAndFractionDropped()
{
    QFETCH(QString, format);
    QFETCH(QString, text);

    const QString reduced = shell::WithoutZoneAndFraction(format);
    QCOMPARE(QLocale::c().toString(QTime(13, 47, 58, 123), reduced), text);
}

void EventsLogTest::everyRegionKeepsHoursMinutesSeconds()
{
    const QTime time(13, 47, 58, 123);
    // Every locale Qt knows, across all languages, scripts and territories.
    const auto locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    // Keeps the loop below from passing on an empty list.
    QVERIFY(locales.size() > 100);
    for (const QLocale& locale : locales) {
        const QString text = locale.toString(time, shell::TimePrefixFormat(locale));
        const QString context = locale.name() + QStringLiteral(": ") + text;
        // The hour is not checked, since a 12-hour region shows 13 as 1 and a bare 1 would match
        // almost any text; minutes and seconds are looked for in the region's own digits.
        QVERIFY2(text.contains(locale.toString(47)), qPrintable(context));
        QVERIFY2(text.contains(locale.toString(58)), qPrintable(context));
        // No milliseconds may remain, and no zone name either: TZ is UTC, so a surviving zone part
        // would show UTC or GMT.
        QVERIFY2(!text.contains(locale.toString(123)), qPrintable(context));
        QVERIFY2(!text.contains(QStringLiteral("UTC")), qPrintable(context));
        QVERIFY2(!text.contains(QStringLiteral("GMT")), qPrintable(context));
        // No space may be left at either end, and no bracket or comma may be left dangling where a
        // zone part was removed.
        QVERIFY2(text == text.trimmed(), qPrintable(context));
        QVERIFY2(!text.endsWith(u'(') && !text.endsWith(u'[') && !text.endsWith(u','), qPrintable(context));
        QVERIFY2(!text.startsWith(u')') && !text.startsWith(u']'), qPrintable(context));
    }
}

void EventsLogTest::markMessages_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expectedMessage");
    QTest::addColumn<QString>("expectedCode");

    using namespace shell::clm;
    // Each row compares what MessageOf and CodeOf give for a mark with the text expected in the
    // log.
    QTest::newRow("plain") << MessageOf(CLM_PausePlayer) << CodeOf(CLM_PausePlayer) << "Error pause player"
                           << "CLM_PausePlayer";
    // Values fill the mark's placeholders in order.
    QTest::newRow("two values") << MessageOf(CLM_PaintCropArea, 640, 480) << CodeOf(CLM_PaintCropArea)
                                << "Error painting Selection Area. BitmapWidth=640; BitmapHeight=480"
                                << "CLM_PaintCropArea";
    // The message has no space before the path, and the expected text keeps it that way.
    QTest::newRow("path without a space") << MessageOf(CLM_GIFSave2, QStringLiteral("/home/u/a.gif"))
                                          << CodeOf(CLM_GIFSave2) << "Cannot save GIF to/home/u/a.gif"
                                          << "CLM_GIFSave2";
    // A value that itself holds %1 and %2 is inserted as it is and not filled again.
    QTest::newRow("value with a placeholder") << MessageOf(CLM_FFPlayerOpen, QStringLiteral("bad %1 and %2"))
                                              << CodeOf(CLM_FFPlayerOpen) << "Error open file: bad %1 and %2"
                                              << "CLM_FFPlayerOpen";
    QTest::newRow("error text alone") << MessageOf(CLM_SetCropFilters, QStringLiteral("Invalid argument"))
                                      << CodeOf(CLM_SetCropFilters) << "Invalid argument" << "CLM_SetCropFilters";
    // The message ends in a space, and that space is kept.
    QTest::newRow("trailing space kept") << MessageOf(CLM_DivideOnStrings) << CodeOf(CLM_DivideOnStrings)
                                         << "Error dividing on strings. " << "CLM_DivideOnStrings";
    // This mark's code is CLM_GetSpecialPath, so a mark's code need not equal its name.
    QTest::newRow("same code, other message") << MessageOf(CLM_GetSpecialPath_AppData)
                                              << CodeOf(CLM_GetSpecialPath_AppData)
                                              << "Cannot create folder in Application Data" << "CLM_GetSpecialPath";
}

void EventsLogTest::markMessages()
{
    QFETCH(QString, message);
    QFETCH(QString, code);
    QFETCH(QString, expectedMessage);
    QFETCH(QString, expectedCode);
    QCOMPARE(message, expectedMessage);
    QCOMPARE(code, expectedCode);
}

QTEST_GUILESS_MAIN(EventsLogTest)
#include "tst_events_log.moc"
