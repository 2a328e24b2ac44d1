/*
 * Builds the engine's services and drives them frame by frame. Frame takes input first, then runs
 * fixed steps from an accumulator, then updates, sequences, tweens and late updates, then drawing,
 * and removes destroyed objects near the end. Shutdown sends the quit callbacks and writes the
 * settings once; the destructor calls it before taking down the scene and then the systems.
 * StateHash condenses the simulation state into one number, so that two runs can be compared.
 */
#include "platform/Engine.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Files.h"
#include "platform/KeyValueStore.h"
#include "platform/LineWriter.h"
#include "platform/PlatformTypes.h"
#include "platform/PrefabLibrary.h"
#include "platform/Scene.h"
#include "platform/StateDigest.h"
#include "platform/TypeRegistry.h"

#ifndef STILLHOUSE_DEFAULT_DATA_DIR
#define STILLHOUSE_DEFAULT_DATA_DIR "data"
#endif
#ifndef STILLHOUSE_DEFAULT_ASSET_DIR
#define STILLHOUSE_DEFAULT_ASSET_DIR "assets"
#endif

namespace sh {

namespace {
// The explicit option wins over the environment, and the environment over the fallback. A variable
// that is set but empty counts as not set.
std::string FirstOf(const std::string& given, const char* envName, const std::string& fallback) {
    if (!given.empty()) return given;
    if (const char* env = std::getenv(envName); env && *env) return env;
    return fallback;
}

// SDL allocates the path, so it is copied and released with SDL_free. SDL ends it with a
// separator, which is dropped here.
std::string PrefFolder() {
    char* p = SDL_GetPrefPath("Stillhouse", "Stillhouse");
    if (!p) return "./stillhouse-data";
    std::string s = p;
    SDL_free(p);
    if (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}
}  // namespace

// The second generator's seed is derived from the first: the two streams differ, yet both repeat
// for the same seed.
Engine::Engine(EngineOptions options)
    : opts(std::move(options)),
      randomValue(opts.seed),
      effectsRandomValue(opts.seed ^ 0x9e3779b97f4a7c15ull),
      sequenceRunner(*this),
      tweenEngine(timeValue) {
    logValue.SetEcho(opts.echoLog);
    dataFolderPath = FirstOf(opts.dataDir, "STILLHOUSE_DATA_DIR", "");
    // Asked for only when neither option nor environment names a folder, because SDL_GetPrefPath
    // also creates the one it returns.
    if (dataFolderPath.empty()) dataFolderPath = PrefFolder();
    if (!Files::CreateDirectories(dataFolderPath))
        logValue.Error("cannot create the data folder " + dataFolderPath + "; nothing will be saved");
    resourceFolderPath = FirstOf(opts.resourceDir, "STILLHOUSE_RESOURCES", STILLHOUSE_DEFAULT_DATA_DIR);
    assetFolderPath = FirstOf(opts.assetDir, "STILLHOUSE_ASSETS", STILLHOUSE_DEFAULT_ASSET_DIR);
    prefsValue = std::make_unique<KeyValueStore>(Files::Join(dataFolderPath, "prefs.json"), logValue);
    typeRegistry = std::make_unique<TypeRegistry>();
    RegisterPlatformTypes(*typeRegistry);
    prefabLibrary = std::make_unique<PrefabLibrary>(*typeRegistry, logValue);
    sceneValue = std::make_unique<Scene>(*this);
    // Settings and event logs go to the disk on this thread; the first system, so every engine has one.
    AddSystem<LineWriter>(*this);
}

// Without `wait` the settings are handed to the background writer and the frame goes on; with it,
// or with no writer, they are written on this thread before the call returns.
void Engine::FlushPrefs(bool wait) {
    LineWriter* writer = GetSystem<LineWriter>();
    if (writer && !wait) {
        prefsValue->FlushInBackground(*writer);
        return;
    }
    // What the writer still holds goes first, so that an older copy never lands over this one.
    if (writer) writer->WaitAll();
    prefsValue->Flush();
}

Engine::~Engine() {
    Shutdown();
    // The scene goes first: components leave the systems (physics, sound) while they still exist.
    sceneValue->Clear();
    sceneValue.reset();
    while (!systems.empty()) systems.pop_back();
    // Written directly, since the writer went with the other systems; this catches settings
    // changed while the scene and systems were taken down.
    prefsValue->Flush();
}

// Runs once, however often it is called. The quit callbacks come before the flush so that settings
// they change are still written.
void Engine::Shutdown() {
    if (shutDown) return;
    shutDown = true;
    for (auto* c : sceneValue->FindObjectsOfType<Component>(false))
        if (c->isActiveAndEnabled()) c->Guarded("OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    FlushPrefs(true);
}

template <class Fn>
void Engine::ForEachSystem(Fn fn) {
    // By index: a hook may add a system (a cache made on first use); it joins from the next hook on.
    for (std::size_t i = 0; i < systems.size(); ++i) fn(*systems[i].system);
}

// Components hear of it before the systems. Pausing waits for the settings to be written, as a
// mobile system may end an app in the background without further notice.
void Engine::SetPaused(bool value) {
    if (pausedFlag == value) return;
    pausedFlag = value;
    for (auto* c : sceneValue->FindObjectsOfType<Component>(false))
        if (c->isActiveAndEnabled()) c->Guarded("OnApplicationPause", [&] { c->OnApplicationPause(value); });
    ForEachSystem([&](EngineSystem& sys) { sys.OnApplicationPause(value); });
    if (value) FlushPrefs(true);
}

namespace {
// Walks from the component's own type up through its bases, so inherited fields count too; a field
// without a digest function is left out.
void DigestFields(const Component& c, const ComponentType& type, StateDigest& d) {
    for (const ComponentType* t = &type; t; t = t->base)
        for (const FieldDesc& f : t->fields)
            if (f.digest) f.digest(c, d);
}

// Goes depth first, parent before children. The component and child counts are digested as well,
// so that the same values arranged in a different tree give a different sequence.
void DigestObject(const GameObject& o, const TypeRegistry& types, StateDigest& d) {
    d.Text(o.name);
    d.Value(o.activeSelf());
    d.Value(o.alive());
    d.Value(o.layer);
    d.Value(o.transform().localPosition());
    d.Value(o.transform().localEulerAngles());
    d.Value(o.transform().localScale());
    d.Value(o.components().size());
    for (const auto& c : o.components()) {
        const Component& component = *c;
        d.Value(component.enabled());
        d.Value(component.alive());
        if (const ComponentType* type = types.FindByIndex(typeid(component))) {
            d.Text(type->name);
            DigestFields(component, *type, d);
        }
    }
    d.Value(o.children().size());
    for (const auto& child : o.children()) DigestObject(*child, types, d);
}
}  // namespace

std::uint64_t Engine::StateHash() const {
    StateDigest d;
    d.Value(timeValue.frameCount());
    d.Value(timeValue.time());
    d.Value(timeValue.timeScale());
    Random dice = randomValue;  // a copy: hashing must not consume draws
    // The next draw stands in for the generator's state.
    d.Value(dice.NextU64());
    d.Value(sceneValue->roots().size());
    for (const auto& r : sceneValue->roots()) DigestObject(*r, *typeRegistry, d);
    tweenEngine.Digest(d);
    for (const auto& s : systems) s.system->Digest(d);
    return d.value();
}

void Engine::Frame(float unscaledSeconds) {
    timeValue.BeginFrame(unscaledSeconds);
    taskQueue.RunPending();
    ForEachSystem([&](EngineSystem& sys) { sys.PollInput(); });

    // Start must come before a component's first FixedUpdate. The second call, after the steps,
    // does the same before Update for components that appeared during them.
    sceneValue->RunStarts();
    fixedAccumulator += timeValue.deltaTime();
    fixedSteps = 0;
    // Enough steps for the longest frame at normal speed, and as many more as the time scale asks (fast
    // motion) up to kMaxKeptUpTimeScale: beyond it the game slows down rather than spiral.
    constexpr int kMaxStepsPerFrame = 5;
    constexpr float kMaxKeptUpTimeScale = 4;
    // Time scale 1 or less allows 5 steps, 2 allows 10, and 4 or more allows 20. The small
    // subtraction keeps rounding noise from adding a step: 5.0001 still gives 5.
    const int maxSteps = static_cast<int>(
        std::ceil(kMaxStepsPerFrame * std::clamp(timeValue.timeScale(), 1.f, kMaxKeptUpTimeScale) - 1e-3f));
    const float step = Time::kFixedDeltaTime;
    // The tolerance lets a step run when rounding leaves the accumulator a hair short of it; the
    // tiny negative remainder carries over to the next frame.
    while (fixedAccumulator >= step - 1e-6 && fixedSteps < maxSteps) {
        timeValue.SetInFixedStep(true);
        sceneValue->RunFixedUpdate();
        ForEachSystem([&](EngineSystem& sys) { sys.FixedStep(step); });
        timeValue.SetInFixedStep(false);
        fixedAccumulator -= step;
        ++fixedSteps;
    }
    // When the limit was hit, at most one step of backlog is kept. With 8 steps due and 5 allowed,
    // 3 remain, 1 is carried over and 2 are dropped, so a slow frame can't burden every later one.
    if (fixedSteps == maxSteps && fixedAccumulator > step) fixedAccumulator = step;

    sceneValue->RunStarts();
    sceneValue->RunUpdate();
    sequenceRunner.Tick();
    tweenEngine.Update();
    sceneValue->RunLateUpdate();
    ForEachSystem([&](EngineSystem& sys) { sys.FrameUpdate(); });
    if (drawFrames) ForEachSystem([&](EngineSystem& sys) { sys.Render(); });
    FlushPrefs(false);
    // Comes after drawing, so OnDisable and OnDestroy of destroyed components run here. Settings
    // they change miss this frame's flush and go out with the next one.
    sceneValue->FlushDestroys();
    ForEachSystem([&](EngineSystem& sys) { sys.EndFrame(); });
}

}  // namespace sh
