// Time texts and values, and the mouse-button test.
#include "shell/MouseState.h"
#include "shell/TimeText.h"

#include <QTest>
#include <QWidget>

#include <limits>

// QTest runs each slot once for every row its matching _data slot adds, and failure output names
// the row.
class TimeTextTest : public QObject {
    Q_OBJECT
private slots:
    void intToTimeStr_data();
    void intToTimeStr();
    void int64toTimeString_data();
    void int64toTimeString();
    void millisecondsOfDay_data();
    void millisecondsOfDay();
    void microsecondsOfDay_data();
    void microsecondsOfDay();
    void isMouseDownFollowsThePrimaryButton();
};

void TimeTextTest::intToTimeStr_data()
{
    QTest::addColumn<qint32>("milliseconds");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0 << "00:00:00";
    QTest::newRow("milliseconds dropped") << 999 << "00:00:00";
    // 3600000 + 120000 + 3000 = 3723000 ms, which is 1 h 2 min 3 s.
    QTest::newRow("one of each") << (3600000 + 2 * 60000 + 3 * 1000) << "01:02:03";
    QTest::newRow("truncated, not rounded") << (3600000 + 2 * 60000 + 3 * 1000 + 999) << "01:02:03";
    // Hours take as many digits as needed, so 360000000 ms prints as 100 rather than wrapping at
    // 24.
    QTest::newRow("hours not wrapped") << 100 * 3600000 << "100:00:00";
    // 2147483647 ms = 596 h (2145600000) + 31 min (1860000) + 23 s (23000), and the remaining 647
    // ms are dropped.
    QTest::newRow("largest") << std::numeric_limits<qint32>::max() << "596:31:23";
}

void TimeTextTest::intToTimeStr()
{
    QFETCH(qint32, milliseconds);
    QFETCH(QString, text);
    QCOMPARE(shell::IntToTimeStr(milliseconds), text);
}

void TimeTextTest::int64toTimeString_data()
{
    QTest::addColumn<qint64>("microseconds");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << qint64(0) << "00:00:00";
    QTest::newRow("below a second") << qint64(999999) << "00:00:00";
    QTest::newRow("one of each") << qint64(3723) * 1000000 << "01:02:03";
    QTest::newRow("hours not wrapped") << qint64(100) * 3600 * 1000000 << "100:00:00";
    // 1000 hours is 3600000000 ms, beyond qint32's maximum, so this row fails if the conversion
    // passes through 32-bit milliseconds.
    QTest::newRow("past 32-bit milliseconds") << qint64(1000) * 3600 * 1000000 << "1000:00:00";
}

void TimeTextTest::int64toTimeString()
{
    QFETCH(qint64, microseconds);
    QFETCH(QString, text);
    QCOMPARE(shell::Int64toTimeString(microseconds), text);
}

void TimeTextTest::millisecondsOfDay_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint32>("milliseconds");

    QTest::newRow("midnight") << QTime(0, 0) << true << 0;
    // 3723000 ms for 1:02:03 plus 4 ms gives 3723004.
    QTest::newRow("each part") << QTime(1, 2, 3, 4) << true << 3723004;
    QTest::newRow("last of the day") << QTime(23, 59, 59, 999) << true << 86399999;
    // A default QTime is invalid and is expected to give an empty optional; the milliseconds
    // column is then not read.
    QTest::newRow("invalid") << QTime() << false << 0;
}

void TimeTextTest::millisecondsOfDay()
{
    QFETCH(QTime, time);
    QFETCH(bool, valid);
    QFETCH(qint32, milliseconds);
    const auto result = shell::MillisecondsOfDay(time);
    // has_value is compared first, so the dereference below only runs on a filled optional.
    QCOMPARE(result.has_value(), valid);
    if (valid) {
        QCOMPARE(*result, milliseconds);
    }
}

void TimeTextTest::microsecondsOfDay_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("microseconds");

    QTest::newRow("midnight") << QTime(0, 0) << true << qint64(0);
    QTest::newRow("each part") << QTime(1, 2, 3, 4) << true << qint64(3723004000);
    // 1:11:34.967 is 4294967 ms, and in microseconds 4294967000 is the largest whole-millisecond
    // count not above 2^32 - 1; one more millisecond is expected to give an empty result.
    QTest::newRow("last that fits 32 bits") << QTime(1, 11, 34, 967) << true << qint64(4294967000);
    QTest::newRow("first that overflows") << QTime(1, 11, 34, 968) << false << qint64(0);
    QTest::newRow("later in the day") << QTime(23, 59, 59, 999) << false << qint64(0);
    QTest::newRow("invalid") << QTime() << false << qint64(0);
}

void TimeTextTest::microsecondsOfDay()
{
    QFETCH(QTime, time);
    QFETCH(bool, valid);
    QFETCH(qint64, microseconds);
    const auto result = shell::MicrosecondsOfDay(time);
    QCOMPARE(result.has_value(), valid);
    if (valid) {
        QCOMPARE(*result, microseconds);
    }
}

void TimeTextTest::isMouseDownFollowsThePrimaryButton()
{
    QWidget widget;
    widget.resize(100, 100);
    widget.show();
    // The synthetic presses below need the widget on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&widget));

    // A right-button press must not count; only the left button sets IsMouseDown, and its release
    // clears it.
    QVERIFY(!shell::IsMouseDown());
    QTest::mousePress(&widget, Qt::RightButton, {}, QPoint(50, 50));
    QVERIFY(!shell::IsMouseDown());
    // Releasing the right button first keeps two buttons from being held during the left-button
    // check.
    QTest::mouseRelease(&widget, Qt::RightButton, {}, QPoint(50, 50));
    QTest::mousePress(&widget, Qt::LeftButton, {}, QPoint(50, 50));
    QVERIFY(shell::IsMouseDown());
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, QPoint(50, 50));
    QVERIFY(!shell::IsMouseDown());
}

QTEST_MAIN(TimeTextTest)
#include "tst_time_text.moc"
