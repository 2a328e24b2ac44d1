/*
 * Builds a lit test room for the renderer out of art it paints itself. BuildRenderDemo has
 * PaintAtlas draw the frames into one image and write it with a JSON index, loads both into the
 * renderer, then creates the camera, wall, floor, furniture, lights, dust and labels. Frame names
 * tie the halves together: what is painted under a name is what the sprites, the window's glow and
 * the dust emitter ask for. The room is set up once, while the labels are drawn through a callback
 * registered with the renderer.
 */
#include "demo/RenderDemo.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Light2D.h"
#include "platform/ParticleEmitter.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextCache.h"

namespace sh {

namespace {

struct Painted {
    const char* name;
    int w, h;
    float pivotX, pivotY;
    int x = 0, y = 0;
};

// Clamping comes before scaling, so a shade multiplied past 1 cannot spill into the neighbouring
// channel's byte. Adding 0.5 rounds to nearest: 0.5 becomes 128.
Uint32 Argb(float r, float g, float b, float a = 1) {
    auto c = [](float v) { return static_cast<Uint32>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return (c(a) << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
}

// Paints the demo's frames side by side into one image and writes it with its index.
std::string PaintAtlas(const std::string& folder) {
    std::vector<Painted> frames = {
        {"demo_wall", 128, 128, 0.5f, 0.5f},    {"demo_floor", 128, 64, 0.5f, 0.5f},
        {"demo_skirting", 128, 24, 0.5f, 0.5f}, {"demo_cabinet", 160, 260, 0.5f, 0.f},
        {"demo_frame", 110, 84, 0.5f, 0.5f},    {"demo_window", 170, 230, 0.5f, 0.5f},
        {"demo_door", 200, 380, 0.5f, 0.f},     {"demo_lamp", 60, 90, 0.5f, 1.f},
        {"demo_figure", 90, 210, 0.5f, 0.f},    {"demo_dust", 12, 12, 0.5f, 0.5f},
        {"demo_glow", 128, 160, 0.5f, 0.5f},    {"demo_table", 220, 110, 0.5f, 0.f},
    };
    // Lays the frames in one row with two empty columns after each: the wall starts at 0, the
    // floor at 130, the skirting at 260, the cabinet at 390. The tallest frame, the door, sets the
    // height of 380.
    int x = 0, height = 0;
    for (auto& f : frames) {
        f.x = x;
        x += f.w + 2;
        height = std::max(height, f.h);
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, x, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return "cannot make the demo atlas";
    // Zero is fully transparent, which the gaps, the space under shorter frames and the unpainted
    // parts of a shape rely on.
    SDL_FillRect(s, nullptr, 0);
    auto* px = static_cast<Uint32*>(s->pixels);
    // Rows are stepped by the surface's pitch, in pixels rather than bytes, because SDL may pad a
    // row beyond its width.
    const int pitch = s->pitch / 4;
    for (const auto& f : frames) {
        const std::string n = f.name;
        for (int j = 0; j < f.h; ++j)
            for (int i = 0; i < f.w; ++i) {
                // Sampled at pixel centres, so both stay strictly between 0 and 1. Here v runs
                // down from the top, the opposite way to the pivot's y.
                const float u = (i + 0.5f) / f.w, v = (j + 0.5f) / f.h;
                Uint32 c = 0;
                if (n == "demo_wall") {
                    // Multiplying by 4 and keeping the fraction repeats the pattern four times
                    // across, every 32 pixels; the test below 0.12 darkens the first 4 of each 32.
                    const float stripe = std::fmod(u * 4.f, 1.f) < 0.12f ? 0.85f : 1.f;
                    // Adding 0.5 before taking the fraction centres the motif on the stripe's left
                    // edge. Where the two overlap the factors multiply to about 0.98.
                    const float motif = (std::fabs(std::fmod(v * 4.f, 1.f) - 0.5f) < 0.06f &&
                                         std::fabs(std::fmod(u * 4.f + 0.5f, 1.f) - 0.5f) < 0.06f)
                                            ? 1.15f
                                            : 1.f;
                    c = Argb(0.55f * stripe * motif, 0.5f * stripe * motif, 0.42f * stripe * motif);
                } else if (n == "demo_floor") {
                    const float seam = (std::fmod(v * 2.f, 1.f) < 0.06f || (u < 0.02f)) ? 0.6f : 1.f;
                    const float grain = 0.92f + 0.08f * std::sin(u * 40.f + v * 7.f);
                    c = Argb(0.42f * seam * grain, 0.28f * seam * grain, 0.18f * seam * grain);
                } else if (n == "demo_skirting") {
                    c = Argb(0.3f, 0.2f, 0.14f);
                } else if (n == "demo_cabinet" || n == "demo_door" || n == "demo_table") {
                    const bool edge = u < 0.06f || u > 0.94f || v < 0.04f || v > 0.96f;
                    const bool panel = n != "demo_table" && std::fabs(u - 0.5f) > 0.06f && u > 0.14f &&
                                       u < 0.86f && ((v > 0.1f && v < 0.45f) || (v > 0.55f && v < 0.9f));
                    const float k = edge ? 0.7f : panel ? 1.08f : 0.95f;
                    c = Argb(0.45f * k, 0.3f * k, 0.2f * k);
                    // Comes after the shading because it clears what was just painted. What
                    // remains is a top 22 pixels thick and two legs 22 pixels wide.
                    if (n == "demo_table" && v > 0.2f && (u > 0.1f && u < 0.9f)) c = 0;
                    if (n == "demo_door" && std::fabs(u - 0.82f) < 0.03f && std::fabs(v - 0.5f) < 0.02f)
                        c = Argb(0.85f, 0.7f, 0.3f);
                } else if (n == "demo_frame") {
                    const bool border = u < 0.1f || u > 0.9f || v < 0.12f || v > 0.88f;
                    c = border ? Argb(0.6f, 0.45f, 0.2f) : Argb(0.2f + 0.2f * v, 0.25f, 0.3f - 0.1f * v);
                } else if (n == "demo_window") {
                    const bool bar = u < 0.07f || u > 0.93f || v < 0.06f || v > 0.94f ||
                                     std::fabs(u - 0.5f) < 0.03f || std::fabs(v - 0.5f) < 0.025f;
                    c = bar ? Argb(0.35f, 0.33f, 0.3f) : Argb(0.12f, 0.16f, 0.26f + 0.1f * (1 - v));
                } else if (n == "demo_lamp") {
                    const float top = 0.55f;
                    if (v < top) {
                        // The shade's half width grows from 0.2 at the top to 0.5, the whole
                        // frame, at its lower rim; below that only a thin stem is painted.
                        const float half = 0.2f + 0.3f * (v / top);
                        if (std::fabs(u - 0.5f) < half) c = Argb(0.95f, 0.78f, 0.45f);
                    } else if (std::fabs(u - 0.5f) < 0.05f) {
                        c = Argb(0.2f, 0.2f, 0.2f);
                    }
                } else if (n == "demo_figure") {
                    const float dx = (u - 0.5f) * 2.f;
                    // Scaling v by 4 against 2 for u makes up for the tall frame, so the head
                    // comes out nearly round: about 25 pixels to each side and 29 up and down, cut
                    // slightly by the top edge.
                    const bool head = std::hypot(dx, (v - 0.12f) * 4.f) < 0.55f;
                    const bool body = v > 0.22f && std::fabs(dx) < 0.7f - 0.2f * (v - 0.22f);
                    if (head || body) c = Argb(0.15f, 0.14f, 0.17f);
                } else if (n == "demo_dust") {
                    const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.f;
                    // In the corners d exceeds 1, up to about 1.4, so the alpha is held at 0
                    // there.
                    c = Argb(1, 1, 1, std::max(0.f, 1.f - d));
                } else if (n == "demo_glow") {
                    // A skewed window shape with soft edges: the light the window throws on the floor.
                    const float skew = u - 0.3f * (1 - v);
                    // The smallest of the four edge distances decides the alpha, so every side
                    // fades on its own ramp: a sixth of the width at the sides, a fifth of the
                    // height at top and bottom. The skew shifts the band from roughly 0.3 to 1 at
                    // the top to 0 to 0.7 at the bottom.
                    const float a = std::clamp(
                        std::min({skew * 6.f, (0.7f - skew) * 6.f, v * 5.f, (1 - v) * 5.f}), 0.f, 1.f);
                    c = Argb(1, 1, 1, a);
                }
                px[j * pitch + f.x + i] = c;
            }
    }
    const std::string png = Files::Join(folder, "atlas.png"), json = Files::Join(folder, "atlas.json");
    const int saved = IMG_SavePNG(s, png.c_str());
    // Freed before the result is tested, so a failed save does not leak the surface.
    SDL_FreeSurface(s);
    if (saved != 0) return png + ": cannot be written";
    std::ofstream out(json);
    out << "{\"frames\": [\n";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const auto& f = frames[i];
        out << "  {\"name\": \"" << f.name << "\", \"x\": " << f.x << ", \"y\": " << f.y << ", \"w\": " << f.w
            << ", \"h\": " << f.h << ", \"pivotX\": " << f.pivotX << ", \"pivotY\": " << f.pivotY
            << ", \"pixelsPerUnit\": 100}" << (i + 1 < frames.size() ? ",\n" : "\n");
    }
    out << "]}\n";
    // A stream that fails stays failed, so this one test also catches a file that could not be
    // opened.
    return out ? "" : json + ": cannot be written";
}

// Labels drawn on screen every frame (the UI's texts stand in for these later).
class DemoLabels : public Component, public ScreenDrawable {
public:
    int count = 20;
    void OnEnable() override {
        // An engine without a renderer leaves the pointer null, and OnDisable then has nothing to
        // undo. Otherwise the renderer has been given this component's raw address, so the removal
        // there must stay paired with this call.
        if ((renderer = engine().GetSystem<Renderer>())) renderer->AddScreenDrawable(this);
    }
    void OnDisable() override {
        if (renderer) renderer->RemoveScreenDrawable(this);
    }
    void DrawScreen(Renderer& r) override {
        // Positions and text sizes are written for a screen 1080 pixels high; at 540 the 44 point
        // notice is asked for at 22.
        const float scale = r.pixelHeight() / 1080.f;
        for (int i = 0; i < count; ++i) {
            TextRequest t;
            t.markup = i == 0 ? "Need a <color=green>Key</color>!"
                              : "<b>Room " + std::to_string(i) + "</b> <i>quiet</i>";
            t.base.size = (i == 0 ? 44.f : 26.f) * scale;
            t.base.color = {0.9f, 0.88f, 0.8f, 1};
            const TextTexture& tex = r.texts().Get(t);
            if (!tex.texture) continue;
            ScreenQuad q;
            q.texture = tex.texture;
            // Label 0 is the centred notice; the others fill rows of eight. At 1080 high, label 10
            // is second in the second row, at x 260 and y 896.
            const float x = i == 0 ? (r.pixelWidth() - tex.w) * 0.5f : (20.f + 240.f * ((i - 1) % 8)) * scale;
            const float y = i == 0 ? 120.f * scale : (960.f + 36.f * ((i - 1) / 8)) * scale - 100.f * scale;
            q.dst = {x, y, static_cast<float>(tex.w), static_cast<float>(tex.h)};
            q.color = {1, 1, 1, i == 0 ? 1.f : 0.7f};
            r.DrawScreen(q);
        }
    }

private:
    Renderer* renderer = nullptr;
};

// The name serves both as the object's name and as the frame to draw, so it must be one that
// PaintAtlas paints. The position and scale are relative to the parent.
GameObject* Sprite(Scene& scene, Transform* parent, const char* name, Vector3 at, Vector3 scale = {1, 1, 1},
                   int order = 0) {
    GameObject* o = scene.CreateGameObject(name, parent);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalScale(scale);
    o->AddComponent<SpriteRenderer>(name)->sortingOrder = order;
    return o;
}

}  // namespace

void BuildRenderDemo(Engine& engine, const RenderDemoOptions& options) {
    auto* renderer = engine.GetSystem<Renderer>();
    if (!renderer) return;
    const std::string folder = Files::Join(engine.dataFolder(), "render_demo");
    Files::CreateDirectories(folder);
    // Without its art the demo is given up here, before anything is added to the scene.
    if (std::string error = PaintAtlas(folder); !error.empty()) {
        engine.log().Error("render demo: " + error);
        return;
    }
    renderer->LoadAtlas(Files::Join(folder, "atlas.json"), Files::Join(folder, "atlas.png"));

    Scene& scene = engine.scene();
    GameObject* cam = scene.CreateGameObject("Main Camera");
    cam->transform().SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = Color::Black();

    GameObject* room = scene.CreateGameObject("RenderDemoRoom");
    Transform* r = &room->transform();
    // Wallpaper: tiles shrink until the room holds about the asked number of sprites.
    const int fixedSprites = 40;
    const int wallTiles = std::max(24, options.sprites - fixedSprites);
    const float wallW = 19.6f, wallH = 8.f;
    // Shares the wall's area among the wanted tiles. Rounding the counts up covers the whole wall
    // at the cost of some extra tiles: 260 wanted gives a side of about 0.777, so 26 columns by 11
    // rows, 286 tiles.
    const float tile = std::sqrt(wallW * wallH / wallTiles);
    const int cols = static_cast<int>(std::ceil(wallW / tile)),
              rows = static_cast<int>(std::ceil(wallH / tile));
    // The painted tile is 1.28 units wide at scale 1, so this ratio brings it to the wanted side.
    // A change to the frame's size or pixels per unit must be made here too.
    const float s = tile / 1.28f;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i)
            Sprite(scene, r, "demo_wall", {-wallW / 2 + (i + 0.5f) * tile, -1.4f + (j + 0.5f) * tile, 1},
                   {s, s, 1}, -20);
    // The rows are 0.64 apart, the height of a floor frame, and cycle through shifts of 0.64, 0.32
    // and 0.96 so that the joint painted at a tile's left edge never lines up with the row above.
    // Starting at -1 adds a column on the left to fill what the shifts would leave bare.
    for (int i = -1; i < 16; ++i) {
        Sprite(scene, r, "demo_floor", {-9.6f + i * 1.28f + 0.64f, -2.05f, 1}, {1, 1, 1}, -15);
        Sprite(scene, r, "demo_floor", {-9.6f + i * 1.28f + 0.32f, -2.69f, 1}, {1, 1, 1}, -15);
        Sprite(scene, r, "demo_floor", {-9.6f + i * 1.28f + 0.96f, -3.33f, 1}, {1, 1, 1}, -15);
        Sprite(scene, r, "demo_floor", {-9.6f + i * 1.28f + 0.64f, -3.97f, 1}, {1, 1, 1}, -15);
        Sprite(scene, r, "demo_floor", {-9.6f + i * 1.28f + 0.32f, -4.61f, 1}, {1, 1, 1}, -15);
        Sprite(scene, r, "demo_floor", {-9.6f + i * 1.28f + 0.96f, -5.25f, 1}, {1, 1, 1}, -15);
        Sprite(scene, r, "demo_skirting", {-9.6f + i * 1.28f + 0.64f, -1.62f, 1}, {1, 1, 1}, -14);
    }
    Sprite(scene, r, "demo_door", {7.4f, -1.75f, 0}, {1, 1, 1}, -5);
    Sprite(scene, r, "demo_window", {-1.5f, 1.6f, 0}, {1, 1, 1}, -5);
    Sprite(scene, r, "demo_cabinet", {-6.8f, -1.9f, 0}, {1, 1, 1}, -4);
    Sprite(scene, r, "demo_table", {3.2f, -2.2f, 0}, {1, 1, 1}, -3);
    Sprite(scene, r, "demo_frame", {-4.2f, 1.4f, 0}, {1, 1, 1}, -5);
    Sprite(scene, r, "demo_frame", {3.6f, 1.5f, 0}, {0.8f, 0.8f, 1}, -5);
    GameObject* figure = Sprite(scene, r, "demo_figure", {0.6f, -3.0f, 0}, {1, 1, 1}, 0);
    figure->GetComponent<SpriteRenderer>()->flipX = true;

    // Lights: a dim cold ambient, warm lamps, the window's glow on the floor, and a flashlight.
    GameObject* ambient = scene.CreateGameObject("Ambient", r);
    ambient->AddComponent<Light2D>(LightKind::Global)->color = {0.45f, 0.5f, 0.7f, 0.16f};
    int lightsLeft = options.lights;
    const float lampX[] = {-6.8f, 3.2f, -4.2f, 7.0f, -8.8f, 5.4f, -2.8f,
                           1.6f,  8.8f, -0.6f, 6.2f, -5.6f, 4.4f};
    // Keeps the last three lights for the glow, the pane and the flashlight; the ambient is not
    // counted. With 8 asked for there are 5 lamps, and beyond 16 nothing more is added. With 3 or
    // fewer there are no lamps, and the special ones are made in order, so 2 gives the glow and
    // the pane.
    for (int i = 0; lightsLeft > 3 && i < 13; ++i, --lightsLeft) {
        const bool ceiling = i < 3;
        const Vector3 at =
            ceiling ? Vector3{lampX[i], 3.8f, 0} : Vector3{lampX[i], -1.1f + 0.4f * (i % 3), 0};
        if (ceiling) {
            // The lamp hangs from its top and is 0.9 units tall, so raising it by 0.9 puts its
            // lower end exactly at the light.
            GameObject* lamp = Sprite(scene, r, "demo_lamp", at + Vector3{0, 0.9f, 0}, {1, 1, 1}, 2);
            // Drawn over the light map instead of being multiplied by it, so the lamp keeps its
            // painted colours.
            lamp->GetComponent<SpriteRenderer>()->lit = false;
        }
        GameObject* o = scene.CreateGameObject("Lamp", r);
        o->transform().SetLocalPosition(at);
        auto* l = o->AddComponent<Light2D>(LightKind::Point);
        l->color = ceiling ? Color{1.f, 0.72f, 0.4f, 1.1f} : Color{1.f, 0.6f, 0.3f, 0.45f};
        l->radius = ceiling ? 4.2f : 1.6f;
        l->innerRadius = ceiling ? 0.5f : 0.1f;
        l->falloff = 1.6f;
    }
    if (lightsLeft-- > 0) {
        GameObject* glow = scene.CreateGameObject("WindowGlow", r);
        glow->transform().SetLocalPosition({-0.9f, -3.3f, 0});
        glow->transform().SetLocalScale({2.4f, 1.2f, 1});
        auto* l = glow->AddComponent<Light2D>(LightKind::Sprite);
        l->sprite = "demo_glow";
        l->color = {0.55f, 0.65f, 1.f, 0.55f};
    }
    if (lightsLeft-- > 0) {
        GameObject* pane = scene.CreateGameObject("WindowPane", r);
        pane->transform().SetLocalPosition({-1.5f, 1.6f, 0});
        auto* l = pane->AddComponent<Light2D>(LightKind::Point);
        l->color = {0.5f, 0.6f, 1.f, 0.5f};
        l->radius = 2.2f;
    }
    if (lightsLeft-- > 0) {
        // A child of the figure, so its position is an offset from the figure's feet and it
        // follows when the figure moves.
        GameObject* torch = scene.CreateGameObject("Flashlight", &figure->transform());
        torch->transform().SetLocalPosition({-0.3f, 1.3f, 0});
        auto* l = torch->AddComponent<Light2D>(LightKind::Cone);
        l->color = {1.f, 0.95f, 0.8f, 1.2f};
        l->radius = 6.5f;
        l->coneAngle = 38;
        l->rotation = 180 - 8;
        l->falloff = 1.3f;
    }

    GameObject* dust = scene.CreateGameObject("Dust", r);
    dust->transform().SetLocalPosition({3.2f, 2.f, 0});
    auto* e = dust->AddComponent<ParticleEmitter>();
    e->sprite = "demo_dust";
    e->rate = 12;
    e->lifetimeMin = 2;
    e->lifetimeMax = 4;
    e->speedMin = 0.05f;
    e->speedMax = 0.2f;
    e->shapeRadius = 1.2f;
    e->startSize = 0.05f;
    e->endSize = 0.08f;
    e->startColor = {1, 0.9f, 0.7f, 0.6f};
    // Only the alpha differs from the start colour, so a mote fades out rather than vanishing at
    // full strength.
    e->endColor = {1, 0.9f, 0.7f, 0};
    // Puts 30 motes in the air at once instead of waiting for the rate to build them up.
    e->Emit(30);

    // The count includes the notice: 20 texts are the notice and 19 room labels. At zero the
    // component is not added at all.
    if (options.texts > 0) room->AddComponent<DemoLabels>()->count = options.texts;
}

}  // namespace sh
