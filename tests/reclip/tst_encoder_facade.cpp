// reclip's encoder facade between runs: the events of one batch after the
// receiver deleted the facade, and the events of a run that a newer run has
// overtaken.
#include "ClipShelf.h"
#include "PostedEvents.h"
#include "media/ffplayer/TFFEncoder.h"
#include "media/ffplayer/TFFPlayer.h"

#include <QPointer>
#include <QTest>
#include <QThread>

using media::TFFEncoder;

class EncoderFacadeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void deletedInsideItsFirstTerminate();
    void eventsOfAnOvertakenRunAreDropped();

private:
    // A run of one task per clip, to its own output file.
    bool AddTasks(TFFEncoder& encoder, int count);
    // Lets the engine finish the run without delivering any of its events,
    // so they all come in one batch.
    static void RunWithoutDelivering(TFFEncoder& encoder);

    testsupport::ClipShelf shelf_;
    QString clip_;
    int outputs_ = 0;
};

void EncoderFacadeTest::initTestCase()
{
    testsupport::ClipOptions options;
    options.seconds = 1.0;
    QString error;
    clip_ = shelf_.Clip("one.mp4", options, error);
    QVERIFY2(!clip_.isEmpty(), qPrintable(error));
    media::TFFPlayer player;
    QVERIFY2(player.LoadAVLib(QStringLiteral(VANTOREL_LIBAV_DIR), true), qPrintable(player.LastErrMsg()));
}

bool EncoderFacadeTest::AddTasks(TFFEncoder& encoder, int count)
{
    for (int i = 0; i < count; ++i) {
        media::TInputOptions input;
        media::TOutputOptions output;
        output.FileName = shelf_.Path(QStringLiteral("out%1.mkv").arg(++outputs_));
        const int index = encoder.AddTask(clip_, input);
        if (index < 0 || !encoder.SetOutputFile(index, output.FileName, output)) {
            qWarning("%s", qPrintable(encoder.LastErrMsg()));
            return false;
        }
    }
    return true;
}

void EncoderFacadeTest::RunWithoutDelivering(TFFEncoder& encoder)
{
    QVERIFY(encoder.Start(1));
    while (encoder.Working()) {
        QThread::yieldCurrentThread();
    }
}

void EncoderFacadeTest::deletedInsideItsFirstTerminate()
{
    QPointer<TFFEncoder> encoder = new TFFEncoder;
    QVERIFY(AddTasks(*encoder, 2));
    int terminates = 0;
    connect(encoder, &TFFEncoder::OnTerminate, this, [&](const media::TTerminateInfo&) {
        ++terminates;
        delete encoder.data();
    });
    RunWithoutDelivering(*encoder);
    // The batch holds the first task's end and the whole second task.
    QTRY_VERIFY(encoder.isNull());
    QVERIFY(testsupport::DeliverPostedEvents());
    QCOMPARE(terminates, 1);
}

void EncoderFacadeTest::eventsOfAnOvertakenRunAreDropped()
{
    TFFEncoder encoder;
    std::vector<media::TTerminateInfo> ends;
    connect(&encoder, &TFFEncoder::OnTerminate, this,
            [&](const media::TTerminateInfo& info) { ends.push_back(info); });
    QVERIFY(AddTasks(encoder, 1));
    RunWithoutDelivering(encoder);
    QVERIFY(encoder.EventsPending());
    // A new run starts before the first run's end was delivered.
    encoder.ClearTasks();
    QVERIFY(AddTasks(encoder, 2));
    QVERIFY(encoder.Start(1));
    QTRY_VERIFY_WITH_TIMEOUT(!encoder.EventsPending(), 120000);
    // The second run's two ends only: the first run's never arrives.
    QCOMPARE(ends.size(), std::size_t(2));
    QCOMPARE(ends[0].TaskIndex, 0);
    QCOMPARE(ends[1].TaskIndex, 1);
    QVERIFY(ends[1].Finished);
}

QTEST_MAIN(EncoderFacadeTest)
#include "tst_encoder_facade.moc"
