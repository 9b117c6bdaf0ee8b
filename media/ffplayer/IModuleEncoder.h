#pragma once

#include <QString>

#include "media/ffplayer/EncoderRecords.h"
#include "media/ffplayer/IEncoderEvents.h"

namespace media {

// The conversion engine as the run-time module offers it. Pure interface: no
// FFmpeg type crosses it. Every call comes from the user-interface thread.
class IModuleEncoder {
public:
    virtual ~IModuleEncoder() = default;

    virtual void SetEvents(IEncoderEvents* events) = 0;
    virtual void ClearTasks() = 0;
    virtual int AddTask(const QString& fileName, const TInputOptions& options) = 0;
    virtual bool SetOutputFile(int taskIndex, const QString& fileName, const TOutputOptions& options) = 0;
    virtual bool Start(int threadCount) = 0;
    virtual void Stop(bool waitForStop) = 0;
    virtual int TasksCount() const = 0;
    virtual bool Working() const = 0;
    virtual QString LastErrMsg() const = 0;
};

} // namespace media
