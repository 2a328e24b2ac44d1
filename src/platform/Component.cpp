#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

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

void Component::SetEnabled(bool value) {
    if (enabledFlag == value) return;
    enabledFlag = value;
    if (owner->activeInHierarchy()) RefreshLiveState();
}

void Component::RefreshLiveState() {
    bool objectActive = alive() && owner->activeInHierarchy();
    if (objectActive && !awoken) {
        awoken = true;
        Awake();
    }
    bool want = alive() && owner->activeInHierarchy() && enabledFlag;
    if (want && !live) {
        live = true;
        owner->scene().Register(this);
        OnEnable();
    } else if (!want && live) {
        live = false;
        owner->scene().Unregister(this);
        OnDisable();
    }
    if (!owner->activeInHierarchy()) engine().sequences().StopAll(this);
}

// Destroy requested: the component leaves the frame lists and its sequences stop at once; OnDisable and
// OnDestroy run when the scene removes it at the end of the frame.
void Component::DestroyNow() {
    MarkDead();
    owner->scene().Unregister(this);
    engine().sequences().StopAll(this);
}

void Component::FinishDestroy() {
    if (live) {
        live = false;
        OnDisable();
    }
    if (awoken) OnDestroy();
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
Task InvokeAfter(std::function<void()> fn, float delay) {
    co_await Seconds(delay);
    fn();
}
}  // namespace

SequenceHandle Component::Invoke(std::function<void()> fn, float delay) {
    return StartSequence(InvokeAfter(std::move(fn), delay), "Invoke");
}

}  // namespace sh
