#pragma once
// Work posted from any thread (service callbacks, the background writer) to run on the main thread at the
// start of the next frame.
#include <functional>
#include <mutex>
#include <vector>

namespace sh {

class TaskQueue {
public:
    void Post(std::function<void()> task);
    // Main thread: runs everything posted so far; tasks posted meanwhile wait for the next call.
    void RunPending();
    std::size_t PendingCount() const;

private:
    mutable std::mutex mutex;
    std::vector<std::function<void()>> pending;
};

}  // namespace sh
