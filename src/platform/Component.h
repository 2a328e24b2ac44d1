#pragma once
// Base of all behaviour attached to a game object. The engine calls the lifecycle operations:
// Awake once when the object is first active, OnEnable each time the component becomes active and enabled,
// Start once before its first Update or FixedUpdate, then Update / FixedUpdate / LateUpdate each frame or
// step, OnDisable when it stops being active and enabled, OnDestroy when it is removed.
#include <exception>
#include <functional>
#include <string>

#include "platform/Object.h"
#include "platform/Sequence.h"

namespace sh {

class GameObject;
class Transform;
class Engine;
class Collider2D;
class Time;
class Random;
class Log;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    Engine& engine() const;
    const Time& time() const;
    Random& random() const;
    Log& log() const;
    const std::string& name() const;

    bool enabled() const { return enabledFlag; }
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy, and not destroyed (false from the moment
    // Destroy is called).
    bool isActiveAndEnabled() const { return live && alive(); }
    // The name level data uses for this type, else the class name.
    std::string TypeName() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Called after the physics step in which the overlap began, went on, or ended.
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Starts a timed sequence hosted by this component; it runs at once up to its first wait.
    // Refused (invalid handle, log line) when the object is not active.
    SequenceHandle StartSequence(Task task, std::string name = {});
    void StopSequence(SequenceHandle h);
    void StopAllSequences();
    bool IsSequenceRunning(SequenceHandle h) const;
    // Calls fn after `delay` seconds of scaled time, as a sequence of this component.
    SequenceHandle Invoke(std::function<void()> fn, float delay);

    // Engine use.
    // Runs one callback of this component. A fault in it is logged with the object's path and the type and
    // stops there: one broken piece must not end the game or the rest of the frame.
    template <class Fn>
    void Guarded(const char* callback, Fn&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            ReportFault(callback, e.what());
        } catch (...) {
            ReportFault(callback, "unknown exception");
        }
    }
    void ReportFault(const char* callback, const char* what) const;
    void AttachTo(GameObject& object) { owner = &object; }
    void RefreshLiveState();
    // `requested`: Destroy was called on this component itself, not only on its object or a parent.
    void DestroyNow(bool requested);
    // Its object was moved out of a parent being destroyed: it lives on, as it was.
    void Revive();
    // After Revive: a component that belongs to an engine system (physics) and left it when it was taken
    // for dead joins it again.
    virtual void Rejoin() {}
    bool destroyRequested = false;
    // End of the frame in which Destroy was called: OnDisable if it was live, OnDestroy if it had woken.
    void FinishDestroy();
    bool awoken = false;
    bool started = false;
    std::size_t sceneSlot = SIZE_MAX;

private:
    GameObject* owner = nullptr;
    bool enabledFlag = true;
    bool live = false;
};

}  // namespace sh
