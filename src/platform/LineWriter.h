#pragma once
// One background thread that appends text lines to files (event logs), so that no frame waits on a disk.
// Lines for one file are written in the order they were queued. A file that would grow past `rotateBytes`
// is first renamed to `<path>.1` (replacing an older one) and started afresh, so a log never fills the disk.
// Failures are logged on the main thread through the task queue.
//
// A frame never waits on the writer: lines gather in a buffer of the main thread's own (no lock, no
// allocation once the buffer has grown) and are handed over once a frame, and only if the writer's lock is
// free at that moment; otherwise they wait for the next frame. The writer takes everything handed over in
// one swap and writes each file's lines with one open and one write.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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

    // Queues `line` (a newline is added) for the end of `path`. Returns at once. Main thread only.
    void Append(const std::string& path, std::string_view line);
    // Blocks until every queued line is on disk (tests, shutdown).
    void WaitAll();
    // Lines queued and not yet on disk.
    std::size_t PendingCount() const;
    // The end of a frame: hands the frame's lines to the writer if it can take them without waiting.
    void EndFrame() override;

private:
    // The lines of one file, newline-terminated, back to back.
    struct Batch {
        std::string path, text;
        std::size_t lines = 0;
    };
    void Run();
    // Moves the main thread's lines into the shared batches (the lock is held).
    void HandOver();
    bool Write(const Batch& batch, std::string& error);

    Engine& engine;
    const std::uintmax_t rotateBytes;
    std::vector<Batch> local;  // main thread only
    std::size_t localLines = 0;
    mutable std::mutex mutex;
    std::condition_variable wake, idle;
    std::vector<Batch> shared;  // under `mutex`
    std::size_t sharedLines = 0, writingLines = 0;
    bool stopping = false;
    std::thread thread;
};

}  // namespace sh
