/*
 * Runs the owner's list of conversion tasks one after another on a single worker thread and passes
 * each task's progress and end to the notify callback. AddTask and SetOutputFile refuse while
 * working_ is set, and AddTask and Start first join a worker that has already finished. Stop
 * raises stopping_ and cancels current_ under stopMutex_, the same lock RunTasks holds when it
 * picks the next task, so each task is either cancelled while it runs or skipped. When Start
 * succeeds or fails to create the thread, every task in the list gets one end note.
 */
#include "media/convert/ConversionEngine.h"

#include "media/convert/ConversionTask.h"

#include <system_error>
#include "media/engine/ThreadName.h"

namespace media {

ConversionEngine::ConversionEngine(Notify notify) : notify_(std::move(notify)) {}

// Cancels and joins, so the worker never outlives the tasks and the callback it uses.
ConversionEngine::~ConversionEngine() { Stop(true); }

bool ConversionEngine::Busy(std::string& error) const
{
    if (!working_.load())
        return false;
    error = "A conversion is running; stop it first";
    return true;
}

void ConversionEngine::ClearTasks()
{
    // Joins the worker first, because tasks_ must not change while the worker may still read it.
    Stop(true);
    tasks_.clear();
}

int ConversionEngine::AddTask(const std::string& fileName, const InputSettings& options, std::string& error)
{
    if (Busy(error))
        return -1;
    // working_ turns false before the last note, so the worker may still be reading tasks_.size();
    // joining it before the push_back keeps the two threads apart.
    JoinWorker();
    auto task = ConversionTask::Open(fileName, options, error);
    if (!task)
        return -1;
    tasks_.push_back(std::move(task));
    return static_cast<int>(tasks_.size()) - 1;
}

bool ConversionEngine::SetOutputFile(int taskIndex, const std::string& fileName, const OutputSettings& options,
                                     std::string& error)
{
    if (Busy(error))
        return false;
    if (taskIndex < 0 || taskIndex >= TasksCount()) {
        error = "No task " + std::to_string(taskIndex);
        return false;
    }
    return tasks_[static_cast<std::size_t>(taskIndex)]->SetOutput(fileName, options, error);
}

bool ConversionEngine::Start(int threadCount, std::string& error)
{
    (void)threadCount; // tasks run one after the other; each uses threads of its own
    if (Busy(error))
        return false;
    // A finished worker is still joinable, and assigning to a joinable std::thread would call
    // std::terminate.
    JoinWorker();
    if (tasks_.empty())
        return true;
    {
        std::lock_guard lock(stopMutex_);
        stopping_ = false;
    }
    // Set before the thread exists, so Busy refuses the owner's calls at once.
    working_.store(true);
    try {
        worker_ = std::thread(&ConversionEngine::RunTasks, this);
    } catch (const std::system_error& failure) {
        working_.store(false);
        error = std::string("Cannot start the conversion thread: ") + failure.what();
        // Every task still ends once, as failed, so that its owner leaves
        // the converting state.
        for (std::size_t i = 0; i < tasks_.size(); ++i) {
            EngineNote note;
            note.terminate = true;
            note.end.TaskIndex = static_cast<int>(i);
            note.end.Exception = true;
            note.end.ExceptionMsg = error;
            notify_(note);
        }
        return false;
    }
    return true;
}

void ConversionEngine::Stop(bool waitForStop)
{
    {
        std::lock_guard lock(stopMutex_);
        stopping_ = true;
        if (current_)
            current_->Cancel();
    }
    // With false, Stop returns at once; the worker still ends every task and sends its notes.
    if (waitForStop)
        JoinWorker();
}

void ConversionEngine::JoinWorker()
{
    if (worker_.joinable())
        worker_.join();
}

void ConversionEngine::RunTasks()
{
    NameThisThread("cv-task");
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        ConversionTask* task = tasks_[i].get();
        const int index = static_cast<int>(i);
        bool skipped = false;
        {
            std::lock_guard lock(stopMutex_);
            // Checked under the lock Stop takes, so a Stop either finds current_ set and cancels
            // it, or makes this task skipped.
            skipped = stopping_;
            if (!skipped) {
                // Clears a cancel flag left by an earlier stopped run.
                task->Rearm();
                current_ = task;
            }
        }
        // A stopped run still ends every task once: the ones it did not
        // reach end unfinished.
        TaskOutcome outcome;
        if (!skipped) {
            outcome = task->Run([&](const TaskProgress& info) {
                EngineNote note;
                note.progress = info;
                note.progress.TaskIndex = index;
                notify_(note);
            });
            std::lock_guard lock(stopMutex_);
            // Cleared before the end note, so a later Stop cannot cancel a task that has already
            // returned.
            current_ = nullptr;
        }
        // A skipped task keeps the default outcome: Finished and Exception are both false.
        EngineNote note;
        note.terminate = true;
        note.end.TaskIndex = index;
        note.end.Finished = outcome.finished;
        note.end.Exception = !outcome.failure.empty();
        note.end.ExceptionMsg = outcome.failure;
        // The last note of a run comes after Working() turned false, so its
        // receiver may start the next run at once.
        if (i + 1 == tasks_.size())
            working_.store(false);
        notify_(note);
    }
    working_.store(false);
}

} // namespace media
