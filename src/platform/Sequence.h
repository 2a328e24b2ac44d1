#pragma once
// Timed sequences: C++20 coroutines hosted by a component, resumed once per frame after Update.
//
//   Task Door::OpenWalk(float speed) {
//       co_await Seconds(0.5f);
//       co_await Until([this] { return arrived; });
//       co_await OtherStep();          // a nested Task runs inside the same sequence
//   }
//   StartSequence(OpenWalk(2));
//
// A sequence stops when its host's object is deactivated or destroyed. Write sequences as member
// functions taking arguments by value; a coroutine lambda must not capture locals by reference.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sh {

class Component;
class Engine;
class Tween;
class SequenceRunner;
struct SequenceState;

class Task {
public:
    struct promise_type {
        SequenceState* sequence = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle(h) {}
    Task(Task&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            handle = o.handle;
            o.handle = {};
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool valid() const { return static_cast<bool>(handle); }
    bool done() const { return !handle || handle.done(); }
    Handle raw() const { return handle; }
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }

    // Awaiting a Task runs it as a nested step of the awaiting sequence.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            child.promise().sequence = parent.promise().sequence;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    NestedAwaiter operator co_await() & { return {handle}; }
    NestedAwaiter operator co_await() && { return {handle}; }

private:
    Handle handle;
};

// Identifies a started sequence; stays valid (and reads as not running) after the sequence ends.
struct SequenceHandle {
    std::uint64_t id = 0;
    bool valid() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

enum class WaitKind { NextFrame, ScaledSeconds, RealSeconds, Frames, Until, Tween, Sequence };

struct SequenceState {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    std::string name;
    Task root;
    std::coroutine_handle<> current;
    WaitKind wait = WaitKind::NextFrame;
    double remaining = 0;
    std::int64_t framesLeft = 0;
    std::int64_t waitSetFrame = -1;
    std::function<bool()> until;
    std::weak_ptr<Tween> tween;
    SequenceHandle other;
    SequenceRunner* runner = nullptr;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;

    void SetWait(WaitKind kind, std::coroutine_handle<> h);
};

namespace detail {
struct WaitAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes on the next frame.
struct NextFrame : detail::WaitAwaiter {
    void await_suspend(Task::Handle h) const;
};
// Resumes on the first frame by which `seconds` of scaled time have passed since the wait began.
// Never resumes while the time scale is 0. Zero or less resumes on the next frame.
struct Seconds : detail::WaitAwaiter {
    float seconds;
    explicit Seconds(float s) : seconds(s) {}
    void await_suspend(Task::Handle h) const;
};
// Like Seconds, counted in unscaled (real) time; goes on while the game is paused.
struct RealSeconds : detail::WaitAwaiter {
    float seconds;
    explicit RealSeconds(float s) : seconds(s) {}
    void await_suspend(Task::Handle h) const;
};
// Resumes after `count` frames (at least one).
struct Frames : detail::WaitAwaiter {
    int count;
    explicit Frames(int n) : count(n) {}
    void await_suspend(Task::Handle h) const;
};
// Checked once per frame from the next frame on; resumes on the first frame the predicate holds.
struct Until : detail::WaitAwaiter {
    std::function<bool()> predicate;
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    void await_suspend(Task::Handle h);
};
// Resumes once the tween has completed or been killed.
struct WaitTween : detail::WaitAwaiter {
    std::weak_ptr<Tween> tween;
    explicit WaitTween(std::weak_ptr<Tween> t) : tween(std::move(t)) {}
    void await_suspend(Task::Handle h);
};
// Resumes once another sequence has ended (finished or stopped).
struct WaitSequence : detail::WaitAwaiter {
    SequenceHandle other;
    explicit WaitSequence(SequenceHandle s) : other(s) {}
    void await_suspend(Task::Handle h) const;
};

// Runs every sequence of one engine instance.
class SequenceRunner {
public:
    explicit SequenceRunner(Engine& engine) : engine(engine) {}
    ~SequenceRunner();
    // Runs the task at once up to its first wait. Returns an invalid handle if the task is empty.
    SequenceHandle Start(Component* owner, Task task, std::string name = {});
    void Stop(SequenceHandle h);
    void StopAll(Component* owner);
    bool IsRunning(SequenceHandle h) const;
    std::size_t RunningCount() const;
    // Once per frame: resumes every sequence whose wait is over.
    void Tick();
    Engine& engineRef() const { return engine; }

private:
    friend struct SequenceState;
    SequenceState* FindState(SequenceHandle h) const;
    void Resume(SequenceState& s);
    void Finish(SequenceState& s);
    bool WaitOver(SequenceState& s);
    void ReportFailure(const SequenceState& s, std::exception_ptr error);

    Engine& engine;
    std::vector<std::unique_ptr<SequenceState>> sequences;
    std::uint64_t lastId = 0;
    bool ticking = false;
};

}  // namespace sh
