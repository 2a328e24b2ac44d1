// Cost of finding the pointer's target on a HUD-sized canvas (150 images in panels of 10), against the raw
// primitive: the same number of rectangle containment tests on precomputed rectangles.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "platform/Canvas.h"
#include "platform/EventSystem.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"

namespace {

// Each panel carries an image of its own besides its 10 items, so the canvas holds 15 * 11 = 165
// images, the count that the raw benchmark repeats.
constexpr int kPanels = 15, kPerPanel = 10;

struct Hud {
    Hud() : engine(Options()), events(engine.AddSystem<sh::EventSystem>(engine)) {
        sh::GameObject* root = engine.scene().CreateGameObject("Canvas");
        root->AddComponent<sh::Canvas>();
        for (int p = 0; p < kPanels; ++p) {
            sh::GameObject* panel = engine.scene().CreateGameObject("panel", &root->transform());
            panel->AddComponent<sh::RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, {100.f * p, 100},
                                                          {100, 800});
            panel->AddComponent<sh::Image>();
            for (int i = 0; i < kPerPanel; ++i) {
                sh::GameObject* o = engine.scene().CreateGameObject("item", &panel->transform());
                // With i from 0 to 9 the offset steps from 0 to 630, inside the panel's 800.
                o->AddComponent<sh::RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, {10, 70.f * i}, {80, 60});
                o->AddComponent<sh::Image>();
            }
        }
    }
    static sh::EngineOptions Options() {
        sh::EngineOptions o;
        o.headless = true;
        o.echoLog = false;
        o.dataDir = (std::filesystem::temp_directory_path() / "stillhouse-bench-ui").string();
        return o;
    }
    // Must stay declared before events: members are initialised in declaration order, and events
    // refers to a system that this engine creates.
    sh::Engine engine;
    sh::EventSystem& events;
};

void BM_RaycastHud(benchmark::State& state) {
    Hud hud;
    // A miss: every graphic is tested.
    for (auto _ : state) benchmark::DoNotOptimize(hud.events.Raycast({1900, 10}));
}
BENCHMARK(BM_RaycastHud);

void BM_RawRectTests(benchmark::State& state) {
    std::vector<sh::Rect> rects;
    // Both sides must test the same number of rectangles. The x values run from 0 to 1640 and y
    // stays at 100, so the point tested below misses them all.
    for (int i = 0; i < kPanels * (kPerPanel + 1); ++i) rects.push_back({10.f * i, 100, 80, 60});
    for (auto _ : state) {
        bool any = false;
        // The |= does not short-circuit, so the loop has no early exit, and handing the result to
        // DoNotOptimize keeps the tests from being removed.
        for (const auto& r : rects) any |= r.Contains({1900, 1070});
        benchmark::DoNotOptimize(any);
    }
}
BENCHMARK(BM_RawRectTests);

}  // namespace
