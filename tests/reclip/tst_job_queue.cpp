// The job queue without the window: result names, the queue file and what a
// restart makes of it, the order of the items, and the time left against a
// clock the test moves.
#include "reclip/JobQueue.h"
#include "reclip/QueueOutputName.h"
#include "reclip/QueueStore.h"
#include "reclip/TimeLeft.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace reclip;

namespace {

QueueItem Item(const QString& source, const QString& output, QueueState state = QueueState::Waiting)
{
    QueueItem item;
    item.Source = source;
    item.Output = output;
    item.ProfileName = QStringLiteral("MP4 (H.264 + AAC)");
    item.Length_us = 7'000'000;
    item.State = state;
    item.JobInput.TimeStart = 5'000'000;
    item.JobOutput.FileName = output;
    item.JobOutput.FileExt = QStringLiteral(".mp4");
    item.JobOutput.VideoCodec = QStringLiteral("libx264");
    item.JobOutput.VideoPreset = QStringLiteral("libx264-default");
    item.JobOutput.VideoBitrate = 768000;
    item.JobOutput.FrameRate = QStringLiteral("25");
    item.JobOutput.VideoFilters = QStringLiteral("crop=630:480:10:0,pad=854:480:112:0:black,scale=320:180");
    item.JobOutput.ExtOptions = QStringLiteral("movflags=faststart<CRLF>g=50");
    item.JobOutput.TimeLength = 7'000'000;
    item.JobOutput.Info.TimeStamp = 0;
    return item;
}

void Touch(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

class JobQueueTest : public QObject {
    Q_OBJECT
private slots:
    void outputNames_data();
    void outputNames();
    void storedQueueAfterARestart();
    void storedFileIsReadableJsonWrittenWhole();
    void unreadableStoreGivesAReason();
    void onlyWaitingItemsMoveAndConvertingOnesStay();
    void timeLeftAtASteadyRateCountsTheFinishing();
    void timeLeftSmoothsAJumpAndLearnsPerProfile();
};

void JobQueueTest::outputNames_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");

    QTest::newRow("free") << QStringList{} << QStringList{} << "in/clip.mp4" << "clip 00-00-05-00-00-12.mp4";
    QTest::newRow("a file of that name") << QStringList{"clip 00-00-05-00-00-12.mp4"} << QStringList{}
                                         << "in/clip.mp4" << "clip 00-00-05-00-00-12 (2).mp4";
    QTest::newRow("two of them") << QStringList{"clip 00-00-05-00-00-12.mp4", "clip 00-00-05-00-00-12 (2).mp4"}
                                 << QStringList{} << "in/clip.mp4" << "clip 00-00-05-00-00-12 (3).mp4";
    QTest::newRow("spoken for by the queue") << QStringList{} << QStringList{"clip 00-00-05-00-00-12.mp4"}
                                             << "in/clip.mp4" << "clip 00-00-05-00-00-12 (2).mp4";
    QTest::newRow("a folder of that name") << QStringList{"clip 00-00-05-00-00-12.mp4/"} << QStringList{}
                                           << "in/clip.mp4" << "clip 00-00-05-00-00-12 (2).mp4";
    // The source lies in the output folder under the very name.
    QTest::newRow("the input itself") << QStringList{"clip 00-00-05-00-00-12.mp4"} << QStringList{}
                                      << "out/clip 00-00-05-00-00-12.mp4"
                                      << "clip 00-00-05-00-00-12 00-00-05-00-00-12.mp4";
    QTest::newRow("dots in the name") << QStringList{} << QStringList{} << "in/my.holiday.mov"
                                      << "my.holiday 00-00-05-00-00-12.mp4";
}

void JobQueueTest::outputNames()
{
    QFETCH(QStringList, existing);
    QFETCH(QStringList, taken);
    QFETCH(QString, source);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString out = dir.filePath("out");
    QVERIFY(QDir().mkpath(out));
    QVERIFY(QDir().mkpath(dir.filePath("in")));
    for (const QString& name : existing) {
        if (name.endsWith('/')) {
            QVERIFY(QDir().mkpath(QDir(out).filePath(name)));
        } else {
            Touch(QDir(out).filePath(name));
        }
    }
    const auto isTaken = [&](const QString& path) { return taken.contains(QFileInfo(path).fileName()); };
    const QString made =
        QueueOutputFile(out, dir.filePath(source), 5'000'000, 12'000'000, QStringLiteral(".mp4"), isTaken);
    QCOMPARE(QFileInfo(made).path(), out);
    QCOMPARE(QFileInfo(made).fileName(), expected);
    QVERIFY(!QFileInfo::exists(made));
}

void JobQueueTest::storedQueueAfterARestart()
{
    QTemporaryDir dir;
    const QString store = dir.filePath("Queue.json");
    JobQueue before;
    before.SetOutputFolder(dir.filePath("results"));
    const qint64 done = before.Add(Item("a.mp4", "a 1.mp4"));
    const qint64 converting = before.Add(Item("b.mp4", "b 1.mp4"));
    const qint64 waiting = before.Add(Item("c.mp4", "c 1.mp4"));
    const qint64 failed = before.Add(Item("d.mp4", "d 1.mp4"));
    const qint64 stopped = before.Add(Item("e.mp4", "e 1.mp4"));
    before.SetState(done, QueueState::Done);
    before.SetState(converting, QueueState::Converting);
    before.SetProgress(converting, 3'000'000, 7'000'000, 1200, 1500, false);
    before.SetState(failed, QueueState::Failed, "No such file or directory");
    before.SetState(stopped, QueueState::Stopped);
    ConversionRates rates;
    rates.Record("MP4 (H.264 + AAC)", ConversionPhases{30'000'000, 400, 6000, 700});
    rates.Record("FLV", ConversionPhases{20'000'000, 200, 1000, 100});
    QString error;
    QVERIFY2(SaveQueue(store, before, error, &rates), qPrintable(error));

    StoredQueue stored;
    QVERIFY2(LoadQueue(store, stored, error), qPrintable(error));
    // What the conversions showed per profile comes back with the queue.
    QCOMPARE(*stored.Rates.Rate("MP4 (H.264 + AAC)"), 5000.0);
    QCOMPARE(*stored.Rates.Finishing_ms("MP4 (H.264 + AAC)"), qint64(700));
    QCOMPARE(*stored.Rates.Rate("FLV"), 20000.0);
    QCOMPARE(*stored.Rates.Rate("WMV"), 50'000'000.0 / 7000.0);
    JobQueue after;
    after.Restore(stored.Items, stored.OutputFolder);
    QCOMPARE(after.OutputFolder(), dir.filePath("results"));
    QCOMPARE(after.Items().size(), std::size_t(5));
    const QList<std::pair<qint64, QString>> expected{
        {done, "Done"}, {converting, "Waiting"}, {waiting, "Waiting"},
        {failed, "Failed: No such file or directory"}, {stopped, "Stopped"}};
    for (int row = 0; row < expected.size(); ++row) {
        const QueueItem& item = after.Items()[std::size_t(row)];
        QCOMPARE(item.Id, expected[row].first);
        QCOMPARE(StateText(item), expected[row].second);
    }
    // The converting item starts afresh; the next one runs first in order.
    const QueueItem& again = *after.Find(converting);
    QCOMPARE(again.Converted_us, qint64(0));
    QVERIFY(!again.Left_ms.has_value());
    QCOMPARE(after.NextWaiting(), std::optional<qint64>(converting));
    // Everything the task needs came back.
    const QueueItem original = Item("b.mp4", "b 1.mp4");
    QCOMPARE(again.Source, original.Source);
    QCOMPARE(again.Output, original.Output);
    QCOMPARE(again.ProfileName, original.ProfileName);
    QCOMPARE(again.Length_us, original.Length_us);
    QCOMPARE(again.JobInput.TimeStart, original.JobInput.TimeStart);
    QCOMPARE(again.JobOutput.VideoFilters, original.JobOutput.VideoFilters);
    QCOMPARE(again.JobOutput.ExtOptions, original.JobOutput.ExtOptions);
    QCOMPARE(again.JobOutput.VideoBitrate, original.JobOutput.VideoBitrate);
    QCOMPARE(again.JobOutput.TimeLength, original.JobOutput.TimeLength);
    QCOMPARE(again.JobOutput.TimeStart, media::kNoTime);
    QCOMPARE(again.JobOutput.AudioVolume, -1);
    // New items get ids of their own after a restart.
    const qint64 added = after.Add(Item("f.mp4", "f 1.mp4"));
    QVERIFY(added > stopped);

    // Ids missing or repeated in a file edited by hand become unique.
    std::vector<QueueItem> edited{Item("a.mp4", "a.mp4"), Item("b.mp4", "b.mp4"), Item("c.mp4", "c.mp4")};
    edited[0].Id = 4;
    edited[1].Id = 4;
    edited[2].Id = 0;
    JobQueue handMade;
    handMade.Restore(edited, {});
    QCOMPARE(handMade.Items()[0].Id, qint64(4));
    QVERIFY(handMade.Items()[1].Id != 4 && handMade.Items()[1].Id > 0);
    QVERIFY(handMade.Items()[2].Id != 4 && handMade.Items()[2].Id != handMade.Items()[1].Id);
    QVERIFY(handMade.Items()[2].Id > 0);
}

void JobQueueTest::storedFileIsReadableJsonWrittenWhole()
{
    QTemporaryDir dir;
    const QString store = dir.filePath("Queue.json");
    JobQueue queue;
    QString error;
    queue.Add(Item("a.mp4", "a 1.mp4"));
    QVERIFY(SaveQueue(store, queue, error));
    QFile file(store);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    QCOMPARE(document["items"][0]["state"].toString(), QString("waiting"));
    QCOMPARE(document["items"][0]["source"].toString(), QString("a.mp4"));
    // Nothing but the file itself is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Queue.json"});
    // A folder that cannot be written keeps the old file as it was.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    queue.Add(Item("b.mp4", "b 1.mp4"));
    const bool saved = SaveQueue(store, queue, error);
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    if (saved) {
        QSKIP("this user writes into read-only folders");
    }
    QVERIFY(!error.isEmpty());
    StoredQueue stored;
    QVERIFY(LoadQueue(store, stored, error));
    QCOMPARE(stored.Items.size(), std::size_t(1));
}

void JobQueueTest::unreadableStoreGivesAReason()
{
    QTemporaryDir dir;
    StoredQueue stored;
    QString error;
    QVERIFY(LoadQueue(dir.filePath("missing.json"), stored, error));
    QVERIFY(stored.Items.empty());
    const QString broken = dir.filePath("Queue.json");
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\"items\": [");
    file.close();
    QVERIFY(!LoadQueue(broken, stored, error));
    QVERIFY(!error.isEmpty());
}

void JobQueueTest::onlyWaitingItemsMoveAndConvertingOnesStay()
{
    JobQueue queue;
    QSignalSpy changed(&queue, &JobQueue::Changed);
    const qint64 a = queue.Add(Item("a.mp4", "a.mp4"));
    const qint64 b = queue.Add(Item("b.mp4", "b.mp4"));
    const qint64 c = queue.Add(Item("c.mp4", "c.mp4"));
    QCOMPARE(changed.count(), 3);
    QVERIFY(queue.MoveUp(c));
    QCOMPARE(queue.RowOf(c), 1);
    QVERIFY(!queue.MoveUp(a) || queue.RowOf(a) == 0);
    QVERIFY(queue.MoveUp(c));
    QCOMPARE(queue.RowOf(c), 0);
    QVERIFY(!queue.MoveUp(c));
    QVERIFY(!queue.MoveDown(b));
    // Order now c, a, b; b converts and stays where it is.
    queue.SetState(b, QueueState::Converting);
    QVERIFY(!queue.MoveUp(b));
    QVERIFY(!queue.Remove(b));
    QVERIFY(queue.MoveDown(c));
    QCOMPARE(queue.NextWaiting(), std::optional<qint64>(a));
    queue.SetState(a, QueueState::Done);
    QCOMPARE(queue.NextWaiting(), std::optional<qint64>(c));
    QVERIFY(queue.Remove(a));
    QCOMPARE(queue.Items().size(), std::size_t(2));
    QVERIFY(queue.OutputTaken("c.mp4"));
    QVERIFY(!queue.OutputTaken("a.mp4"));
}

void JobQueueTest::timeLeftAtASteadyRateCountsTheFinishing()
{
    // 10 s of media at 2 s of media per wall second, after 500 ms of opening.
    ItemTimeLeft left(0, 10'000'000);
    QVERIFY(!left.Left_ms(0, std::nullopt, std::nullopt).has_value());
    for (qint64 now = 500; now <= 3000; now += 250) {
        left.Progress(now, (now - 500) * 2000 + 500'000, 0);
    }
    // 5.5 s converted, 4.5 s of media left at 2 s per second: 2250 ms, and
    // the finishing's share of the whole 5000 ms.
    const std::optional<qint64> estimate = left.Left_ms(3000, std::nullopt, std::nullopt);
    QVERIFY(estimate);
    const qint64 expected = 2250 + qint64(5000 * kFinishingShare);
    QVERIFY2(qAbs(*estimate - expected) <= 60, qPrintable(QString::number(*estimate)));
    // A finishing the profile has shown replaces the share.
    QVERIFY(qAbs(*left.Left_ms(3000, std::nullopt, 800) - (2250 + 800)) <= 60);
    // All media converted: only the finishing is left, counting down.
    left.Progress(5750, 10'000'000, 0);
    QVERIFY(left.MediaComplete());
    QCOMPARE(*left.Left_ms(5750, std::nullopt, 800), qint64(800));
    QCOMPARE(*left.Left_ms(6250, std::nullopt, 800), qint64(300));
    QCOMPARE(*left.Left_ms(7000, std::nullopt, 800), qint64(0));
    const ConversionPhases phases = left.Phases(6500);
    QCOMPARE(phases.Opening_ms, qint64(500));
    QCOMPARE(phases.Finishing_ms, qint64(750));
    QCOMPARE(phases.Converting_ms, qint64(5250));

    // A short item whose media all came in one report still tells a rate.
    ItemTimeLeft quick(1000, 2'000'000);
    quick.Progress(1400, 2'000'000, 0);
    const ConversionPhases once = quick.Phases(1500);
    QCOMPARE(once.Media_us, qint64(2'000'000));
    QCOMPARE(once.Converting_ms, qint64(400));
    QCOMPARE(once.Finishing_ms, qint64(100));
}

void JobQueueTest::timeLeftSmoothsAJumpAndLearnsPerProfile()
{
    ItemTimeLeft left(0, 60'000'000);
    for (qint64 now = 250; now <= 10'000; now += 250) {
        left.Progress(now, now * 1000, 0);
    }
    const qint64 steady = *left.Left_ms(10'000, std::nullopt, 0);
    QVERIFY(qAbs(steady - 50'000) <= 500);
    // One report with a burst of media moves the figure a little, not to a
    // tenth of it.
    left.Progress(10'250, 12'500'000, 0);
    const qint64 afterBurst = *left.Left_ms(10'250, std::nullopt, 0);
    QVERIFY2(afterBurst > steady * 0.8, qPrintable(QString::number(afterBurst)));

    ConversionRates rates;
    QVERIFY(!rates.Rate("MP4").has_value());
    rates.Record("MP4", ConversionPhases{10'000'000, 400, 5000, 600});
    rates.Record("FLV", ConversionPhases{10'000'000, 200, 1000, 100});
    QCOMPARE(*rates.Rate("MP4"), 2000.0);
    QCOMPARE(*rates.Rate("FLV"), 10000.0);
    QCOMPARE(*rates.Finishing_ms("MP4"), qint64(600));
    // A profile not seen yet goes by all conversions.
    QCOMPARE(*rates.Rate("AVI"), 20'000'000.0 / 6000.0);
    QCOMPARE(*rates.Opening_ms("AVI"), qint64(300));
    // A profile not seen yet, against the mean of the profiles' rates: a
    // long fast item does not make every other profile look fast.
    QCOMPARE(*rates.TypicalRate(std::nullopt), 6000.0);
    QCOMPARE(*rates.TypicalRate(500.0), (2000.0 + 10000.0 + 500.0) / 3);
    QVERIFY(!ConversionRates().TypicalRate(std::nullopt).has_value());
    // An item with no rate of its own yet goes by the learned one.
    const ItemTimeLeft fresh(0, 4'000'000);
    QCOMPARE(*fresh.Left_ms(0, rates.Rate("MP4"), rates.Finishing_ms("MP4")), qint64(2000 + 600));
}

QTEST_GUILESS_MAIN(JobQueueTest)
#include "tst_job_queue.moc"
