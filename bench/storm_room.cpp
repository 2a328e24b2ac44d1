// A hall in a storm: rain at two windows, four wall lamps flickering and the fireplace burning, built from
// the shipped pieces and drawn at 1280 x 720 with the software renderer, against the bare primitives of the
// same draw list (one SDL copy per sprite from a texture already at its drawn size, one fill per particle,
// the light map's clear / add / multiply loops). Also the frame's logic alone, without drawing.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DrawBench.h"
#include "platform/Camera.h"
#include "platform/Display.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Light2D.h"
#include "platform/LightMap.h"
#include "platform/ParticleEmitter.h"
#include "platform/PrefabLibrary.h"
#include "platform/RenderList.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "rooms/Room.h"
#include "run/GameBootstrap.h"

namespace sh {
namespace {

const char* kStormHall = R"({"version": 1, "root": {"name": "StormHall",
  "components": [{"type": "Room", "furnitureItems": ["Fire"], "lightBulbs": ["L1", "L2", "L3", "L4"]}],
  "children": [
    {"name": "Shell", "prefab": "pieces/room_shell"},
    {"name": "W1", "prefab": "pieces/window", "position": [-4.5, 1.1]},
    {"name": "W2", "prefab": "pieces/window", "position": [3.0, 1.1]},
    {"name": "L1", "prefab": "pieces/lamp_wall", "position": [-7.0, 1.0]},
    {"name": "L2", "prefab": "pieces/lamp_wall", "position": [-1.5, 1.0]},
    {"name": "L3", "prefab": "pieces/lamp_wall", "position": [1.0, 1.0]},
    {"name": "L4", "prefab": "pieces/lamp_wall", "position": [6.5, 1.0]},
    {"name": "Fire", "prefab": "pieces/fireplace", "position": [-0.2, -2.25]}]}})";

struct StormHall : bench::DrawBench {
    Room* room = nullptr;

    StormHall(int w, int h) : DrawBench("storm", w, h, false) {
        AddGameSystems(*engine);
        sh::DataErrors errors;
        LoadLevelData(*engine, errors);
        engine->prefabs().AddTemplate("bench/storm_hall", "storm_hall.json", kStormHall, errors);
        engine->prefabs().Resolve(errors);
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", sh::FormatDataError(e).c_str());
        GameObject* cam = engine->scene().CreateGameObject("Camera");
        cam->AddComponent<Camera>();
        cam->transform().SetPosition({0, 0, -10});
        GameObject* ambient = engine->scene().CreateGameObject("Global");
        Light2D* g = ambient->AddComponent<Light2D>();
        g->kind = LightKind::Global;
        g->color = {0.25f, 0.27f, 0.35f, 1};
        room = engine->scene().Instantiate(engine->prefabs().Get("bench/storm_hall"))->GetComponent<Room>();
        room->ImportData(nullptr);
        Frames(10);
        room->LightFlashing(1 << 20, 0.12f, 0.3f);
        Frames(60);
    }
};

// The hall's draw list replayed as plain SDL calls and light-map loops, prepared once.
struct BareStorm : bench::BareDraw {
    int sprites = 0;

    explicit BareStorm(StormHall& hall) {
        Renderer& r = *hall.renderer;
        const float k = r.screenPixelsPerUnit();
        RenderList list;
        for (SpriteRenderer* s : hall.engine->scene().FindObjectsOfType<SpriteRenderer>()) s->Draw(list);
        for (ParticleEmitter* p : hall.engine->scene().FindObjectsOfType<ParticleEmitter>()) p->Draw(list);
        std::vector<const SpriteDraw*> order;
        for (const SpriteDraw& s : list.sprites) order.push_back(&s);
        std::stable_sort(order.begin(), order.end(), [](const SpriteDraw* a, const SpriteDraw* b) {
            if (a->lit != b->lit) return a->lit;
            return a->key.order < b->key.order;
        });
        auto c8 = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255); };
        for (const SpriteDraw* s : order) {
            const SpriteFrame* f = s->frame;
            if (!f) continue;
            const SDL_Color mod{c8(s->color.r), c8(s->color.g), c8(s->color.b), c8(s->color.a)};
            if (AddSpriteAt(r, *f, {s->world.tx, s->world.ty},
                            {std::hypot(s->world.a, s->world.b), std::hypot(s->world.c, s->world.d)}, mod, s->lit))
                ++sprites;
        }
        for (const auto& rd : list.rects) {
            const Vector2 p = BareToScreen(r, rd.center);
            rects.push_back(
                {{static_cast<int>(p.x - rd.size.x * k / 2), static_cast<int>(p.y - rd.size.y * k / 2),
                  std::max(1, static_cast<int>(rd.size.x * k)), std::max(1, static_cast<int>(rd.size.y * k))},
                 {255, 255, 255, 160}});
        }
        AddLights(*hall.engine, r);
    }
};

void StormHallRender(benchmark::State& state) {
    StormHall hall(1280, 720);
    BareStorm bare(hall);
    hall.TimeAgainst(state, bare);
    state.counters["items_drawn"] = hall.renderer->stats().itemsDrawn;
    state.counters["bare_sprites"] = bare.sprites;
    state.counters["bare_particles"] = static_cast<double>(bare.rects.size());
    state.counters["lights"] = hall.renderer->stats().lights;
    int particles = 0;
    for (ParticleEmitter* p : hall.engine->scene().FindObjectsOfType<ParticleEmitter>())
        particles += p->particleCount();
    state.counters["particles"] = particles;
}
BENCHMARK(StormHallRender)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One frame of the hall's logic (rain, flickering lamps, the fire, physics and sequences) without drawing.
void StormHallLogic(benchmark::State& state) {
    StormHall hall(1280, 720);
    hall.engine->drawFrames = false;
    for (auto _ : state) hall.engine->Frame(1.f / 60.f);
}
BENCHMARK(StormHallLogic)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sh
