// The decoder loop the player and the converter share, on a real PNG stream:
// damaged packets skipped or counted until the stream is given up, a
// consumer that ends the loop early, packets of an ended serial, and the
// drain at the end of the stream.
#include <QTest>

#include <algorithm>
#include <deque>
#include <vector>

#include "ClipFolder.h"
#include "MediaClip.h"
#include "media/engine/DecodeLoop.h"
#include "media/engine/InputFile.h"

namespace {

constexpr int kFrames = 12;

// Hands out a fixed list of packets and counts how many were taken.
class ListSource : public media::PacketSource {
public:
    void Add(media::PacketPtr packet, int serial = 0) { packets_.push_back({std::move(packet), serial}); }
    bool Pop(media::QueuedPacket& out) override
    {
        if (packets_.empty())
            return false;
        out = std::move(packets_.front());
        packets_.pop_front();
        ++popped_;
        return true;
    }
    int Popped() const { return popped_; }
    int Left() const { return static_cast<int>(packets_.size()); }

private:
    std::deque<media::QueuedPacket> packets_;
    int popped_ = 0;
};

// Records what the loop hands on; gives up after `giveUpAt` failures in a
// row (0: never) and is finished after `finishAfter` frames (0: never).
class RecordingLoop : public media::DecodeLoop {
public:
    RecordingLoop(media::PacketSource& source, media::StreamDecoder& decoder, int giveUpAt, int finishAfter)
        : DecodeLoop(source, decoder, abort_), giveUpAt_(giveUpAt), finishAfter_(finishAfter)
    {
    }
    // A loop that drops packets of any serial but `currentSerial`.
    RecordingLoop(media::PacketSource& source, media::StreamDecoder& decoder, const std::atomic<int>& currentSerial)
        : DecodeLoop(source, decoder, currentSerial, abort_), giveUpAt_(0), finishAfter_(0)
    {
    }

    int frames = 0;
    int ends = 0;
    std::vector<int> failureCounts;
    std::vector<int> serialsStarted;

private:
    void Offer(AVFrame* frame) override
    {
        ++frames;
        av_frame_unref(frame);
    }
    void EndOfStream() override { ++ends; }
    void StartSerial(int serial) override { serialsStarted.push_back(serial); }
    bool Finished() const override { return finishAfter_ > 0 && frames >= finishAfter_; }
    bool GiveUp(int error, int failuresInARow) override
    {
        if (error >= 0)
            QTest::qFail("GiveUp called without an error", __FILE__, __LINE__);
        failureCounts.push_back(failuresInARow);
        return giveUpAt_ > 0 && failuresInARow >= giveUpAt_;
    }

    const std::atomic<bool> abort_{false};
    const int giveUpAt_;
    const int finishAfter_;
};

media::PacketPtr DamagedPacket(int size)
{
    media::PacketPtr packet = media::MakePacket();
    if (av_new_packet(packet.get(), size) < 0)
        return nullptr;
    for (int i = 0; i < size; ++i)
        packet->data[i] = static_cast<std::uint8_t>(0x5a ^ i);
    packet->pts = packet->dts = AV_NOPTS_VALUE;
    return packet;
}

} // namespace

class DecodeLoopTest : public QObject {
    Q_OBJECT

    ClipFolder clips_;
    std::unique_ptr<media::InputFile> input_;
    std::vector<media::PacketPtr> videoPackets_;

    std::unique_ptr<media::StreamDecoder> OpenDecoder()
    {
        std::string error;
        auto decoder = media::StreamDecoder::Open(input_->VideoStream(), error);
        if (!decoder)
            qWarning("%s", error.c_str());
        return decoder;
    }

    // `damaged` damaged packets, then (when `good`) every packet of the
    // clip, then the end-of-stream mark.
    void Fill(ListSource& source, int damaged, bool good)
    {
        for (int i = 0; i < damaged; ++i)
            source.Add(DamagedPacket(64 + i));
        if (good)
            for (const media::PacketPtr& packet : videoPackets_)
                source.Add(media::PacketPtr(av_packet_clone(packet.get())));
        source.Add(nullptr);
    }

private slots:
    void initTestCase()
    {
        av_log_set_level(AV_LOG_FATAL);  // the damaged packets would each log a line
        testsupport::ClipOptions options;
        options.videoCodec = "png";
        options.pixelFormat = "rgb24";
        options.seconds = static_cast<double>(kFrames) / options.fps;
        QString error;
        const QString path = clips_.Clip("frames.mkv", options, error);
        QVERIFY2(!path.isEmpty(), qPrintable(error));
        std::string openError;
        input_ = media::InputFile::Open(path.toStdString(), nullptr, openError);
        QVERIFY2(input_, openError.c_str());
        media::PacketPtr packet = media::MakePacket();
        while (input_->ReadPacket(packet.get()) >= 0) {
            if (packet->stream_index == input_->VideoStream()->index)
                videoPackets_.emplace_back(av_packet_clone(packet.get()));
            av_packet_unref(packet.get());
        }
        QCOMPARE(static_cast<int>(videoPackets_.size()), kFrames);
    }

    // Every frame comes out once the end mark drains the decoder, however
    // many damaged packets came first, unless the policy gives the stream up.
    void damagedPackets_data()
    {
        QTest::addColumn<int>("damaged");
        QTest::addColumn<int>("giveUpAt");
        QTest::addColumn<int>("frames");
        QTest::addColumn<bool>("givenUp");
        QTest::newRow("clean stream") << 0 << 5 << kFrames << false;
        QTest::newRow("skipped however many") << 60 << 0 << kFrames << false;
        QTest::newRow("fewer than the limit") << 4 << 5 << kFrames << false;
        QTest::newRow("limit reached") << 5 << 5 << 0 << true;
    }

    void damagedPackets()
    {
        QFETCH(int, damaged);
        QFETCH(int, giveUpAt);
        QFETCH(int, frames);
        QFETCH(bool, givenUp);
        auto decoder = OpenDecoder();
        QVERIFY(decoder);
        ListSource source;
        Fill(source, damaged, true);
        RecordingLoop loop(source, *decoder, giveUpAt, 0);
        QVERIFY(loop.RunLoop());
        QCOMPARE(loop.frames, frames);
        QCOMPARE(loop.ends, givenUp ? 0 : 1);
        // Counted in a row from 1. Frame threads may fold a failure into
        // the next one they report, so a run may count fewer than it had.
        const int counted = static_cast<int>(loop.failureCounts.size());
        for (int i = 0; i < counted; ++i)
            QCOMPARE(loop.failureCounts[static_cast<std::size_t>(i)], i + 1);
        if (givenUp) {
            QCOMPARE(counted, giveUpAt);
            QVERIFY(source.Left() > 0);  // a given-up stream takes no further packet
        } else {
            QVERIFY(counted <= damaged);
            QVERIFY(counted >= damaged * 3 / 4);
            QCOMPARE(source.Left(), 0);
        }
    }

    // A frame resets the count: damaged packets spread between good ones
    // never make a run.
    void frameResetsTheCount()
    {
        auto decoder = OpenDecoder();
        QVERIFY(decoder);
        ListSource source;
        for (const media::PacketPtr& packet : videoPackets_) {
            for (int i = 0; i < 3; ++i)
                source.Add(DamagedPacket(80 + i));
            source.Add(media::PacketPtr(av_packet_clone(packet.get())));
        }
        source.Add(nullptr);
        // Frame threads may hold a frame back for a while: the limit leaves
        // room for the damaged packets of a few good ones.
        RecordingLoop loop(source, *decoder, 3 * 8, 0);
        QVERIFY(loop.RunLoop());
        QCOMPARE(loop.frames, kFrames);
        QCOMPARE(loop.ends, 1);
        QVERIFY(loop.failureCounts.size() > 2 * kFrames);
        QVERIFY(*std::max_element(loop.failureCounts.begin(), loop.failureCounts.end()) < 3 * 8);
    }

    // Packets queued before a seek are dropped unread once the seek's serial
    // is current: damaged ones would reach the decoder's failure count if
    // they were decoded.
    void packetsOfAnEndedSerialAreNotDecoded()
    {
        auto decoder = OpenDecoder();
        QVERIFY(decoder);
        ListSource source;
        for (int i = 0; i < 4; ++i)
            source.Add(DamagedPacket(64 + i), 1);
        for (const media::PacketPtr& packet : videoPackets_)
            source.Add(media::PacketPtr(av_packet_clone(packet.get())), 2);
        source.Add(nullptr, 2);
        const std::atomic<int> currentSerial{2};
        RecordingLoop loop(source, *decoder, currentSerial);
        QVERIFY(loop.RunLoop());
        QCOMPARE(loop.failureCounts, std::vector<int>{});
        QCOMPARE(loop.serialsStarted, std::vector<int>{2});
        QCOMPARE(loop.frames, kFrames);
        QCOMPARE(loop.ends, 1);
    }

    // A consumer that has what it needs ends the loop at once: no more
    // frames, no further packets taken, no drain.
    void finishedConsumerEndsTheLoop()
    {
        auto decoder = OpenDecoder();
        QVERIFY(decoder);
        ListSource source;
        Fill(source, 0, true);
        RecordingLoop loop(source, *decoder, 0, 3);
        QVERIFY(loop.RunLoop());
        QCOMPARE(loop.frames, 3);
        QCOMPARE(loop.ends, 0);
        QVERIFY(source.Left() > 0);
    }
};

QTEST_GUILESS_MAIN(DecodeLoopTest)
#include "DecodeLoopTest.moc"
