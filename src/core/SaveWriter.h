#pragma once
// Saved records go to the disk on the engine's one writer thread (platform/LineWriter), so a slow flush (tens
// of milliseconds on a phone) never stalls a frame. Writes run in the order they were queued; a write queued
// while an older one for the same file still waits replaces it. Failures are logged on the main thread.
// Added to the engine once at start-up (it clears what killed saves left behind); without it records are
// written on the calling thread.
#include <string>

#include "platform/Engine.h"

namespace sh {

class LineWriter;

class SaveWriter : public EngineSystem {
public:
    explicit SaveWriter(Engine& engine);
    // Finishes every queued write and logs what failed.
    ~SaveWriter() override;
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Queues `bytes` for an atomic write to `path`, keeping the old file as `backupPath`. Returns at once.
    void Enqueue(std::string path, std::string bytes, std::string backupPath);
    // Blocks until no write for `path` is queued or running.
    void WaitFor(const std::string& path);
    // Blocks until everything queued is written.
    void WaitAll();

private:
    Engine& engine;
    LineWriter& writer;
};

}  // namespace sh
