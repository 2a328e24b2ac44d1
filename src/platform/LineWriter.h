#pragma once
// The one background thread for the game's file writes, so that no frame waits on a disk: text lines
// appended to files (event logs), and whole files replaced (settings, saved records). Lines for one file are
// written in the order they were queued. A file that would grow past `rotateBytes` is first renamed to
// `<path>.1` (replacing an older one) and started afresh, so a log never fills the disk. A replaced file is
// written safely (temporary file, flush, rename): a kill at any moment leaves the old file or the new one
// whole. Replacements are written in the order they were first queued. Failures come back on the main
// thread, through the task queue while the engine runs and from the destructor at its end. A path is either
// appended to or replaced, never both.
//
// A frame never waits on the writer: lines gather in a buffer of the main thread's own (no lock, no
// allocation once the buffer has grown) and are handed over once a frame, and only if the writer's lock is
// free at that moment; otherwise they wait for the next frame. The writer takes everything handed over in
// one swap and writes each file's lines with one open and one write.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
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
    // Queues the replacement of the whole of `path` by `text`. Returns at once. A replacement of the same
    // path still waiting is dropped for this one (with its `done`): only the newest text matters. `done`
    // runs on the main thread after the write, with the reason it failed or empty when it succeeded. Main
    // thread only.
    void Replace(const std::string& path, std::string text,
                 std::function<void(const std::string& error)> done = {});
    // As Replace, but handed to the writer at once rather than at the frame's end, keeping the old file as
    // `backupPath` (none when empty): for a file that a read may wait for (WaitFor). Any thread.
    void ReplaceNow(const std::string& path, std::string text, std::string backupPath,
                    std::function<void(const std::string& error)> done = {});
    // Blocks until no replacement of `path` handed to the writer is waiting or being written. Any thread.
    void WaitFor(const std::string& path);
    // Blocks until every queued line and file is on disk (tests, shutdown). Main thread only.
    void WaitAll();
    // Lines and files queued and not yet on disk.
    std::size_t PendingCount() const;
    // The end of a frame: hands the frame's lines to the writer if it can take them without waiting.
    void EndFrame() override;

private:
    // The lines of one file, newline-terminated, back to back.
    struct Batch {
        std::string path, text;
        std::size_t lines = 0;
    };
    struct Replacement {
        std::string path, text, backupPath;
        std::function<void(const std::string&)> done;
    };
    // What the writer hands back to the main thread: log lines and the replacements' `done`. Shared with the
    // tasks that run them, so that whichever comes first (the next frame's task or the destructor) runs
    // each once.
    struct Reports {
        std::mutex mutex;
        std::vector<std::function<void()>> waiting;
        void Add(std::vector<std::function<void()>>& more);
        void RunAll();
    };
    void Run();
    // Moves the main thread's lines and files into the shared queue (the lock is held).
    void HandOver();
    // Puts `r` in the shared queue, over a waiting one of the same path (the lock is held).
    void Queue(Replacement&& r);
    bool Write(const Batch& batch, std::string& error);

    Engine& engine;
    const std::uintmax_t rotateBytes;
    std::vector<Batch> local;  // main thread only
    std::size_t localLines = 0;
    std::vector<Replacement> localFiles;  // main thread only
    mutable std::mutex mutex;
    std::condition_variable wake, idle;
    // Under `mutex`. `writing`: lines and files the thread has taken and not yet written, `writingFiles`
    // the paths of those files.
    std::vector<Batch> shared;
    std::vector<Replacement> sharedFiles;
    std::vector<std::string> writingFiles;
    std::size_t sharedLines = 0, writing = 0;
    bool stopping = false;
    std::shared_ptr<Reports> reports = std::make_shared<Reports>();
    std::thread thread;
};

}  // namespace sh
