#pragma once

#include <QObject>

#include <deque>
#include <mutex>

#include "media/convert/ConversionEngine.h"
#include "media/ffplayer/IModuleEncoder.h"
#include "media/qt/EventPump.h"

namespace media {

// The conversion engine the module hands out: the engine's notes, sent from
// its worker, are queued and delivered on the thread this object lives on
// (the user-interface thread) through the same wake-up as the player's.
class ModuleEncoder : public QObject, public IModuleEncoder {
    Q_OBJECT
public:
    ModuleEncoder();
    ~ModuleEncoder() override;

    void SetEvents(IEncoderEvents* events) override { events_ = events; }
    void ClearTasks() override;
    int AddTask(const QString& fileName, const TInputOptions& options) override;
    bool SetOutputFile(int taskIndex, const QString& fileName, const TOutputOptions& options) override;
    bool Start(int threadCount) override;
    void Stop(bool waitForStop) override;
    int TasksCount() const override { return engine_.TasksCount(); }
    bool Working() const override { return engine_.Working(); }
    QString LastErrMsg() const override { return lastErrMsg_; }

private:
    void Post(const EngineNote& note);
    void Deliver();

    EventPump pump_;
    std::mutex notesMutex_;
    std::deque<EngineNote> notes_; // guarded by notesMutex_
    IEncoderEvents* events_ = nullptr;
    QString lastErrMsg_;
    ConversionEngine engine_; // last: stopped before the queue goes
};

} // namespace media
