#pragma once
// A headless engine with an offscreen display, the renderer and a tiny atlas written into a temporary
// folder: frames of 10 x 10 px at 10 px per unit, so one unit is 10 screen px when the camera shows 9
// units of height on a 90 px tall screen.
#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "platform/Camera.h"
#include "platform/Display.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "support/TestEngine.h"

namespace sh::test {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
inline void PrintTo(const Rgb& c, std::ostream* os) {
    *os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline void WriteFixtureAtlas(const std::string& folder) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0);
    auto fill = [&](int x, int y, int w, int h, Uint32 argb) {
        SDL_Rect r{x, y, w, h};
        SDL_FillRect(s, &r, argb);
    };
    fill(0, 0, 10, 10, 0xFFFFFFFF);   // white
    fill(10, 0, 10, 10, 0xFFFF0000);  // red
    fill(20, 0, 5, 10, 0xFFFF0000);   // halves: red left ...
    fill(25, 0, 5, 10, 0xFF00FF00);   // ... green right
    fill(30, 0, 10, 5, 0xFFFF0000);   // quarters: red top ...
    fill(30, 5, 10, 5, 0xFF0000FF);   // ... blue bottom
    fill(40, 0, 10, 10, 0xFFFFFFFF);  // corner (pivot bottom-left)
    IMG_SavePNG(s, (folder + "/atlas.png").c_str());
    SDL_FreeSurface(s);
    std::ofstream(folder + "/atlas.json") << R"({"frames": [
        {"name": "white",    "x": 0,  "y": 0, "w": 10, "h": 10, "pivotX": 0.5, "pivotY": 0.5, "pixelsPerUnit": 10},
        {"name": "red",      "x": 10, "y": 0, "w": 10, "h": 10, "pivotX": 0.5, "pivotY": 0.5, "pixelsPerUnit": 10},
        {"name": "halves",   "x": 20, "y": 0, "w": 10, "h": 10, "pivotX": 0.5, "pivotY": 0.5, "pixelsPerUnit": 10},
        {"name": "quarters", "x": 30, "y": 0, "w": 10, "h": 10, "pivotX": 0.5, "pivotY": 0.5, "pixelsPerUnit": 10},
        {"name": "corner",   "x": 40, "y": 0, "w": 10, "h": 10, "pivotX": 0,   "pivotY": 0,   "pixelsPerUnit": 10}
    ]})";
}

struct RenderWorld {
    TempDir dir;
    std::unique_ptr<Engine> engine;
    Display* display = nullptr;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;

    // A w x h px screen; the camera's half height makes 10 px per world unit.
    explicit RenderWorld(int w = 160, int h = 90) {
        WriteFixtureAtlas(dir.path);
        EngineOptions o;
        o.headless = true;
        o.dataDir = dir.path;
        o.assetDir = dir.path;
        o.echoLog = false;
        engine = std::make_unique<Engine>(o);
        renderer = &AddOffscreenRenderer(*engine, w, h);
        display = engine->GetSystem<Display>();
        GameObject* cam = engine->scene().CreateGameObject("Main Camera");
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = h / 20.f;
        camera->backgroundColor = Color::Black();
    }

    SpriteRenderer* AddSprite(const std::string& sprite, Vector3 position, int order = 0) {
        GameObject* o = engine->scene().CreateGameObject(sprite);
        o->transform().SetPosition(position);
        auto* s = o->AddComponent<SpriteRenderer>(sprite);
        s->sortingOrder = order;
        return s;
    }

    void Frame() { engine->Frame(1.f / 60.f); }

    Rgb Pixel(int x, int y) const {
        SDL_Surface* s = display->offscreenSurface();
        Uint32 p = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        Uint8 r, g, b;
        SDL_GetRGB(p, s->format, &r, &g, &b);
        return {r, g, b};
    }
    int Brightness(int x, int y) const {
        Rgb p = Pixel(x, y);
        return p.r + p.g + p.b;
    }
};

inline constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0},
    kBlue{0, 0, 255};

}  // namespace sh::test
