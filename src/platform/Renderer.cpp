/*
 * Draws a frame with SDL: the background, the world seen by the main camera, the light, then the
 * screen-space layer. Render drives it; DrawWorld collects items from the registered drawables,
 * sorts, places and draws them, and has the light map multiplied over the result. Unlit items are
 * drawn after the light or, where lit items cover them, kept out of it through a separate layer.
 * Images of the world and of the screen layer both end in DrawOne. The steps hand their results on
 * through Impl, so they depend on running in that order.
 */
#include "platform/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "platform/Camera.h"
#include "platform/Display.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Light2D.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/ScreenRects.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextCache.h"
#include "platform/UnlitCover.h"

namespace sh {

namespace {

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

// Image pixels of a frame (origin top-left, y down) to sprite-local units (pivot at the origin, y up).
Affine2 ImageToLocal(const SpriteFrame& f, bool flipX, bool flipY) {
    const float inv = 1.f / f.pixelsPerUnit;
    Affine2 m;
    // A 100x50 frame with a centred pivot at 100 pixels per unit gives a = 0.01, d = -0.01, tx =
    // -0.5, ty = 0.25: the image's top-left (0, 0) lands on (-0.5, 0.25), its bottom-right on
    // (0.5, -0.25).
    m.a = inv;
    m.d = -inv;
    m.tx = -f.pivot.x * f.w * inv;
    m.ty = (f.h - f.pivot.y * f.h) * inv;
    // The pivot is the origin here, so negating scale and offset together mirrors about it;
    // negating the scale alone would also shift the image.
    if (flipX) {
        m.a = -m.a;
        m.tx = -m.tx;
    }
    if (flipY) {
        m.d = -m.d;
        m.ty = -m.ty;
    }
    return m;
}

struct ScreenBox {
    float minX, minY, maxX, maxY;
};

// Takes all four corners, because after a rotation or a mirror any of them can be the outermost
// one.
ScreenBox BoundsOf(const Affine2& t, float w, float h) {
    Vector2 p[4] = {t.Apply({0, 0}), t.Apply({w, 0}), t.Apply({0, h}), t.Apply({w, h})};
    ScreenBox b{p[0].x, p[0].y, p[0].x, p[0].y};
    for (auto& q : p) {
        b.minX = std::min(b.minX, q.x);
        b.maxX = std::max(b.maxX, q.x);
        b.minY = std::min(b.minY, q.y);
        b.maxY = std::max(b.maxY, q.y);
    }
    return b;
}

// A strict total order: no two items of a list share a `sequence`, so std::sort, which is not
// stable, still gives one fixed result. Greater z and y go first, hence the reversed comparisons.
// Parts of one group tie on everything down to `group` and are then ordered by their part keys.
bool SortBefore(const RenderList::Item& x, const RenderList::Item& y) {
    if (x.key.layer != y.key.layer) return x.key.layer < y.key.layer;
    if (x.key.order != y.key.order) return x.key.order < y.key.order;
    if (x.key.z != y.key.z) return x.key.z > y.key.z;
    if (x.key.y != y.key.y) return x.key.y > y.key.y;
    if (x.key.group != y.key.group) return x.key.group < y.key.group;
    if (x.key.partOrder != y.key.partOrder) return x.key.partOrder < y.key.partOrder;
    if (x.key.partZ != y.key.partZ) return x.key.partZ > y.key.partZ;
    if (x.key.partY != y.key.partY) return x.key.partY > y.key.partY;
    return x.sequence < y.sequence;
}

// One image for DrawOne: a frame of the atlas or a separate texture, and where it goes. If both
// are set the frame wins. `clip` is borrowed and has to outlive the DrawOne call.
struct FrameDraw {
    const SpriteFrame* frame = nullptr;
    SDL_Texture* texture = nullptr;  // instead of a frame
    SDL_Rect src{};                  // pixels of the atlas or texture
    Affine2 toScreen;                // src pixels (origin at src's top-left) to screen pixels
    Color color;
    const SDL_Rect* clip = nullptr;
};

}  // namespace

// One item of the frame's list in draw order, placed on the screen and not culled.
struct PlacedItem {
    RenderList::Kind kind = RenderList::Kind::Sprite;
    FrameDraw draw;  // the colour alone for rectangles
    // In screen pixels and filled for rectangles only; images are placed by draw.toScreen.
    SDL_FRect rect{};
    SpriteMaskInteraction mask = SpriteMaskInteraction::None;
    // The screen pixels it may touch.
    SDL_Rect bounds{};
    bool lit = true;
    // Unlit: the cover regions where it is drawn among the lit items (the rest of it after the light).
    std::vector<SDL_Rect> inside;
};

struct Renderer::Impl {
    // These four lists hold pointers they do not own: an object has to be removed before it is
    // destroyed.
    std::vector<WorldDrawable*> world;
    std::vector<ScreenDrawable*> screen;
    std::vector<Light2D*> lights;
    std::vector<SpriteMask*> masks;
    RenderList list;
    // Indices into list.items in draw order. Culled items are still among them, while `placed`
    // holds only those that survived.
    std::vector<std::uint32_t> order;
    std::vector<PlacedItem> placed;
    // Screen rectangles (none overlapping another) holding every pixel where a lit item is drawn over an
    // unlit one; for each, the first unlit and the last lit item in draw order that reach into it.
    std::vector<SDL_Rect> coverRegions;
    std::vector<std::pair<std::size_t, std::size_t>> coverSpans;
    // Scratch space of DrawPlaced, overwritten by each call and kept here to reuse its memory.
    std::vector<SDL_Rect> pieces;
    std::vector<SDL_Rect> maskRects;
    std::unordered_set<std::string> missingLogged;
    // The main camera found last; mainCamera checks it again on each call.
    Ref<Camera> camera;
    Affine2 worldToScreen;
    float pixelsPerUnit = 100;
    int w = 0, h = 0;
    bool inScreenPass = false;
    // Counts the frames rendered; the ages and streaks in `scaled` are measured in it.
    std::uint64_t frame = 0;

    // Software renderer: frames resampled to the exact size they are drawn at, with flips baked in, so that
    // the per-frame blit is a plain unscaled copy. A size is cached once it has been asked for on a few
    // frames in a row, so a sprite that keeps changing size does not make a texture every frame.
    struct Scaled {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
        // Draws at this size with no frame skipped between them.
        int streak = 0;
    };
    std::unordered_map<std::uint64_t, Scaled> scaled;

    SDL_Texture* lightTexture = nullptr;
    // The unlit share of the cover regions (a render target the size of the screen), its pixels read back
    // on the software path, and on the GPU path the light map's complement (1 - light) that scales it.
    SDL_Texture* unlitLayer = nullptr;
    int unlitLayerW = 0, unlitLayerH = 0;
    // Set when the target cannot be created, so that it is not tried and warned about again every
    // frame.
    bool unlitLayerFailed = false;
    std::vector<std::uint32_t> unlitPixels;
    SDL_Texture* shadeTexture = nullptr;
    SDL_BlendMode multiply = SDL_BLENDMODE_MOD;
};

Renderer::Renderer(Engine& eng, Display& disp)
    : engine(eng), display(disp), atlasValue(std::make_unique<Atlas>()), impl(std::make_unique<Impl>()) {
    // With no SDL renderer, or when the query fails, isSoftware keeps its default.
    SDL_RendererInfo info{};
    if (display.sdlRenderer() && SDL_GetRendererInfo(display.sdlRenderer(), &info) == 0)
        isSoftware = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    textCache = std::make_unique<TextCache>(display.sdlRenderer(), engine.log());
    // Result colour = light * scene, while the alpha already in the frame is kept. FitLightTexture
    // falls back to SDL's own MOD mode when the renderer refuses this one.
    impl->multiply =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_DST_COLOR, SDL_BLENDFACTOR_ZERO, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    display.SetExternalRenderer(true);
    // The cached textures belong to the SDL renderer, so a reset drops them and they are made
    // again when next needed.
    resetListener = display.onRenderReset.Add([this] { OnRenderReset(); });
    const std::string json = Files::Join(engine.assetFolder(), "atlas.json");
    const std::string png = Files::Join(engine.assetFolder(), "atlas.png");
    if (Files::Exists(json))
        LoadAtlas(json, png);
    else
        engine.log().Warning("no sprite atlas at " + json + "; sprites will not be drawn");
}

Renderer::~Renderer() {
    // Unsubscribes first, so that no reset can call into an object that is being destroyed.
    display.onRenderReset.Remove(resetListener);
    display.SetExternalRenderer(false);
    OnRenderReset();
}

// Drops the cached SDL textures and leaves the pointers null, which is what the drawing code tests
// before making them again. The streaks in `scaled` start over too, so on the software path
// resized sprites are stretched straight from the atlas until they have earned a copy again.
void Renderer::OnRenderReset() {
    for (auto& [key, s] : impl->scaled)
        if (s.texture) SDL_DestroyTexture(s.texture);
    impl->scaled.clear();
    for (SDL_Texture** t : {&impl->lightTexture, &impl->unlitLayer, &impl->shadeTexture}) {
        if (*t) SDL_DestroyTexture(*t);
        *t = nullptr;
    }
    atlasValue->ReleaseTextures();
    textCache->ReleaseTextures();
}

// Returns the error text, empty on success, and logs it as well. `atlasLoads` goes up in both
// cases.
std::string Renderer::LoadAtlas(const std::string& jsonPath, const std::string& pngPath) {
    // Resized copies are looked up by frame index, and after a load the same index can mean
    // another image, so the old ones have to go.
    OnRenderReset();
    std::string error = atlasValue->Load(jsonPath, pngPath);
    if (!error.empty()) engine.log().Error(error);
    impl->missingLogged.clear();
    ++atlasLoads;
    return error;
}

// Gives null for an empty name, silently, and for a name the atlas does not have, with a warning.
const SpriteFrame* Renderer::FindSprite(std::string_view name) {
    if (name.empty()) return nullptr;
    const SpriteFrame* f = atlasValue->Find(name);
    // insert().second is true only when the name is new to the set, so a sprite looked up every
    // frame is reported once until the next LoadAtlas clears it.
    if (!f && impl->missingLogged.insert(std::string(name)).second)
        engine.log().Warning("sprite \"" + std::string(name) + "\" is not in the atlas; it is not drawn");
    return f;
}

SDL_Renderer* Renderer::sdl() const {
    return display.sdlRenderer();
}

namespace {
// Ignores null and a pointer that is already listed: a second entry would draw or light the object
// twice. One removal is therefore enough however often it was added.
template <class T>
void AddOnce(std::vector<T*>& v, T* p) {
    if (p && std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}
// Keeps the order of the others and does nothing for a pointer that is not listed.
template <class T>
void RemoveFrom(std::vector<T*>& v, T* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}
}  // namespace

void Renderer::AddWorldDrawable(WorldDrawable* d) {
    AddOnce(impl->world, d);
}
void Renderer::RemoveWorldDrawable(WorldDrawable* d) {
    RemoveFrom(impl->world, d);
}
void Renderer::AddScreenDrawable(ScreenDrawable* d) {
    AddOnce(impl->screen, d);
}
void Renderer::RemoveScreenDrawable(ScreenDrawable* d) {
    RemoveFrom(impl->screen, d);
}
void Renderer::AddLight(Light2D* l) {
    AddOnce(impl->lights, l);
}
void Renderer::RemoveLight(Light2D* l) {
    RemoveFrom(impl->lights, l);
}
void Renderer::AddMask(SpriteMask* m) {
    AddOnce(impl->masks, m);
}
void Renderer::RemoveMask(SpriteMask* m) {
    RemoveFrom(impl->masks, m);
}

int Renderer::pixelWidth() const {
    return display.pixelWidth();
}
int Renderer::pixelHeight() const {
    return display.pixelHeight();
}

// Keeps using the cached camera while it is active, enabled and main; otherwise searches the scene
// and takes the first that is. The result is null when there is none, so callers have to check.
Camera* Renderer::mainCamera() {
    Camera* c = impl->camera.get();
    if (c && c->isActiveAndEnabled() && c->isMain) return c;
    impl->camera.reset();
    for (Camera* cam : engine.scene().FindObjectsOfType<Camera>())
        if (cam->isActiveAndEnabled() && cam->isMain) {
            impl->camera = cam;
            return cam;
        }
    return nullptr;
}

float Renderer::screenPixelsPerUnit() {
    Camera* c = mainCamera();
    const float half = c ? c->orthographicSize : 5.4f;
    return pixelHeight() / (2.f * std::max(1e-4f, half));
}

// Without a main camera this and ScreenToWorld return a default Vector2, which a caller cannot
// tell from a real position.
Vector2 Renderer::WorldToScreen(Vector2 world) {
    Camera* c = mainCamera();
    return c ? c->WorldToScreen(world, pixelWidth(), pixelHeight()) : Vector2{};
}

Vector2 Renderer::ScreenToWorld(Vector2 screen) {
    Camera* c = mainCamera();
    return c ? c->ScreenToWorld(screen, pixelWidth(), pixelHeight()) : Vector2{};
}

// ---- drawing one frame of the atlas with an image-to-screen transform ----

namespace {

// The modulation stays on the texture, and all sprites share the atlas texture, so it has to be
// set again before each copy.
void SetMod(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, ToByte(c.r), ToByte(c.g), ToByte(c.b));
    SDL_SetTextureAlphaMod(t, ToByte(c.a));
}

// Draws one image; false means there was nothing to draw or SDL reported an error. When `d.clip`
// is set, clipping is switched off on the way out, not put back to what it was before.
bool DrawOne(SDL_Renderer* r, SDL_Texture* atlasTexture, SDL_Surface* atlasPixels, bool software,
             Renderer::Impl& impl, const FrameDraw& d) {
    SDL_Texture* tex = d.frame ? atlasTexture : d.texture;
    if (!tex) return false;
    const Affine2& t = d.toScreen;
    const float w = static_cast<float>(d.src.w), h = static_cast<float>(d.src.h);
    if (d.clip) SDL_RenderSetClipRect(r, d.clip);
    // Compared with the scale, so the limit is the same angle at any size: tilts under about 0.006
    // degrees count as straight.
    const bool axisAligned =
        std::fabs(t.b) < 1e-4f * std::fabs(t.a) && std::fabs(t.c) < 1e-4f * std::fabs(t.d);
    bool ok = true;
    if (axisAligned) {
        // With a negative scale the image's origin is on the right or bottom edge, so dst starts
        // at the lesser end: tx = 100, a = -2 and w = 10 cover 80 to 100.
        const bool fx = t.a < 0, fy = t.d < 0;
        SDL_FRect dst{std::min(t.tx, t.tx + t.a * w), std::min(t.ty, t.ty + t.d * h), std::fabs(t.a) * w,
                      std::fabs(t.d) * h};
        if (software && d.frame && atlasPixels) {
            // Resampled copy at the drawn size: a plain blit from then on.
            const int dw = static_cast<int>(std::lround(dst.w)), dh = static_cast<int>(std::lround(dst.h));
            // Under half a pixel wide or high there is nothing to draw, but the clip set above
            // still has to come off.
            if (dw <= 0 || dh <= 0) {
                if (d.clip) SDL_RenderSetClipRect(r, nullptr);
                return false;
            }
            // The flips are part of the key because a mirrored copy holds different pixels. The
            // colour is not, since it is applied as modulation at each draw.
            const std::uint64_t key =
                (static_cast<std::uint64_t>(d.frame->index) << 40) ^
                (static_cast<std::uint64_t>(d.src.x * 7 + d.src.y * 13 + d.src.w * 31) << 24) ^
                (static_cast<std::uint64_t>(dw) << 12) ^ static_cast<std::uint64_t>(dh) ^
                (static_cast<std::uint64_t>(fx) << 62) ^ (static_cast<std::uint64_t>(fy) << 63);
            auto& s = impl.scaled[key];
            if (!s.texture) {
                // Drawn once each in frames 10, 11 and 12, a new size counts 1, 2, 3 and gets its
                // texture in frame 12; with frame 11 skipped, frame 12 starts again at 1. Several
                // draws in one frame each count.
                s.streak = s.lastUsed + 1 >= impl.frame ? s.streak + 1 : 1;
                s.lastUsed = impl.frame;
                // At the image's own size the copy is made at once, without waiting for a streak.
                if (s.streak >= 3 || (dw == d.src.w && dh == d.src.h)) {
                    SDL_Surface* out =
                        SDL_CreateRGBSurfaceWithFormat(0, dw, dh, 32, SDL_PIXELFORMAT_ARGB8888);
                    if (out) {
                        SDL_Rect src = d.src;
                        // The blit has to copy, not blend: blending onto the empty surface would
                        // scale the colours by their alpha, drawing the copy would do so again,
                        // and soft edges would turn dark.
                        SDL_SetSurfaceBlendMode(atlasPixels, SDL_BLENDMODE_NONE);
                        if (dw == src.w && dh == src.h)
                            SDL_BlitSurface(atlasPixels, &src, out, nullptr);
                        else
                            SDL_SoftStretchLinear(atlasPixels, &src, out, nullptr);
                        SDL_SetSurfaceBlendMode(atlasPixels, SDL_BLENDMODE_BLEND);
                        auto* px = static_cast<std::uint32_t*>(out->pixels);
                        // Pixels from one row to the next, which may be more than dw.
                        const int pitch = out->pitch / 4;
                        if (fx)
                            for (int y = 0; y < dh; ++y) std::reverse(px + y * pitch, px + y * pitch + dw);
                        // Swaps rows from both ends inwards; the middle row of an odd height stays
                        // where it is.
                        if (fy)
                            for (int y = 0; y < dh / 2; ++y)
                                std::swap_ranges(px + y * pitch, px + y * pitch + dw,
                                                 px + (dh - 1 - y) * pitch);
                        // The texture gets its own copy of the pixels, so the surface can be
                        // freed. If either cannot be made, s.texture stays null and the atlas is
                        // stretched below, as for a size that has no copy yet.
                        s.texture = SDL_CreateTextureFromSurface(r, out);
                        if (s.texture) SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
                        SDL_FreeSurface(out);
                    }
                }
            }
            // Set on every draw, also from a finished copy, or Render would drop the entry while
            // it is in use.
            s.lastUsed = impl.frame;
            if (s.texture) {
                SetMod(s.texture, d.color);
                // Whole pixels and exactly the copy's size, so SDL does not resample it a second
                // time.
                SDL_Rect di{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)), dw,
                            dh};
                ok = SDL_RenderCopy(r, s.texture, nullptr, &di) == 0;
            } else {
                SetMod(tex, d.color);
                const SDL_RendererFlip flip = static_cast<SDL_RendererFlip>((fx ? SDL_FLIP_HORIZONTAL : 0) |
                                                                            (fy ? SDL_FLIP_VERTICAL : 0));
                ok = flip == SDL_FLIP_NONE ? SDL_RenderCopyF(r, tex, &d.src, &dst) == 0
                                           : SDL_RenderCopyExF(r, tex, &d.src, &dst, 0, nullptr, flip) == 0;
            }
        } else {
            SetMod(tex, d.color);
            const SDL_RendererFlip flip =
                static_cast<SDL_RendererFlip>((fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0));
            ok = flip == SDL_FLIP_NONE ? SDL_RenderCopyF(r, tex, &d.src, &dst) == 0
                                       : SDL_RenderCopyExF(r, tex, &d.src, &dst, 0, nullptr, flip) == 0;
        }
    } else {
        // Rotated: scale x along the image's x axis, the rest (with a mirror when the determinant is
        // negative) along its y axis; SDL flips inside the rectangle, then turns about the centre.
        const float sx = std::hypot(t.a, t.b);
        const float det = t.a * t.d - t.b * t.c;
        float sy = det / sx;
        const bool fy = sy < 0;
        sy = std::fabs(sy);
        const double angle = std::atan2(t.b, t.a) * static_cast<double>(Mathf::Rad2Deg);
        const Vector2 origin = t.Apply({0, 0});
        // The image's top-left corner lands on `origin`; with the vertical flip it is the bottom-left of dst.
        SDL_FPoint center{0, fy ? h * sy : 0};
        SDL_FRect dst{origin.x - center.x, origin.y - center.y, w * sx, h * sy};
        SetMod(tex, d.color);
        ok = SDL_RenderCopyExF(r, tex, &d.src, &dst, angle, &center,
                               fy ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE) == 0;
    }
    if (d.clip) SDL_RenderSetClipRect(r, nullptr);
    return ok;
}
}  // namespace

// ---- the frame ----

void Renderer::Render() {
    SDL_Renderer* r = sdl();
    if (!r) return;
    // Raised before any drawing, because DrawOne stamps its cache entries with this number.
    ++impl->frame;
    lastStats = {};
    // Read once, so that culling, cover regions and light map of this frame agree on one size.
    impl->w = pixelWidth();
    impl->h = pixelHeight();
    Camera* camera = mainCamera();
    const Color bg = camera ? camera->backgroundColor : Color{0.03f, 0.025f, 0.04f, 1};
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255);
    SDL_RenderClear(r);
    // Without a main camera only the background and the screen layer appear.
    if (camera) DrawWorld(*camera);
    DrawScreenLayer();
    SDL_RenderPresent(r);
    textCache->EndFrame();
    // Resampled frames unused for a second are dropped.
    for (auto it = impl->scaled.begin(); it != impl->scaled.end();) {
        // An entry last used in frame 100 survives frame 160 and goes in frame 161. Entries that
        // never got a texture are dropped the same way.
        if (it->second.lastUsed + 60 < impl->frame) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = impl->scaled.erase(it);
        } else {
            ++it;
        }
    }
}

void Renderer::DrawWorld(Camera& camera) {
    Impl& m = *impl;
    const Vector2 c = camera.transform().position().xy();
    m.pixelsPerUnit = m.h / (2.f * std::max(1e-4f, camera.orthographicSize));
    const float k = m.pixelsPerUnit;
    // The camera's position lands on the middle of the screen and y turns downwards. At 1920x1080,
    // k = 100 and the camera at (1, 0), world (1, 0) goes to (960, 540) and world (1, 1) to (960,
    // 440).
    m.worldToScreen = Affine2{k, 0, 0, -k, m.w * 0.5f - c.x * k, m.h * 0.5f + c.y * k};

    m.list.Clear();
    // By index, because a Draw may register another drawable and so reallocate the vector; the new
    // one is then still drawn in this frame.
    for (std::size_t i = 0; i < m.world.size(); ++i) {
        m.list.source = m.world[i];
        m.world[i]->Draw(m.list);
    }
    m.list.source = nullptr;
    lastStats.itemsSubmitted = static_cast<int>(m.list.items.size());

    m.maskRects.clear();
    for (SpriteMask* mask : m.masks) {
        Vector2 lo, hi;
        mask->WorldBounds(lo, hi);
        Vector2 a = m.worldToScreen.Apply(lo), b = m.worldToScreen.Apply(hi);
        // Turning y over swaps the top and bottom corners, hence min and max. Both edges are
        // rounded and the size is taken from them, so masks that touch in the world also touch on
        // screen: 10.4 to 20.6 becomes x = 10, w = 11.
        SDL_Rect rc{static_cast<int>(std::lround(std::min(a.x, b.x))),
                    static_cast<int>(std::lround(std::min(a.y, b.y))), 0, 0};
        rc.w = static_cast<int>(std::lround(std::max(a.x, b.x))) - rc.x;
        rc.h = static_cast<int>(std::lround(std::max(a.y, b.y))) - rc.y;
        if (rc.w > 0 && rc.h > 0) m.maskRects.push_back(rc);
    }

    // Sorts indices and leaves the items in place, so the larger items are not moved about and
    // LastDrawOrder can read the result later.
    m.order.resize(m.list.items.size());
    for (std::uint32_t i = 0; i < m.order.size(); ++i) m.order[i] = i;
    std::sort(m.order.begin(), m.order.end(),
              [&](std::uint32_t x, std::uint32_t y) { return SortBefore(m.list.items[x], m.list.items[y]); });
    PlaceItems();

    // Outside the cover regions no lit item is drawn over an unlit one: there the unlit items are drawn
    // after the light, over everything. Inside, every item is drawn in order and the unlit items' share of
    // the pixels is kept out of the light (see UnlitCover.h).
    m.coverRegions.clear();
    if (lighting) FindCoverRegions();
    // With lighting off everything is drawn here, in order and at full brightness. With it on, an
    // unlit item is drawn now only inside its cover regions and is not counted yet, because the
    // pass after the light counts it.
    for (const PlacedItem& p : m.placed) {
        if (p.lit || !lighting) {
            if (DrawPlaced(p, nullptr, nullptr, false)) ++lastStats.itemsDrawn;
        } else if (!p.inside.empty()) {
            DrawPlaced(p, &p.inside, nullptr, false);
        }
    }
    if (!lighting) return;
    ApplyLights();
    for (const PlacedItem& p : m.placed) {
        if (p.lit) continue;
        // Everything except the parts already drawn above, so a translucent item is not blended
        // twice in the same place.
        const bool outside = DrawPlaced(p, nullptr, p.inside.empty() ? nullptr : &p.inside, false);
        if (outside || !p.inside.empty()) ++lastStats.itemsDrawn;
    }
}

// One entry per submitted item of the last world pass, so a drawable can occur several times and
// culled items are included. Drawables removed since then are still listed: compare the pointers,
// do not follow them.
std::vector<const WorldDrawable*> Renderer::LastDrawOrder() const {
    const Impl& m = *impl;
    std::vector<const WorldDrawable*> out;
    out.reserve(m.order.size());
    for (std::uint32_t idx : m.order) out.push_back(m.list.items[idx].source);
    return out;
}

// Goes through the sorted items, drops those that cannot be seen and works out where the others
// land on screen. The order is kept, so an item's index in `placed` can serve as its depth from
// here on.
void Renderer::PlaceItems() {
    Impl& m = *impl;
    m.placed.clear();
    for (std::uint32_t idx : m.order) {
        const RenderList::Item& item = m.list.items[idx];
        PlacedItem p;
        p.kind = item.kind;
        p.lit = item.lit;
        ScreenBox box;
        if (item.kind == RenderList::Kind::Rect) {
            const auto& rd = m.list.rects[item.index];
            Vector2 c = m.worldToScreen.Apply(rd.center);
            // Item rectangles are never rotated, so scaling the size and stepping back half of it
            // from the centre is enough.
            p.rect = {c.x - rd.size.x * m.pixelsPerUnit * 0.5f, c.y - rd.size.y * m.pixelsPerUnit * 0.5f,
                      rd.size.x * m.pixelsPerUnit, rd.size.y * m.pixelsPerUnit};
            if (p.rect.x > m.w || p.rect.y > m.h || p.rect.x + p.rect.w < 0 || p.rect.y + p.rect.h < 0)
                continue;
            p.draw.color = rd.color;
            box = {p.rect.x, p.rect.y, p.rect.x + p.rect.w, p.rect.y + p.rect.h};
        } else {
            FrameDraw& d = p.draw;
            if (item.kind == RenderList::Kind::Sprite) {
                const SpriteDraw& s = m.list.sprites[item.index];
                if (s.color.a <= 0.f) continue;
                d.frame = s.frame;
                d.src = {s.frame->x, s.frame->y, s.frame->w, s.frame->h};
                // Read from right to left: image pixels to sprite units, to world, to screen.
                d.toScreen = m.worldToScreen * s.world * ImageToLocal(*s.frame, s.flipX, s.flipY);
                d.color = s.color;
                p.mask = s.mask;
            } else {
                const TextureDraw& t = m.list.textures[item.index];
                if (!t.texture || t.color.a <= 0.f) continue;
                // A temporary frame with the texture's size and pivot, so that ImageToLocal places
                // textures by the same rules as sprites.
                SpriteFrame shape;
                shape.w = t.w;
                shape.h = t.h;
                shape.pivot = t.pivot;
                shape.pixelsPerUnit = t.pixelsPerUnit;
                d.texture = t.texture;
                d.src = {0, 0, t.w, t.h};
                d.toScreen = m.worldToScreen * t.world * ImageToLocal(shape, false, false);
                d.color = t.color;
            }
            box = BoundsOf(d.toScreen, static_cast<float>(d.src.w), static_cast<float>(d.src.h));
            // Less than half a pixel on screen rounds to nothing.
            if (box.minX >= m.w - 0.5f || box.minY >= m.h - 0.5f || box.maxX <= 0.5f || box.maxY <= 0.5f)
                continue;
            // With no mask on screen there is nowhere it could show. Sprites visible outside masks
            // stay and are drawn whole.
            if (p.mask == SpriteMaskInteraction::VisibleInsideMask && m.maskRects.empty()) continue;
        }
        // Rounded outwards, so that partly covered pixels count: 10.4 to 20.6 becomes x = 10, w =
        // 11.
        p.bounds = {static_cast<int>(std::floor(box.minX)), static_cast<int>(std::floor(box.minY)), 0, 0};
        p.bounds.w = static_cast<int>(std::ceil(box.maxX)) - p.bounds.x;
        p.bounds.h = static_cast<int>(std::ceil(box.maxY)) - p.bounds.y;
        m.placed.push_back(p);
    }
}

// Finds where lit items lie over unlit ones and marks the unlit items that have to be drawn there
// before the light. Take a lamp (unlit), a wall (lit) and a glow (unlit) at 0, 1 and 2, all
// overlapping: the region is where lamp and wall meet, its span is {0, 1}, the lamp gets the
// region in `inside`, and the glow is drawn after the light.
void Renderer::FindCoverRegions() {
    Impl& m = *impl;
    const SDL_Rect screenRect{0, 0, m.w, m.h};
    for (std::size_t i = 0; i < m.placed.size(); ++i) {
        const PlacedItem& p = m.placed[i];
        if (p.lit) continue;
        // Where the lit items sorted in front of it overlap it, within the screen.
        SDL_Rect cover{0, 0, 0, 0};
        // Only later items can cover this one. The cost grows with the unlit items times the items
        // behind them in the list.
        for (std::size_t j = i + 1; j < m.placed.size(); ++j) {
            SDL_Rect both;
            if (m.placed[j].lit && SDL_IntersectRect(&p.bounds, &m.placed[j].bounds, &both))
                SDL_UnionRect(&cover, &both, &cover);
        }
        // `cover` is still empty when no lit item reached it; the intersection then fails and no
        // region is added.
        if (SDL_IntersectRect(&cover, &screenRect, &cover)) m.coverRegions.push_back(cover);
    }
    // The regions have to be disjoint, or the pixels they share would be subtracted and added back
    // twice.
    MergeOverlapping(m.coverRegions);
    // Starts `first` past the end and `last` at 0, so that the loop can narrow them with min and
    // plain assignment.
    m.coverSpans.assign(m.coverRegions.size(), {m.placed.size(), 0});
    for (std::size_t i = 0; i < m.placed.size(); ++i)
        for (std::size_t k = 0; k < m.coverRegions.size(); ++k) {
            if (!SDL_HasIntersection(&m.placed[i].bounds, &m.coverRegions[k])) continue;
            auto& [first, last] = m.coverSpans[k];
            if (!m.placed[i].lit) first = std::min(first, i);
            if (m.placed[i].lit) last = i;
        }
    // An unlit item after the last lit one of a region is over everything there: drawn after the light.
    for (std::size_t i = 0; i < m.placed.size(); ++i) {
        PlacedItem& p = m.placed[i];
        if (p.lit) continue;
        for (std::size_t k = 0; k < m.coverRegions.size(); ++k)
            if (i < m.coverSpans[k].second && SDL_HasIntersection(&p.bounds, &m.coverRegions[k]))
                p.inside.push_back(m.coverRegions[k]);
    }
}

// Draws a placed item, limited to `within` and kept out of `without` where these are given, on top
// of its sprite mask. Returns false when nothing of it is left to draw; SDL errors are not
// reported.
bool Renderer::DrawPlaced(const PlacedItem& p, const std::vector<SDL_Rect>* within,
                          const std::vector<SDL_Rect>* without, bool shade) {
    Impl& m = *impl;
    SDL_Renderer* r = sdl();
    // As a shade the item is black with its own opacity: it darkens what lies behind it and adds
    // no colour.
    const Color color = shade ? Color{0, 0, 0, p.draw.color.a} : p.draw.color;
    const bool masked = p.mask != SpriteMaskInteraction::None && !m.maskRects.empty();
    // The parts of the screen it is drawn in; none (the whole item, unclipped) when nothing cuts it.
    std::vector<SDL_Rect>& pieces = m.pieces;
    pieces.clear();
    const bool whole = !masked && !within && !without;
    if (!whole) {
        const SDL_Rect screenRect{0, 0, m.w, m.h};
        SDL_Rect start;
        // Starts from the visible part of the bounds; the masks and region lists then cut it down.
        if (!SDL_IntersectRect(&p.bounds, &screenRect, &start)) return false;
        pieces.push_back(start);
        if (masked && p.mask == SpriteMaskInteraction::VisibleInsideMask) KeepWithin(pieces, m.maskRects);
        if (masked && p.mask == SpriteMaskInteraction::VisibleOutsideMask) CutOut(pieces, m.maskRects);
        if (within) KeepWithin(pieces, *within);
        if (without) CutOut(pieces, *without);
        if (pieces.empty()) return false;
    }
    if (p.kind == RenderList::Kind::Rect) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
        if (whole) SDL_RenderFillRectF(r, &p.rect);
        // The whole rectangle is filled once per piece and the clip selects the part. Pieces must
        // not overlap, or translucent colour would be laid on twice.
        for (const SDL_Rect& q : pieces) {
            SDL_RenderSetClipRect(r, &q);
            SDL_RenderFillRectF(r, &p.rect);
        }
        if (!whole) SDL_RenderSetClipRect(r, nullptr);
        return true;
    }
    SDL_Texture* atlasTexture = atlasValue->Texture(r);
    SDL_Surface* atlasPixels = atlasValue->surface();
    // A copy, because the colour and the clip change per call while the placed item may be drawn
    // again later.
    FrameDraw d = p.draw;
    d.color = color;
    if (whole) DrawOne(r, atlasTexture, atlasPixels, isSoftware, m, d);
    for (const SDL_Rect& q : pieces) {
        d.clip = &q;
        DrawOne(r, atlasTexture, atlasPixels, isSoftware, m, d);
    }
    return true;
}

// Brings light to the finished scene without dimming the unlit share U of the cover regions. In
// software this is (scene - U) * light + U: with scene 200, U = 80 and light 0.5, 120 * 0.5 + 80 =
// 140. The texture path reaches the same by 200 * 0.5 + 80 * 0.5 = 140.
void Renderer::ApplyLights() {
    GatherLights();
    const bool software = isSoftware && !lightMapAsTexture;
    const bool cover = !impl->coverRegions.empty() && DrawUnlitLayer();
    if (software) {
        // The subtraction and the addition go together: if the layer cannot be read, both are left
        // out.
        const bool keep = cover && ReadUnlitLayer();
        if (keep) CombineUnlitLayer(false);
        MultiplyLightsIntoSurface();
        if (keep) CombineUnlitLayer(true);
    } else {
        MultiplyLightsAsTexture();
        if (cover) AddUnlitLayerAsTexture();
    }
}

// Draws what the unlit items contribute to each cover region, on black: unlit items in colour, lit
// ones as black shades over them. An unlit 200 behind a lit item of opacity 0.25 leaves about 150.
// False means there is no layer to use in this frame.
bool Renderer::DrawUnlitLayer() {
    Impl& m = *impl;
    SDL_Renderer* r = sdl();
    if (m.unlitLayerFailed) return false;
    // The layer has to match the screen, because the regions are used as coordinates in both.
    if (!m.unlitLayer || m.unlitLayerW != m.w || m.unlitLayerH != m.h) {
        if (m.unlitLayer) SDL_DestroyTexture(m.unlitLayer);
        m.unlitLayer = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, m.w, m.h);
        m.unlitLayerW = m.w;
        m.unlitLayerH = m.h;
        if (!m.unlitLayer) {
            // Without render targets the covered unlit parts take the light like the lit ones.
            m.unlitLayerFailed = true;
            engine.log().Warning(std::string("no render target for unlit parts behind lit ones: ") +
                                 SDL_GetError());
            return false;
        }
    }
    if (SDL_SetRenderTarget(r, m.unlitLayer) != 0) return false;
    for (std::size_t k = 0; k < m.coverRegions.size(); ++k) {
        const SDL_Rect& region = m.coverRegions[k];
        // Opaque black, written without blending, removes what the last frame left here. Pixels
        // outside the regions may be stale and are not read.
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderFillRect(r, &region);
        // Items before the first unlit one here would only darken black; unlit ones after the last lit one
        // are drawn over the composed frame.
        const std::vector<SDL_Rect> only{region};
        for (std::size_t i = m.coverSpans[k].first; i <= m.coverSpans[k].second; ++i) {
            const PlacedItem& p = m.placed[i];
            if (SDL_HasIntersection(&p.bounds, &region)) DrawPlaced(p, &only, nullptr, p.lit);
        }
    }
    // Back to the frame itself; until this call all drawing goes into the layer.
    SDL_SetRenderTarget(r, nullptr);
    return true;
}

// Rebuilds the light map: global lights are summed into the ambient colour that fills it, then
// each other light is added in screen pixels. It needs worldToScreen and pixelsPerUnit of this
// frame, which DrawWorld has set.
void Renderer::GatherLights() {
    Impl& m = *impl;
    lights.Resize(m.w, m.h, 2);
    Color ambient{0, 0, 0, 1};
    bool anyGlobal = false;
    for (Light2D* l : m.lights)
        if (l->kind == LightKind::Global) {
            const Color e = l->Emitted();
            ambient.r += e.r;
            ambient.g += e.g;
            ambient.b += e.b;
            anyGlobal = true;
        }
    // A global light that emits nothing still counts, so it gives a black ambient and not the
    // default one.
    if (!anyGlobal) ambient = defaultAmbient;
    lights.Clear(ambient);
    const float k = m.pixelsPerUnit;
    for (Light2D* l : m.lights) {
        if (l->kind == LightKind::Global) continue;
        const Color e = l->Emitted();
        // A light without emission is skipped before it is counted in the stats.
        if (e.r <= 0 && e.g <= 0 && e.b <= 0) continue;
        const Affine2 world = l->transform().LocalToWorld();
        ++lastStats.lights;
        if (l->kind == LightKind::Sprite) {
            const SpriteFrame* f = FindSprite(l->sprite);
            SDL_Surface* px = atlasValue->surface();
            if (!f || !px) continue;
            const Affine2 toScreen = m.worldToScreen * world * ImageToLocal(*f, false, false);
            const ScreenBox box = BoundsOf(toScreen, static_cast<float>(f->w), static_cast<float>(f->h));
            // The light map goes from screen pixels back to image pixels, so it is given the
            // inverse; the box limits which pixels it has to visit.
            const Affine2 inv = toScreen.Inverse();
            ShapedLight s;
            // Points into the atlas surface without copying, and the pitch is converted from bytes
            // to 32-bit pixels.
            s.pixels = static_cast<const std::uint32_t*>(px->pixels);
            s.pitchPixels = px->pitch / 4;
            s.srcX = f->x;
            s.srcY = f->y;
            s.srcW = f->w;
            s.srcH = f->h;
            s.a = inv.a;
            s.b = inv.b;
            s.c = inv.c;
            s.d = inv.d;
            s.tx = inv.tx;
            s.ty = inv.ty;
            s.minX = box.minX;
            s.minY = box.minY;
            s.maxX = box.maxX;
            s.maxY = box.maxY;
            s.r = e.r;
            s.g = e.g;
            s.b_ = e.b;
            lights.Add(s);
            continue;
        }
        RadialLight rl;
        const Vector2 centre = m.worldToScreen.Apply({world.tx, world.ty});
        // The length of the object's x axis stands for its whole scale, so the light stays a
        // circle: radius 2 at scale 1.5 and 100 pixels per unit becomes 300 pixels.
        const float scale = std::hypot(world.a, world.b);
        rl.center = centre;
        rl.radius = l->radius * scale * k;
        rl.innerRadius = l->innerRadius * scale * k;
        rl.falloff = l->falloff;
        rl.r = e.r;
        rl.g = e.g;
        rl.b = e.b;
        if (l->kind == LightKind::Cone) {
            const float rad = l->rotation * Mathf::Deg2Rad;
            // The angle is in the object's own space and turns with it. Screen y points down, so y
            // is negated: 90 degrees on an unrotated object gives (0, -1), straight up.
            const Vector2 dirWorld = world.ApplyVector({std::cos(rad), std::sin(rad)});
            rl.direction = Vector2{dirWorld.x, -dirWorld.y}.normalized();
            // The full opening is halved to either side of the direction: 60 becomes 30, and 180
            // already covers the whole circle.
            rl.coneHalfAngle = std::clamp(l->coneAngle * 0.5f, 0.f, 180.f);
            rl.coneSoftness = l->coneSoftness;
        }
        lights.Add(rl);
    }
}

// The surface the software renderer draws into: the offscreen one if there is one, else the
// window's. Null when there is none or its pixels are not 4 bytes, so callers have to check.
SDL_Surface* Renderer::FrameSurface() {
    // SDL queues draw calls; without the flush the pixels would be read or changed before the
    // scene has reached them.
    SDL_RenderFlush(sdl());
    SDL_Surface* target = display.offscreenSurface();
    if (!target && display.sdlWindow()) target = SDL_GetWindowSurface(display.sdlWindow());
    return target && target->format->BytesPerPixel == 4 ? target : nullptr;
}

// Software: the light map multiplied into the drawn pixels in place.
void Renderer::MultiplyLightsIntoSurface() {
    SDL_Surface* target = FrameSurface();
    if (!target) return;
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    // The shifts tell the light map where red, green and blue sit in this surface's pixels.
    lights.Multiply(static_cast<std::uint32_t*>(target->pixels), target->pitch, target->w, target->h,
                    target->format->Rshift, target->format->Gshift, target->format->Bshift);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
}

// Copies the cover regions of the unlit layer into unlitPixels, one after another without gaps:
// regions of 10x4 and 5x2 take 50 pixels, the second starting at 40. CombineUnlitLayer walks them
// the same way, so coverRegions must not change in between.
bool Renderer::ReadUnlitLayer() {
    Impl& m = *impl;
    SDL_Renderer* r = sdl();
    SDL_Surface* target = FrameSurface();
    if (!target) return false;
    std::size_t total = 0;
    for (const SDL_Rect& region : m.coverRegions) total += static_cast<std::size_t>(region.w) * region.h;
    m.unlitPixels.resize(total);
    if (SDL_SetRenderTarget(r, m.unlitLayer) != 0) return false;
    bool ok = true;
    std::uint32_t* at = m.unlitPixels.data();
    for (const SDL_Rect& region : m.coverRegions) {
        // Read in the frame's own pixel format, so that the two can be combined byte by byte.
        ok = ok && SDL_RenderReadPixels(r, &region, target->format->format, at, region.w * 4) == 0;
        at += static_cast<std::size_t>(region.w) * region.h;
    }
    SDL_SetRenderTarget(r, nullptr);
    return ok;
}

// Called with false before the light is multiplied in and with true afterwards.
void Renderer::CombineUnlitLayer(bool add) {
    Impl& m = *impl;
    SDL_Surface* target = FrameSurface();
    if (!target) return;
    const SDL_PixelFormat& f = *target->format;
    // The byte that red, green and blue leave free. The four byte positions sum to 0 + 1 + 2 + 3 =
    // 6; with red at shift 16, green at 8 and blue at 0, that leaves 6 - 2 - 1 - 0 = 3, the top
    // byte.
    const PixelRows frame{static_cast<std::uint32_t*>(target->pixels), target->pitch,
                          6 - f.Rshift / 8 - f.Gshift / 8 - f.Bshift / 8};
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    const std::uint32_t* at = m.unlitPixels.data();
    for (const SDL_Rect& region : m.coverRegions) {
        if (add)
            AddPixels(frame, region, at, region.w * 4);
        else
            SubtractPixels(frame, region, at, region.w * 4);
        at += static_cast<std::size_t>(region.w) * region.h;
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
}

namespace {
// A streaming texture of the light map's size, stretched smoothly over the screen with `blend`.
bool FitLightTexture(SDL_Renderer* r, SDL_Texture*& texture, int w, int h, SDL_BlendMode blend) {
    int tw = 0, th = 0;
    // A texture of the right size is kept as it is, blend mode included, so each texture has to be
    // used with one mode only.
    if (texture && SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) == 0 && tw == w && th == h)
        return true;
    if (texture) SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!texture) return false;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // Not every renderer supports a composed blend mode; MOD also multiplies the colours.
    if (SDL_SetTextureBlendMode(texture, blend) != 0) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_MOD);
    return true;
}
}  // namespace

// GPU: the same light map uploaded into a small texture and stretched over the scene with a multiply blend.
void Renderer::MultiplyLightsAsTexture() {
    Impl& m = *impl;
    SDL_Renderer* r = sdl();
    // If the texture cannot be made or locked, the scene stays at full brightness for this frame.
    if (!FitLightTexture(r, m.lightTexture, lights.width(), lights.height(), m.multiply)) return;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(m.lightTexture, nullptr, &pixels, &pitch) != 0) return;
    lights.ToRGBA(static_cast<std::uint8_t*>(pixels), pitch);
    SDL_UnlockTexture(m.lightTexture);
    // Sized from the map and not from the screen, so that each texel covers exactly divisor x
    // divisor pixels even when the screen size is not a multiple of it.
    SDL_FRect all{0, 0, static_cast<float>(lights.width() * lights.divisor()),
                  static_cast<float>(lights.height() * lights.divisor())};
    SDL_RenderCopyF(r, m.lightTexture, nullptr, &all);
}

// GPU: light is at most 1 here, so scene * light + unlit * (1 - light) is the same composition with no
// subtraction: the unlit layer is multiplied by the light's complement and added to the lit frame.
void Renderer::AddUnlitLayerAsTexture() {
    Impl& m = *impl;
    SDL_Renderer* r = sdl();
    if (!FitLightTexture(r, m.shadeTexture, lights.width(), lights.height(), SDL_BLENDMODE_MOD)) return;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(m.shadeTexture, nullptr, &pixels, &pitch) != 0) return;
    lights.ToRGBA(static_cast<std::uint8_t*>(pixels), pitch, true);
    SDL_UnlockTexture(m.shadeTexture);
    // First the layer is scaled in place by 1 - light, one region at a time, while it is the
    // render target.
    if (SDL_SetRenderTarget(r, m.unlitLayer) != 0) return;
    SDL_FRect all{0, 0, static_cast<float>(lights.width() * lights.divisor()),
                  static_cast<float>(lights.height() * lights.divisor())};
    for (const SDL_Rect& region : m.coverRegions) {
        SDL_RenderSetClipRect(r, &region);
        SDL_RenderCopyF(r, m.shadeTexture, nullptr, &all);
    }
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderTarget(r, nullptr);
    // The regions were cleared to full alpha and the drawing keeps it there, so ADD brings in the
    // whole colour. Layer and screen have the same size, so source and target rectangles are the
    // same.
    SDL_SetTextureBlendMode(m.unlitLayer, SDL_BLENDMODE_ADD);
    for (const SDL_Rect& region : m.coverRegions) SDL_RenderCopy(r, m.unlitLayer, &region, &region);
}

void Renderer::DrawScreenLayer() {
    Impl& m = *impl;
    if (m.screen.empty()) return;
    // A sorted copy, because a DrawScreen may add or remove drawables. One added now waits for the
    // next frame.
    std::vector<ScreenDrawable*> order = m.screen;
    std::stable_sort(order.begin(), order.end(), [](ScreenDrawable* a, ScreenDrawable* b) {
        return a->screenOrder() < b->screenOrder();
    });
    m.inScreenPass = true;
    // Skips a drawable that an earlier one has removed in this pass and that may already be gone.
    for (ScreenDrawable* d : order)
        if (std::find(m.screen.begin(), m.screen.end(), d) != m.screen.end()) d->DrawScreen(*this);
    m.inScreenPass = false;
}

// Draws one quad of the screen layer, in screen pixels: a plain colour without an image, otherwise
// a frame or a texture, flipped and turned as asked. Empty or fully transparent quads are dropped
// before they are counted.
void Renderer::DrawScreen(const ScreenQuad& q) {
    Impl& m = *impl;
    SDL_Renderer* r = sdl();
    if (!r || q.dst.w <= 0 || q.dst.h <= 0 || q.color.a <= 0) return;
    ++lastStats.screenQuads;
    // The plain rectangle is filled as it stands; flips and angle have no effect on it.
    if (!q.frame && !q.texture) {
        if (q.clip) SDL_RenderSetClipRect(r, &*q.clip);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, ToByte(q.color.r), ToByte(q.color.g), ToByte(q.color.b), ToByte(q.color.a));
        SDL_RenderFillRectF(r, &q.dst);
        if (q.clip) SDL_RenderSetClipRect(r, nullptr);
        return;
    }
    FrameDraw d;
    d.frame = q.frame;
    d.texture = q.texture;
    d.color = q.color;
    d.clip = q.clip ? &*q.clip : nullptr;
    if (q.frame) {
        const auto& f = *q.frame;
        // Each edge is rounded to an atlas pixel by itself, so neighbouring slices meet without a
        // gap: with f.x = 100 and f.w = 40, u from 0.25 to 0.75 gives 110 to 130.
        const int x0 = f.x + static_cast<int>(std::lround(std::clamp(q.uvMin.x, 0.f, 1.f) * f.w));
        const int y0 = f.y + static_cast<int>(std::lround(std::clamp(q.uvMin.y, 0.f, 1.f) * f.h));
        const int x1 = f.x + static_cast<int>(std::lround(std::clamp(q.uvMax.x, 0.f, 1.f) * f.w));
        const int y1 = f.y + static_cast<int>(std::lround(std::clamp(q.uvMax.y, 0.f, 1.f) * f.h));
        d.src = {x0, y0, x1 - x0, y1 - y0};
    } else {
        int tw = 0, th = 0;
        SDL_QueryTexture(q.texture, nullptr, nullptr, &tw, &th);
        // Without a source rectangle the whole texture is used.
        d.src = q.textureRect.w > 0 ? q.textureRect : SDL_Rect{0, 0, tw, th};
    }
    if (d.src.w <= 0 || d.src.h <= 0) return;
    // src pixels -> dst rectangle (with flips) -> turned about the pivot.
    const float sx = q.dst.w / d.src.w, sy = q.dst.h / d.src.h;
    // A flip negates the scale and moves the origin to the opposite edge, so the image still fills
    // 0 to dst.w and 0 to dst.h.
    Affine2 local{q.flipX ? -sx : sx, 0, 0, q.flipY ? -sy : sy, q.flipX ? q.dst.w : 0, q.flipY ? q.dst.h : 0};
    const Vector2 pivot{q.dst.x + q.pivot.x * q.dst.w, q.dst.y + q.pivot.y * q.dst.h};
    const float rad = q.angle * Mathf::Deg2Rad, cs = std::cos(rad), sn = std::sin(rad);
    // Puts the pivot at the origin so that `turn` can rotate about it and move it back. With dst.x
    // = 200, dst.w = 100 and pivot 0.5 the pivot is at 250, the left edge goes to -50 and,
    // unturned, returns to 200. Positive angles turn clockwise, as y points down.
    Affine2 place{1, 0, 0, 1, q.dst.x - pivot.x, q.dst.y - pivot.y};
    Affine2 turn{cs, sn, -sn, cs, pivot.x, pivot.y};
    d.toScreen = turn * place * local;
    DrawOne(r, atlasValue->Texture(r), atlasValue->surface(), isSoftware, m, d);
}

// Places a whole frame by a transform from sprite units, pivot at the origin and y up.
// `localToScreen` therefore has to turn y downwards itself, or the sprite appears upside down.
void Renderer::DrawScreenSprite(const SpriteFrame& frame, const Affine2& localToScreen, Color color,
                                bool flipX, bool flipY, const SDL_Rect* clip) {
    SDL_Renderer* r = sdl();
    if (!r || color.a <= 0) return;
    ++lastStats.screenQuads;
    FrameDraw d;
    d.frame = &frame;
    d.src = {frame.x, frame.y, frame.w, frame.h};
    d.toScreen = localToScreen * ImageToLocal(frame, flipX, flipY);
    d.color = color;
    d.clip = clip;
    DrawOne(r, atlasValue->Texture(r), atlasValue->surface(), isSoftware, *impl, d);
}

// Adds a headless Display of the given size to the engine, then a Renderer on top of it, which
// keeps a reference to that Display.
Renderer& AddOffscreenRenderer(Engine& engine, int width, int height) {
    DisplayOptions d;
    d.headless = true;
    d.width = width;
    d.height = height;
    return engine.AddSystem<Renderer>(engine, engine.AddSystem<Display>(engine, d));
}

}  // namespace sh
