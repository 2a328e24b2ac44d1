/*
 * Takes log lines and whole-file texts and writes them on a thread of its own, so that a frame
 * does not wait for the disk. Append and Replace fill local lists without a lock, so they,
 * EndFrame and WaitAll belong to one thread. EndFrame moves those lists to shared ones under the
 * mutex; Run swaps the shared lists out and writes with the mutex released. Failed lines and the
 * outcomes of file writes go back as callbacks through `reports`, run by a posted task or by the
 * destructor.
 */
#include "platform/LineWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/Files.h"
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

// The thread starts here and enters Run at once, so the members Run uses must be declared before
// `thread`.
LineWriter::LineWriter(Engine& engine, std::uintmax_t rotateBytes)
    : engine(engine), rotateBytes(rotateBytes), thread([this] { Run(); }) {}

// Run returns only once the queues are empty, so everything handed over here is still attempted
// before the join ends.
LineWriter::~LineWriter() {
    {
        std::lock_guard lock(mutex);
        HandOver();
        stopping = true;
    }
    wake.notify_all();
    thread.join();
    // No frame comes any more: what went wrong since the last one is told now.
    reports->RunAll();
}

void LineWriter::Reports::Add(std::vector<std::function<void()>>& more) {
    std::lock_guard lock(mutex);
    for (auto& r : more) waiting.push_back(std::move(r));
    more.clear();
}

// Takes the list under the lock but calls outside it, so a callback may lead to another Add. A
// second call finds the list empty, so no report runs twice.
void LineWriter::Reports::RunAll() {
    std::vector<std::function<void()>> now;
    {
        std::lock_guard lock(mutex);
        now.swap(waiting);
    }
    for (auto& r : now) r();
}

void LineWriter::Append(const std::string& path, std::string_view line) {
    Batch& b = BatchFor(local, path);
    b.text.append(line);
    // Write splits the batch at these newlines and relies on the text ending with one.
    b.text.push_back('\n');
    ++b.lines;
    ++localLines;
}

// A second text for the same path before the hand-over replaces the first, whose callback is
// dropped without being called.
void LineWriter::Replace(const std::string& path, std::string text,
                         std::function<void(const std::string& error)> done) {
    for (Replacement& r : localFiles)
        if (r.path == path) {
            r.text = std::move(text);
            r.done = std::move(done);
            return;
        }
    localFiles.push_back({path, std::move(text), {}, std::move(done)});
}

void LineWriter::ReplaceNow(const std::string& path, std::string text, std::string backupPath,
                            std::function<void(const std::string& error)> done) {
    {
        std::lock_guard lock(mutex);
        Queue({path, std::move(text), std::move(backupPath), std::move(done)});
    }
    wake.notify_one();
}

// Call with the mutex held.
void LineWriter::Queue(Replacement&& r) {
    // The newer text supersedes one that has not reached the disk yet, in its place in the order.
    auto same = std::find_if(sharedFiles.begin(), sharedFiles.end(),
                             [&](const Replacement& s) { return s.path == r.path; });
    if (same != sharedFiles.end())
        *same = std::move(r);
    else
        sharedFiles.push_back(std::move(r));
}

// Call with the mutex held. Emptied batches stay in `local`, so their buffers serve the next
// lines.
void LineWriter::HandOver() {
    for (Replacement& r : localFiles) Queue(std::move(r));
    localFiles.clear();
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
    if (localLines == 0 && localFiles.empty()) return;
    std::unique_lock lock(mutex, std::try_to_lock);
    if (!lock.owns_lock()) return;  // the writer is swapping; these lines go with the next frame's
    HandOver();
    lock.unlock();
    wake.notify_one();
}

// Covers whole-file texts already queued or being written, not lines and not a Replace still in
// the local list. The file's callback may not have run yet on return.
void LineWriter::WaitFor(const std::string& path) {
    std::unique_lock lock(mutex);
    idle.wait(lock, [&] {
        auto named = [&](const Replacement& r) { return r.path == path; };
        return std::none_of(sharedFiles.begin(), sharedFiles.end(), named) &&
               std::find(writingFiles.begin(), writingFiles.end(), path) == writingFiles.end();
    });
}

void LineWriter::WaitAll() {
    std::unique_lock lock(mutex);
    // Local work has to be moved first, or the wait could end with it still unwritten.
    HandOver();
    wake.notify_one();
    idle.wait(lock, [this] { return sharedLines == 0 && sharedFiles.empty() && writing == 0; });
}

std::size_t LineWriter::PendingCount() const {
    std::lock_guard lock(mutex);
    return localLines + localFiles.size() + sharedLines + sharedFiles.size() + writing;
}

void LineWriter::Run() {
    std::vector<Batch> taken;
    std::vector<Replacement> takenFiles;
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || sharedLines > 0 || !sharedFiles.empty(); });
        if (sharedLines == 0 && sharedFiles.empty()) {
            if (stopping) return;
            continue;
        }
        taken.swap(shared);
        takenFiles.swap(sharedFiles);
        // Together with writingFiles this keeps the taken work visible to the waiting methods
        // while the mutex is released.
        writing = sharedLines + takenFiles.size();
        writingFiles.clear();
        for (const Replacement& r : takenFiles) writingFiles.push_back(r.path);
        sharedLines = 0;
        lock.unlock();
        std::vector<std::function<void()>> told;
        for (Batch& b : taken) {
            std::string error;
            if (b.lines > 0 && !Write(b, error))
                told.push_back([&log = engine.log(), e = std::move(error)] { log.Warning(e); });
            b.text.clear();
            b.lines = 0;
        }
        for (Replacement& r : takenFiles) {
            const Files::Result written = Files::WriteAtomic(r.path, r.text, r.backupPath);
            if (r.done)
                told.push_back([done = std::move(r.done),
                                error = written.ok ? std::string() : written.error] { done(error); });
        }
        takenFiles.clear();
        const bool anything = !told.empty();
        reports->Add(told);
        lock.lock();
        // Decided under the mutex: once `stopping` is set no task is posted, and the destructor
        // runs the reports after the join.
        if (anything && !stopping) engine.tasks().Post([reports = reports] { reports->RunAll(); });
        writing = 0;
        writingFiles.clear();
        // Every batch: a WaitFor may be waiting for one of its files while other work is queued.
        idle.notify_all();
    }
}

// Appends the batch, moving the file to `.1` when the next line would pass the limit. On failure
// the rest of the batch is dropped, as Run clears it either way.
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
        // With a limit of 100 and 90 bytes on disk, a line of 6 makes 96; a following line of 8
        // would make 104, so it starts the new file. An empty file takes a line of any length, so
        // an oversized one does not rotate again and again.
        if (size > 0 && size + length > rotateBytes) {
            out.write(batch.text.data() + from, static_cast<std::streamsize>(at - from));
            out.close();
            // Checked after the close, since buffered bytes may fail only when flushed.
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
