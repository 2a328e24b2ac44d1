#pragma once
// The one background thread that puts saved records on disk, so a slow flush (tens of milliseconds on a
// phone) never stalls a frame. Writes run in the order they were queued; a write queued while an older one
// for the same file still waits replaces it. Failures are logged on the main thread through the task queue.
// Added to the engine once at start-up (it clears what killed saves left behind); without it records are
// written on the calling thread.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Engine.h"

namespace sh {

class SaveWriter : public EngineSystem {
public:
    explicit SaveWriter(Engine& engine);
    // Finishes every queued write, then stops the thread.
    ~SaveWriter() override;
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Queues `bytes` for an atomic write to `path`, keeping the old file as `backupPath`. Returns at once.
    void Enqueue(std::string path, std::string bytes, std::string backupPath);
    // Blocks until no write for `path` is queued or running.
    void WaitFor(const std::string& path);
    // Blocks until the queue is empty and the thread idle.
    void WaitAll();
    std::size_t PendingCount() const;

private:
    struct Job {
        std::string path, bytes, backupPath;
    };
    void Run();
    bool Busy(const std::string& path) const;

    Engine& engine;
    mutable std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<Job> queue;
    std::string writingPath;  // the job in progress, empty when none
    bool writing = false;
    bool stopping = false;
    // Failures once the engine is going down, logged by the destructor instead of the task queue.
    std::vector<std::string> lateFailures;
    std::thread thread;
};

}  // namespace sh
