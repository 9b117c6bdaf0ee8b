#pragma once

#include <QObject>
#include <QString>

#include <deque>
#include <memory>

#include "media/ffplayer/EncoderRecords.h"
#include "media/ffplayer/IEncoderEvents.h"

namespace media {

class IModuleEncoder;

// The converter of reclip. It loads nothing itself: the conversion engine
// lives in the module that TFFPlayer::LoadAVLib loaded; until then AddTask
// fails with a reason. Tasks run one after the other on worker threads;
// OnProgress and OnTerminate come on the user-interface thread. Times are
// microseconds, bitrates bits per second.
//
// Events belong to the run they came from: once a new run has started, the
// events still on their way from an earlier one are dropped, so the last
// OnTerminate of an old run never ends the new one. A receiver may delete
// the encoder inside OnProgress or OnTerminate; the rest of that batch of
// events is then dropped.
class TFFEncoder : public QObject, private IEncoderEvents {
    Q_OBJECT
public:
    explicit TFFEncoder(QObject* parent = nullptr);
    // Stops a running task and waits for it.
    ~TFFEncoder() override;

    // Drops every task (a running one is stopped first).
    void ClearTasks();
    // Opens the input and adds a task for it: its index, or below 0 with the
    // reason in LastErrMsg (no module, unreadable file, no video).
    int AddTask(const QString& AFileName, const TInputOptions& AOptions);
    // Sets the output of task `ATaskIndex`. False with the reason in
    // LastErrMsg when an encoder, preset, filter text, size, rate, tag or extra
    // option is refused.
    bool SetOutputFile(int ATaskIndex, const QString& AFileName, const TOutputOptions& AOptions);
    // Runs the tasks on a worker thread and returns at once; with no task
    // nothing runs. False when a conversion is already running.
    bool Start(int AThreadCount = 1);
    // Ends the running task (its file is still closed properly) and the ones
    // after it; with `AWaitForStop` returns when it has ended.
    void Stop(bool AWaitForStop);
    int TasksCount() const;
    // True from Start until the engine has ended the last task; that task's
    // OnTerminate may still be on its way (see EventsPending).
    bool Working() const;
    // True from Start until the last task's OnTerminate has been delivered.
    bool EventsPending() const { return !runs_.empty(); }
    QString LastErrMsg() const;

signals:
    void OnProgress(media::TProgressInfo AInfo);
    void OnTerminate(media::TTerminateInfo AInfo);

private:
    void Progress(const TProgressInfo& info) override;
    void Terminated(const TTerminateInfo& info) override;
    IModuleEncoder* Encoder();

    // False when the event belongs to a run older than the newest.
    bool BelongsToNewestRun(int taskIndex, bool terminate);

    std::unique_ptr<IModuleEncoder> encoder_;
    QString lastErrMsg_;
    // The task counts of the runs whose last OnTerminate is still to come,
    // oldest first. The engine delivers the events of its runs in order.
    std::deque<int> runs_;
    // Events being handed to the receivers right now (nested when a
    // receiver runs an event loop).
    int delivering_ = 0;
};

} // namespace media
