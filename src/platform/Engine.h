#pragma once
// One engine instance: time, chance, log, task queue, scene, sequences, tweens, storage, and the systems
// (physics, rendering, sound, input) that later plug in. Nothing here is global, so every test builds its
// own.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Sequence.h"
#include "platform/TaskQueue.h"
#include "platform/Time.h"
#include "platform/Tween.h"

namespace sh {

class Engine;
class Scene;
class KeyValueStore;
class TypeRegistry;
class PrefabLibrary;
class StateDigest;

// A subsystem driven by the frame loop. Hooks run in the order the systems were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Before the fixed steps: read input devices.
    virtual void PollInput() {}
    // After the components' FixedUpdate in each fixed step (physics, trigger callbacks).
    virtual void FixedStep(float /*dt*/) {}
    // After LateUpdate: follow the frame's final state (listener position, particles).
    virtual void FrameUpdate() {}
    virtual void Render() {}
    // After deferred destroys.
    virtual void EndFrame() {}
    // The app lost focus or went to the background (true), or came back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Adds the system's own state (bodies, voices) to the engine's state digest.
    virtual void Digest(StateDigest& /*digest*/) const {}
};

struct EngineOptions {
    std::uint64_t seed = 1;
    bool headless = false;
    // Persistent data folder; empty means STILLHOUSE_DATA_DIR, then the platform's preference folder.
    std::string dataDir;
    // Read-only game data (level data, recipes, rigs); empty means STILLHOUSE_RESOURCES, then the built-in
    // path.
    std::string resourceDir;
    // Baked art; empty means STILLHOUSE_ASSETS, then the build folder's.
    std::string assetDir;
    bool echoLog = true;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return timeValue; }
    const Time& time() const { return timeValue; }
    Random& random() { return randomValue; }
    // A second stream, from the same seed, for what only looks or sounds different (particles, the rain's
    // start): effects added to a template must not reshuffle the run that the game's own draws lay out.
    Random& effectsRandom() { return effectsRandomValue; }
    Log& log() { return logValue; }
    TaskQueue& tasks() { return taskQueue; }
    Scene& scene() { return *sceneValue; }
    SequenceRunner& sequences() { return sequenceRunner; }
    TweenEngine& tweens() { return tweenEngine; }
    KeyValueStore& prefs() { return *prefsValue; }
    // Component types that level data can name, and the templates loaded from it.
    TypeRegistry& types() { return *typeRegistry; }
    PrefabLibrary& prefabs() { return *prefabLibrary; }
    const EngineOptions& options() const { return opts; }
    const std::string& dataFolder() const { return dataFolderPath; }
    const std::string& resourceFolder() const { return resourceFolderPath; }
    const std::string& assetFolder() const { return assetFolderPath; }
    bool headless() const { return opts.headless; }

    // Wall clock for calendar days; tests replace it.
    std::function<std::chrono::system_clock::time_point()> clock = [] {
        return std::chrono::system_clock::now();
    };

    // Frames per second the loop aims for; -1 means as fast as the display allows.
    int targetFrameRate = -1;
    // False skips the systems' Render hooks: a headless run that nobody looks at costs only its logic.
    // Nothing in the game's state depends on drawing, so a run plays the same either way.
    bool drawFrames = true;

    template <class T, class... A>
    T& AddSystem(A&&... args) {
        auto sys = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *sys;
        systems.push_back({&typeid(T), std::move(sys)});
        missing.clear();
        return ref;
    }
    // The system of type T, or else the first that derives from T; null when none does. Main thread only.
    // The usual case compares addresses (one type has one type_info in the program), as monsters and rooms
    // ask every frame; names and bases are tried after that, and a miss is remembered until a system is added.
    template <class T>
    T* GetSystem() const {
        const std::type_info* want = &typeid(T);
        for (const auto& s : systems)
            if (s.type == want) return static_cast<T*>(s.system.get());
        if (std::find(missing.begin(), missing.end(), want) != missing.end()) return nullptr;
        for (const auto& s : systems)
            if (*s.type == *want) return static_cast<T*>(s.system.get());
        for (const auto& s : systems)
            if (auto* t = dynamic_cast<T*>(s.system.get())) return t;
        missing.push_back(want);
        return nullptr;
    }

    // Runs one frame that took `unscaledSeconds` of real time.
    void Frame(float unscaledSeconds);
    // Sends OnApplicationPause to every live component (the app lost focus or went to the background).
    void SetPaused(bool paused);
    bool paused() const { return pausedFlag; }
    void Quit() { quitRequested = true; }
    bool quitting() const { return quitRequested; }
    // Sends OnApplicationQuit and writes what must be written.
    void Shutdown();
    int fixedStepsLastFrame() const { return fixedSteps; }
    // A digest of the game's state, for checking that a seeded run repeats frame for frame: the frame count,
    // the time and its scale, the dice, every object (name, activity, layer, transform) with its components
    // (enabled flags and level-data fields), the live tweens and the systems' state (bodies). It walks the
    // whole scene: compute it when asked, not every frame.
    std::uint64_t StateHash() const;

private:
    template <class Fn>
    void ForEachSystem(Fn fn);
    // The settings file: handed to the writer's thread in a frame; `wait`, on disk before it returns.
    void FlushPrefs(bool wait);
    struct SystemEntry {
        const std::type_info* type;
        std::unique_ptr<EngineSystem> system;
    };

    EngineOptions opts;
    Log logValue;
    Time timeValue;
    Random randomValue;
    Random effectsRandomValue;
    TaskQueue taskQueue;
    std::string dataFolderPath, resourceFolderPath, assetFolderPath;
    std::unique_ptr<KeyValueStore> prefsValue;
    std::unique_ptr<TypeRegistry> typeRegistry;
    std::unique_ptr<PrefabLibrary> prefabLibrary;
    SequenceRunner sequenceRunner;
    TweenEngine tweenEngine;
    std::vector<SystemEntry> systems;
    mutable std::vector<const std::type_info*> missing;  // looked for and not there, since the last added
    std::unique_ptr<Scene> sceneValue;
    double fixedAccumulator = 0;
    int fixedSteps = 0;
    bool quitRequested = false, pausedFlag = false, shutDown = false;
};

}  // namespace sh
