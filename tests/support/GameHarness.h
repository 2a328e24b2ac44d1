#pragma once
// The whole game, headless, as the program starts it, driven by input as a player drives it: keys through
// the SDL event hub, fingers and the mouse through the pointer system. The data folder outlives the engine,
// so a test can quit and start the game again on the same saves.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/Display.h"
#include "platform/Engine.h"
#include "platform/EventSystem.h"
#include "platform/KeyValueStore.h"
#include "platform/Scene.h"
#include "platform/SdlEvents.h"
#include "run/GameStartup.h"
#include "services/BridgeController.h"
#include "support/TestEngine.h"

namespace sh::test {

class GameHarness {
public:
    // Without `ads` the game runs with its ads switched off (`ignoreAds`), so that no card stops a walk.
    explicit GameHarness(std::uint64_t seed = 1, bool ads = false) : seed(seed), ads(ads) { Start(); }

    struct Options {
        std::uint64_t seed = 1;
        bool ads = false;
        bool loading = false;     // start on the loading screen, as a player at a window does
        bool ratePrompt = false;  // without it the player has rated already: no prompt stops a restart
        int width = 960, height = 540;
    };
    explicit GameHarness(const Options& o)
        : seed(o.seed),
          ads(o.ads),
          loading(o.loading),
          ratePrompt(o.ratePrompt),
          width(o.width),
          height(o.height) {
        Start();
    }

    // Quits (as closing the window does) and starts a new game process on the same data folder.
    void Restart() {
        Quit();
        Start();
    }
    void Quit() {
        if (engine) engine->Shutdown();
        engine.reset();
    }

    Engine& operator*() { return *engine; }
    Engine* operator->() { return engine.get(); }
    const std::string& startError() const { return error; }
    const std::string& dataFolder() const { return dir.path; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->Frame(1.f / 60.f);
            if (afterFrame) afterFrame();
        }
    }
    // Called after every frame the harness runs (a test's probe of the state).
    std::function<void()> afterFrame;
    void KeyDown(SDL_Scancode key) { Key(SDL_KEYDOWN, key); }
    void KeyUp(SDL_Scancode key) { Key(SDL_KEYUP, key); }
    // Holds a key for `frames` frames, then lets go.
    void HoldKey(SDL_Scancode key, int frames) {
        KeyDown(key);
        Frames(frames);
        KeyUp(key);
        Frames(1);
    }
    // A finger (or the mouse, id -1) at screen pixels.
    void Pointer(PointerKind kind, int id, Vector2 screen) {
        engine->GetSystem<EventSystem>()->InjectPointer(kind, id, screen);
    }
    // Presses the home screen's play button by key and waits out its release, after which play is on.
    void PressPlay() {
        HoldKey(SDL_SCANCODE_RETURN, 1);
        Frames(kPlayReleaseFrames);
    }
    static constexpr int kPlayReleaseFrames = 24;
    // Taps the home screen's play button (200 reference pixels below the centre of the half-size screen) and
    // waits out its release. Play rebuilds every room's monsters from the saved records, so a test that sets
    // a monster loose must do so after this.
    void TapPlay() {
        Tap({480, 370});
        Frames(kPlayReleaseFrames);
        Frames(2);
    }
    void Tap(Vector2 screen) {
        Pointer(PointerKind::Down, 0, screen);
        Frames(1);
        Pointer(PointerKind::Up, 0, screen);
        Frames(1);
    }
    template <class T>
    T* Find() const {
        return engine->scene().FindObjectOfType<T>();
    }
    bool Screenshot(const std::string& path) { return engine->GetSystem<Display>()->SaveScreenshot(path); }

private:
    void Start() {
        EngineOptions o;
        o.headless = true;
        o.dataDir = dir.path;
        o.seed = seed;
        o.echoLog = false;
        engine = std::make_unique<Engine>(o);
        if (!ratePrompt && !engine->prefs().HasKey("rate_game")) engine->prefs().SetInt("rate_game", 1);
        StartupOptions so;
        so.headless = true;
        so.width = width;  // half size keeps the software frames cheap
        so.height = height;
        so.loading = loading;
        error = StartGame(*engine, so);
        // The game root may still sleep under the loading screen.
        if (!ads)
            for (BridgeController* bridge : engine->scene().FindObjectsOfType<BridgeController>(true))
                bridge->ignoreAds = true;
    }
    void Key(Uint32 type, SDL_Scancode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = key;
        e.key.keysym.sym = SDL_GetKeyFromScancode(key);
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SdlEvents::Of(*engine).Dispatch(e);
    }

    std::uint64_t seed;
    bool ads;
    bool loading = false;
    bool ratePrompt = false;
    int width = 960, height = 540;
    TempDir dir;
    std::unique_ptr<Engine> engine;
    std::string error;
};

}  // namespace sh::test
