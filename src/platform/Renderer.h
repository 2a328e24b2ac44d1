#pragma once
// Draws each frame: the world seen by the main camera (sorted sprites, masks, particles), the 2D lights
// as a light map multiplied over it, then screen-space drawables (UI). Unlit world items keep their place
// in the one draw order (what sorts in front covers them) but take no light. Replaces the Display's own
// clear-and-present; the Display stays the owner of the window or offscreen surface.
#include <SDL_rect.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Atlas.h"
#include "platform/Engine.h"
#include "platform/LightMap.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/RenderList.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace sh {

class Display;
class Camera;
class Light2D;
class SpriteMask;
class TextCache;
struct PlacedItem;

// One screen-space quad: an atlas frame, a texture, or (neither) a filled rectangle.
struct ScreenQuad {
    const SpriteFrame* frame = nullptr;
    SDL_Texture* texture = nullptr;
    // Part of `texture` in its pixels; w == 0 means all of it.
    SDL_Rect textureRect{0, 0, 0, 0};
    // Screen pixels, origin top-left, y down; the rectangle before rotation.
    SDL_FRect dst{0, 0, 0, 0};
    // Tint and opacity, straight alpha.
    Color color;
    // Degrees clockwise on screen, about `pivot`.
    float angle = 0;
    // Rotation centre as a fraction of dst, from its top-left corner.
    Vector2 pivot{0.5f, 0.5f};
    bool flipX = false, flipY = false;
    // Part of the frame to show, 0..1 from the frame's top-left (filled bars): dst shows only this part.
    Vector2 uvMin{0, 0}, uvMax{1, 1};
    // Screen pixels outside this rectangle are left untouched.
    std::optional<SDL_Rect> clip;
};

struct RenderStats {
    int itemsSubmitted = 0;
    int itemsDrawn = 0;  // after culling
    int lights = 0;
    int screenQuads = 0;
};

class Renderer : public EngineSystem {
public:
    // Loads engine.assetFolder()/atlas.json + atlas.png when present (a log line when not).
    Renderer(Engine& engine, Display& display);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Replaces the atlas; returns an empty string or the load error (also logged). SpriteFrame pointers
    // from the old atlas die here: holders compare atlasVersion() and look their frames up again.
    std::string LoadAtlas(const std::string& jsonPath, const std::string& pngPath);
    int atlasVersion() const { return atlasLoads; }
    Atlas& atlas() { return *atlasValue; }
    // Frame by name; null (and one log line per unknown name) when it is missing.
    const SpriteFrame* FindSprite(std::string_view name);
    TextCache& texts() { return *textCache; }
    SDL_Renderer* sdl() const;
    // True when drawing with SDL's software renderer (headless, screenshots, machines without a GPU).
    bool software() const { return isSoftware; }

    void AddWorldDrawable(WorldDrawable* d);
    void RemoveWorldDrawable(WorldDrawable* d);
    void AddScreenDrawable(ScreenDrawable* d);
    void RemoveScreenDrawable(ScreenDrawable* d);
    void AddLight(Light2D* light);
    void RemoveLight(Light2D* light);
    void AddMask(SpriteMask* mask);
    void RemoveMask(SpriteMask* mask);

    // Only while the renderer calls ScreenDrawable::DrawScreen.
    void DrawScreen(const ScreenQuad& quad);
    // A frame drawn with an arbitrary transform from sprite-local units (pivot at the origin, y up) to
    // screen pixels (y down): UI skeletons. Only inside DrawScreen.
    void DrawScreenSprite(const SpriteFrame& frame, const Affine2& localToScreen, Color color,
                          bool flipX = false, bool flipY = false, const SDL_Rect* clip = nullptr);

    // The first active main camera, or null (then only screen drawables are drawn).
    Camera* mainCamera();
    int pixelWidth() const;
    int pixelHeight() const;
    // Screen pixels per world unit for the main camera (1080 px / 10.8 units at the design scale).
    float screenPixelsPerUnit();
    Vector2 WorldToScreen(Vector2 world);
    Vector2 ScreenToWorld(Vector2 screen);

    // Light used when the scene has no active Global light: white keeps an unlit scene as authored.
    Color defaultAmbient{1, 1, 1, 1};
    // False skips the light pass entirely.
    bool lighting = true;
    // Multiplies the light map in as a stretched texture (what GPU renderers do) even on the software
    // renderer, so the GPU path can be checked without a GPU. Light above 1 is then capped at 1.
    bool lightMapAsTexture = false;
    const RenderStats& stats() const { return lastStats; }
    // The world drawables of the last frame in the order their items cover one another, lit and unlit
    // alike, one entry per item: what a player sees in front of what.
    std::vector<const WorldDrawable*> LastDrawOrder() const;
    // A new id for a sorting group (creation order).
    std::uint32_t NewSortingGroupId() { return ++sortingGroups; }
    // The light map of the last frame (software and GPU paths both compute it on the CPU).
    const LightMap& lightMap() const { return lights; }

    void Render() override;

    // Internal state, opaque outside Renderer.cpp.
    struct Impl;

private:
    void DrawWorld(Camera& camera);
    // The sorted list placed on the screen, culled items left out.
    void PlaceItems();
    // Gathers the cover regions (where lit items are drawn over unlit ones) and, for each unlit item, the
    // regions where it is drawn among the lit ones.
    void FindCoverRegions();
    // One placed item, only inside `within` and outside `without` when given (and as its mask allows);
    // `shade`: black with the item's own alpha. False when nothing of it was left to draw.
    bool DrawPlaced(const PlacedItem& item, const std::vector<SDL_Rect>* within,
                    const std::vector<SDL_Rect>* without, bool shade);
    // The frame's lights: gathered into the light map, then multiplied over the drawn scene by one of
    // the two compositors (in place on the software surface, or as a stretched texture on the GPU); where
    // unlit items are covered, their own share of the pixels is kept out of the light.
    void ApplyLights();
    void GatherLights();
    // The unlit share of the cover regions, drawn into a render target; false when there is none.
    bool DrawUnlitLayer();
    // The drawn software surface (queued drawing flushed first), or null.
    SDL_Surface* FrameSurface();
    void MultiplyLightsIntoSurface();
    bool ReadUnlitLayer();
    // Takes the unlit layer out of the software surface before the light, or (`add`) puts it back after.
    void CombineUnlitLayer(bool add);
    void MultiplyLightsAsTexture();
    void AddUnlitLayerAsTexture();
    void DrawScreenLayer();
    void OnRenderReset();

    Engine& engine;
    Display& display;
    std::unique_ptr<Atlas> atlasValue;
    std::unique_ptr<TextCache> textCache;
    std::unique_ptr<Impl> impl;
    LightMap lights;
    RenderStats lastStats;
    bool isSoftware = false;
    std::uint64_t resetListener = 0;
    int atlasLoads = 0;
    std::uint32_t sortingGroups = 0;
};

// An offscreen headless display of `width` x `height` pixels and the renderer drawing into it, added to
// `engine` (benchmarks and tests draw frames they read back).
Renderer& AddOffscreenRenderer(Engine& engine, int width, int height);

}  // namespace sh
