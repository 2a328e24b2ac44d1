#include "platform/LineWriter.h"

#include <filesystem>
#include <fstream>

#include "platform/Log.h"

namespace sh {

LineWriter::LineWriter(Engine& engine, std::uintmax_t rotateBytes)
    : engine(engine), rotateBytes(rotateBytes), thread([this] { Run(); }) {}

LineWriter::~LineWriter() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
}

void LineWriter::Append(std::string path, std::string line) {
    {
        std::lock_guard lock(mutex);
        queue.push_back({std::move(path), std::move(line)});
    }
    wake.notify_one();
}

void LineWriter::WaitAll() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return queue.empty() && !writing; });
}

std::size_t LineWriter::PendingCount() const {
    std::lock_guard lock(mutex);
    return queue.size() + (writing ? 1 : 0);
}

void LineWriter::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        if (queue.empty()) {
            if (stopping) return;
            continue;
        }
        Job job = std::move(queue.front());
        queue.pop_front();
        writing = true;
        lock.unlock();
        std::string error;
        const bool ok = Write(job, error);
        lock.lock();
        if (!ok && !stopping) engine.tasks().Post([&log = engine.log(), error] { log.Warning(error); });
        writing = false;
        if (queue.empty()) idle.notify_all();
    }
}

bool LineWriter::Write(const Job& job, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto size = fs::file_size(job.path, ec);
    if (!ec && size > 0 && size + job.line.size() + 1 > rotateBytes) {
        fs::rename(job.path, job.path + ".1", ec);
        if (ec) {
            error = job.path + ": could not be rotated (" + ec.message() + ")";
            return false;
        }
    }
    std::ofstream out(job.path, std::ios::app | std::ios::binary);
    out << job.line << '\n';
    out.flush();
    if (!out) {
        error = job.path + ": a line could not be written";
        return false;
    }
    return true;
}

}  // namespace sh
