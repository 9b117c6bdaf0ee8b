// animclip's main window before any video is opened, its output settings,
// and the texts it reads: GIF sizes, typed times, the picture's place in the
// panel and the open dialog's filter.
#include "AnimclipWindowFixture.h"

#include "animclip/DisplayRectangle.h"
#include "animclip/GifSizeText.h"
#include "animclip/TimeOfDayText.h"
#include "media/vfplayer/TVFMediaPlayer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTimer>

#include <optional>

using animclip::TForm1;
using animtest::WindowUnderTest;

namespace {

// A side read from a GIF size text: a value, no value, or a failed conversion.
QString SideText(const animclip::GifSide& side)
{
    // A failed conversion takes precedence, so the text is "fails" even if a value is also
    // present.
    if (side.conversionFailed) {
        return QStringLiteral("fails");
    }
    // An absent value reads "none" and a present one reads as its number, matching the data
    // columns.
    return side.value ? QString::number(*side.value) : QStringLiteral("none");
}

} // namespace

class WindowControlsTest : public QObject {
    Q_OBJECT
private slots:
    void commandsWithoutVideoOnlyLog_data();
    void commandsWithoutVideoOnlyLog();
    void enterInTimeEditWithoutVideoDoesNothing();
    void stepBeforeAnyVideoLeavesSteppingFree();
    void openDialogIsBuiltAtShowAndCancelChangesNothing();
    void outputSettingsAtStart();
    void frameRateArrowsLeaveTheLabelReadable();
    void frameRateSetsTheGrabInterval_data();
    void frameRateSetsTheGrabInterval();
    void outputChoicesAreLogged();
    void gifSizeSides_data();
    void gifSizeSides();
    void gifSizeForRecording_data();
    void gifSizeForRecording();
    void timeOfDayText_data();
    void timeOfDayText();
    void displayRectangle_data();
    void displayRectangle();
};

// --- no video open ----------------------------------------------------------

void WindowControlsTest::commandsWithoutVideoOnlyLog_data()
{
    // The control's object name, whether it is a menu action (Trigger) or a button (Click), and
    // the single log line it should produce.
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("isMenu");
    QTest::addColumn<QString>("line");
    QTest::newRow("Play") << "PlayButton" << false << " ---> Play clicked.";
    QTest::newRow("Play Clip") << "playtrimmedbutton" << false << " ---> Play Clip is clicked.";
    QTest::newRow("Set Start") << "trimleftbutton" << false << " ---> Set Start clicked.";
    QTest::newRow("Set End") << "trimrightbutton" << false << " ---> Set End is clicked.";
    QTest::newRow("1 s back") << "spSkinButton1" << false << " ---> 1 sec. left clicked.";
    QTest::newRow("0.1 s back") << "spSkinButton2" << false << " ---> 0.1 sec. left clicked.";
    QTest::newRow("0.1 s on") << "spSkinButton3" << false << " ---> 0.1 sec. right clicked.";
    QTest::newRow("1 s on") << "spSkinButton4" << false << " ---> 1 sec. right clicked.";
    QTest::newRow("menu Play") << "Play1" << true << " ---> Play is clicked.";
    QTest::newRow("menu Pause") << "Pause1" << true << " ---> Pause is clicked.";
    QTest::newRow("menu Stop") << "Stop1" << true << " ---> Stop is clicked.";
}

void WindowControlsTest::commandsWithoutVideoOnlyLog()
{
    QFETCH(QString, control);
    QFETCH(bool, isMenu);
    QFETCH(QString, line);
    WindowUnderTest window;
    // No command may request a seek while no video is open.
    QSignalSpy seeks(window.get(), &TForm1::SeekRequested);
    const QString statusBefore = window->LabelStatus()->text();

    if (isMenu) {
        window.Trigger(control.toLatin1().constData());
    } else {
        window.Click(control.toLatin1().constData());
    }
    // Waiting 120 ms lets Timer3, whose 50 ms interval is running from the start, fire a couple of
    // times, so any effect that appears only on a tick would show up.
    QTest::qWait(120); // a few ticks

    // NewLines returns only the lines since its last call, so this command added exactly one line.
    QCOMPARE(window.NewLines(), QStringList{line});
    // Play state, clip bounds, clip mode and stepping all stay at their zero or false starting
    // values.
    QCOMPARE(window->State().PlayState, quint8(0));
    QCOMPARE(window->State().ClipStart, 0);
    QCOMPARE(window->State().ClipEnd, 0);
    QVERIFY(!window->State().ClipMode);
    QVERIFY(!window->State().StepBusy);
    QCOMPARE(seeks.count(), 0);
    // The play button is still showing and the pause button is still hidden.
    QVERIFY(window->PlayButton()->isVisible());
    QVERIFY(!window->PauseButton()->isVisible());
    QCOMPARE(window->LabelStatus()->text(), statusBefore);
    QCOMPARE(window->TimeStart()->text(), QStringLiteral("00:00:00"));
    // No video was loaded, and no message box or modal dialog appeared.
    QVERIFY(window->MediaPlayer1()->FilenameOrURL.isEmpty());
    QVERIFY(window.dialogs().Messages().empty());
    QVERIFY(window.dialogs().Modals().empty());
}

void WindowControlsTest::enterInTimeEditWithoutVideoDoesNothing()
{
    WindowUnderTest window;
    // Both Return and Enter are pressed in each time edit; without a video neither key may log,
    // move the clip bounds or warn.
    for (QLineEdit* edit : {window->TimeStart(), window->TimeEnd()}) {
        edit->setText(QStringLiteral("00:00:07"));
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_Enter);
    }
    QCOMPARE(window.NewLines(), QStringList{});
    QCOMPARE(window->State().ClipStart, 0);
    QCOMPARE(window->State().ClipEnd, 0);
    QVERIFY(window.dialogs().Messages().empty());
}

void WindowControlsTest::stepBeforeAnyVideoLeavesSteppingFree()
{
    // The shelf supplies a test clip and fills error when it cannot.
    animtest::ClipShelf clips;
    QString error;
    const QString clip = clips.Clip(QStringLiteral("small.mp4"), {}, error);
    QVERIFY2(!clip.isEmpty(), qPrintable(error));
    WindowUnderTest window;
    // A step before any video must not leave StepBusy set; otherwise the step after opening the
    // clip would be blocked.
    window.Click("spSkinButton4");
    QVERIFY(!window->State().StepBusy);

    window.Open(clip);
    QSignalSpy seeks(window.get(), &TForm1::SeekRequested);
    window.Click("spSkinButton4");
    QCOMPARE(seeks.count(), 1);
    // The "1 sec. right" step from the start asks for a seek to 1000 ms.
    QCOMPARE(seeks.front().front().toInt(), 1000);
}

void WindowControlsTest::openDialogIsBuiltAtShowAndCancelChangesNothing()
{
    WindowUnderTest window;
    // A queued nullopt makes the file dialog report a cancel.
    window.dialogs().QueueFile(std::nullopt);
    window.Click("OpenButton");

    QCOMPARE(window.dialogs().FileDialogsRun().size(), std::size_t(1));
    const shell::FileDialog& shown = window.dialogs().FileDialogsRun().front();
    QCOMPARE(shown.Title, QStringLiteral("Open file"));
    QCOMPARE(shown.FilterIndex, 1);
    QCOMPARE(shown.Filter,
             QStringLiteral("All Supported Video Formats |*.avi;*.mp4; *.m4v;*.mpg; *.mpeg;*.wmv;*.mov;*.3gp;"
                            "|Any Other Video Format (Codec Required)|*.*|AVI files (*.avi)|*.avi;"
                            "|MPEG-4 files (*.mp4; *.m4v)|*.mp4; *.m4v;|MPEG files (*.mpg; *.mpeg)|*.mpg; *.mpeg;"
                            "|Windows Media Video (*.wmv)|*.wmv;|QuickTime (*.mov)|*.mov;|3GP (*.3gp)|*.3gp;"));

    QCOMPARE(shown.mode, shell::FileDialog::Mode::Open);
    // The save dialog is ready for Save As.
    QCOMPARE(window->dlgSave().mode, shell::FileDialog::Mode::Save);
    QCOMPARE(window->dlgSave().Title, QStringLiteral("Save Avatar"));
    QCOMPARE(window->dlgSave().Filter, QStringLiteral("GIF files|*.gif"));

    // Cancelled: only the log line.
    QCOMPARE(window.NewLines(), QStringList{QStringLiteral(" ---> Open is clicked.")});
    // After a cancel the getting-started panel still shows, the track bar stays disabled and the
    // status is unchanged.
    QVERIFY(window->GettingStartedPanel()->isVisible());
    QVERIFY(!window->VideoTrackBar()->isEnabled());
    QCOMPARE(window->LabelStatus()->text(), QStringLiteral("Status: Awaiting Video"));

    // The menu's "Open video" runs the same command.
    window.dialogs().QueueFile(std::nullopt);
    window.Trigger("Openvideo1");
    QCOMPARE(window.dialogs().FileDialogsRun().size(), std::size_t(2));
    // The earlier NewLines call drained the first line, so this single line comes from the menu
    // command.
    QCOMPARE(window.NewLines(), QStringList{QStringLiteral(" ---> Open is clicked.")});
}

void WindowControlsTest::outputSettingsAtStart()
{
    WindowUnderTest window;
    // The frame rate starts at 10, inside its range of 1 to 30.
    QCOMPARE(window->bsSkinSpinEdit1()->value(), 10);
    QCOMPARE(window->bsSkinSpinEdit1()->minimum(), 1);
    QCOMPARE(window->bsSkinSpinEdit1()->maximum(), 30);
    QCOMPARE(window->spSkinComboBox2()->currentText(), QStringLiteral("100*100"));
    QVERIFY(window->spSkinComboBox2()->isEditable());
    QVERIFY(!window->spSkinCheckRadioBox3()->isChecked());
    // Timer1 is 100 ms, which is 1000 ms over 10 fps, and is not running; Timer3 is 50 ms and is
    // running.
    QCOMPARE(window->Timer1()->interval(), 100);
    QVERIFY(!window->Timer1()->isActive());
    QCOMPARE(window->Timer3()->interval(), 50);
    QVERIFY(window->Timer3()->isActive());

    // The never-shown settings the GIF assembly reads keep their values.
    const auto box = [&window](const char* name) { return window->findChild<QCheckBox*>(QLatin1String(name)); };
    QVERIFY(box("bsSkinCheckRadioBox1")->isChecked());
    QCOMPARE(box("bsSkinCheckRadioBox1")->text(), QStringLiteral(" Loop GIF Animation"));
    QVERIFY(box("spSkinCheckRadioBox2")->isChecked());
    QVERIFY(!box("spSkinCheckRadioBox1")->isChecked());
    auto* dithering = window->findChild<QComboBox*>(QStringLiteral("spSkinComboBox1"));
    QCOMPARE(dithering->currentText(), QStringLiteral("Floyd Steinberg"));
    QCOMPARE(dithering->count(), 4);
    // All four of the settings read by the assembly stay hidden.
    for (QWidget* hidden : {static_cast<QWidget*>(box("bsSkinCheckRadioBox1")),
                            static_cast<QWidget*>(box("spSkinCheckRadioBox2")),
                            static_cast<QWidget*>(box("spSkinCheckRadioBox1")), static_cast<QWidget*>(dithering)}) {
        QVERIFY2(!hidden->isVisible(), qPrintable(hidden->objectName()));
    }
    // Looking at the settings adds nothing to the log.
    QVERIFY(window.NewLines().isEmpty());
}

void WindowControlsTest::frameRateArrowsLeaveTheLabelReadable()
{
    WindowUnderTest window;
    QSpinBox* rate = window->bsSkinSpinEdit1();
    auto* fps = window->findChild<QLabel*>(QStringLiteral("FpsLabel"));
    QVERIFY(fps);
    QCOMPARE(fps->text(), QStringLiteral("fps"));
    QVERIFY(rate->isVisible() && fps->isVisible());
    QWidget* group = rate->parentWidget();
    QCOMPARE(fps->parentWidget(), group);

    // The box gets the height it asks for, and the label its text's width,
    // a few pixels clear of the box.
    QVERIFY2(rate->height() >= rate->sizeHint().height(), qPrintable(QString::number(rate->height())));
    QVERIFY(fps->width() >= fps->fontMetrics().horizontalAdvance(fps->text()));
    // QRect::right() is left + width - 1, so adding 1 gives the first pixel after the box; for
    // example, a box at x 10 with width 50 ends at 59, and a label at 64 leaves a gap of 4.
    const int gap = fps->geometry().left() - (rate->geometry().right() + 1);
    QVERIFY2(gap >= 4, qPrintable(QStringLiteral("gap %1").arg(gap)));

    // The arrow buttons where the window's style puts them: inside the box,
    // each large enough for an arrow.
    QStyleOptionSpinBox option;
    // The option is filled in as the spin box itself would fill it, so the style reports the arrow
    // rectangles as it would draw them.
    option.initFrom(rate);
    option.rect = rate->rect();
    option.subControls = QStyle::SC_All;
    option.frame = rate->hasFrame();
    option.buttonSymbols = rate->buttonSymbols();
    // Both directions are enabled so the style lays out both arrow buttons.
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    for (const QStyle::SubControl arrow : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
        // subControlRect returns a rectangle in the spin box's own coordinates; moving it by pos()
        // puts it in the group's coordinates, where geometry() is measured.
        const QRect button =
            rate->style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, rate).translated(rate->pos());
        const QString shown = QStringLiteral("%1,%2 %3x%4")
                                  .arg(button.x())
                                  .arg(button.y())
                                  .arg(button.width())
                                  .arg(button.height());
        QVERIFY2(rate->geometry().contains(button), qPrintable(shown));
        // Each arrow button must be at least 12 by 8 pixels.
        QVERIFY2(button.width() >= 12 && button.height() >= 8, qPrintable(shown));
    }

    // The rows below still fit in the group.
    for (QWidget* row : {static_cast<QWidget*>(window->spSkinComboBox2()),
                         static_cast<QWidget*>(window->spSkinCheckRadioBox3())}) {
        // contentsRect excludes the group's frame, so every row must sit fully inside the border.
        QVERIFY2(group->contentsRect().contains(row->geometry()), qPrintable(row->objectName()));
    }
}

void WindowControlsTest::frameRateSetsTheGrabInterval_data()
{
    QTest::addColumn<int>("fps");
    QTest::addColumn<int>("interval_ms");
    // 1000 / 16 is 62.5 and rounds half to even, giving 62; 1000 / 30 is 33.3, giving 33, and 1000
    // / 9 is 111.1, giving 111.
    QTest::newRow("16 fps: 62.5 rounds to even") << 16 << 62;
    QTest::newRow("30 fps") << 30 << 33;
    QTest::newRow("1 fps") << 1 << 1000;
    QTest::newRow("8 fps") << 8 << 125;
    QTest::newRow("9 fps") << 9 << 111;
}

void WindowControlsTest::frameRateSetsTheGrabInterval()
{
    QFETCH(int, fps);
    QFETCH(int, interval_ms);
    WindowUnderTest window;
    // Changing the rate only sets the interval and logs the change; the grab timer stays stopped.
    window->bsSkinSpinEdit1()->setValue(fps);
    QCOMPARE(window->Timer1()->interval(), interval_ms);
    QVERIFY(!window->Timer1()->isActive());
    QCOMPARE(window.NewLines(), QStringList{QStringLiteral(" ---> Frame Rate is changed (Output Settings).")});
}

void WindowControlsTest::outputChoicesAreLogged()
{
    WindowUnderTest window;
    // Two clicks check and then uncheck the box, logged as -1 and then 0; index 3 selects
    // "128*128", which logs one size change.
    QTest::mouseClick(window->spSkinCheckRadioBox3(), Qt::LeftButton);
    QTest::mouseClick(window->spSkinCheckRadioBox3(), Qt::LeftButton);
    window->spSkinComboBox2()->setCurrentIndex(3);
    QCOMPARE(window.NewLines(),
             (QStringList{" ---> Alternate direct & back animation is changed: -1(Output Settings).",
                          " ---> Alternate direct & back animation is changed: 0(Output Settings).",
                          " ---> Avatar Size is changed (Output Settings)."}));
    QCOMPARE(window->spSkinComboBox2()->currentText(), QStringLiteral("128*128"));
}

// --- GIF size ---------------------------------------------------------------

void WindowControlsTest::gifSizeSides_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    // The columns give each side as read by SideText: a number, "none" or "fails".
    QTest::newRow("128*128") << "128*128" << "128" << "128";
    QTest::newRow("320x240") << "320x240" << "320" << "240";
    // With several separators the width comes from the first field and the height from the last.
    QTest::newRow("1*2*3: first and last") << "1*2*3" << "1" << "3";
    // Since upper-case X does not split the text, there is no width and the height conversion of
    // "64X64" fails.
    QTest::newRow("64X64: upper-case X is no separator") << "64X64" << "none" << "fails";
    // Without a separator the whole text is read as the height and there is no width.
    QTest::newRow("no separator") << "100" << "none" << "100";
    QTest::newRow("no width digits") << "*100" << "fails" << "100";
    QTest::newRow("no height digits") << "100x" << "100" << "fails";
    QTest::newRow("letters") << "abc*def" << "fails" << "fails";
    QTest::newRow("blanks around") << " 80 * 60 " << "80" << "60";
    // A negative side is read as it stands; gifSizeForRecording shows it refused later.
    QTest::newRow("negative") << "-5*10" << "-5" << "10";
    // A value beyond 32 bits fails to convert rather than being cut down.
    QTest::newRow("beyond 32 bits") << "99999999999*1" << "fails" << "1";
    // Empty text has no width, and its height conversion fails.
    QTest::newRow("empty") << "" << "none" << "fails";
}

void WindowControlsTest::gifSizeSides()
{
    QFETCH(QString, text);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QCOMPARE(SideText(animclip::GifWidthOfText(text)), width);
    QCOMPARE(SideText(animclip::GifHeightOfText(text)), height);
}

void WindowControlsTest::gifSizeForRecording_data()
{
    QTest::addColumn<QString>("text");
    // An invalid QSize marks a refused text; report holds the error code when a conversion failed,
    // or is empty when the text is refused with a warning instead.
    QTest::addColumn<QSize>("size");     // invalid: refused
    QTest::addColumn<QString>("report"); // the error line's code, or empty
    QTest::newRow("128*128") << "128*128" << QSize(128, 128) << "";
    QTest::newRow("320x240") << "320x240" << QSize(320, 240) << "";
    QTest::newRow("1*2*3") << "1*2*3" << QSize(1, 3) << "";
    QTest::newRow("largest") << "1024x1024" << QSize(1024, 1024) << "";
    // Here the height conversion fails, which produces an error report rather than a warning.
    QTest::newRow("64X64: the height fails") << "64X64" << QSize() << "CLM_GetGetHeightFromRes";
    QTest::newRow("width not a number") << "ab*64" << QSize() << "CLM_GetGetWidthFromRes";
    // The width is absent rather than failed, so the text is refused with a warning, not a report.
    QTest::newRow("no width") << "100" << QSize() << "";
    QTest::newRow("zero") << "0*100" << QSize() << "";
    QTest::newRow("below zero") << "100*-1" << QSize() << "";
    // Sides are accepted only from 1 to 1024, so 1025 and 0 are refused with a warning.
    QTest::newRow("too wide") << "1025*10" << QSize() << "";
    QTest::newRow("huge") << "100000x100000" << QSize() << "";
}

void WindowControlsTest::gifSizeForRecording()
{
    QFETCH(QString, text);
    QFETCH(QSize, size);
    QFETCH(QString, report);
    WindowUnderTest window;
    window->spSkinComboBox2()->setEditText(text);
    // This call discards any log lines the edit itself caused, so later calls see only what
    // GifSizeForRecording adds.
    window.NewLines();

    const std::optional<QSize> read = window->GifSizeForRecording();

    // A size is returned exactly when the expected size is valid.
    QCOMPARE(read.has_value(), size.isValid());
    if (read) {
        QCOMPARE(*read, size);
        QVERIFY(window.dialogs().Messages().empty());
        QVERIFY(window.NewLines().isEmpty());
        return;
    }
    const QStringList lines = window.NewLines();
    QCOMPARE(lines.size(), 1);
    // A failed conversion logs a line ending in its code and shows the error dialog, with no
    // message box.
    if (!report.isEmpty()) {
        // The report's error line; the error dialog follows, no warning.
        QVERIFY2(lines.front().endsWith(QStringLiteral(" CODELINEMARK: ") + report), qPrintable(lines.front()));
        QCOMPARE(window.dialogs().Modals().size(), std::size_t(1));
        QVERIFY(window.dialogs().Messages().empty());
        return;
    }
    // Any other refusal shows one warning that quotes the text and names the W*H or WxH forms and
    // the 1 to 1024 range, with a matching log line and no modal dialog.
    QCOMPARE(window.dialogs().Messages().size(), std::size_t(1));
    const auto& warning = window.dialogs().Messages().front();
    QCOMPARE(warning.kind, shell::MessageKind::Warning);
    QVERIFY(warning.text.contains(u'"' + text + u'"'));
    QVERIFY(warning.text.contains(QStringLiteral("W*H or WxH")));
    QVERIFY(warning.text.contains(QStringLiteral("from 1 to 1024")));
    QVERIFY(lines.front().startsWith(QStringLiteral(" ---> The GIF size \"") + text));
    QVERIFY(window.dialogs().Modals().empty());
}

// --- typed times ------------------------------------------------------------

void WindowControlsTest::timeOfDayText_data()
{
    QTest::addColumn<QString>("text");
    // -1 marks a text that is not a time of day.
    QTest::addColumn<int>("milliseconds"); // -1: not a time of day
    QTest::newRow("zero") << "00:00:00" << 0;
    // 1 h, 2 min and 3 s make 3600000 + 120000 + 3000 = 3723000 ms.
    QTest::newRow("h m s") << "01:02:03" << 3723000;
    // A blank in place of the first hour digit still reads as hour 1.
    QTest::newRow("blank first hour digit") << " 1:02:03" << 3723000;
    // 23 h 59 min 59 s make 82800000 + 3540000 + 59000 = 86399000 ms.
    QTest::newRow("last second of the day") << "23:59:59" << 86399000;
    // Hours from 24, minutes from 60 and seconds from 60 fall outside a day and are refused.
    QTest::newRow("hour 24") << "24:00:00" << -1;
    QTest::newRow("hour 25") << "25:00:00" << -1;
    QTest::newRow("minute 61") << "00:61:00" << -1;
    QTest::newRow("second 60") << "00:00:60" << -1;
    // Blank fields, a sign or fewer than three parts are refused.
    QTest::newRow("blank minutes") << "12:  :00" << -1;
    QTest::newRow("all blank") << "  :  :  " << -1;
    QTest::newRow("two parts") << "12:30" << -1;
    QTest::newRow("sign") << "-1:00:00" << -1;
}

void WindowControlsTest::timeOfDayText()
{
    QFETCH(QString, text);
    QFETCH(int, milliseconds);
    const std::optional<QTime> time = animclip::TimeOfDayOfText(text);
    // A refused text is compared as -1.
    QCOMPARE(time ? time->msecsSinceStartOfDay() : -1, milliseconds);
}

// --- where the picture lands in the 421 x 295 panel -------------------------

void WindowControlsTest::displayRectangle_data()
{
    QTest::addColumn<QSize>("video");
    // The display rectangle is the picture's place inside the 421 x 295 panel, keeping the video's
    // shape and centred along the other axis.
    QTest::addColumn<QRect>("display");
    // Panel relatively wider: the picture fills the height.
    QTest::newRow("640 x 480") << QSize(640, 480) << QRect(14, 0, 393, 295);
    QTest::newRow("square") << QSize(100, 100) << QRect(63, 0, 295, 295);
    // The width is 295 * 6 / 5 = 354, so the left edge is (421 - 354) / 2 = 33.5, which rounds to
    // 34.
    QTest::newRow("6 x 5: left 33.5 rounds to 34") << QSize(6, 5) << QRect(34, 0, 354, 295);
    QTest::newRow("same shape as the panel") << QSize(842, 590) << QRect(0, 0, 421, 295);
    // Panel relatively narrower: the picture fills the width.
    QTest::newRow("2 x 1: 210.5 and 42.5 round to even") << QSize(2, 1) << QRect(0, 42, 421, 210);
    QTest::newRow("3 x 2") << QSize(3, 2) << QRect(0, 7, 421, 281);
    // The height is 421 * 9 / 16 = 236.8, which gives 237, and the top is (295 - 237) / 2 = 29.
    QTest::newRow("16 x 9") << QSize(1920, 1080) << QRect(0, 29, 421, 237);
}

void WindowControlsTest::displayRectangle()
{
    QFETCH(QSize, video);
    QFETCH(QRect, display);
    // The panel size comes first and the video size second.
    QCOMPARE(animclip::DisplayRectangleOf(QSize(421, 295), video), display);
}

QTEST_MAIN(WindowControlsTest)
#include "tst_window_controls.moc"
