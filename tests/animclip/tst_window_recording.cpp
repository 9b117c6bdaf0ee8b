// Recording a clip in animclip's main window and what becomes of it: Start
// and its refusals, the frame timer, the end of a recording at the clip end
// or by the Stop button, the GIF assembled from the frames (read back by
// giflib), the preview page, Preview and Save As, and the commands used
// while a recording runs. The window is the real one, offscreen, playing
// clips made by the ffmpeg command; every picture of a clip carries its own
// frame number.
#include "AnimclipWindowFixture.h"
#include "OutputTestSupport.h"

#include "animclip/output/PreviewResult.h"
#include "cropeditor/CropEditor.h"
#include "cropeditor/CropField.h"
#include "gifencoder/TGIFDocument.h"
#include "media/vfplayer/TVFMediaPlayer.h"
#include "shell/TProcForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <optional>

using animclip::TForm1;
using animtest::WindowUnderTest;
using shell::testing::ScriptedDialogs;
using testsupport::ClipOptions;

namespace {

constexpr int kFps = 25;
// A whole recording, its assembly included, ends well within this.
constexpr int kRecordingTimeout_ms = 20000;

// Where the preview files go under the test's home.
QString ResultFolder(WindowUnderTest& window)
{
    return window.harness().home.Path(QStringLiteral(".local/share/Tavrelin/Vantorel"));
}

// Replaces a crop field's text as a user would, keystroke by keystroke.
void TypeInto(cropeditor::CropField* field, int value)
{
    // Focus plus select-all makes the typed digits replace the field's whole text instead of
    // adding to it, and keyClicks sends each digit as its own key event, so 320 goes in as the
    // keystrokes 3, 2 and 0.
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QString::number(value));
}

// Types a time into a time edit and commits it with Enter.
void TypeTime(QLineEdit* edit, const QString& time)
{
    edit->setFocus();
    edit->selectAll();
    // The colons are dropped before typing, so "00:00:04" goes in as the six keystrokes 000004,
    // and Return then commits it; the test later reads the committed value back as ClipEnd 4000.
    QTest::keyClicks(edit, QString(time).remove(u':'));
    QTest::keyClick(edit, Qt::Key_Return);
}

// Both conditions are needed. After Save As during a recording the frame timer stops while Stop
// stays visible, and this helper then reports false.
bool Recording(const WindowUnderTest& window)
{
    return window->Timer1()->isActive() && window->StopConvertButton()->isVisible();
}

// Whether the crop frame is on screen.
bool CropFrameShown(const WindowUnderTest& window)
{
    // Judged by the left-top handle alone; the other handles are not looked at.
    return window->CropArea().handle(cropeditor::CropHandleId::LeftTop)->isVisible();
}

QColor StatusColour(const WindowUnderTest& window)
{
    // Polishing first applies the widget's style, so the palette read next reflects the colour the
    // status label actually gets.
    window->LabelStatus()->ensurePolished();
    return window->LabelStatus()->palette().color(QPalette::WindowText);
}

// Waits until the recording has ended and its GIF has been assembled.
bool WaitForTheAssembly(const WindowUnderTest& window, int timeout_ms = kRecordingTimeout_ms)
{
    // Polls every 20 ms while either the Stop button is visible or the frame timer runs. qWait
    // keeps the event loop turning, so ticks and the assembly go on meanwhile. Gives false once
    // the timeout has passed.
    QElapsedTimer clock;
    clock.start();
    while (window->StopConvertButton()->isVisible() || window->Timer1()->isActive()) {
        if (clock.elapsed() > timeout_ms) {
            return false;
        }
        QTest::qWait(20);
    }
    return true;
}

// Polls every 10 ms until at least `count` frames are held in memory, or gives false after the
// timeout.
bool WaitForFrames(const WindowUnderTest& window, std::size_t count, int timeout_ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (window->RecordedBitmaps().size() < count) {
        if (clock.elapsed() > timeout_ms) {
            return false;
        }
        QTest::qWait(10);
    }
    return true;
}

int FramesOf(const WindowUnderTest& window)
{
    // Gives -1 when there is no GIF document, so comparing it with any real frame count fails
    // instead of dereferencing null.
    return window->FImage() ? window->FImage()->Images().Count() : -1;
}

// Collects the first argument of each SeekRequested emission, in emission order, e.g. {1000} for a
// single seek to the clip start.
QList<int> Seeks(const QSignalSpy& spy)
{
    QList<int> targets;
    for (const QList<QVariant>& call : spy) {
        targets << call.front().toInt();
    }
    return targets;
}

// Compares sizes first, then every pixel by colour rather than by palette index, so two frames
// with different palettes but the same picture count as equal.
bool SamePicture(const DecodedFrame& a, const DecodedFrame& b)
{
    if (a.width != b.width || a.height != b.height) {
        return false;
    }
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (!(a.ColorAt(x, y) == b.ColorAt(x, y))) {
                return false;
            }
        }
    }
    return true;
}

// The four cells of the frame-number pattern the crop (0, 0, 320, 240) of a
// 640 x 480 clip shows: bits 0 to 3 of the frame number, drawn 25 pixels
// wide each between the bars (rows 12 to 87) of a 100 x 100 GIF.
int LowFrameBits(const DecodedFrame& frame)
{
    // Samples the middle row y = 50 at x = 12, 37, 62 and 87, the centres of the four 25-pixel
    // cells. A cell whose channel sum exceeds 384 counts as bright and sets its bit, so bright
    // cells 0 and 2 give 0b0101 = 5.
    int bits = 0;
    for (int cell = 0; cell < 4; ++cell) {
        const gif::TGIFColor c = frame.ColorAt(cell * 25 + 12, 50);
        if (c.Red + c.Green + c.Blue > 3 * 128) {
            bits |= 1 << cell;
        }
    }
    return bits;
}

// Watches the processing window come and go.
class ShowWatcher : public QObject {
public:
    // Called from inside the Show event, so whatever it does happens while the window is coming
    // up, before the event is handled any further.
    std::function<void()> onShow;
    QStringList events;

protected:
    // Only logs the event: handing it on to the base filter lets the processing window handle show
    // and hide as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            events << QStringLiteral("shown");
            if (onShow) {
                onShow();
            }
        } else if (event->type() == QEvent::Hide) {
            events << QStringLiteral("hidden");
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Each private slot is one Qt Test case on a fresh offscreen window. The two clips are made once
// in initTestCase and shared by all cases.
class WindowRecordingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void wholeRoadFromOpenToTheGif();

    void commandsWithoutAGifWarn_data();
    void commandsWithoutAGifWarn();
    void startRefusals_data();
    void startRefusals();
    void clipOfOneSecondIsAccepted();
    void startDuringAStepDoesNothingAfterItsLogLine();

    void recordingWithoutFramesClosesTheProcessingWindow();
    void saveAsNamesTheFile();
    void saveAsDuringARecordingStopsTheFrameTimer();
    void startAgainRestartsTheRecordingButNotWhileAssembling();
    void pauseDuringARecordingKeepsGrabbing();
    void recordingLetPastItsEndStopsWhenItsMemoryIsFull();
    void closingDropsTheRecording();
    void previewPageThatCannotBeWritten();

private:
    // Opens the small clip with a clip of `clip_ms` from its start.
    void OpenSmall(WindowUnderTest& window, int clip_ms);
    // Records the small clip's first `clip_ms` up to the assembly.
    void RecordSmall(WindowUnderTest& window, int clip_ms);

    // Makes and keeps the clip files; road_ and small_ hold the paths it returns.
    animtest::ClipShelf clips_;
    QString road_;  // 640 x 480, 25 fps, 5 s
    QString small_; // 160 x 120, 25 fps, 3 s
};

void WindowRecordingTest::initTestCase()
{
    // Filled with the reason when a clip cannot be made. A failed QVERIFY2 here fails
    // initTestCase, and Qt Test then runs none of the cases.
    QString error;
    ClipOptions road;
    road.width = 640;
    road.height = 480;
    road.fps = kFps;
    road.seconds = 5;
    // A keyframe every 25 pictures, which is one per second at 25 fps.
    road.keyframeInterval = 25;
    road_ = clips_.Clip(QStringLiteral("road.mp4"), road, error);
    QVERIFY2(!road_.isEmpty(), qPrintable(error));

    // Width and height are left at ClipOptions's defaults, which the tests rely on as 160 x 120.
    ClipOptions small;
    small.fps = kFps;
    small.seconds = 3;
    small.keyframeInterval = 25;
    small_ = clips_.Clip(QStringLiteral("small.mp4"), small, error);
    QVERIFY2(!small_.isEmpty(), qPrintable(error));
}

// Sets the clip bounds through the window's setters rather than the time edits; the clip always
// starts at 0.
void WindowRecordingTest::OpenSmall(WindowUnderTest& window, int clip_ms)
{
    window.Open(small_);
    window->SetClipStart(0);
    window->SetClipEnd(clip_ms);
}

void WindowRecordingTest::RecordSmall(WindowUnderTest& window, int clip_ms)
{
    // QVERIFY inside this helper returns only from the helper, not from the calling test.
    OpenSmall(window, clip_ms);
    window.Click("StartConvertButton");
    QVERIFY(Recording(window));
    QVERIFY(WaitForTheAssembly(window));
}

// --- the whole road -----------------------------------------------------------

void WindowRecordingTest::wholeRoadFromOpenToTheGif()
{
    WindowUnderTest window;
    window.Open(road_);
    // Together the two times give a 3 s clip: 1000 ms to 4000 ms, as checked below.
    TypeTime(window->TimeStart(), QStringLiteral("00:00:01"));
    TypeTime(window->TimeEnd(), QStringLiteral("00:00:04"));
    // Only width and height are typed; the log below shows left and top staying 0.
    TypeInto(window->CropEdits().edWidth, 320);
    TypeInto(window->CropEdits().edHeight, 240);
    // The GIF size is picked by its item text.
    window->spSkinComboBox2()->setCurrentIndex(window->spSkinComboBox2()->findText(QStringLiteral("100*100")));
    // 10 frames a second, which gives the 100 ms frame interval checked after Start.
    window->bsSkinSpinEdit1()->setValue(10);
    // With this box clicked, the log below reads alternation=-1, and the GIF checks expect an even
    // frame count in which frame i matches frame count-1-i.
    QTest::mouseClick(window->spSkinCheckRadioBox3(), Qt::LeftButton);
    QCOMPARE(window->State().ClipStart, 1000);
    QCOMPARE(window->State().ClipEnd, 4000);
    // Drops the log lines gathered so far, so the next NewLines holds only what Start writes.
    window.NewLines();
    // Made before the click so that it catches Start's seek to the clip start.
    QSignalSpy seeks(window.get(), &TForm1::SeekRequested);

    window.Click("StartConvertButton");

    QVERIFY(Recording(window));
    // 1000 ms / 10 fps = 100 ms.
    QCOMPARE(window->Timer1()->interval(), 100);
    // Stop takes exactly Start's place on the window.
    QCOMPARE(window->StopConvertButton()->geometry(), window->StartConvertButton()->geometry());
    QCOMPARE(window->LabelStatus()->text(), QStringLiteral("Status: Converting..."));
    QCOMPARE(StatusColour(window), QColor(Qt::red));
    QVERIFY(!CropFrameShown(window));
    QVERIFY(window->State().ClipMode);
    QCOMPARE(int(window->State().PlayState), 1);
    // A single seek, to the 1000 ms clip start.
    QCOMPARE(Seeks(seeks), QList<int>{1000});
    QCOMPARE(window.NewLines(), (QStringList{" ---> Start is clicked.",
                                             " --->  Start recording: start time=00:00:01, end time=00:00:04",
                                             "       source width=640, source heigh=480",
                                             "       crop top=0, crop left=0, crop height=240, crop width=320",
                                             "       frame rate=10", "       avatar size=100*100",
                                             "       alternation=-1"}));
    const animclip::RecordingGeometry& frozen = window->State().Recording;
    // The 320 x 240 crop fitted to 100 wide is 75 high (100 × 240 / 320). The stored frames are
    // twice that in each direction, 200 x 150.
    QCOMPARE(frozen.StoredFrameSize(), QSize(200, 150));
    QCOMPARE(frozen.FitHeight, 75.0);

    // The tick ends the recording at the clip end.
    QElapsedTimer clock;
    clock.start();
    // The first frame already has the stored size, before any assembly.
    QVERIFY(WaitForFrames(window, 1));
    QCOMPARE(window->RecordedBitmaps().front().size(), QSize(200, 150));
    QVERIFY(WaitForTheAssembly(window));
    const qint64 recorded_ms = clock.elapsed();
    // A 3 s clip played at normal speed cannot end much before 3000 ms; 2800 leaves 200 ms of
    // slack for timer jitter.
    QVERIFY2(recorded_ms >= 2800, qPrintable(QString::number(recorded_ms)));

    QCOMPARE(window.NewLines(), (QStringList{" ---> Stop is clicked.", " ---> Stop is clicked.",
                                             "Stop recording. Convert bitmaps to GIF",
                                             "Stop conversting. GIF complete."}));
    // The frames are released once the GIF is assembled.
    QVERIFY(window->RecordedBitmaps().empty());
    QCOMPARE(window->LabelStatus()->text(), QStringLiteral("Status: Conversion done"));
    QCOMPARE(StatusColour(window), QColor(Qt::black));
    QVERIFY(window->StartConvertButton()->isVisible());
    QVERIFY(CropFrameShown(window));
    QCOMPARE(int(window->State().PlayState), 2);
    // Playback is left at 0, not at the 1000 ms clip start.
    QCOMPARE(window.Position_ms(), 0);
    QVERIFY(!window->ProcForm()->isVisible());
    QVERIFY(window.dialogs().Messages().empty());
    QVERIFY(window.dialogs().Modals().empty());

    // out.gif as giflib reads it.
    const QString folder = ResultFolder(window);
    // The window reports the same folder the test computes from the home.
    QCOMPARE(window->State().ResultFolder, folder);
    const DecodedGif gif = DecodeGif(folder + QStringLiteral("/out.gif"));
    QVERIFY2(gif.ok, qPrintable(gif.error));
    QCOMPARE(gif.signature, QByteArray("GIF89a"));
    QCOMPARE(gif.width, 100);
    QCOMPARE(gif.height, 100);
    const int count = static_cast<int>(gif.frames.size());
    // Every frame appears twice, so the count is even and n is the number of frames taken.
    QCOMPARE(count % 2, 0);
    const int n = count / 2;
    // 3 s at 10 fps is about 30 frames; 28 to 32 allows for two ticks more or fewer.
    QVERIFY2(n >= 28 && n <= 32, qPrintable(QStringLiteral("%1 frames recorded").arg(n)));
    // The in-memory document holds as many frames as the file giflib read.
    QCOMPARE(FramesOf(window), count);

    for (int i = 0; i < count; ++i) {
        const DecodedFrame& frame = gif.frames[static_cast<std::size_t>(i)];
        const QString at = QStringLiteral("frame %1").arg(i);
        // GIF delays count hundredths of a second: 10 means 100 ms, matching 10 fps.
        QCOMPARE(frame.delay, 10);
        // Only the first frame carries the loop block.
        QVERIFY2(frame.HasLoopBlock() == (i == 0), qPrintable(at));
        QVERIFY2(frame.transparent >= 0, qPrintable(at));
        // Whatever index is transparent, its palette entry must be lime.
        QVERIFY2(frame.colors[static_cast<std::size_t>(frame.transparent)] == kLime, qPrintable(at));
        // Lime bars of 12 rows above and below, the crop area 100 x 76
        // between them without a transparent pixel.
        for (int y = 0; y < 100; ++y) {
            // Rows 0 to 11 and 88 to 99 are the bars, leaving 76 rows of picture between them.
            const bool bar = y < 12 || y >= 88;
            for (int x = 0; x < 100; ++x) {
                if ((frame.IndexAt(x, y) == frame.transparent) != bar) {
                    QFAIL(qPrintable(at + QStringLiteral(": pixel (%1, %2)").arg(x).arg(y)));
                }
            }
        }
        // E.g. with 60 frames, frame 0 is checked against 59 and frame 29 against 30.
        QVERIFY2(SamePicture(frame, gif.frames[static_cast<std::size_t>(count - 1 - i)]), qPrintable(at));
    }
    // A loop count of 0 in the GIF loop block means repeat forever.
    QCOMPARE(gif.frames[0].LoopCount(), 0);

    // The frames follow the playback: the frame number moves on by about
    // 2.5 pictures a frame (25 fps shown, 10 fps taken), never backwards.
    int advanced = 0;
    // Only the first half is read, the frames in recording order. Adding 16 and taking the
    // remainder undoes the wrap of the 4 bits: going from 14 to 1 reads as (1 - 14 + 16) % 16 = 3.
    for (int i = 1; i < n; ++i) {
        const int step = (LowFrameBits(gif.frames[static_cast<std::size_t>(i)]) -
                          LowFrameBits(gif.frames[static_cast<std::size_t>(i - 1)]) + 16) %
                         16;
        // A step back by one would read as 15, so the bound of 7 catches backward moves as well as
        // big jumps.
        QVERIFY2(step <= 7, qPrintable(QStringLiteral("frame %1 moves by %2").arg(i).arg(step)));
        advanced += step;
    }
    // About 29 steps of 2.5 give roughly 72; 55 to 90 leaves room for timing.
    QVERIFY2(advanced >= 55 && advanced <= 90, qPrintable(QString::number(advanced)));

    // Compared byte for byte, CRLF line ends included.
    QCOMPARE(ReadFile(folder + QStringLiteral("/out.html")),
             QByteArray("<html><head><title>Result of Conversion</title></head>\r\n"
                        "<body>\r\n"
                        "<div align=\"center\">The video clip was successfully converted to animated GIF!<br>\r\n"
                        "Click \"Save As...\" button on the program window and choose where to save the "
                        "picture.<br><br>\r\n"
                        "<img src=\"out.gif\"><br><br>\r\n"
                        "</body></html>\r\n"));
    // Exactly one URL is opened: the local page just written.
    QCOMPARE(window.harness().desktop.openedUrls,
             std::vector<QUrl>{QUrl::fromLocalFile(folder + QStringLiteral("/out.html"))});
}

// --- refusals -----------------------------------------------------------------

void WindowRecordingTest::commandsWithoutAGifWarn_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("warning");
    // Preview logs only its click, while Save also logs the warning itself, as the rows show.
    const QString noPreview = QStringLiteral("There is no GIF yet. Please convert before to preview!");
    const QString noSave = QStringLiteral("There is no GIF yet. Please convert before to save!");
    QTest::newRow("Preview") << "PreviewButton" << QStringList{" ---> Preview is clicked"} << noPreview;
    QTest::newRow("menu Preview avatar") << "Previewavatar1" << QStringList{" ---> Preview is clicked"} << noPreview;
    QTest::newRow("Save As") << "SaveButton" << QStringList{" ---> Save is clicked.", " ---> " + noSave} << noSave;
    QTest::newRow("menu Save avatar as")
        << "Saveavataras1" << QStringList{" ---> Save is clicked.", " ---> " + noSave} << noSave;
}

void WindowRecordingTest::commandsWithoutAGifWarn()
{
    QFETCH(QString, control);
    QFETCH(QStringList, lines);
    QFETCH(QString, warning);
    WindowUnderTest window;
    window.Open(small_); // a video, but no GIF yet
    window.NewLines();

    // The names ending in '1' are menu actions and are triggered; the rest are buttons and are
    // clicked.
    if (control.endsWith(u'1')) {
        window.Trigger(control.toLatin1().constData());
    } else {
        window.Click(control.toLatin1().constData());
    }

    QCOMPARE(window.NewLines(), lines);
    QCOMPARE(window.dialogs().Messages().size(), std::size_t(1));
    QCOMPARE(window.dialogs().Messages().front().text, warning);
    QCOMPARE(window.dialogs().Messages().front().kind, shell::MessageKind::Warning);
    // The one file dialog run is Open's; the Save rows run no save dialog.
    QVERIFY(window.dialogs().FileDialogsRun().size() == 1); // the open dialog only
    // Nothing is written: the result folder is either missing or empty.
    QVERIFY(!QDir(ResultFolder(window)).exists() || QDir(ResultFolder(window)).isEmpty());
    QVERIFY(window.harness().desktop.openedUrls.empty());
}

void WindowRecordingTest::startRefusals_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("clip_ms");
    QTest::addColumn<QString>("gifSize");
    QTest::addColumn<QSize>("crop");
    QTest::addColumn<int>("fps");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("warning"); // its start

    const QSize whole(160, 120);
    // One millisecond short of the 1000 ms that clipOfOneSecondIsAccepted shows to pass. The log
    // line uses CRLF and "..", while the message is compared only by its start.
    QTest::newRow("clip of 999 ms")
        << true << 999 << "100*100" << whole << 10
        << QStringList{" ---> Start is clicked.",
                       " ---> Trimmed part of the video is less than 1 second.\r\nPlease set larger interval.."}
        << "Trimmed part of the video is less than 1 second.\nPlease set larger interval.";
    // The clip end is still set, so only the missing video can cause the refusal.
    QTest::newRow("no video open") << false << 2000 << "100*100" << whole << 10
                                   << QStringList{" ---> Start is clicked.",
                                                  " ---> File is not open: Open video file at first!"}
                                   << "Open video file at first!";
    // The text must parse as a size with both sides non-zero; the zero width is refused.
    QTest::newRow("GIF size without a size")
        << true << 2000 << "0*100" << whole << 10
        << QStringList{" ---> Start is clicked.", " ---> The GIF size \"0*100\" cannot be used."}
        << "The GIF size \"0*100\" cannot be used.\n";
    QTest::newRow("crop area without width")
        << true << 2000 << "100*100" << QSize(0, 120) << 10
        << QStringList{" ---> Start is clicked.", " ---> The crop area has no size."} << "The crop area has no size.\n";
    // A 16 x 12 crop of a 160 x 120 video fitted into 1024 x 768: frames of
    // 10240 x 7680 pixels.
    QTest::newRow("stored frames too large")
        << true << 2000 << "1024*768" << QSize(16, 12) << 10
        << QStringList{" ---> Start is clicked.",
                       " ---> Each recorded frame would be 10240 x 7680 pixels, more than can be kept."}
        << "Each recorded frame would be 10240 x 7680 pixels";
    // 40 x 30 into 800 x 600: frames of 3200 x 2400 (29.3 MiB), 91 of them
    // in 3 s at 30 fps.
    QTest::newRow("all frames too large")
        << true << 3000 << "800*600" << QSize(40, 30) << 30
        << QStringList{" ---> Start is clicked.",
                       " ---> The recorded frames would need 2696 MiB, more than can be kept."}
        << "The recorded frames would need 2696 MiB";
}

void WindowRecordingTest::startRefusals()
{
    QFETCH(bool, open);
    QFETCH(int, clip_ms);
    QFETCH(QString, gifSize);
    QFETCH(QSize, crop);
    QFETCH(int, fps);
    QFETCH(QStringList, lines);
    QFETCH(QString, warning);
    WindowUnderTest window;
    // With a video open the crop is typed in, as a user would. Without one only the clip end is
    // set.
    if (open) {
        OpenSmall(window, clip_ms);
        TypeInto(window->CropEdits().edWidth, crop.width());
        TypeInto(window->CropEdits().edHeight, crop.height());
    } else {
        window->SetClipEnd(clip_ms);
    }
    // setEditText lets a size that is not among the combo's items be entered, such as "0*100".
    window->spSkinComboBox2()->setEditText(gifSize);
    window->bsSkinSpinEdit1()->setValue(fps);
    // Kept so the test can show that the refusal leaves the status text unchanged.
    const QString status = window->LabelStatus()->text();
    window.NewLines();
    QSignalSpy seeks(window.get(), &TForm1::SeekRequested);

    // Goes through the menu action, not the button.
    window.Trigger("StartConverting1");
    // Long enough for a frame timer at 10 fps to have ticked if it had been started by mistake.
    QTest::qWait(150); // a frame interval and more

    QCOMPARE(window.NewLines(), lines);
    QCOMPARE(window.dialogs().Messages().size(), std::size_t(1));
    QVERIFY2(window.dialogs().Messages().front().text.startsWith(warning),
             qPrintable(window.dialogs().Messages().front().text));
    QCOMPARE(window.dialogs().Messages().front().kind, shell::MessageKind::Warning);
    QVERIFY(window.dialogs().Modals().empty());
    // Nothing else changes: no recording, no playback, the crop frame stays.
    QVERIFY(!window->Timer1()->isActive());
    QVERIFY(!window->StopConvertButton()->isVisible());
    QVERIFY(window->RecordedBitmaps().empty());
    QCOMPARE(window->LabelStatus()->text(), status);
    QVERIFY(!window->State().ClipMode);
    QVERIFY(window->State().PlayState != 1);
    QCOMPARE(seeks.count(), 0);
    // The crop frame is only on screen when a video is open.
    QCOMPARE(CropFrameShown(window), open);
}

void WindowRecordingTest::clipOfOneSecondIsAccepted()
{
    WindowUnderTest window;
    OpenSmall(window, 1000);
    window.NewLines();

    window.Click("StartConvertButton");

    QVERIFY(Recording(window));
    QVERIFY(window.dialogs().Messages().empty());
    const QStringList lines = window.NewLines();
    // value(1) gives an empty string if the line is missing, so the comparison fails instead of
    // going out of range.
    QCOMPARE(lines.value(1), QStringLiteral(" --->  Start recording: start time=00:00:00, end time=00:00:01"));
    QVERIFY(WaitForTheAssembly(window));
    QVERIFY(FramesOf(window) >= 8);
}

void WindowRecordingTest::startDuringAStepDoesNothingAfterItsLogLine()
{
    WindowUnderTest window;
    OpenSmall(window, 2000);
    // Sets the playback position straight to 1000 ms, without going through the controls.
    window->MediaPlayer1()->Position_Set_Time(1000);
    window.NewLines();
    // Start asked for while the step runs, as a click let through during
    // the step's seek would.
    bool asked = false;
    // The guard makes only the first seek re-enter the window, calling Start directly while the
    // step's seek is still being handled.
    connect(window.get(), &TForm1::SeekRequested, window.get(), [&] {
        if (!asked) {
            asked = true;
            window->StartConvertButtonClick();
        }
    });

    // The 0.1 s step to the right: from 1000 ms it should end at 1100 ms, as checked below.
    window.Click("spSkinButton3");
    QTest::qWait(150);

    QVERIFY(asked);
    // Start logs its click and stops there: no recording line follows.
    QCOMPARE(window.NewLines(), (QStringList{" ---> 0.1 sec. right clicked.", " ---> Start is clicked."}));
    QVERIFY(!window->Timer1()->isActive());
    QVERIFY(!window->StopConvertButton()->isVisible());
    QCOMPARE(int(window->State().PlayState), 2);
    QCOMPARE(window.Position_ms(), 1100);
    QVERIFY(window.dialogs().Messages().empty());
}

// --- the end of a recording ---------------------------------------------------

void WindowRecordingTest::recordingWithoutFramesClosesTheProcessingWindow()
{
    WindowUnderTest window;
    OpenSmall(window, 2000);
    window->bsSkinSpinEdit1()->setValue(1); // the first frame would come after 1 s
    ShowWatcher watcher;
    // Records when the processing window is shown and hidden.
    window->ProcForm()->installEventFilter(&watcher);

    window.Click("StartConvertButton");
    // Stop comes before any tick could take a frame, so there are no frames to assemble.
    window.Click("StopConvertButton");

    QVERIFY(!Recording(window));
    // The processing window still comes up and goes away again within the Stop.
    QCOMPARE(watcher.events, (QStringList{"shown", "hidden"}));
    // The ending tries the preview, which finds no GIF and warns.
    QCOMPARE(window.dialogs().Messages().size(), std::size_t(1));
    QCOMPARE(window.dialogs().Messages().front().text,
             QStringLiteral("There is no GIF yet. Please convert before to preview!"));
    QVERIFY(window->FImage() && window->FImage()->Empty());
    QVERIFY(!QFile::exists(ResultFolder(window) + QStringLiteral("/out.gif")));
    QVERIFY(window.harness().desktop.openedUrls.empty());
    QVERIFY(window->State().ResultFolder.isEmpty());

    window.NewLines();
    window.Click("SaveButton");
    QCOMPARE(window.NewLines(), (QStringList{" ---> Save is clicked.",
                                             " ---> There is no GIF yet. Please convert before to save!"}));
}

void WindowRecordingTest::saveAsNamesTheFile()
{
    WindowUnderTest window;
    RecordSmall(window, 1000);
    const QByteArray outGif = ReadFile(ResultFolder(window) + QStringLiteral("/out.gif"));
    QVERIFY(!outGif.isEmpty());
    const QString dir = window.harness().home.Path(QStringLiteral("saved"));
    QVERIFY(QDir().mkpath(dir));

    // A name without an extension gets ".gif" added. Any other extension is kept, e.g. "pic.png"
    // is written as pic.png but still holds the GIF bytes.
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {{"clip", "clip.gif"}, {"pic.png", "pic.png"}, {"name.abc", "name.abc"}};
    for (const auto& c : cases) {
        const QString chosen = dir + u'/' + QLatin1String(c.chosen);
        const QString written = dir + u'/' + QLatin1String(c.written);
        // The queued path is the answer the next file dialog gives.
        window.dialogs().QueueFile(chosen);
        window.NewLines();

        window.Click("SaveButton");

        QVERIFY2(QFile::exists(written), c.written);
        QCOMPARE(ReadFile(written), outGif); // the GIF just assembled, whatever the name
        QCOMPARE(window.dialogs().Messages().back().text, QStringLiteral("GIF was successfully saved to ") + written);
        QCOMPARE(window.NewLines(), (QStringList{" ---> Save is clicked.",
                                                 " ---> GIF is successfuly saved to " + written}));
    }
    // Exactly the three files and nothing else were written to the folder.
    QCOMPARE(QDir(dir).entryList(QDir::Files), (QStringList{"clip.gif", "name.abc", "pic.png"}));
}

void WindowRecordingTest::saveAsDuringARecordingStopsTheFrameTimer()
{
    WindowUnderTest window;
    RecordSmall(window, 1000); // Save As needs a GIF
    // A second recording on the same window, now that a GIF exists.
    window.Click("StartConvertButton");
    QVERIFY(WaitForFrames(window, 3));
    // Queueing no path makes the save dialog come back cancelled.
    window.dialogs().QueueFile(std::nullopt); // the user cancels the dialog

    window.Click("SaveButton");

    // Still recording, but no frame is taken any more.
    QVERIFY(!window->Timer1()->isActive());
    QVERIFY(window->StopConvertButton()->isVisible());
    const std::size_t taken = window->RecordedBitmaps().size();
    // Past the clip end the tick does not end the recording: the clip loops.
    QSignalSpy seeks(window.get(), &TForm1::SeekRequested);
    // Waits up to 3 s for the seek back to 0, the clip start, that shows the clip looping.
    QTRY_VERIFY_WITH_TIMEOUT(!seeks.isEmpty(), 3000);
    QCOMPARE(seeks.front().front().toInt(), 0);
    QVERIFY(window->StopConvertButton()->isVisible());
    // No frame was added while the clip looped.
    QCOMPARE(window->RecordedBitmaps().size(), taken);

    // Only the Stop button ends it, with the frames taken so far.
    window.Click("StopConvertButton");
    // The GIF holds exactly the frames taken before Save As.
    QCOMPARE(FramesOf(window), int(taken));
    const DecodedGif gif = DecodeGif(ResultFolder(window) + QStringLiteral("/out.gif"));
    QVERIFY2(gif.ok, qPrintable(gif.error));
    QCOMPARE(gif.frames.size(), taken);
}

void WindowRecordingTest::startAgainRestartsTheRecordingButNotWhileAssembling()
{
    WindowUnderTest window;
    OpenSmall(window, 2000);
    window.Click("StartConvertButton");
    QVERIFY(WaitForFrames(window, 4));
    QSignalSpy seeks(window.get(), &TForm1::SeekRequested);
    window.NewLines();

    // A second Start during a recording drops the frames held so far and seeks to the clip start
    // again.
    window.Click("StartConvertButton");

    QVERIFY(Recording(window));
    QVERIFY(window->RecordedBitmaps().empty());
    QCOMPARE(Seeks(seeks), QList<int>{0});
    // Only the first two log lines are checked.
    QCOMPARE(window.NewLines().mid(0, 2),
             (QStringList{" ---> Start is clicked.",
                          " --->  Start recording: start time=00:00:00, end time=00:00:02"}));
    QVERIFY(WaitForFrames(window, 3));

    // A Start clicked while the processing window comes up is ignored.
    ShowWatcher watcher;
    // Runs the moment the processing window shows during Stop's assembly.
    watcher.onShow = [&window] { window->StartConvertButtonClick(); };
    window->ProcForm()->installEventFilter(&watcher);
    window.Click("StopConvertButton");
    // Read straight after the click, so Stop's assembly has already finished when the click
    // returns.
    const std::size_t taken = static_cast<std::size_t>(FramesOf(window));
    QVERIFY(taken >= 3);
    QVERIFY(!Recording(window));
    QVERIFY(window->RecordedBitmaps().empty());
    const QStringList lines = window.NewLines();
    // One Start line, from the onShow call: it is logged, but no new recording begins.
    QCOMPARE(lines.count(QStringLiteral(" ---> Start is clicked.")), 1);
    QCOMPARE(lines.filter(QStringLiteral("Start recording")).size(), 0);
    // One preview page is opened, for the single assembly.
    QVERIFY(window.harness().desktop.openedUrls.size() == 1);
}

void WindowRecordingTest::pauseDuringARecordingKeepsGrabbing()
{
    WindowUnderTest window;
    OpenSmall(window, 1000);
    window.Click("StartConvertButton");
    QVERIFY(WaitForFrames(window, 2));

    // The pause comes from the menu action.
    window.Trigger("Pause1");
    QCOMPARE(int(window->State().PlayState), 2);
    const int pausedAt = window.Position_ms();
    const std::size_t before = window->RecordedBitmaps().size();

    // Past the time the clip would have ended, the recording goes on and
    // takes the paused picture again and again.
    QTest::qWait(1200);
    QVERIFY(Recording(window));
    QCOMPARE(window.Position_ms(), pausedAt);
    const std::vector<QImage>& frames = window->RecordedBitmaps();
    QVERIFY(frames.size() >= before + 8);
    // The paused picture does not change, so the last two frames taken are equal.
    QCOMPARE(frames.back(), frames[frames.size() - 2]);

    window.Click("StopConvertButton");
    QVERIFY(!Recording(window));
    QVERIFY(FramesOf(window) >= int(before) + 8);
}

void WindowRecordingTest::recordingLetPastItsEndStopsWhenItsMemoryIsFull()
{
    WindowUnderTest window;
    // The whole 160 x 120 picture into 100*100: frames of 100 x 75, room
    // for 25 of them; a clip of 1 s takes about 10.
    window->SetRecordingBudget(25 * 100 * 75 * 4);
    OpenSmall(window, 1000);
    window.Click("StartConvertButton");
    QVERIFY(Recording(window));
    QCOMPARE(window->State().Recording.StoredFrameSize(), QSize(100, 75));

    // Play: the clip end no longer ends the recording.
    window.Click("PlayButton");
    QVERIFY(!window->State().ClipMode);
    QVERIFY(WaitForTheAssembly(window));

    // The limit is logged exactly once.
    QVERIFY(window->Log().Lines().filter(QStringLiteral("reached the memory limit")).size() == 1);
    // 750000 / (100 × 75 × 4) = 25.
    QCOMPARE(FramesOf(window), 25);
    const DecodedGif gif = DecodeGif(ResultFolder(window) + QStringLiteral("/out.gif"));
    QVERIFY2(gif.ok, qPrintable(gif.error));
    QCOMPARE(gif.frames.size(), std::size_t(25));
    QVERIFY(window->RecordedBitmaps().empty());
}

void WindowRecordingTest::closingDropsTheRecording()
{
    WindowUnderTest window;
    OpenSmall(window, 2000);
    window.Click("StartConvertButton");
    QVERIFY(WaitForFrames(window, 2));
    window.NewLines();

    // The window is closed while the frame timer is still running.
    window->close();

    QVERIFY(window->Closing());
    QVERIFY(!window->Timer1()->isActive());
    QVERIFY(window->RecordedBitmaps().empty());
    // No GIF document is left, so FramesOf would give -1 here.
    QVERIFY(!window->FImage());
    QCOMPARE(window.NewLines(), QStringList{" ---> Close the program."});
    QVERIFY(!window->ProcForm()->isVisible());
    // Closing assembles nothing: no out.gif exists.
    QVERIFY(!QFile::exists(ResultFolder(window) + QStringLiteral("/out.gif")));
}

void WindowRecordingTest::previewPageThatCannotBeWritten()
{
    WindowUnderTest window;
    // A folder where the page should go: the GIF is written, the page not.
    QVERIFY(QDir().mkpath(ResultFolder(window) + QStringLiteral("/out.html")));

    // At the clip end the tick reports it.
    RecordSmall(window, 1000);
    // Exactly one error line is logged, the one for the timer's ending.
    const QStringList errors = window->Log().Lines().filter(QStringLiteral("!!! ERROR"));
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors.front().endsWith(QStringLiteral("-> !!! ERROR: Error on timer CODELINEMARK: CLM_Timer3Timer")));
    // The error dialog was left open, unconfirmed, so it stays among the modals.
    QCOMPARE(window.dialogs().Modals().size(), std::size_t(1)); // the error dialog, not confirmed
    QVERIFY(!window->Closing());
    QVERIFY(window->ProcForm()->isVisible()); // the preview ended before closing it
    QVERIFY(window.harness().desktop.openedUrls.empty());
    QVERIFY(DecodeGif(ResultFolder(window) + QStringLiteral("/out.gif")).ok);
    // Hidden by hand so that the Preview part starts with the processing window closed.
    window->ProcForm()->hide();

    // From the Preview button it ends in an error message naming the page;
    // nothing escapes the handler.
    window.NewLines();
    // Preview now finds a GIF but cannot write out.html, so it shows an error message naming the
    // page and opens no URL.
    window.Click("PreviewButton");
    QCOMPARE(window.NewLines(), QStringList{" ---> Preview is clicked"});
    QCOMPARE(window.dialogs().Messages().size(), std::size_t(1));
    QCOMPARE(window.dialogs().Messages().back().kind, shell::MessageKind::Error);
    QVERIFY2(window.dialogs().Messages().back().text.contains(QStringLiteral("out.html")),
             qPrintable(window.dialogs().Messages().back().text));
    QVERIFY(window.harness().desktop.openedUrls.empty());
    QVERIFY(!window->Closing());
}

QTEST_MAIN(WindowRecordingTest)
#include "tst_window_recording.moc"
