#pragma once

#include "media/ffplayer/EncoderRecords.h"
#include "media/ffplayer/TFFEncoder.h"
#include "reclip/TimeLeft.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace reclip {

class JobQueue;

// Runs the waiting items of a queue one after the other on a conversion
// engine of its own (the window's Start keeps its own). Lives on the
// user-interface thread. An item that cannot start or fails is marked with
// the reason and the next one starts; a stopped item is marked stopped. A
// failed or stopped item leaves no file: the engine removes an unfinished
// output, and what a stop has closed early is removed here.
class QueueRunner : public QObject {
    Q_OBJECT
public:
    // `engineReady` makes sure the conversion module is loaded; false with
    // the reason in `why`.
    using EngineReady = std::function<bool(QString& why)>;
    // Wall clock in milliseconds (tests and benches may pass their own).
    using Clock = std::function<qint64()>;

    QueueRunner(JobQueue& queue, EngineReady engineReady, Clock clock = {}, QObject* parent = nullptr);
    ~QueueRunner() override;

    // Starts the first waiting item and goes on until none is left.
    void Start();
    // Stops the running item (marked stopped); the next one starts.
    void StopCurrent();
    // Stops the running item (marked stopped) and runs no further.
    void StopAll();
    // Ends the run for the program's close: the running item is stopped and
    // waits again for the next run.
    void Suspend();

    bool Running() const { return running_; }
    std::optional<qint64> CurrentId() const { return currentId_; }
    // The whole queue's time left: the running item's and the waiting
    // items' by their media length at the rates seen; none while unknown.
    std::optional<qint64> QueueLeft_ms() const;
    qint64 Now_ms() const { return clock_(); }
    const ConversionRates& Rates() const { return rates_; }
    // The rates earlier runs have shown (read from the queue file).
    void SetRates(const ConversionRates& rates) { rates_ = rates; }
    media::TFFEncoder& Encoder() { return encoder_; }

signals:
    // The run has ended: nothing is waiting any more, or Stop All.
    void RunEnded();

private:
    enum class Ending { None, Stopped, StopAll, Suspend };

    void StartNextLater();
    void StartNext();
    // False when the item could not start (it is failed then).
    bool StartItem(qint64 id);
    void Fail(qint64 id, const QString& reason);
    void OnProgress(const media::TProgressInfo& info);
    void OnTerminate(const media::TTerminateInfo& info);
    void EndRun();
    std::optional<qint64> WaitingLeft_ms(const QString& profile, qint64 length_us) const;

    JobQueue& queue_;
    EngineReady engineReady_;
    Clock clock_;
    media::TFFEncoder encoder_;
    ConversionRates rates_;
    bool running_ = false;
    bool startPending_ = false;
    Ending ending_ = Ending::None;
    std::optional<qint64> currentId_;
    std::optional<ItemTimeLeft> timeLeft_;
    qint64 startedAt_ms_ = 0;
};

} // namespace reclip
