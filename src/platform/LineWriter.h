#pragma once
// One background thread that appends text lines to files (event logs), so that no frame waits on a disk.
// Lines for one file are written in the order they were queued. A file that would grow past `rotateBytes`
// is first renamed to `<path>.1` (replacing an older one) and started afresh, so a log never fills the disk.
// Failures are logged on the main thread through the task queue.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/Engine.h"

namespace sh {

class LineWriter : public EngineSystem {
public:
    static constexpr std::uintmax_t kDefaultRotateBytes = 1024 * 1024;

    explicit LineWriter(Engine& engine, std::uintmax_t rotateBytes = kDefaultRotateBytes);
    // Writes everything still queued, then stops the thread.
    ~LineWriter() override;
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    static LineWriter* Of(Engine& engine) { return engine.GetSystem<LineWriter>(); }

    // Queues `line` (a newline is added) for the end of `path`. Returns at once.
    void Append(std::string path, std::string line);
    // Blocks until every queued line is on disk (tests, shutdown).
    void WaitAll();
    std::size_t PendingCount() const;

private:
    struct Job {
        std::string path, line;
    };
    void Run();
    bool Write(const Job& job, std::string& error);

    Engine& engine;
    const std::uintmax_t rotateBytes;
    mutable std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<Job> queue;
    bool writing = false, stopping = false;
    std::thread thread;
};

}  // namespace sh
