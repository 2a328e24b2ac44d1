/*
 * Turns changes of enabled, active and alive into lifecycle callbacks, and reaches the engine's
 * services through the owning object. RefreshLiveState compares the wanted state with the `live`
 * flag and runs only the callbacks for the difference. Destruction has two stages: DestroyNow
 * marks the component dead and stops its sequences, then FinishDestroy runs the closing callbacks;
 * Revive can undo the first stage in between.
 */
#include "platform/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/TypeRegistry.h"

namespace sh {

Transform& Component::transform() const {
    return owner->transform();
}
Engine& Component::engine() const {
    return owner->engine();
}
const Time& Component::time() const {
    return engine().time();
}
Random& Component::random() const {
    return engine().random();
}
Log& Component::log() const {
    return engine().log();
}
const std::string& Component::name() const {
    return owner->name;
}

// On an inactive object only the flag changes; RefreshLiveState takes it into account when it next
// runs.
void Component::SetEnabled(bool value) {
    if (enabledFlag == value) return;
    enabledFlag = value;
    if (owner->activeInHierarchy()) RefreshLiveState();
}

std::string Component::TypeName() const {
    if (const ComponentType* t = engine().types().FindByIndex(typeid(*this))) return t->name;
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                 std::free);
    std::string name = status == 0 && plain ? plain.get() : mangled;
    // Namespaces say nothing in a log line; template arguments may hold "::" of their own.
    const std::size_t cut = name.rfind("::", name.find('<'));
    // "sh::Pool<a::B>" is searched backwards from its '<', so the cut falls after "sh" and
    // "Pool<a::B>" remains.
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

void Component::ReportFault(const char* callback, const char* what) const {
    log().Error(std::string(callback) + " of " + TypeName() + " on " + owner->Path() + " failed: " + what);
}

void Component::RefreshLiveState() {
    bool objectActive = alive() && owner->activeInHierarchy();
    if (objectActive && !awoken) {
        awoken = true;
        Guarded("Awake", [this] { Awake(); });
    }
    // Worked out afresh, because Awake may have disabled or destroyed this component or
    // deactivated its object.
    bool want = alive() && owner->activeInHierarchy() && enabledFlag;
    if (want && !live) {
        // Set before the callback, so that a nested refresh from inside OnEnable doesn't enable it
        // a second time.
        live = true;
        owner->scene().Register(this);
        Guarded("OnEnable", [this] { OnEnable(); });
    } else if (!want && live) {
        live = false;
        owner->scene().Unregister(this);
        Guarded("OnDisable", [this] { OnDisable(); });
    }
    // Disabling just the component leaves its sequences running; an inactive object stops them.
    if (!owner->activeInHierarchy()) engine().sequences().StopAll(this);
}

// Destroy requested: the component leaves the frame lists and its sequences stop at once; OnDisable and
// OnDestroy run when the scene removes it at the end of the frame.
void Component::DestroyNow(bool requested) {
    // Recorded even when the component is already dead through its object, since this flag is what
    // makes Revive refuse.
    destroyRequested = destroyRequested || requested;
    if (!alive()) return;
    MarkDead();
    // `live` stays as it was: Revive and FinishDestroy read it to know whether OnEnable is still
    // to be matched by OnDisable.
    owner->scene().Unregister(this);
    engine().sequences().StopAll(this);
}

void Component::Revive() {
    if (destroyRequested || alive()) return;
    MarkAlive();
    // No callbacks: for the component nothing happened, it only left the frame lists for a moment.
    if (live) {
        owner->scene().Register(this);
        Rejoin();
    }
}

void Component::FinishDestroy() {
    if (live) {
        live = false;
        Guarded("OnDisable", [this] { OnDisable(); });
    }
    if (awoken) Guarded("OnDestroy", [this] { OnDestroy(); });
}

SequenceHandle Component::StartSequence(Task task, std::string sequenceName) {
    if (!alive() || !owner->activeInHierarchy()) {
        log().Warning("sequence " + sequenceName + " not started: " + owner->name + " is not active");
        return {};
    }
    return engine().sequences().Start(this, std::move(task), std::move(sequenceName));
}

void Component::StopSequence(SequenceHandle h) {
    engine().sequences().Stop(h);
}
void Component::StopAllSequences() {
    engine().sequences().StopAll(this);
}
bool Component::IsSequenceRunning(SequenceHandle h) const {
    return engine().sequences().IsRunning(h);
}

namespace {
// Both parameters are taken by value, so they live in the coroutine's frame until the wait is
// over.
Task InvokeAfter(std::function<void()> fn, float delay) {
    co_await Seconds(delay);
    fn();
}
}  // namespace

SequenceHandle Component::Invoke(std::function<void()> fn, float delay) {
    return StartSequence(InvokeAfter(std::move(fn), delay), "Invoke");
}

}  // namespace sh
