#pragma once
// Multicast events (any number of listeners, raised in the order they were added) and single-slot
// callbacks (a new request replaces the old one).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace sh {

using ListenerId = std::uint64_t;

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;
    ListenerId Add(Fn fn) {
        listeners.push_back({++lastId, std::move(fn)});
        return lastId;
    }
    void Remove(ListenerId id) {
        std::erase_if(listeners, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { listeners.clear(); }
    bool HasListeners() const { return !listeners.empty(); }
    std::size_t Count() const { return listeners.size(); }
    // Listeners added or removed while raising take effect from the next raise.
    void Invoke(Args... args) const {
        if (listeners.empty()) return;
        auto copy = listeners;
        for (auto& e : copy) e.fn(args...);
    }

private:
    struct Entry {
        ListenerId id;
        Fn fn;
    };
    std::vector<Entry> listeners;
    ListenerId lastId = 0;
};

// One parameterless action slot.
class Callback {
public:
    void Set(std::function<void()> fn) { slot = std::move(fn); }
    void Clear() { slot = nullptr; }
    bool IsSet() const { return static_cast<bool>(slot); }
    // Runs the callback if one is set; the slot keeps it.
    void Invoke() const {
        if (slot) {
            auto copy = slot;
            copy();
        }
    }
    // Runs the callback once and empties the slot first, so the callback may set a new one.
    void InvokeOnce() {
        if (slot) {
            auto copy = std::move(slot);
            slot = nullptr;
            copy();
        }
    }

private:
    std::function<void()> slot;
};

}  // namespace sh
