#include "platform/LineWriter.h"

#include <filesystem>
#include <fstream>

#include "platform/Log.h"

namespace sh {

namespace {

// The batch for `path`, made if there is none. Batches are few (one per log file), so a scan beats a map.
template <class B>
B& BatchFor(std::vector<B>& batches, const std::string& path) {
    for (B& b : batches)
        if (b.path == path) return b;
    batches.push_back({path, {}, 0});
    return batches.back();
}

}  // namespace

LineWriter::LineWriter(Engine& engine, std::uintmax_t rotateBytes)
    : engine(engine), rotateBytes(rotateBytes), thread([this] { Run(); }) {}

LineWriter::~LineWriter() {
    {
        std::lock_guard lock(mutex);
        HandOver();
        stopping = true;
    }
    wake.notify_all();
    thread.join();
}

void LineWriter::Append(const std::string& path, std::string_view line) {
    Batch& b = BatchFor(local, path);
    b.text.append(line);
    b.text.push_back('\n');
    ++b.lines;
    ++localLines;
}

void LineWriter::HandOver() {
    if (localLines == 0) return;
    for (Batch& b : local) {
        if (b.lines == 0) continue;
        Batch& to = BatchFor(shared, b.path);
        if (to.text.empty()) {
            // Swapping keeps both buffers' capacity in use: no allocation in the steady state.
            to.text.swap(b.text);
        } else {
            to.text.append(b.text);
        }
        b.text.clear();
        to.lines += b.lines;
        b.lines = 0;
    }
    sharedLines += localLines;
    localLines = 0;
}

void LineWriter::EndFrame() {
    if (localLines == 0) return;
    std::unique_lock lock(mutex, std::try_to_lock);
    if (!lock.owns_lock()) return;  // the writer is swapping; these lines go with the next frame's
    HandOver();
    lock.unlock();
    wake.notify_one();
}

void LineWriter::WaitAll() {
    std::unique_lock lock(mutex);
    HandOver();
    wake.notify_one();
    idle.wait(lock, [this] { return sharedLines == 0 && writingLines == 0; });
}

std::size_t LineWriter::PendingCount() const {
    std::lock_guard lock(mutex);
    return localLines + sharedLines + writingLines;
}

void LineWriter::Run() {
    std::vector<Batch> taken;
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || sharedLines > 0; });
        if (sharedLines == 0) {
            if (stopping) return;
            continue;
        }
        taken.swap(shared);
        writingLines = sharedLines;
        sharedLines = 0;
        lock.unlock();
        std::vector<std::string> errors;
        for (Batch& b : taken) {
            std::string error;
            if (b.lines > 0 && !Write(b, error)) errors.push_back(std::move(error));
            b.text.clear();
            b.lines = 0;
        }
        lock.lock();
        if (!stopping)
            for (auto& e : errors) engine.tasks().Post([&log = engine.log(), e] { log.Warning(e); });
        writingLines = 0;
        if (sharedLines == 0) idle.notify_all();
    }
}

bool LineWriter::Write(const Batch& batch, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::uintmax_t size = fs::file_size(batch.path, ec);
    if (ec) size = 0;
    std::ofstream out;
    auto open = [&] {
        out.open(batch.path, std::ios::app | std::ios::binary);
        return static_cast<bool>(out);
    };
    if (!open()) {
        error = batch.path + ": lines could not be written";
        return false;
    }
    // Runs of whole lines that fit below the limit go out in one write; the file rotates between lines.
    std::size_t from = 0;
    std::size_t at = 0;
    while (at < batch.text.size()) {
        const std::size_t end = batch.text.find('\n', at) + 1;
        const std::size_t length = end - at;
        if (size > 0 && size + length > rotateBytes) {
            out.write(batch.text.data() + from, static_cast<std::streamsize>(at - from));
            out.close();
            if (!out) {
                error = batch.path + ": lines could not be written";
                return false;
            }
            fs::rename(batch.path, batch.path + ".1", ec);
            if (ec) {
                error = batch.path + ": could not be rotated (" + ec.message() + ")";
                return false;
            }
            if (!open()) {
                error = batch.path + ": lines could not be written";
                return false;
            }
            size = 0;
            from = at;
        }
        size += length;
        at = end;
    }
    out.write(batch.text.data() + from, static_cast<std::streamsize>(at - from));
    out.close();
    if (!out) {
        error = batch.path + ": lines could not be written";
        return false;
    }
    return true;
}

}  // namespace sh
