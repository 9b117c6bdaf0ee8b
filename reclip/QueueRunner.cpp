/*
 * Drives a JobQueue through one private encoder. StartNext takes waiting items in turn, and
 * StartItem prepares the engine and marks the item converting. OnProgress feeds an ItemTimeLeft,
 * and OnTerminate records the outcome and schedules the next item. The ending_ flag is set by
 * StopCurrent, StopAll and Suspend before the engine is stopped; it tells OnTerminate whether to
 * go on or end the run. currentId_ and timeLeft_ are set and cleared together while an item is on
 * the engine.
 */
#include "reclip/QueueRunner.h"

#include "reclip/JobQueue.h"
#include "reclip/QueueOutputName.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cmath>
#include <utility>

namespace reclip {

QueueRunner::QueueRunner(JobQueue& queue, EngineReady engineReady, Clock clock, QObject* parent)
    : QObject(parent)
    , queue_(queue)
    , engineReady_(std::move(engineReady))
    , clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); }))
{
    connect(&encoder_, &media::TFFEncoder::OnProgress, this, &QueueRunner::OnProgress);
    connect(&encoder_, &media::TFFEncoder::OnTerminate, this, &QueueRunner::OnTerminate);
}

QueueRunner::~QueueRunner() = default;

void QueueRunner::Start()
{
    if (running_) {
        return;
    }
    // A repeated Start while running does nothing, so a run has only one chain of items.
    running_ = true;
    ending_ = Ending::None;
    StartNext();
}

void QueueRunner::StopCurrent()
{
    if (!currentId_) {
        return;
    }
    // OnTerminate then sees Stopped, marks the item stopped and goes on to the next one.
    ending_ = Ending::Stopped;
    encoder_.Stop(true);
}

void QueueRunner::StopAll()
{
    if (!running_) {
        return;
    }
    // With nothing on the engine, no terminate event will follow, so the run ends here.
    if (!currentId_) {
        EndRun();
        return;
    }
    ending_ = Ending::StopAll;
    encoder_.Stop(true);
}

void QueueRunner::Suspend()
{
    if (!currentId_) {
        EndRun();
        return;
    }
    // The program is closing: no event will come any more, so the item is
    // put back here, its early-closed file removed.
    const qint64 id = *currentId_;
    ending_ = Ending::Suspend;
    encoder_.Stop(true);
    encoder_.ClearTasks();
    if (const QueueItem* item = queue_.Find(id)) {
        QFile::remove(item->Output);
    }
    currentId_.reset();
    timeLeft_.reset();
    queue_.SetState(id, QueueState::Waiting);
    EndRun();
}

void QueueRunner::StartNextLater()
{
    if (startPending_) {
        return;
    }
    startPending_ = true;
    // A zero-delay timer runs StartNext from the event loop, after the current handler, such as
    // OnTerminate, has returned.
    QTimer::singleShot(0, this, &QueueRunner::StartNext);
}

void QueueRunner::StartNext()
{
    startPending_ = false;
    // Stop All may have ended the run, or an item may have started, before the deferred call
    // comes.
    if (!running_ || currentId_) {
        return;
    }
    QString why;
    if (!engineReady_(why)) {
        // Without the engine no item could run: they stay waiting.
        EndRun();
        return;
    }
    // Each item that cannot start is marked failed, so the loop goes on to the next waiting one;
    // the first that starts ends the call.
    while (const std::optional<qint64> next = queue_.NextWaiting()) {
        if (StartItem(*next)) {
            return;
        }
    }
    EndRun();
}

bool QueueRunner::StartItem(qint64 id)
{
    const QueueItem* found = queue_.Find(id);
    if (!found) {
        return false;
    }
    // This is a copy, so its values stay fixed while the queue is changed below.
    const QueueItem item = *found;
    const QString folder = QFileInfo(item.Output).path();
    if (!QDir().mkpath(folder)) {
        Fail(id, QStringLiteral("Could not create output directory ") + QDir::toNativeSeparators(folder));
        return false;
    }
    // A file that appeared under the planned name since the item was added
    // is left alone: the item takes the next free name.
    const QString output = FreeOutputFile(item.Output, item.Source, [this, &item](const QString& path) {
        return QFileInfo(path).absoluteFilePath() != QFileInfo(item.Output).absoluteFilePath() &&
               queue_.OutputTaken(path);
    });
    if (output != item.Output) {
        queue_.SetOutput(id, output);
    }

    encoder_.ClearTasks();
    if (encoder_.AddTask(item.Source, item.JobInput) < 0) {
        Fail(id, encoder_.LastErrMsg());
        return false;
    }
    media::TOutputOptions options = item.JobOutput;
    options.FileName = output;
    // Task 0 is the single task just added after ClearTasks.
    if (!encoder_.SetOutputFile(0, output, options)) {
        Fail(id, encoder_.LastErrMsg());
        return false;
    }
    // State, current id and timing are set before Start, so OnProgress and OnTerminate find a
    // current item once the engine runs. They are undone if Start fails.
    queue_.SetState(id, QueueState::Converting);
    currentId_ = id;
    startedAt_ms_ = clock_();
    timeLeft_.emplace(startedAt_ms_, item.Length_us);
    ending_ = Ending::None;
    if (!encoder_.Start(1)) {
        currentId_.reset();
        timeLeft_.reset();
        Fail(id, encoder_.LastErrMsg());
        return false;
    }
    return true;
}

void QueueRunner::Fail(qint64 id, const QString& reason)
{
    queue_.SetState(id, QueueState::Failed, reason.isEmpty() ? QStringLiteral("unknown failure") : reason);
}

void QueueRunner::OnProgress(const media::TProgressInfo& info)
{
    if (!currentId_ || !timeLeft_) {
        return;
    }
    const QueueItem* item = queue_.Find(*currentId_);
    if (!item) {
        return;
    }
    const qint64 now = clock_();
    // The estimate combines this item's own progress with the profile's rates from earlier runs.
    timeLeft_->Progress(now, info.CurrentDuration, info.TotalDuration);
    const std::optional<qint64> left =
        timeLeft_->Left_ms(now, rates_.Rate(item->ProfileName), rates_.Finishing_ms(item->ProfileName));
    queue_.SetProgress(*currentId_, timeLeft_->Converted_us(), timeLeft_->Length_us(), now - startedAt_ms_, left,
                       timeLeft_->MediaComplete());
}

void QueueRunner::OnTerminate(const media::TTerminateInfo& info)
{
    if (!currentId_ || !timeLeft_) {
        return;
    }
    const qint64 id = *currentId_;
    const qint64 now = clock_();
    const QueueItem* item = queue_.Find(id);
    // Values are read before currentId_ and timeLeft_ are cleared. An item gone from the queue
    // yields an empty output and profile.
    const QString output = item ? item->Output : QString();
    const QString profile = item ? item->ProfileName : QString();
    const ConversionPhases phases = timeLeft_->Phases(now);
    const qint64 length = timeLeft_->Length_us();
    currentId_.reset();
    timeLeft_.reset();

    // An exception takes precedence over Finished. Only a finished item feeds the rates, so failed
    // and stopped runs add nothing to later estimates.
    if (info.Exception) {
        Fail(id, info.ExceptionMsg);
    } else if (info.Finished) {
        rates_.Record(profile, phases);
        queue_.SetProgress(id, length, length, now - startedAt_ms_, 0, false);
        queue_.SetState(id, QueueState::Done);
    } else {
        // Stopped: what the engine closed early is no result.
        if (!output.isEmpty()) {
            QFile::remove(output);
        }
        queue_.SetState(id, QueueState::Stopped);
    }

    // Stop All and Suspend end the run. A normal finish, a failure or a single stop starts the
    // next item later.
    if (ending_ == Ending::StopAll || ending_ == Ending::Suspend) {
        EndRun();
        return;
    }
    ending_ = Ending::None;
    StartNextLater();
}

void QueueRunner::EndRun()
{
    const bool wasRunning = running_;
    running_ = false;
    ending_ = Ending::None;
    if (wasRunning) {
        emit RunEnded();
    }
}

std::optional<qint64> QueueRunner::WaitingLeft_ms(const QString& profile, qint64 length_us) const
{
    // The profile's own rate; the running item's when it is of that
    // profile and the first of it; else what a typical profile has shown.
    const QueueItem* running = currentId_ ? queue_.Find(*currentId_) : nullptr;
    const std::optional<double> live = timeLeft_ ? timeLeft_->Rate() : std::nullopt;
    // The live rate feeds the typical-rate guess only when the running item's profile has no
    // recorded rate of its own.
    const bool runningIsNew = running && !rates_.Knows(running->ProfileName);
    std::optional<double> rate;
    if (rates_.Knows(profile)) {
        rate = rates_.Rate(profile);
    } else if (running && running->ProfileName == profile && live) {
        rate = live;
    } else {
        rate = rates_.TypicalRate(runningIsNew ? live : std::nullopt);
    }
    // A missing or non-positive rate, or an unknown length, leaves the estimate unknown.
    if (!rate || *rate <= 0 || length_us <= 0) {
        return std::nullopt;
    }
    // The rate is media microseconds per wall millisecond: 60 s of media (60,000,000 µs) at 2,000
    // gives 30,000 ms, before opening and finishing are added.
    const qint64 media_ms = static_cast<qint64>(std::llround(static_cast<double>(length_us) / *rate));
    const qint64 finishing_ms =
        rates_.Finishing_ms(profile).value_or(static_cast<qint64>(std::llround(media_ms * kFinishingShare)));
    return media_ms + rates_.Opening_ms(profile).value_or(0) + finishing_ms;
}

std::optional<qint64> QueueRunner::QueueLeft_ms() const
{
    qint64 total = 0;
    for (const QueueItem& item : queue_.Items()) {
        if (item.State == QueueState::Converting) {
            // A converting item uses its own live estimate and falls back to the waiting estimate.
            // One unknown item makes the whole total unknown, and done, failed and stopped items
            // add nothing.
            const std::optional<qint64> left = item.Left_ms ? item.Left_ms : WaitingLeft_ms(item.ProfileName, item.Length_us);
            if (!left) {
                return std::nullopt;
            }
            total += *left;
        } else if (item.State == QueueState::Waiting) {
            const std::optional<qint64> left = WaitingLeft_ms(item.ProfileName, item.Length_us);
            if (!left) {
                return std::nullopt;
            }
            total += *left;
        }
    }
    return total;
}

} // namespace reclip
