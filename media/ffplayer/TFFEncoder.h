#pragma once

#include <QObject>
#include <QString>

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
    // True from Start until the last task's OnTerminate.
    bool Working() const;
    QString LastErrMsg() const;

signals:
    void OnProgress(media::TProgressInfo AInfo);
    void OnTerminate(media::TTerminateInfo AInfo);

private:
    void Progress(const TProgressInfo& info) override;
    void Terminated(const TTerminateInfo& info) override;
    IModuleEncoder* Encoder();

    std::unique_ptr<IModuleEncoder> encoder_;
    QString lastErrMsg_;
};

} // namespace media
