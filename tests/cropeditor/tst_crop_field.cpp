// The crop field: a whole-number spin edit holding a real value.

#include "cropeditor/CropField.h"

#include <QSignalSpy>
#include <QTest>

using cropeditor::CropField;

// Checks CropField's two faces. The text shows a rounded whole number, while value() keeps the
// exact real number. Writes from code, typing and arrow keys emit changed under different rules.
class CropFieldTest : public QObject {
    Q_OBJECT

private slots:
    void showsRoundedValueKeepsFraction_data();
    void showsRoundedValueKeepsFraction();
    void everyProgramWriteAnnouncesItself();
    void typedNumbersAreWholeAndClamped_data();
    void typedNumbersAreWholeAndClamped();
    void unfinishedTextIsNoChange();
    void steppingStartsFromTheShownNumber();
    void narrowingTheRangeClampsSilently();
};

void CropFieldTest::showsRoundedValueKeepsFraction_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    // Ties round to the even neighbour, so 62.5 shows 62 and 87.5 shows 88; the rows for 2.5 and
    // -2.5 pin the same rule near zero and for negatives.
    QTest::newRow("half down to even") << 62.5 << "62";
    QTest::newRow("half up to even") << 87.5 << "88";
    QTest::newRow("2.5") << 2.5 << "2";
    QTest::newRow("-2.5") << -2.5 << "-2";
    // 392 x 640 / 393 is about 638.37, so only the text is rounded to 638 while the value below
    // must match to the last bit.
    QTest::newRow("fraction above half") << 392.0 * 640.0 / 393.0 << "638";
    QTest::newRow("negative") << -48.85 << "-49";
}

void CropFieldTest::showsRoundedValueKeepsFraction()
{
    QFETCH(double, value);
    QFETCH(QString, shown);
    CropField field;

    field.setValue(value);

    QCOMPARE(field.text(), shown);
    // The exact double comes back, not the rounded number shown.
    QCOMPARE(field.value(), value);
}

void CropFieldTest::everyProgramWriteAnnouncesItself()
{
    CropField field;
    int changes = 0;
    double seen = -1;
    // The change event comes inside the write, with the new value in place.
    connect(&field, &CropField::changed, &field, [&] {
        ++changes;
        seen = field.value();
    });

    field.setValue(5);
    QCOMPARE(changes, 1);
    QCOMPARE(seen, 5.0);
    // Writing the value it already holds is a change event all the same, so
    // a flag raised for this write cannot linger to swallow the next edit.
    field.setValue(5);
    QCOMPARE(changes, 2);
}

void CropFieldTest::typedNumbersAreWholeAndClamped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("inside") << "123" << 123.0 << "123";
    // 700 lies past the 640 maximum, so both the value and the text settle on 640.
    QTest::newRow("beyond the maximum") << "700" << 640.0 << "640";
    QTest::newRow("below the minimum") << "-5" << 0.0 << "0";
}

void CropFieldTest::typedNumbersAreWholeAndClamped()
{
    QFETCH(QString, typed);
    QFETCH(double, value);
    QFETCH(QString, shown);
    CropField field;
    field.setRange(0, 640);
    field.setValue(10.4);
    field.show();
    QSignalSpy changes(&field, &CropField::changed);

    field.selectAll();
    QTest::keyClicks(&field, typed);

    QCOMPARE(field.value(), value);
    QCOMPARE(field.text(), shown);
    // Only "not empty" is checked, since each keystroke of a several-digit entry may emit changed
    // on its own.
    QVERIFY(!changes.isEmpty());
    // Letters are refused outright.
    QTest::keyClicks(&field, "x");
    QCOMPARE(field.text(), shown);
}

void CropFieldTest::unfinishedTextIsNoChange()
{
    CropField field;
    field.setValue(42.6);
    field.show();
    QSignalSpy changes(&field, &CropField::changed);

    field.selectAll();
    // A lone minus sign is no number yet, so no change is emitted and the old 42.6 stays.
    QTest::keyClicks(&field, "-");
    QCOMPARE(changes.size(), 0);
    QCOMPARE(field.value(), 42.6);

    // Leaving the field puts the number back.
    QTest::keyClick(&field, Qt::Key_Return);
    // Return rewrites the text from the stored value: 42.6 shows as 43, and the value itself is
    // untouched.
    QCOMPARE(field.text(), QStringLiteral("43"));
    QCOMPARE(field.value(), 42.6);
}

void CropFieldTest::steppingStartsFromTheShownNumber()
{
    CropField field;
    field.setRange(0, 640);
    field.setValue(638.37);
    field.show();
    QSignalSpy changes(&field, &CropField::changed);

    // The step starts from the shown 638, giving 639 rather than 639.37.
    QTest::keyClick(&field, Qt::Key_Up);
    QCOMPARE(field.value(), 639.0);
    QTest::keyClick(&field, Qt::Key_Up);
    QTest::keyClick(&field, Qt::Key_Up);
    QCOMPARE(field.value(), 640.0);
    QCOMPARE(field.text(), QStringLiteral("640"));
    // The three presses give 639, then 640, then nothing past the maximum, so only two changes are
    // seen.
    QCOMPARE(changes.size(), 2);
}

void CropFieldTest::narrowingTheRangeClampsSilently()
{
    CropField field;
    field.setValue(900);
    QSignalSpy changes(&field, &CropField::changed);

    // The stored 900 is pulled down to the new 480 maximum with no changed signal.
    field.setRange(0, 480);

    QCOMPARE(field.value(), 480.0);
    QCOMPARE(field.text(), QStringLiteral("480"));
    QCOMPARE(changes.size(), 0);
}

QTEST_MAIN(CropFieldTest)
#include "tst_crop_field.moc"
