// reclip's main window before any video is opened: where its controls are,
// what they say, its menus, and the commands that have nothing to act on yet.
#include "ReclipWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "shell/Look.h"

using reciptest::ReclipWindow;

namespace {

// Walks the main menu bar's top-level actions and returns the submenu of the first one whose text
// matches `title` exactly; it returns nullptr when none matches, so each caller checks the result
// with QVERIFY before using it.
QMenu* MenuTitled(reclip::TForm1& window, const QString& title)
{
    for (QAction* action : window.MainMenu()->actions()) {
        if (action->menu() && action->text() == title) {
            return action->menu();
        }
    }
    return nullptr;
}

// Gives one entry per action, in menu order, with each separator written as "-" so a comparison
// also fixes where the separators sit; an action that opens a submenu shows up by its own text.
QStringList Captions(const QMenu& menu)
{
    QStringList captions;
    for (const QAction* action : menu.actions()) {
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return captions;
}

// The text of the label a form layout shows beside `field`.
QString LabelOf(QWidget* field)
{
    // Works only when the field's parent widget is laid out by a QFormLayout; any other layout
    // gives an empty string, and so does a label cell that holds something other than a QLabel, so
    // a misplaced field fails the label comparison instead of stopping the test.
    auto* form = qobject_cast<QFormLayout*>(field->parentWidget()->layout());
    if (!form) {
        return {};
    }
    auto* label = qobject_cast<QLabel*>(form->labelForField(field));
    return label ? label->text() : QString();
}

} // namespace

// Each slot builds its own ReclipWindow, so no state passes between slots; each *_data slot
// supplies rows that QFETCH reads in the slot of the same name, which then runs once per row.
class WindowLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void controlsStandWhereTheTrimArithmeticNeedsThem();
    void captionsAndHints_data();
    void captionsAndHints();
    void pagesAndFields();
    void settingListsShowTheirDesignTexts_data();
    void settingListsShowTheirDesignTexts();
    void openDialogOffersTheVideoTypes();
    void menus();
    void controlSnapshotTakesASnapshot();
    void settingListsShowTheirWholeTextAndShareOneFont();
    void commandsWithoutVideoOnlyLog_data();
    void commandsWithoutVideoOnlyLog();
    void timeFieldsWithoutVideoDoNothing();
    void keysInAFieldAreNoCommands_data();
    void keysInAFieldAreNoCommands();
};

void WindowLayoutTest::controlsStandWhereTheTrimArithmeticNeedsThem()
{
    ReclipWindow window;
    QCOMPARE(window->ClientArea()->size(), QSize(639, 429));
    QCOMPARE(window->VideoTrackBar()->geometry(), QRect(3, 357, 433, 20));
    QCOMPARE(window->VideoTrackBar()->minimum(), 0);
    QCOMPARE(window->VideoTrackBar()->maximum(), 100);
    QCOMPARE(window->VideoTrackBar()->value(), 0);
    QCOMPARE(window->PanelB()->geometry(), QRect(8, 48, 421, 295));
    QCOMPARE(window->VideoViewPanel()->geometry(), QRect(0, 0, 421, 295));
    QCOMPARE(window->LabelStatus()->geometry(), QRect(296, 389, 137, 21));
    QCOMPARE(window->LabelStatus()->text(), QStringLiteral("Status: Awaiting File"));
    QVERIFY(window->GettingStartedPanel()->isVisible());

    // The handles under the bar: the start at 10, the end at the bar's width
    // + 10, the line between their middles less 6 on each side.
    QCOMPARE(window->imgTrimLeft()->geometry(), QRect(10, 377, 20, 11));
    QCOMPARE(window->imgTrimRight()->geometry(), QRect(443, 377, 20, 11));
    // Worked from the handles: the left handle's middle is 10 + 10 = 20, plus 6 gives x 26; the
    // right handle's middle is 443 + 10 = 453, less 6 gives 447; 447 − 26 = 421 wide, and 443 is
    // the bar's width 433 plus 10.
    QCOMPARE(window->TrimmedTimeLine()->geometry(), QRect(26, 377, 421, 1));
    QVERIFY(window->imgTrimLeft()->isVisible());
    QVERIFY(window->imgTrimRight()->isVisible());
    // Drawn in its colour, with nothing over the handles.
    const QImage client = window->ClientArea()->grab().toImage();
    // Point (200, 377) lies on the one-pixel line, which spans x 26 to 446 at y 377; QColor built
    // from a QRgb drops the alpha, so only the RGB values are compared.
    QCOMPARE(QColor(client.pixel(200, 377)), QColor(60, 138, 191));
    // (453, 384) is inside the right handle (x 443–462, y 377–387), so childAt returning the
    // handle shows that neither the line nor any other widget covers it there.
    QCOMPARE(window->ClientArea()->childAt(453, 384), window->imgTrimRight());
    QCOMPARE(window->ClientArea()->childAt(20, 384), window->imgTrimLeft());
    // The counter starts at 1 and the format at 0, which is the JPG item that the menus test finds
    // checked.
    QCOMPARE(window->SnapshotCounter(), 1);
    QCOMPARE(window->SnapshotFormat(), quint8{0});
}

void WindowLayoutTest::captionsAndHints_data()
{
    // An empty caption leaves the button's text unchecked, for buttons that show only an icon; the
    // hint is always compared, so an empty hint asserts the button has no tooltip.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::newRow("Open") << "OpenButton" << "Open Video" << "";
    QTest::newRow("Save") << "SaveButton" << "Save As..." << "";
    QTest::newRow("Preview") << "PreviewButton" << "Preview" << "";
    QTest::newRow("Start") << "StartConvertButton" << "Start" << "";
    QTest::newRow("Play") << "PlayButton" << "" << "Play";
    QTest::newRow("Pause") << "PauseButton" << "" << "Pause";
    QTest::newRow("Stop") << "StopButton" << "" << "Stop";
    QTest::newRow("Set start") << "trimleftbutton" << "" << "Set start";
    QTest::newRow("Set end") << "trimrightbutton" << "" << "Set end";
    QTest::newRow("Play trimmed") << "playtrimmedbutton" << "" << "Play trimmed part";
    QTest::newRow("Reset") << "resetbutton" << "" << "Reset";
}

void WindowLayoutTest::captionsAndHints()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    ReclipWindow window;
    auto* button = window->findChild<QPushButton*>(name);
    QVERIFY(button);
    // isVisible is true only when the button and all its ancestors are shown, so this also fails
    // for a button placed on a tab page that is not current.
    QVERIFY(button->isVisible());
    if (!caption.isEmpty()) {
        QCOMPARE(button->text(), caption);
    }
    QCOMPARE(button->toolTip(), hint);
}

void WindowLayoutTest::pagesAndFields()
{
    ReclipWindow window;
    QTabWidget* pages = window->ConvModePage();
    QCOMPARE(pages->count(), 2);
    QCOMPARE(pages->tabText(0), QStringLiteral("Encoder"));
    QCOMPARE(pages->tabText(1), QStringLiteral("Editor"));
    // The Editor page is current at start; tests that need the Encoder page switch to it
    // themselves.
    QCOMPARE(pages->currentIndex(), 1);

    // Stop shows in Start's place while converting, hidden until then.
    QCOMPARE(window->StopConvertButton()->text(), QStringLiteral("Stop  "));
    // isHidden checks the button's own hide flag rather than an ancestor's, so this holds only if
    // the button itself was hidden.
    QVERIFY(window->StopConvertButton()->isHidden());
    // Equal geometry means that swapping which of the two is visible puts Stop exactly where Start
    // was.
    QCOMPARE(window->StopConvertButton()->geometry(), window->StartConvertButton()->geometry());

    for (QLineEdit* time : {window->TimeStart(), window->TimeEnd()}) {
        QCOMPARE(time->text(), QStringLiteral("00:00:00"));
        // 8 is the exact length of "hh:mm:ss", so the field takes no longer text.
        QCOMPARE(time->maxLength(), 8);
        QVERIFY(time->alignment() & Qt::AlignHCenter);
    }
    QCOMPARE(LabelOf(window->TimeStart()), QStringLiteral("Movie start time:"));
    QCOMPARE(LabelOf(window->TimeEnd()), QStringLiteral("Movie end time:"));
    const QList<QPair<QSpinBox*, QString>> adjustments{{window->edBrightness(), QStringLiteral("Brightness:")},
                                                       {window->edContrast(), QStringLiteral("Contrast:")},
                                                       {window->edSaturation(), QStringLiteral("Saturation:")}};
    for (const auto& [field, label] : adjustments) {
        QCOMPARE(LabelOf(field), label);
        QCOMPARE(field->value(), 0);
        QCOMPARE(field->singleStep(), 1);
        // No bounds of their own: the filters clamp.
        QVERIFY(field->minimum() <= -1000000);
        QVERIFY(field->maximum() >= 1000000);
    }
    // Only the first and last crop fields have their labels checked; the two between them are not
    // compared here.
    QCOMPARE(LabelOf(window->CropEdits().edLeft), QStringLiteral("Crop area left:"));
    QCOMPARE(LabelOf(window->CropEdits().edHeight), QStringLiteral("Crop area height:"));
}

void WindowLayoutTest::settingListsShowTheirDesignTexts_data()
{
    // The expected text is compared with placeholderText, the text a combo box shows while no item
    // is current; the empty value for resolution asserts that it has no placeholder.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("designText");
    QTest::newRow("profile") << "cmbProfile" << "Profile:" << "FLV";
    QTest::newRow("video codec") << "cmbVideoEncoder" << "Video Codec:" << "FLV";
    QTest::newRow("frame rate") << "cmbFrameRate" << "Frame Rate:" << "Original";
    QTest::newRow("resolution") << "cmbResolution" << "Resolution:" << "";
    QTest::newRow("video bitrate") << "cmbVideoBitrate" << "Video Bitrate:" << "256 kbps";
    QTest::newRow("audio codec") << "cmbAudioEncoder" << "Audio Codec:" << "FLV";
    QTest::newRow("sample rate") << "cmbSampleRate" << "Sample Rate:" << "11025 Hz";
    QTest::newRow("audio bitrate") << "cmbAudioBitrate" << "Audio Bitrate:" << "64 kbps";
    QTest::newRow("channels") << "cmbChannel" << "Channels:" << "Stereo";
}

void WindowLayoutTest::settingListsShowTheirDesignTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, label);
    QFETCH(QString, designText);
    ReclipWindow window;
    auto* list = window->findChild<QComboBox*>(name);
    QVERIFY(list);
    // The list must be a direct child of the EncoderPage page; keysInAFieldAreNoCommands relies on
    // this when it makes the field's parent the current tab.
    QCOMPARE(list->parentWidget()->objectName(), QStringLiteral("EncoderPage"));
    QCOMPARE(LabelOf(list), label);
    QCOMPARE(list->placeholderText(), designText);
}

void WindowLayoutTest::openDialogOffersTheVideoTypes()
{
    ReclipWindow window;
    QCOMPARE(window->dlgOpen().Title, QStringLiteral("Open Video File"));
    QCOMPARE(window->dlgOpen().FilterIndex, 1);
    const QString expected = QStringLiteral(
        "All Supported Formats |*.mod;*.mts; *.ts; *m2ts; *.tp;*.avi;*.mp4; *.m4v;*.mpg; *.mpeg;*.3gp; *.3g2;"
        "*.wmv; *.asf;*.rm; *.rmvb;*.dat;*.mov;*.flv; *.f4v;*.mkv;*.dv;*.nut;*.h.264;*.nsv;*.vob;"
        "|MOD files (*.mod)|*.mod;"
        "|High-definition files (*.mts; *.ts; *m2ts; *.tp)|*.mts; *.ts; *m2ts; *.tp;"
        "|AVI files (*.avi)|*.avi;"
        "|MPEG-4 files (*.mp4; *.m4v)|*.mp4; *.m4v;"
        "|MPEG files (*.mpg; *.mpeg)|*.mpg; *.mpeg;"
        "|3GP files (*.3gp; *.3g2)|*.3gp; *.3g2;"
        "|Windows Media Video (*.wmv; *.asf)|*.wmv; *.asf;"
        "|Real Media files (*.rm; *.rmvb)|*.rm; *.rmvb;"
        "|Video CD files (*.dat)|*.dat;"
        "|Quick Time files (*.mov)|*.mov;"
        "|Flash Video files (*.flv; *.f4v)|*.flv; *.f4v;"
        "|Matroska files (*.mkv)|*.mkv;"
        "|Digital Video files (*.dv)|*.dv;"
        "|NUT files (*.nut)|*.nut;"
        "|Raw h.264 video files (*.h.264)|*.h.264;"
        "|Nullsoft Stream Video (*.nsv)|*.nsv;"
        "|Video Object files (*.vob)|*.vob;");
    // The filter is compared character for character, spaces included, so any edit to the dialog's
    // filter text has to be copied here.
    QCOMPARE(window->dlgOpen().Filter, expected);

    // A cancelled dialog changes nothing but the log.
    window.NewLines();
    // Queues a cancelled answer for the next file dialog; the click below takes it, so no real
    // dialog opens.
    window.dialogs().QueueFile(std::nullopt);
    window.Click("OpenButton");
    // Only the click line appears: a cancelled dialog writes nothing more to the log.
    QCOMPARE(window.NewLines(), QStringList{"-> Open Video is clicked."});
    QVERIFY(window->GettingStartedPanel()->isVisible());
    QCOMPARE(window->LabelStatus()->text(), QStringLiteral("Status: Awaiting File"));
}

void WindowLayoutTest::menus()
{
    ReclipWindow window;
    // *window dereferences the fixture to the TForm1 that MenuTitled takes.
    QMenu* file = MenuTitled(*window, QStringLiteral("File"));
    QVERIFY(file);
    QCOMPARE(Captions(*file),
             (QStringList{"Open Video", "Preview result", "Save result as...", "Exit"}));
    QMenu* control = MenuTitled(*window, QStringLiteral("Control"));
    QVERIFY(control);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(Captions(*control), (QStringList{"Play", "Pause", "Stop", "Snapshot", "Start Converting", "Add to Queue", "Queue..."}));

    // The snapshot menu, offered by the video panel.
    QMenu* popup = window->spSkinPopupMenu1();
    QCOMPARE(Captions(*popup), (QStringList{"Snapshot", "Open output folder", "Change output folder", "-",
                                            "Change snapshot format"}));
    // The last item, "Change snapshot format", carries the format submenu, so it is read from
    // actions().last().
    QMenu* format = popup->actions().last()->menu();
    QVERIFY(format);
    QCOMPARE(Captions(*format), (QStringList{"JPG", "BMP"}));
    QVERIFY(format->actions()[0]->isChecked());
    QVERIFY(!format->actions()[1]->isChecked());

    // The format items are one radio group sharing the counter.
    window.Trigger("BMP1");
    QCOMPARE(window->SnapshotFormat(), quint8{1});
    QVERIFY(!format->actions()[0]->isChecked());
    window.Trigger("JPEG1");
    QCOMPARE(window->SnapshotFormat(), quint8{0});
    QVERIFY(!format->actions()[1]->isChecked());
}

void WindowLayoutTest::controlSnapshotTakesASnapshot()
{
    ReclipWindow window;
    // Drains the lines written so far, so the NewLines call after the trigger returns only what
    // the trigger wrote.
    window.NewLines();
    window.Trigger("Snapshot1");
    // As the video panel's menu does: without a picture, nothing at all.
    QCOMPARE(window.NewLines(), QStringList{});
    // The counter stays at 1 because no file was written.
    QCOMPARE(window->SnapshotCounter(), 1);
}

void WindowLayoutTest::settingListsShowTheirWholeTextAndShareOneFont()
{
    // Under the programs' look, as they run.
    shell::ApplyLook(*qApp);
    ReclipWindow window;
    // Makes the Encoder page current; findChildren then collects its lists, and the count of 9
    // catches any list added to or moved off the page.
    window->ConvModePage()->setCurrentIndex(0);
    const QList<QComboBox*> lists = window->ConvModePage()->widget(0)->findChildren<QComboBox*>();
    QCOMPARE(lists.size(), qsizetype(9));
    // For each profile, selects it and then runs the window's own handler; after that every list's
    // tooltip must equal its current text, so the whole text can be read on hover even where the
    // box cuts it off.
    for (int profile = 0; profile < window->cmbProfile()->count(); ++profile) {
        window->cmbProfile()->setCurrentIndex(profile);
        window->cmbProfileClick();
        for (const QComboBox* list : lists) {
            QCOMPARE(list->toolTip(), list->currentText());
        }
    }
    // The typed resolution is written as its neighbours are.
    const QFontInfo resolution(window->cmbResolution()->lineEdit()->font());
    const QFontInfo neighbour(window->cmbFrameRate()->font());
    QCOMPARE(resolution.family(), neighbour.family());
    QCOMPARE(resolution.pixelSize(), neighbour.pixelSize());
}

void WindowLayoutTest::commandsWithoutVideoOnlyLog_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isMenu");
    // A key of 0 means that no key is sent; rows with a key have an empty name, and isMenu chooses
    // between Trigger and Click.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("line");
    QTest::newRow("Play") << "PlayButton" << false << 0 << "-> Play is clicked";
    QTest::newRow("menu Play") << "Play1" << true << 0 << "-> Play is clicked";
    QTest::newRow("Space") << "" << false << int(Qt::Key_Space) << "-> Play is clicked";
    QTest::newRow("Play trimmed") << "playtrimmedbutton" << false << 0 << "-> PLay trimmed part is clicked";
    QTest::newRow("Stop") << "StopButton" << false << 0 << "-> Stop is clicked";
    QTest::newRow("Reset") << "resetbutton" << false << 0 << "-> Reset is clicked";
    QTest::newRow("Set start") << "trimleftbutton" << false << 0 << "-> Trim Left is clicked";
    QTest::newRow("I") << "" << false << int(Qt::Key_I) << "-> Trim Left is clicked";
    QTest::newRow("Set end") << "trimrightbutton" << false << 0 << "-> Trim Right is clicked";
    QTest::newRow("O") << "" << false << int(Qt::Key_O) << "-> Trim Right is clicked";
    QTest::newRow("Left") << "" << false << int(Qt::Key_Left) << "-> Step back is clicked";
    QTest::newRow("Right") << "" << false << int(Qt::Key_Right) << "-> Step forward is clicked";
    QTest::newRow("Start") << "StartConvertButton" << false << 0 << "-> Start is clicked";
}

void WindowLayoutTest::commandsWithoutVideoOnlyLog()
{
    QFETCH(QString, name);
    QFETCH(bool, isMenu);
    QFETCH(int, key);
    QFETCH(QString, line);
    ReclipWindow window;
    window.NewLines();
    // The key is checked first, so a key row never reaches Click with its empty name.
    if (key != 0) {
        window.Key(Qt::Key(key));
    } else if (isMenu) {
        // qPrintable's temporary buffer lasts until the end of the full expression, which covers
        // the call.
        window.Trigger(qPrintable(name));
    } else {
        window.Click(qPrintable(name));
    }
    QCOMPARE(window.NewLines(), QStringList{line});
    // After the command nothing has started: the library is not loaded, there is no trimmed
    // playback, the trim range stays 0 to 0, the status is unchanged, and no modal dialog is open.
    QVERIFY(!window->FFPlayer().AVLibLoaded());
    QVERIFY(!window->PlayTrimmed());
    QCOMPARE(window->TrimStart(), qint64{0});
    QCOMPARE(window->TrimEnd(), qint64{0});
    QCOMPARE(window->LabelStatus()->text(), QStringLiteral("Status: Awaiting File"));
    QCOMPARE(window.dialogs().Modals().size(), size_t{0});
}

void WindowLayoutTest::timeFieldsWithoutVideoDoNothing()
{
    ReclipWindow window;
    window.NewLines();
    window->TimeStart()->setFocus();
    window->TimeStart()->setText(QStringLiteral("00:00:05"));
    QTest::keyClick(window->TimeStart(), Qt::Key_Return);
    window->TimeEnd()->setText(QStringLiteral("00:00:01"));
    QTest::keyClick(window->TimeEnd(), Qt::Key_Return);
    // Only the start field writes a line.
    QCOMPARE(window.NewLines(), QStringList{"-> Movie Start Time is entered."});
    QCOMPARE(window->TrimStart(), qint64{0});
    QCOMPARE(window->TrimEnd(), qint64{0});
    // The handles stay at their layout positions of 10 and 443, since no trim range was set.
    QCOMPARE(window->imgTrimLeft()->x(), 10);
    QCOMPARE(window->imgTrimRight()->x(), 443);
}

void WindowLayoutTest::keysInAFieldAreNoCommands_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    // Each row sends, into a focused field, a key that the window otherwise treats as a command.
    QTest::newRow("Left at the start of a time field") << "TimeStart" << int(Qt::Key_Left);
    QTest::newRow("Right at the end of a time field") << "TimeEnd" << int(Qt::Key_Right);
    QTest::newRow("I in a time field") << "TimeStart" << int(Qt::Key_I);
    QTest::newRow("Space in a spin edit") << "edBrightness" << int(Qt::Key_Space);
    QTest::newRow("O in a crop field") << "edLeft" << int(Qt::Key_O);
    QTest::newRow("Right in a list") << "cmbChannel" << int(Qt::Key_Right);
}

void WindowLayoutTest::keysInAFieldAreNoCommands()
{
    QFETCH(QString, field);
    QFETCH(int, key);
    ReclipWindow window;
    auto* widget = window->findChild<QWidget*>(field);
    QVERIFY(widget);
    // Brings the field's page forward so the field can take focus; Editor-page fields are already
    // on the current page.
    window->ConvModePage()->setCurrentWidget(widget->parentWidget());
    window->activateWindow();
    widget->setFocus();
    // Polls until focus arrives; focus on a descendant is also accepted, because spin boxes and
    // editable lists hand it to an inner line edit.
    QTRY_COMPARE(QApplication::focusWidget() == widget || widget->isAncestorOf(QApplication::focusWidget()), true);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // Left gets the cursor at 0 and every other key gets it at the end; for "00:00:00" that is
        // position 8, so Left and Right leave the edit nothing to move.
        edit->setCursorPosition(key == Qt::Key_Left ? 0 : edit->text().size());
    }
    window.NewLines();
    // The key goes to whichever widget holds focus, which may be the field's inner child.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(window.NewLines(), QStringList{});
}

QTEST_MAIN(WindowLayoutTest)
#include "tst_reclip_layout.moc"
