// A lit room (about 300 sprites, 15 lights, 20 texts) drawn offscreen with the software renderer, against
// the bare primitives it boils down to: one SDL_RenderCopy per visible sprite from a texture already at
// its drawn size, the light map's clear / add / multiply loops, and one copy per text texture. Also the
// room with a figure's glowing eyes behind another figure.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "DrawBench.h"
#include "demo/RenderDemo.h"
#include "platform/Camera.h"
#include "platform/Display.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Light2D.h"
#include "platform/LightMap.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/SortingGroup.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextCache.h"

namespace sh {
namespace {

// A second figure standing 0.4 behind the demo room's own, as one sorting group whose two glowing eyes
// (unlit) lie where the front figure covers them.
void AddWatcherBehindTheFigure(Engine& engine) {
    Scene& scene = engine.scene();
    GameObject* watcher = scene.CreateGameObject("Watcher", &scene.Find("RenderDemoRoom")->transform());
    watcher->transform().SetLocalPosition({0.9f, -2.6f, 0});
    watcher->AddComponent<SortingGroup>();
    watcher->AddComponent<SpriteRenderer>("demo_figure");
    for (float x : {-0.3f, -0.05f}) {
        GameObject* eye = scene.CreateGameObject("Eye", &watcher->transform());
        eye->transform().SetLocalPosition({x, 1.5f, 0});
        eye->transform().SetLocalScale({3, 2, 1});
        auto* glow = eye->AddComponent<SpriteRenderer>("demo_dust");
        glow->sortingOrder = 1;
        glow->lit = false;
    }
}

// The demo room, drawn at w x h.
struct Room : bench::DrawBench {
    Room(int w, int h, bool watcher = false) : DrawBench("render", w, h, true) {
        BuildRenderDemo(*engine, {300, 15, 20});
        if (watcher) AddWatcherBehindTheFigure(*engine);
        // The bare list below holds the sprites only, so the floating dust stays out of both.
        if (GameObject* dust = engine->scene().Find("Dust")) dust->SetActive(false);
        Frames(10);
    }
};

// The same frame as plain SDL calls and light-map loops, prepared once.
struct Bare : bench::BareDraw {
    int sprites = 0;

    explicit Bare(Room& room) {
        Renderer& r = *room.renderer;
        struct Item {
            SpriteRenderer* s;
            SortKey key;
            int seq;
        };
        std::vector<Item> items;
        int seq = 0;
        for (SpriteRenderer* s : room.engine->scene().FindObjectsOfType<SpriteRenderer>()) {
            const Vector3 p = s->transform().position();
            items.push_back({s, {s->sortingLayer, s->sortingOrder, p.z, p.y}, seq++});
        }
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            if (a.key.order != b.key.order) return a.key.order < b.key.order;
            if (a.key.z != b.key.z) return a.key.z > b.key.z;
            return a.key.y > b.key.y;
        });
        for (const Item& it : items) {
            const SpriteFrame* f = it.s->frame();
            if (!f) continue;
            const Vector3 scale = it.s->transform().lossyScale();
            if (AddSpriteAt(r, *f, it.s->transform().position().xy(), {scale.x, scale.y},
                            {255, 255, 255, 255}, true))
                ++sprites;
        }
        AddLights(*room.engine, r);
        // Texts: one copy per label texture the frame drew (rasterised once, as the cache does).
        const float scale = r.pixelHeight() / 1080.f;
        for (int i = 0; i < 20; ++i) {
            TextRequest t;
            t.markup = i == 0 ? "Need a <color=green>Key</color>!"
                              : "<b>Room " + std::to_string(i) + "</b> <i>quiet</i>";
            t.base.size = (i == 0 ? 44.f : 26.f) * scale;
            const TextTexture& tex = r.texts().Get(t);
            copies.push_back(
                {tex.texture, {20 + 10 * i, 40 + 20 * (i % 8), tex.w, tex.h}, {255, 255, 255, 180}, false});
        }
    }
};

void LitRoom(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Room room(w, h);
    Bare bare(room);
    room.TimeAgainst(state, bare);
    state.counters["sprites_drawn"] = room.renderer->stats().itemsDrawn;
    state.counters["bare_sprites"] = bare.sprites;
    state.counters["lights"] = room.renderer->stats().lights;
}
BENCHMARK(LitRoom)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same room with a watcher behind the figure: its eyes are drawn among the lit sprites and kept out of
// the light where they show. The bare frame draws the same sprites once each.
void LitRoomEyesBehind(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Room room(w, h, true);
    Bare bare(room);
    room.TimeAgainst(state, bare);
    state.counters["sprites_drawn"] = room.renderer->stats().itemsDrawn;
    state.counters["bare_sprites"] = bare.sprites;
}
BENCHMARK(LitRoomEyesBehind)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The light pass alone (clear, 15 lights, multiply) on the CPU light map.
void LightPass(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Room room(w, h);
    Bare bare(room);
    SDL_Surface* target = room.display->offscreenSurface();
    for (auto _ : state) {
        bare.LightPass(target);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(LightPass)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sh
