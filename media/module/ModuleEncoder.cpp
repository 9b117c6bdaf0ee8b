/*
 * Adapts the conversion engine to the module's encoder interface. Qt strings and option structures
 * are converted to the engine's settings. The engine's progress and end notes are queued by Post
 * and handed to the events object by Deliver when the pump wakes. A failing call keeps the
 * engine's reason in lastErrMsg_, and a later successful call does not clear it.
 */
#include "media/module/ModuleEncoder.h"

namespace media {

namespace {

std::string Utf8(const QString& text) { return text.toStdString(); }

// The facade's kNoTime becomes the engine's unset marker; every other value, zero included, passes
// through as microseconds.
std::int64_t Time(qint64 time_us) { return time_us == kNoTime ? kUnsetTime_us : time_us; }

InputSettings EngineInput(const TInputOptions& options)
{
    InputSettings settings;
    settings.ForceFormat = Utf8(options.ForceFormat);
    settings.TimeStart = Time(options.TimeStart);
    settings.ExtOptions = Utf8(options.ExtOptions);
    settings.KeepCodedPicture = options.KeepCodedPicture;
    return settings;
}

OutputSettings EngineOutput(const TOutputOptions& options)
{
    OutputSettings settings;
    settings.AudioCodec = Utf8(options.AudioCodec);
    settings.AudioPreset = Utf8(options.AudioPreset);
    settings.DisableAudio = options.DisableAudio;
    settings.AudioVolume = options.AudioVolume;
    settings.AudioChannels = options.AudioChannels;
    settings.AudioSampleRate = options.AudioSampleRate;
    settings.AudioBitrate = options.AudioBitrate;
    settings.VideoCodec = Utf8(options.VideoCodec);
    settings.VideoPreset = Utf8(options.VideoPreset);
    settings.DisableVideo = options.DisableVideo;
    settings.FrameRate = Utf8(options.FrameRate);
    settings.FrameSize = Utf8(options.FrameSize);
    settings.FrameAspectRatio = Utf8(options.FrameAspectRatio);
    settings.VideoBitrate = options.VideoBitrate;
    settings.VideoMaxRate = options.VideoMaxRate;
    settings.VideoMinRate = options.VideoMinRate;
    settings.VideoBitRateTolerance = options.VideoBitRateTolerance;
    settings.VideoBufSize = options.VideoBufSize;
    settings.VideoFilters = Utf8(options.VideoFilters);
    settings.VideoLanguage = Utf8(options.VideoLanguage);
    settings.VideoTag = Utf8(options.VideoTag);
    settings.TimeStart = Time(options.TimeStart);
    settings.TimeLength = Time(options.TimeLength);
    settings.ExtOptions = Utf8(options.ExtOptions);
    // The creation time comes from the options' Info time stamp, through the same unset mapping.
    settings.CreationTime_us = Time(options.Info.TimeStamp);
    return settings;
}

TProgressInfo FacadeProgress(const TaskProgress& progress)
{
    TProgressInfo info;
    info.TaskIndex = progress.TaskIndex;
    info.FrameNumber = progress.FrameNumber;
    info.FPS = progress.FPS;
    info.Quality = progress.Quality;
    info.BitRate = progress.BitRate;
    info.CurrentSize = progress.CurrentSize;
    info.CurrentDuration = progress.CurrentDuration;
    info.TotalDuration = progress.TotalDuration;
    return info;
}

TTerminateInfo FacadeEnd(const TaskEnd& end)
{
    TTerminateInfo info;
    info.TaskIndex = end.TaskIndex;
    info.Finished = end.Finished;
    info.Exception = end.Exception;
    info.ExceptionMsg = QString::fromStdString(end.ExceptionMsg);
    return info;
}

} // namespace

ModuleEncoder::ModuleEncoder()
    : pump_([this] { Deliver(); }), engine_([this](const EngineNote& note) { Post(note); })
{
}

ModuleEncoder::~ModuleEncoder()
{
    // Clearing the events first makes any later Deliver drop its notes instead of calling out. The
    // engine is then stopped with waiting requested.
    events_ = nullptr;
    engine_.Stop(true);
}

void ModuleEncoder::Post(const EngineNote& note)
{
    bool first = false;
    {
        std::lock_guard lock(notesMutex_);
        // Only a note that finds the queue empty wakes the pump, and notes added before Deliver
        // swaps the queue out ride on that wake-up. Example: three notes posted in a row cause one
        // Wake, and one Deliver hands over all three.
        first = notes_.empty();
        notes_.push_back(note);
    }
    // Wake is called only after the lock is released.
    if (first)
        pump_.Wake();
}

void ModuleEncoder::Deliver()
{
    std::deque<EngineNote> notes;
    {
        std::lock_guard lock(notesMutex_);
        // The swap takes the whole batch under the lock and leaves notes_ empty, so the next Post
        // wakes the pump again. The callbacks then run without the lock held, so Post never waits
        // for them.
        notes.swap(notes_);
    }
    for (const EngineNote& note : notes) {
        // This is checked for each note, so events cleared by a callback or by the destructor drop
        // the rest of the batch.
        if (!events_)
            return;
        if (note.terminate)
            events_->Terminated(FacadeEnd(note.end));
        else
            events_->Progress(FacadeProgress(note.progress));
    }
}

void ModuleEncoder::ClearTasks() { engine_.ClearTasks(); }

int ModuleEncoder::AddTask(const QString& fileName, const TInputOptions& options)
{
    std::string error;
    const int index = engine_.AddTask(Utf8(fileName), EngineInput(options), error);
    // A negative index is the engine's failure signal; the reason is kept for LastErrMsg.
    if (index < 0)
        lastErrMsg_ = QString::fromStdString(error);
    return index;
}

bool ModuleEncoder::SetOutputFile(int taskIndex, const QString& fileName, const TOutputOptions& options)
{
    std::string error;
    const bool ok = engine_.SetOutputFile(taskIndex, Utf8(fileName), EngineOutput(options), error);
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
