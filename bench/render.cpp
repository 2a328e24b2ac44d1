// A lit room (about 300 sprites, 15 lights, 20 texts) drawn offscreen with the software renderer, against
// the bare primitives it boils down to: one SDL_RenderCopy per visible sprite from a texture already at
// its drawn size, the light map's clear / add / multiply loops, and one copy per text texture.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "BareLights.h"
#include "demo/RenderDemo.h"
#include "platform/Camera.h"
#include "platform/Display.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Light2D.h"
#include "platform/LightMap.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextCache.h"

namespace sh {
namespace {

struct Room {
    std::string dir;
    std::unique_ptr<Engine> engine;
    Display* display = nullptr;
    Renderer* renderer = nullptr;

    Room(int w, int h) {
        dir = (std::filesystem::temp_directory_path() / ("stillhouse-bench-render-" + std::to_string(w)))
                  .string();
        std::filesystem::create_directories(dir);
        EngineOptions o;
        o.headless = true;
        o.dataDir = dir;
        o.assetDir = dir;
        o.echoLog = false;
        engine = std::make_unique<Engine>(o);
        DisplayOptions d;
        d.headless = true;
        d.width = w;
        d.height = h;
        display = &engine->AddSystem<Display>(*engine, d);
        renderer = &engine->AddSystem<Renderer>(*engine, *display);
        BuildRenderDemo(*engine, {300, 15, 20});
        // The bare list below holds the sprites only, so the floating dust stays out of both.
        if (GameObject* dust = engine->scene().Find("Dust")) dust->SetActive(false);
        for (int i = 0; i < 10; ++i) engine->Frame(1.f / 60.f);
    }
    ~Room() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// The same frame as plain SDL calls and light-map loops, prepared once.
struct Bare {
    struct Copy {
        SDL_Texture* texture;
        SDL_Rect dst;
        SDL_Color mod;
    };
    std::vector<Copy> copies, texts;
    std::vector<SDL_Texture*> owned;
    std::vector<RadialLight> radial;
    std::vector<ShapedLight> shaped;
    Color ambient;
    LightMap map;
    int sprites = 0;

    explicit Bare(Room& room) {
        Renderer& r = *room.renderer;
        SDL_Renderer* sdl = r.sdl();
        Camera* cam = r.mainCamera();
        const int w = r.pixelWidth(), h = r.pixelHeight();
        const float k = r.screenPixelsPerUnit();
        const Vector2 c = cam->transform().position().xy();
        auto toScreen = [&](Vector2 p) {
            return Vector2{w * 0.5f + (p.x - c.x) * k, h * 0.5f - (p.y - c.y) * k};
        };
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
        SDL_Surface* atlas = r.atlas().surface();
        for (const Item& it : items) {
            const SpriteFrame* f = it.s->frame();
            if (!f) continue;
            const Vector3 scale = it.s->transform().lossyScale();
            const Vector2 p = toScreen(it.s->transform().position().xy());
            const float sw = f->w * k / f->pixelsPerUnit * scale.x,
                        sh = f->h * k / f->pixelsPerUnit * scale.y;
            SDL_Rect dst{static_cast<int>(std::lround(p.x - f->pivot.x * sw)),
                         static_cast<int>(std::lround(p.y - (1 - f->pivot.y) * sh)),
                         static_cast<int>(std::lround(sw)), static_cast<int>(std::lround(sh))};
            if (dst.x >= w || dst.y >= h || dst.x + dst.w <= 0 || dst.y + dst.h <= 0) continue;
            SDL_Surface* sized =
                SDL_CreateRGBSurfaceWithFormat(0, dst.w, dst.h, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_Rect src{f->x, f->y, f->w, f->h};
            SDL_SetSurfaceBlendMode(atlas, SDL_BLENDMODE_NONE);
            SDL_SoftStretchLinear(atlas, &src, sized, nullptr);
            SDL_SetSurfaceBlendMode(atlas, SDL_BLENDMODE_BLEND);
            SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, sized);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(sized);
            owned.push_back(t);
            copies.push_back({t, dst, {255, 255, 255, 255}});
            ++sprites;
        }
        CollectBareLights(*room.engine, r, ambient, radial, shaped);
        map.Resize(w, h, 2);
        // Texts: one copy per label texture the frame drew (rasterised once, as the cache does).
        const float scale = h / 1080.f;
        for (int i = 0; i < 20; ++i) {
            TextRequest t;
            t.markup = i == 0 ? "Need a <color=green>Key</color>!"
                              : "<b>Room " + std::to_string(i) + "</b> <i>quiet</i>";
            t.base.size = (i == 0 ? 44.f : 26.f) * scale;
            const TextTexture& tex = r.texts().Get(t);
            texts.push_back(
                {tex.texture, {20 + 10 * i, 40 + 20 * (i % 8), tex.w, tex.h}, {255, 255, 255, 180}});
        }
    }
    ~Bare() {
        for (SDL_Texture* t : owned) SDL_DestroyTexture(t);
    }

    void Draw(SDL_Renderer* sdl, SDL_Surface* target) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (const Copy& c : copies) {
            SDL_SetTextureColorMod(c.texture, c.mod.r, c.mod.g, c.mod.b);
            SDL_SetTextureAlphaMod(c.texture, c.mod.a);
            SDL_RenderCopy(sdl, c.texture, nullptr, &c.dst);
        }
        SDL_RenderFlush(sdl);
        map.Clear(ambient);
        for (const auto& l : radial) map.Add(l);
        for (const auto& l : shaped) map.Add(l);
        map.Multiply(static_cast<std::uint32_t*>(target->pixels), target->pitch, target->w, target->h,
                     target->format->Rshift, target->format->Gshift, target->format->Bshift);
        for (const Copy& c : texts) {
            SDL_SetTextureAlphaMod(c.texture, c.mod.a);
            SDL_RenderCopy(sdl, c.texture, nullptr, &c.dst);
        }
        SDL_RenderPresent(sdl);
    }
};

// Both versions are timed frame by frame in alternation, so that they share the machine's state.
void LitRoom(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Room room(w, h);
    Bare bare(room);
    std::vector<double> ours, raw;
    for (auto _ : state) {
        // Alternate which goes first, so neither always inherits the other's cache state.
        const bool oursFirst = (ours.size() & 1) == 0;
        double t0 = Now();
        if (oursFirst)
            room.renderer->Render();
        else
            bare.Draw(room.renderer->sdl(), room.display->offscreenSurface());
        double t1 = Now();
        if (oursFirst)
            bare.Draw(room.renderer->sdl(), room.display->offscreenSurface());
        else
            room.renderer->Render();
        double t2 = Now();
        ours.push_back(oursFirst ? t1 - t0 : t2 - t1);
        raw.push_back(oursFirst ? t2 - t1 : t1 - t0);
    }
    const double mo = Median(ours), mr = Median(raw);
    state.counters["renderer_ms"] = mo * 1e3;
    state.counters["bare_ms"] = mr * 1e3;
    state.counters["ratio"] = mr > 0 ? mo / mr : 0;
    state.counters["sprites_drawn"] = room.renderer->stats().itemsDrawn;
    state.counters["bare_sprites"] = bare.sprites;
    state.counters["lights"] = room.renderer->stats().lights;
}
BENCHMARK(LitRoom)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The light pass alone (clear, 15 lights, multiply) on the CPU light map.
void LightPass(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Room room(w, h);
    Bare bare(room);
    SDL_Surface* target = room.display->offscreenSurface();
    for (auto _ : state) {
        bare.map.Clear(bare.ambient);
        for (const auto& l : bare.radial) bare.map.Add(l);
        for (const auto& l : bare.shaped) bare.map.Add(l);
        bare.map.Multiply(static_cast<std::uint32_t*>(target->pixels), target->pitch, target->w, target->h,
                          target->format->Rshift, target->format->Gshift, target->format->Bshift);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(LightPass)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sh
