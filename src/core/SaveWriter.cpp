#include "core/SaveWriter.h"

#include <algorithm>

#include "core/SaveLoadSystem.h"
#include "platform/Files.h"

namespace sh {

SaveWriter::SaveWriter(Engine& e) : engine(e) {
    // Before the first write, so no temporary file of ours is in flight.
    SaveLoadSystem::RemoveLeftovers({engine.dataFolder(), &engine.log(), nullptr});
    thread = std::thread([this] { Run(); });
}

SaveWriter::~SaveWriter() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
    for (const auto& line : lateFailures) engine.log().Error(line);
}

void SaveWriter::Enqueue(std::string path, std::string bytes, std::string backupPath) {
    {
        std::lock_guard lock(mutex);
        auto it = std::find_if(queue.begin(), queue.end(), [&](const Job& j) { return j.path == path; });
        if (it != queue.end()) {
            // The newer tree supersedes one that has not reached the disk yet.
            it->bytes = std::move(bytes);
            it->backupPath = std::move(backupPath);
        } else {
            queue.push_back({std::move(path), std::move(bytes), std::move(backupPath)});
        }
    }
    wake.notify_one();
}

bool SaveWriter::Busy(const std::string& path) const {
    if (writing && writingPath == path) return true;
    return std::any_of(queue.begin(), queue.end(), [&](const Job& j) { return j.path == path; });
}

void SaveWriter::WaitFor(const std::string& path) {
    std::unique_lock lock(mutex);
    idle.wait(lock, [&] { return !Busy(path); });
}

void SaveWriter::WaitAll() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [&] { return queue.empty() && !writing; });
}

std::size_t SaveWriter::PendingCount() const {
    std::lock_guard lock(mutex);
    return queue.size() + (writing ? 1 : 0);
}

void SaveWriter::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [&] { return stopping || !queue.empty(); });
        if (queue.empty()) return;  // stopping, and everything is written
        Job job = std::move(queue.front());
        queue.pop_front();
        writing = true;
        writingPath = job.path;
        lock.unlock();

        Files::Result r = Files::WriteAtomic(job.path, job.bytes, job.backupPath);

        lock.lock();
        writing = false;
        writingPath.clear();
        if (!r) {
            std::string line = "cannot save " + job.path + ": " + r.error + "; the previous file is kept";
            if (stopping) {
                lateFailures.push_back(std::move(line));
            } else {
                Engine* e = &engine;
                engine.tasks().Post([e, line] { e->log().Error(line); });
            }
        }
        idle.notify_all();
    }
}

}  // namespace sh
