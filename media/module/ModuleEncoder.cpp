#include "media/module/ModuleEncoder.h"

namespace media {

ModuleEncoder::ModuleEncoder()
    : pump_([this] { Deliver(); }), engine_([this](const EngineNote& note) { Post(note); })
{
}

ModuleEncoder::~ModuleEncoder()
{
    events_ = nullptr;
    engine_.Stop(true);
}

void ModuleEncoder::Post(const EngineNote& note)
{
    bool first = false;
    {
        std::lock_guard lock(notesMutex_);
        first = notes_.empty();
        notes_.push_back(note);
    }
    if (first)
        pump_.Wake();
}

void ModuleEncoder::Deliver()
{
    std::deque<EngineNote> notes;
    {
        std::lock_guard lock(notesMutex_);
        notes.swap(notes_);
    }
    for (const EngineNote& note : notes) {
        if (!events_)
            return;
        if (note.terminate)
            events_->Terminated(note.end);
        else
            events_->Progress(note.progress);
    }
}

void ModuleEncoder::ClearTasks() { engine_.ClearTasks(); }

int ModuleEncoder::AddTask(const QString& fileName, const TInputOptions& options)
{
    std::string error;
    const int index = engine_.AddTask(fileName, options, error);
    if (index < 0)
        lastErrMsg_ = QString::fromStdString(error);
    return index;
}

bool ModuleEncoder::SetOutputFile(int taskIndex, const QString& fileName, const TOutputOptions& options)
{
    std::string error;
    const bool ok = engine_.SetOutputFile(taskIndex, fileName, options, error);
    if (!ok)
        lastErrMsg_ = QString::fromStdString(error);
    return ok;
}

bool ModuleEncoder::Start(int threadCount)
{
    std::string error;
    const bool ok = engine_.Start(threadCount, error);
    if (!ok)
        lastErrMsg_ = QString::fromStdString(error);
    return ok;
}

void ModuleEncoder::Stop(bool waitForStop) { engine_.Stop(waitForStop); }

} // namespace media
