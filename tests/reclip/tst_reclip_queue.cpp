// The job queue of reclip's window with the real engine: Add to Queue takes
// what Start would run, a queue goes on past an item whose input is gone,
// Stop and Stop All, the queue after a restart, and files dropped on the
// queue window.
#include "FfprobeStreams.h"
#include "ReclipWindowFixture.h"

#include "reclip/JobOptions.h"
#include "reclip/JobQueue.h"
#include "reclip/QueueHost.h"
#include "reclip/QueueRunner.h"
#include "reclip/QueueStore.h"
#include "reclip/TQueueForm.h"
#include "shell/StandardFolders.h"

#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using reciptest::ClipShelf;
using reciptest::ReclipWindow;
using reciptest::ChooseProfile;
using reciptest::CropLeft;
using reciptest::SetTrim;
using reclip::QueueItem;
using reclip::QueueState;
using reclip::TForm1;

namespace {

// Every wait on a conversion is bounded at 240000 ms (4 minutes); when qWaitFor reaches it, it
// returns false, so the QVERIFY around it fails instead of hanging.
constexpr int kQueueTimeout_ms = 240000;

// Model, Runner and QueueWindow each go through window.Queue() and return references, so the
// checks read the queue's live state rather than a copy.
reclip::JobQueue& Model(TForm1& window) { return window.Queue().Model(); }
reclip::QueueRunner& Runner(TForm1& window) { return window.Queue().Runner(); }
reclip::TQueueForm& QueueWindow(TForm1& window) { return window.Queue().Window(); }

// The row must be below Items().size(); the tests compare the size first or ask only for rows they
// have added.
const QueueItem& ItemAt(TForm1& window, int row) { return Model(window).Items()[std::size_t(row)]; }

// The text comes from the State column of the queue window's list, so it checks what the user
// sees, separately from the model's State; the row must already be in the list.
QString StateShown(TForm1& window, int row)
{
    return QueueWindow(window).lstQueue()->topLevelItem(row)->text(reclip::TQueueForm::ColState);
}

// The button is found by its object name, and the name is the failure message if the button is
// missing or disabled, so a click on a disabled button is reported instead of being silently
// ignored.
void ClickQueue(TForm1& window, const char* name)
{
    auto* button = QueueWindow(window).findChild<QPushButton*>(QLatin1String(name));
    QVERIFY2(button, name);
    QVERIFY2(button->isEnabled(), name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The runner's Running() going false marks the end of the whole queue run, not of one item.
bool WaitForRunEnd(TForm1& window)
{
    return QTest::qWaitFor([&] { return !Runner(window).Running(); }, kQueueTimeout_ms);
}

// Every field of the two records that a task is run with, the output's
// name aside.
QStringList TaskFields(const media::TInputOptions& in, const media::TOutputOptions& out)
{
    // JobLogLines gives part of the output record; the extension, tag, timestamp and the input's
    // start, file name, extra options and coded-picture flag are appended. Comparing two such
    // lists compares both records field by field, with a readable difference on failure.
    QStringList fields = reclip::JobLogLines(out);
    fields << "FileExt=" + out.FileExt << "VideoTag=" + out.VideoTag
           << "Info.TimeStamp=" + QString::number(out.Info.TimeStamp)
           << "Input.TimeStart=" + QString::number(in.TimeStart) << "Input.FileName=" + in.FileName
           << "Input.ExtOptions=" + in.ExtOptions << "Input.KeepCodedPicture=" + QString::number(in.KeepCodedPicture);
    return fields;
}

using Settings = std::function<void(TForm1&)>;

} // namespace

// QTest::addColumn and QFETCH can store a std::function in a data row only once it is declared as
// a metatype.
Q_DECLARE_METATYPE(Settings)

class ReclipQueueTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void queueItemTakesWhatStartBuilds_data();
    void queueItemTakesWhatStartBuilds();
    void aMissingInputFailsAndTheQueueGoesOn();
    void stopMarksTheItemStoppedAndTheNextStarts();
    void restartShowsWaitingItemsWaiting();
    void filesDroppedOnTheQueueWindowComeWhole();

private:
    QString Clip(const QString& name, int width, int height, double seconds);
    // The clips made once in initTestCase; each test looks them up by name through shelf_.Path.
    ClipShelf shelf_;
};

QString ReclipQueueTest::Clip(const QString& name, int width, int height, double seconds)
{
    // An empty path means the clip could not be made, which initTestCase checks.
    return reciptest::SoundClip(shelf_, name, width, height, seconds);
}

void ReclipQueueTest::initTestCase()
{
    // Three clips with sound are made: 8 s and 20 s at 640 x 480, and 4 s at 160 x 120.
    QVERIFY(!Clip("vga8.mp4", 640, 480, 8.0).isEmpty());
    QVERIFY(!Clip("vga20.mp4", 640, 480, 20.0).isEmpty());
    QVERIFY(!Clip("small4.mp4", 160, 120, 4.0).isEmpty());
}

void ReclipQueueTest::queueItemTakesWhatStartBuilds_data()
{
    QTest::addColumn<Settings>("settings");
    // The profile is chosen before the size is typed, so the typed size is the one in effect for
    // the row.
    const auto mp4 = [](TForm1& w, const QString& size) {
        ChooseProfile(w, "MP4 (H.264 + AAC)");
        w.cmbResolution()->setEditText(size);
    };
    // This row changes nothing, so the profile's own defaults are what get compared.
    QTest::newRow("FLV as the profile comes") << Settings([](TForm1&) {});
    QTest::newRow("MP4 cropped, brighter, less colour") << Settings([mp4](TForm1& w) {
        mp4(w, "320*180");
        CropLeft(w, 10);
        w.edBrightness()->setValue(5);
        w.edContrast()->setValue(-7);
        w.edSaturation()->setValue(-20);
    });
    QTest::newRow("Xvid cropped") << Settings([](TForm1& w) {
        ChooseProfile(w, "AVI Xvid + MP3");
        w.cmbResolution()->setEditText("320*240");
        CropLeft(w, 10);
    });
    QTest::newRow("DivX") << Settings([](TForm1& w) { ChooseProfile(w, "AVI DivX + MP3"); });
}

void ReclipQueueTest::queueItemTakesWhatStartBuilds()
{
    QFETCH(Settings, settings);
    ReclipWindow window;
    const QString source = shelf_.Path("vga8.mp4");
    QVERIFY(window.OpenAndWait(source));
    // A trim of 1 s to 3 s gives a length of 2 s, checked below as 2'000'000 µs and seen in the
    // name as "00-00-01-00-00-03".
    SetTrim(*window, "00:00:01", "00:00:03");
    settings(*window);
    // This drains the log lines written so far, so the later NewLines() returns only what Add to
    // Queue and Start wrote.
    window.NewLines();
    window.Trigger("AddtoQueue1");
    QCOMPARE(Model(*window).Items().size(), std::size_t(1));
    // Start builds the window's own JobInput and JobOutput from the same settings that Add to
    // Queue used, so the two can be compared.
    window->StartConvertButtonClick();

    const QueueItem& item = ItemAt(*window, 0);
    QCOMPARE(TaskFields(item.JobInput, item.JobOutput), TaskFields(window->JobInput(), window->JobOutput()));
    // Only the output differs: a name of its own in the queue's folder.
    const QString ext = window->JobOutput().FileExt;
    // The name is the source's base name, the trim's start and end with colons written as dashes,
    // and the profile's extension, inside the queue's output folder.
    QCOMPARE(item.Output, QDir(Model(*window).OutputFolder()).filePath("vga8 00-00-01-00-00-03" + ext));
    QCOMPARE(item.JobOutput.FileName, item.Output);
    QVERIFY(item.Output != window->JobOutput().FileName);
    QCOMPARE(item.Source, source);
    QCOMPARE(item.Length_us, qint64(2'000'000));
    QCOMPARE(item.ProfileName, window->cmbProfile()->currentText());
    // Only the first two new lines are checked, because Start writes lines after them.
    QCOMPARE(window.NewLines().mid(0, 2),
             (QStringList{"-> Add to Queue is clicked",
                          "-> Added to the queue: " + QDir::toNativeSeparators(item.Output)}));
    // The test ends only once the job started by Start has finished.
    QVERIFY(QTest::qWaitFor([&] { return !window->JobRunning(); }, kQueueTimeout_ms));
}

void ReclipQueueTest::aMissingInputFailsAndTheQueueGoesOn()
{
    ReclipWindow window;
    // The copies go into a temporary folder, so removing one of them below touches no shared clip.
    QTemporaryDir inputs;
    const QStringList names{"first.mp4", "second.mp4", "third.mp4"};
    for (const QString& name : names) {
        QVERIFY(QFile::copy(shelf_.Path("vga8.mp4"), inputs.filePath(name)));
    }
    // These trims give lengths of 2, 2 and 3 s, the values listed in seconds[] for the duration
    // check.
    const QStringList trims[] = {{"00:00:01", "00:00:03"}, {"00:00:02", "00:00:04"}, {"00:00:03", "00:00:06"}};
    const double seconds[] = {2.0, 2.0, 3.0};
    for (int i = 0; i < 3; ++i) {
        QVERIFY(window.OpenAndWait(inputs.filePath(names[i])));
        ChooseProfile(*window, "MP4 (H.264 + AAC)");
        window->cmbResolution()->setEditText("320*240");
        SetTrim(*window, trims[i][0], trims[i][1]);
        // The key adds as the menu item does.
        window->VideoViewPanel()->setFocus();
        // Ctrl+Return is sent with focus on the video panel, so the keyboard path is checked
        // against the item count just as the menu item is.
        QTest::keyClick(window.get(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(Model(*window).Items().size(), std::size_t(i + 1));
    }
    // The second input is deleted after it was queued, so its failure happens only when the queue
    // runs it.
    QVERIFY(QFile::remove(inputs.filePath("second.mp4")));

    window.Trigger("Queue1");
    QVERIFY(QueueWindow(*window).isVisible());
    QCOMPARE(StateShown(*window, 0), QString("Waiting"));
    ClickQueue(*window, "btnQueueStart");
    // The wait covers all three items, including the failed one, so this also shows the run went
    // on past the failure.
    QVERIFY(WaitForRunEnd(*window));

    QCOMPARE(ItemAt(*window, 0).State, QueueState::Done);
    QCOMPARE(ItemAt(*window, 1).State, QueueState::Failed);
    QCOMPARE(ItemAt(*window, 2).State, QueueState::Done);
    QVERIFY(!ItemAt(*window, 1).Reason.isEmpty());
    // The list shows a failed item as "Failed: " followed by its reason.
    QCOMPARE(StateShown(*window, 1), "Failed: " + ItemAt(*window, 1).Reason);
    QCOMPARE(StateShown(*window, 0), QString("Done"));
    // Only the start of the line is compared, because the elapsed time that follows changes from
    // run to run.
    QVERIFY2(QueueWindow(*window).lblQueueTotal()->text().startsWith(
                 "Queue: 100 % - 0 converting, 0 waiting, 2 done, 1 failed, 0 stopped - elapsed "),
             qPrintable(QueueWindow(*window).lblQueueTotal()->text()));

    const QString folder = Model(*window).OutputFolder();
    // Hidden files are listed too, so a partly written file left by the failed item would show
    // here; only the two finished outputs may exist.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"first 00-00-01-00-00-03.mp4", "third 00-00-03-00-00-06.mp4"}));
    for (const int row : {0, 2}) {
        const reciptest::ProbedFile probed = reciptest::ProbeFile(ItemAt(*window, row).Output);
        QVERIFY2(probed.error.isEmpty(), qPrintable(probed.error));
        QCOMPARE(probed.videoCodec, QString("h264"));
        QCOMPARE(QSize(probed.width, probed.height), QSize(320, 240));
        // Each output's video must last within 0.041 s of its trimmed length.
        QVERIFY2(qAbs(probed.videoDuration_s - seconds[row]) <= 0.041,
                 qPrintable(QString::number(probed.videoDuration_s)));
        QVERIFY(QFileInfo(ItemAt(*window, row).Output).size() > 0);
    }
    // The window's own Start and result were not touched.
    QCOMPARE(window->Result(), QString());
    QVERIFY(!window->JobRunning());
    // Open gives the finished item to the desktop.
    QueueWindow(*window).Select(ItemAt(*window, 2).Id);
    ClickQueue(*window, "btnQueueOpen");
    QCOMPARE(window.desktop().openedUrls.back(), QUrl::fromLocalFile(ItemAt(*window, 2).Output));
}

void ReclipQueueTest::stopMarksTheItemStoppedAndTheNextStarts()
{
    ReclipWindow window;
    QVERIFY(window.OpenAndWait(shelf_.Path("vga20.mp4")));
    ChooseProfile(*window, "MKV (Matroska)");
    // Converting 20 s of 640 x 480 up to 1280 x 960 MKV keeps each item running long enough to be
    // caught while it converts.
    window->cmbResolution()->setEditText("1280*960");
    for (int i = 0; i < 3; ++i) {
        window.Trigger("AddtoQueue1");
    }
    QCOMPARE(Model(*window).Items().size(), std::size_t(3));
    // The same settings three times: three names.
    QCOMPARE(QFileInfo(ItemAt(*window, 1).Output).fileName(), QString("vga20 00-00-00-00-00-20 (2).mkv"));
    window.Trigger("Queue1");
    ClickQueue(*window, "btnQueueStart");
    // A time-left figure for item 0 means it has reported progress, so the list and the total line
    // have something to show.
    QVERIFY(QTest::qWaitFor([&] { return ItemAt(*window, 0).Left_ms.has_value(); }, kQueueTimeout_ms));
    QVERIFY(StateShown(*window, 0).startsWith("Converting "));
    // The list and the queue's line show the figures of the running item.
    const QTreeWidgetItem* line = QueueWindow(*window).lstQueue()->topLevelItem(0);
    QCOMPARE(line->text(reclip::TQueueForm::ColLeft), reclip::QueueTimeText(ItemAt(*window, 0).Left_ms));
    QCOMPARE(line->text(reclip::TQueueForm::ColElapsed), reclip::QueueTimeText(ItemAt(*window, 0).Elapsed_ms));
    QVERIFY2(QueueWindow(*window).lblQueueTotal()->text().contains(" - 1 converting, 2 waiting, 0 done"),
             qPrintable(QueueWindow(*window).lblQueueTotal()->text()));
    // Once progress has been reported, the time left is a figure and not the placeholder.
    QVERIFY(!QueueWindow(*window).lblQueueTotal()->text().endsWith("time left --:--:--"));
    // Stop ends only the current item; the runner then starts the next waiting one.
    ClickQueue(*window, "btnQueueStop");
    QVERIFY(QTest::qWaitFor([&] { return ItemAt(*window, 1).State == QueueState::Converting; }, kQueueTimeout_ms));
    QCOMPARE(ItemAt(*window, 0).State, QueueState::Stopped);
    QCOMPARE(StateShown(*window, 0), QString("Stopped"));
    // A stopped item's output is removed and not left half written.
    QVERIFY(!QFileInfo::exists(ItemAt(*window, 0).Output));

    // This waits until item 1 has converted something, so Stop All interrupts an item that has
    // really started.
    QVERIFY(QTest::qWaitFor([&] { return ItemAt(*window, 1).Converted_us > 0; }, kQueueTimeout_ms));
    // Stop All ends the current item and leaves the items after it Waiting.
    ClickQueue(*window, "btnQueueStopAll");
    QVERIFY(WaitForRunEnd(*window));
    QCOMPARE(ItemAt(*window, 1).State, QueueState::Stopped);
    QCOMPARE(ItemAt(*window, 2).State, QueueState::Waiting);
    // Nothing of the stopped items is left, no half-written file either.
    QCOMPARE(QDir(Model(*window).OutputFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void ReclipQueueTest::restartShowsWaitingItemsWaiting()
{
    const QString source = shelf_.Path("small4.mp4");
    QString results;
    // This is called with the fixture's temporary home and writes the stored queue that the window
    // loads, as the three items checked after construction show.
    const auto storeQueue = [&](TemporaryHome& home) {
        results = home.Documents() + "/results";
        reclip::JobQueue queue;
        queue.SetOutputFolder(results);
        QStringList outputs;
        for (int i = 0; i < 3; ++i) {
            QueueItem item;
            item.Source = source;
            item.Output = results + QString("/small4 %1.flv").arg(i);
            item.ProfileName = "FLV";
            item.Length_us = 1'000'000;
            item.JobInput.TimeStart = 0;
            item.JobOutput.FileName = item.Output;
            item.JobOutput.FileExt = ".flv";
            item.JobOutput.VideoCodec = "flv";
            item.JobOutput.AudioCodec = "libmp3lame";
            item.JobOutput.AudioSampleRate = 22050;
            item.JobOutput.VideoFilters = "scale=160:120";
            item.JobOutput.TimeLength = 1'000'000;
            queue.Add(item);
        }
        // Item 1 is stored as Converting, as a run cut short in the middle of a job would leave
        // it; item 2 is stored as Done.
        queue.SetState(queue.Items()[1].Id, QueueState::Converting);
        queue.SetState(queue.Items()[2].Id, QueueState::Done);
        // The queue file goes under the AppData folder; the directory is created first, since
        // SaveQueue writes only the file.
        const QString store = shell::SpecialFolderPath(shell::folder_id::AppData) + "/Tavrelin/Vantorel";
        QVERIFY(QDir().mkpath(store));
        QString error;
        QVERIFY2(reclip::SaveQueue(store + "/Queue.json", queue, error), qPrintable(error));
    };
    ReclipWindow window(ReclipWindow::LibAv::Installed, storeQueue);
    QCOMPARE(Model(*window).Items().size(), std::size_t(3));
    QCOMPARE(Model(*window).OutputFolder(), results);
    window.Trigger("Queue1");
    QCOMPARE(StateShown(*window, 0), QString("Waiting"));
    // The item stored as Converting comes back as Waiting, while the Done item keeps its state.
    QCOMPARE(StateShown(*window, 1), QString("Waiting"));
    QCOMPARE(StateShown(*window, 2), QString("Done"));
    // Row 0 is the first waiting item, so it is the one the next run starts with.
    QCOMPARE(Model(*window).NextWaiting(), std::optional<qint64>(ItemAt(*window, 0).Id));
    QCOMPARE(QueueWindow(*window).lblQueueFolder()->text(), "Output folder: " + QDir::toNativeSeparators(results));
    // The stored file says so at once.
    reclip::StoredQueue stored;
    QString error;
    // The store is rewritten at start, so the file already shows Waiting for item 1 before
    // anything runs.
    QVERIFY(reclip::LoadQueue(window->Queue().StorePath(), stored, error));
    QCOMPARE(stored.Items[1].State, QueueState::Waiting);

    // They run without a video opened in the window.
    ClickQueue(*window, "btnQueueStart");
    QVERIFY(WaitForRunEnd(*window));
    QCOMPARE(ItemAt(*window, 0).State, QueueState::Done);
    QCOMPARE(ItemAt(*window, 1).State, QueueState::Done);
    // History is kept as it was: no new file for the item done before.
    QVERIFY(!QFileInfo::exists(ItemAt(*window, 2).Output));
    const reciptest::ProbedFile probed = reciptest::ProbeFile(ItemAt(*window, 1).Output);
    QVERIFY2(probed.error.isEmpty(), qPrintable(probed.error));
    QCOMPARE(probed.videoCodec, QString("flv1"));
    // The next run starts knowing how fast the profile went.
    QVERIFY(reclip::LoadQueue(window->Queue().StorePath(), stored, error));
    // After the run, the stored rates include a figure for the FLV profile.
    QVERIFY(stored.Rates.Knows("FLV"));
    QCOMPARE(stored.Items[0].State, QueueState::Done);
}

void ReclipQueueTest::filesDroppedOnTheQueueWindowComeWhole()
{
    ReclipWindow window;
    QVERIFY(window.OpenAndWait(shelf_.Path("vga8.mp4")));
    ChooseProfile(*window, "MP4 (H.264 + AAC)");
    window->cmbResolution()->setEditText("320*240");
    // A trim and a crop of the open video are not the dropped files'.
    SetTrim(*window, "00:00:01", "00:00:02");
    // The trim and crop set on the open video must not carry over to the dropped files, which are
    // queued whole.
    CropLeft(*window, 100);
    window.Trigger("Queue1");

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(shelf_.Path("small4.mp4")), QUrl::fromLocalFile(shelf_.Path("vga20.mp4")),
                  QUrl::fromLocalFile(shelf_.NotAVideo())});
    const QPoint at = QueueWindow(*window).rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&QueueWindow(*window), &enter);
    // The drag-enter has to be accepted first, or a real drop would never be delivered.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&QueueWindow(*window), &drop);
    // The dropped files are examined in the background; the wait ends once Facts() is no longer
    // busy, and is bounded at 60 s.
    QVERIFY(QTest::qWaitFor([&] { return !window->Queue().Facts().Busy(); }, 60000));

    // Three files are dropped but only two are videos; the log is printed if the count is wrong.
    QVERIFY2(Model(*window).Items().size() == 2, qPrintable(window->Log().Lines().join('\n')));
    QCOMPARE(QFileInfo(ItemAt(*window, 0).Output).fileName(), QString("small4 00-00-00-00-00-04.mp4"));
    QCOMPARE(QFileInfo(ItemAt(*window, 1).Output).fileName(), QString("vga20 00-00-00-00-00-20.mp4"));
    // The probed length may be off by up to 50 ms around 4 s.
    QVERIFY(qAbs(ItemAt(*window, 0).Length_us - 4'000'000) <= 50'000);
    QCOMPARE(ItemAt(*window, 0).JobInput.TimeStart, qint64(0));
    // The whole file is taken: the start is 0 and the job's length equals the item's length.
    QCOMPARE(ItemAt(*window, 0).JobOutput.TimeLength, ItemAt(*window, 0).Length_us);
    // 160 x 120 is 4:3 like the target: no crop, no pad.
    QCOMPARE(ItemAt(*window, 0).JobOutput.VideoFilters, QString("scale=320:240"));
    // The file that is not a video is reported in the log instead of being queued.
    QVERIFY(window->Log().Lines().join('\n').contains("-> Not added to the queue: "));
}

QTEST_MAIN(ReclipQueueTest)
#include "tst_reclip_queue.moc"
