/*
 * Hosts coroutines and decides each frame which of them go on. Start runs a task up to its first
 * wait; the awaiter's await_suspend records that wait in the SequenceState through SetWait. Tick
 * then asks WaitOver and calls Resume, which ends in a new wait or in Finish. Finish destroys the
 * coroutine at once, but the state entry stays in the list until the end of a Tick.
 */
#include "platform/Sequence.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"

namespace sh {

// The stored handle is the coroutine that actually suspended, which may be a nested Task, so
// Resume continues at the innermost step and not at the root.
void SequenceState::SetWait(WaitKind kind, std::coroutine_handle<> h) {
    wait = kind;
    current = h;
    waitSetFrame = runner->engineRef().time().frameCount();
}

void NextFrame::await_suspend(Task::Handle h) const {
    h.promise().sequence->SetWait(WaitKind::NextFrame, h);
}

void Seconds::await_suspend(Task::Handle h) const {
    auto* s = h.promise().sequence;
    s->SetWait(WaitKind::ScaledSeconds, h);
    s->remaining = seconds;
}

void RealSeconds::await_suspend(Task::Handle h) const {
    auto* s = h.promise().sequence;
    s->SetWait(WaitKind::RealSeconds, h);
    s->remaining = seconds;
}

void Frames::await_suspend(Task::Handle h) const {
    auto* s = h.promise().sequence;
    s->SetWait(WaitKind::Frames, h);
    // Frames(3) begun in frame 10 counts down in frames 11, 12 and 13 and resumes in 13.
    s->framesLeft = std::max(1, count);
}

void Until::await_suspend(Task::Handle h) {
    auto* s = h.promise().sequence;
    s->SetWait(WaitKind::Until, h);
    s->until = std::move(predicate);
}

void WaitTween::await_suspend(Task::Handle h) {
    auto* s = h.promise().sequence;
    s->SetWait(WaitKind::Tween, h);
    s->tween = std::move(tween);
}

void WaitSequence::await_suspend(Task::Handle h) const {
    auto* s = h.promise().sequence;
    s->SetWait(WaitKind::Sequence, h);
    s->other = other;
}

SequenceRunner::~SequenceRunner() {
    for (auto& s : sequences) s->root.Reset();
}

SequenceHandle SequenceRunner::Start(Component* owner, Task task, std::string name) {
    if (!task.valid()) return {};
    auto state = std::make_unique<SequenceState>();
    state->id = ++lastId;
    state->owner = owner;
    state->name = std::move(name);
    state->runner = this;
    state->root = std::move(task);
    // The promise keeps a raw pointer to the state. It stays good when the vector grows, because
    // the state itself lives on the heap.
    state->root.raw().promise().sequence = state.get();
    state->current = state->root.raw();
    SequenceState& s = *state;
    sequences.push_back(std::move(state));
    SequenceHandle h{s.id};
    Resume(s);
    return h;
}

void SequenceRunner::Resume(SequenceState& s) {
    // While this is set, Stop and StopAll merely request the stop, since destroying a coroutine
    // that is executing is undefined behaviour. The request is honoured as soon as control returns
    // here.
    s.running = true;
    s.current.resume();
    s.running = false;
    if (s.root.done() || s.stopRequested) Finish(s);
}

void SequenceRunner::Finish(SequenceState& s) {
    if (s.finished) return;
    s.finished = true;
    // The error lives in the promise, so it is reported before Reset destroys the frame. An
    // exception in a nested Task reaches the root's promise by being rethrown in each awaiting
    // parent.
    if (s.root.valid() && s.root.done() && s.root.raw().promise().error)
        ReportFailure(s, s.root.raw().promise().error);
    // Destroying the root frame also destroys the nested Tasks held in it. Clearing the predicate
    // releases what it captured.
    s.root.Reset();
    s.until = nullptr;
}

void SequenceRunner::ReportFailure(const SequenceState& s, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        engine.log().Error("sequence " + s.name + " failed: " + e.what());
    } catch (...) {
        engine.log().Error("sequence " + s.name + " failed");
    }
}

SequenceState* SequenceRunner::FindState(SequenceHandle h) const {
    if (!h.valid()) return nullptr;
    for (const auto& s : sequences)
        if (s->id == h.id) return s.get();
    return nullptr;
}

void SequenceRunner::Stop(SequenceHandle h) {
    SequenceState* s = FindState(h);
    if (!s || s->finished) return;
    if (s->running)
        s->stopRequested = true;  // the frame is executing; it is destroyed once it suspends
    else
        Finish(*s);
}

void SequenceRunner::StopAll(Component* owner) {
    for (auto& s : sequences)
        if (s->owner == owner && !s->finished) {
            if (s->running)
                s->stopRequested = true;
            else
                Finish(*s);
        }
}

bool SequenceRunner::IsRunning(SequenceHandle h) const {
    SequenceState* s = FindState(h);
    return s && !s->finished && !s->stopRequested;
}

std::size_t SequenceRunner::RunningCount() const {
    return std::count_if(sequences.begin(), sequences.end(),
                         [](const auto& s) { return !s->finished && !s->stopRequested; });
}

bool SequenceRunner::WaitOver(SequenceState& s) {
    const Time& t = engine.time();
    // Without this, time that passed before the wait began would count towards it.
    if (s.waitSetFrame == t.frameCount()) return false;  // a wait begun this frame counts from the next
    switch (s.wait) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::ScaledSeconds:
            s.remaining -= t.deltaTime();
            // The small tolerance absorbs rounding. A wait of 0.5 with steps of 0.25 ends on the
            // second counted frame.
            return s.remaining <= 1e-6;
        case WaitKind::RealSeconds:
            s.remaining -= t.unscaledDeltaTime();
            return s.remaining <= 1e-6;
        case WaitKind::Frames:
            return --s.framesLeft <= 0;
        case WaitKind::Until:
            // A condition that throws ends its sequence as a throwing body does, with a log line.
            try {
                return !s.until || s.until();
            } catch (...) {
                ReportFailure(s, std::current_exception());
            }
            // Reached after a throwing predicate; Tick sees the request and finishes the sequence
            // without resuming it.
            s.stopRequested = true;
            return false;
        case WaitKind::Tween: {
            auto tw = s.tween.lock();
            return !tw || !tw->IsActive();
        }
        case WaitKind::Sequence:
            // An ended or invalid handle reads as not running, so such a wait is over at its first
            // check.
            return !IsRunning(s.other);
    }
    return true;
}

void SequenceRunner::Tick() {
    // The count is fixed up front: sequences started during this pass have already run to their
    // first wait and are looked at next Tick.
    const std::size_t n = sequences.size();
    for (std::size_t i = 0; i < n; ++i) {
        SequenceState& s = *sequences[i];
        if (s.finished) continue;
        // Finished entries are skipped before this line, but an unfinished one has its owner
        // dereferenced, so StopAll must run before a component is freed.
        if (!s.owner->alive() || !s.owner->gameObject().activeInHierarchy()) {
            Finish(s);
            continue;
        }
        if (WaitOver(s))
            Resume(s);
        else if (s.stopRequested)
            Finish(s);
    }
    // Erasing waits until the loop is over, so indices stay correct while sequences finish.
    std::erase_if(sequences, [](const auto& s) { return s->finished; });
}

}  // namespace sh
