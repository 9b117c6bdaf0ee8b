#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "media/convert/ConvertRecords.h"

namespace media {

class ConversionTask;

// What the engine tells its owner, from its worker thread.
struct EngineNote {
    bool terminate = false; // else progress
    TaskProgress progress;
    TaskEnd end;
};

// A list of conversion tasks run one after the other on a worker thread.
// The calls come from one thread (the owner's); notes come from the worker,
// in order: progress of a task, then its end.
class ConversionEngine {
public:
    using Notify = std::function<void(const EngineNote&)>;

    explicit ConversionEngine(Notify notify);
    // Stops a running task and waits for it.
    ~ConversionEngine();

    void ClearTasks();
    int AddTask(const std::string& fileName, const InputSettings& options, std::string& error);
    bool SetOutputFile(int taskIndex, const std::string& fileName, const OutputSettings& options,
                       std::string& error);
    bool Start(int threadCount, std::string& error);
    void Stop(bool waitForStop);
    int TasksCount() const { return static_cast<int>(tasks_.size()); }
    bool Working() const { return working_.load(); }

private:
    void RunTasks();
    void JoinWorker();
    bool Busy(std::string& error) const;

    Notify notify_;
    // Changed only while no worker runs; the worker reads it.
    std::vector<std::unique_ptr<ConversionTask>> tasks_;
    std::thread worker_;
    std::atomic<bool> working_{false};
    std::mutex stopMutex_;
    bool stopping_ = false;             // guarded by stopMutex_
    ConversionTask* current_ = nullptr; // guarded by stopMutex_
};

} // namespace media
