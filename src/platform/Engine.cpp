#include "platform/Engine.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/Files.h"
#include "platform/KeyValueStore.h"
#include "platform/PlatformTypes.h"
#include "platform/PrefabLibrary.h"
#include "platform/Scene.h"
#include "platform/TypeRegistry.h"

#ifndef STILLHOUSE_DEFAULT_DATA_DIR
#define STILLHOUSE_DEFAULT_DATA_DIR "data"
#endif
#ifndef STILLHOUSE_DEFAULT_ASSET_DIR
#define STILLHOUSE_DEFAULT_ASSET_DIR "assets"
#endif

namespace sh {

namespace {
std::string FirstOf(const std::string& given, const char* envName, const std::string& fallback) {
    if (!given.empty()) return given;
    if (const char* env = std::getenv(envName); env && *env) return env;
    return fallback;
}

std::string PrefFolder() {
    char* p = SDL_GetPrefPath("Stillhouse", "Stillhouse");
    if (!p) return "./stillhouse-data";
    std::string s = p;
    SDL_free(p);
    if (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}
}  // namespace

Engine::Engine(EngineOptions options)
    : opts(std::move(options)), randomValue(opts.seed), sequenceRunner(*this), tweenEngine(timeValue) {
    logValue.SetEcho(opts.echoLog);
    dataFolderPath = FirstOf(opts.dataDir, "STILLHOUSE_DATA_DIR", "");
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
}

Engine::~Engine() {
    Shutdown();
    // The scene goes first: components leave the systems (physics, sound) while they still exist.
    sceneValue->Clear();
    sceneValue.reset();
    while (!systems.empty()) systems.pop_back();
    prefsValue->Flush();
}

void Engine::Shutdown() {
    if (shutDown) return;
    shutDown = true;
    for (auto* c : sceneValue->FindObjectsOfType<Component>(false))
        if (c->isActiveAndEnabled()) c->OnApplicationQuit();
    prefsValue->Flush();
}

template <class Fn>
void Engine::ForEachSystem(Fn fn) {
    // By index: a hook may add a system (a cache made on first use); it joins from the next hook on.
    for (std::size_t i = 0; i < systems.size(); ++i) fn(*systems[i].system);
}

void Engine::SetPaused(bool value) {
    if (pausedFlag == value) return;
    pausedFlag = value;
    for (auto* c : sceneValue->FindObjectsOfType<Component>(false))
        if (c->isActiveAndEnabled()) c->OnApplicationPause(value);
    ForEachSystem([&](EngineSystem& sys) { sys.OnApplicationPause(value); });
    if (value) prefsValue->Flush();
}

namespace {
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    void Bytes(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof v);
    }
    void Object(const GameObject& o) {
        Bytes(o.name.data(), o.name.size());
        Value(o.activeSelf());
        Value(o.layer);
        Vector3 p = o.transform().localPosition(), r = o.transform().localEulerAngles(),
                s = o.transform().localScale();
        Value(p);
        Value(r);
        Value(s);
        Value(o.components().size());
        for (const auto& c : o.children()) Object(*c);
    }
};
}  // namespace

std::uint64_t Engine::StateHash() const {
    Hasher h;
    h.Value(timeValue.frameCount());
    h.Value(timeValue.time());
    Random dice = randomValue;  // a copy: hashing must not consume draws
    h.Value(dice.NextU64());
    for (const auto& r : sceneValue->roots()) h.Object(*r);
    return h.h;
}

void Engine::Frame(float unscaledSeconds) {
    timeValue.BeginFrame(unscaledSeconds);
    taskQueue.RunPending();
    ForEachSystem([&](EngineSystem& sys) { sys.PollInput(); });

    sceneValue->RunStarts();
    fixedAccumulator += timeValue.deltaTime();
    fixedSteps = 0;
    constexpr int kMaxStepsPerFrame = 5;
    const float step = Time::kFixedDeltaTime;
    while (fixedAccumulator >= step - 1e-6 && fixedSteps < kMaxStepsPerFrame) {
        timeValue.SetInFixedStep(true);
        sceneValue->RunFixedUpdate();
        ForEachSystem([&](EngineSystem& sys) { sys.FixedStep(step); });
        timeValue.SetInFixedStep(false);
        fixedAccumulator -= step;
        ++fixedSteps;
    }
    if (fixedSteps == kMaxStepsPerFrame && fixedAccumulator > step) fixedAccumulator = step;

    sceneValue->RunStarts();
    sceneValue->RunUpdate();
    sequenceRunner.Tick();
    tweenEngine.Update();
    sceneValue->RunLateUpdate();
    ForEachSystem([&](EngineSystem& sys) { sys.FrameUpdate(); });
    if (drawFrames) ForEachSystem([&](EngineSystem& sys) { sys.Render(); });
    prefsValue->Flush();
    sceneValue->FlushDestroys();
    ForEachSystem([&](EngineSystem& sys) { sys.EndFrame(); });
}

}  // namespace sh
