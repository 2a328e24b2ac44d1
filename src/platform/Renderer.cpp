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
#include "platform/SpriteRenderer.h"
#include "platform/TextCache.h"

namespace sh {

namespace {

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

// Image pixels of a frame (origin top-left, y down) to sprite-local units (pivot at the origin, y up).
Affine2 ImageToLocal(const SpriteFrame& f, bool flipX, bool flipY) {
    const float inv = 1.f / f.pixelsPerUnit;
    Affine2 m;
    m.a = inv;
    m.d = -inv;
    m.tx = -f.pivot.x * f.w * inv;
    m.ty = (f.h - f.pivot.y * f.h) * inv;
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

}  // namespace

struct Renderer::Impl {
    std::vector<WorldDrawable*> world;
    std::vector<ScreenDrawable*> screen;
    std::vector<Light2D*> lights;
    std::vector<SpriteMask*> masks;
    RenderList list;
    std::vector<std::uint32_t> order;
    std::vector<SDL_Rect> maskRects;
    std::unordered_set<std::string> missingLogged;
    Ref<Camera> camera;
    Affine2 worldToScreen;
    float pixelsPerUnit = 100;
    int w = 0, h = 0;
    bool inScreenPass = false;
    std::uint64_t frame = 0;

    // Software renderer: frames resampled to the exact size they are drawn at, with flips baked in, so that
    // the per-frame blit is a plain unscaled copy. A size is cached once it has been asked for on a few
    // frames in a row, so a sprite that keeps changing size does not make a texture every frame.
    struct Scaled {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
        int streak = 0;
    };
    std::unordered_map<std::uint64_t, Scaled> scaled;

    SDL_Texture* lightTexture = nullptr;
    int lightTextureW = 0, lightTextureH = 0;
    SDL_BlendMode multiply = SDL_BLENDMODE_MOD;
};

Renderer::Renderer(Engine& eng, Display& disp)
    : engine(eng), display(disp), atlasValue(std::make_unique<Atlas>()), impl(std::make_unique<Impl>()) {
    SDL_RendererInfo info{};
    if (display.sdlRenderer() && SDL_GetRendererInfo(display.sdlRenderer(), &info) == 0)
        isSoftware = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    textCache = std::make_unique<TextCache>(display.sdlRenderer(), engine.log());
    impl->multiply =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_DST_COLOR, SDL_BLENDFACTOR_ZERO, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    display.SetExternalRenderer(true);
    resetListener = display.onRenderReset.Add([this] { OnRenderReset(); });
    const std::string json = Files::Join(engine.assetFolder(), "atlas.json");
    const std::string png = Files::Join(engine.assetFolder(), "atlas.png");
    if (Files::Exists(json))
        LoadAtlas(json, png);
    else
        engine.log().Warning("no sprite atlas at " + json + "; sprites will not be drawn");
}

Renderer::~Renderer() {
    display.onRenderReset.Remove(resetListener);
    display.SetExternalRenderer(false);
    OnRenderReset();
}

void Renderer::OnRenderReset() {
    for (auto& [key, s] : impl->scaled)
        if (s.texture) SDL_DestroyTexture(s.texture);
    impl->scaled.clear();
    if (impl->lightTexture) SDL_DestroyTexture(impl->lightTexture);
    impl->lightTexture = nullptr;
    atlasValue->ReleaseTextures();
    textCache->ReleaseTextures();
}

std::string Renderer::LoadAtlas(const std::string& jsonPath, const std::string& pngPath) {
    OnRenderReset();
    std::string error = atlasValue->Load(jsonPath, pngPath);
    if (!error.empty()) engine.log().Error(error);
    impl->missingLogged.clear();
    ++atlasLoads;
    return error;
}

const SpriteFrame* Renderer::FindSprite(std::string_view name) {
    if (name.empty()) return nullptr;
    const SpriteFrame* f = atlasValue->Find(name);
    if (!f && impl->missingLogged.insert(std::string(name)).second)
        engine.log().Warning("sprite \"" + std::string(name) + "\" is not in the atlas; it is not drawn");
    return f;
}

SDL_Renderer* Renderer::sdl() const {
    return display.sdlRenderer();
}

namespace {
template <class T>
void AddOnce(std::vector<T*>& v, T* p) {
    if (p && std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}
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

struct FrameDraw {
    const SpriteFrame* frame = nullptr;
    SDL_Texture* texture = nullptr;  // instead of a frame
    SDL_Rect src{};                  // pixels of the atlas or texture
    Affine2 toScreen;                // src pixels (origin at src's top-left) to screen pixels
    Color color;
    const SDL_Rect* clip = nullptr;
};

void SetMod(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, ToByte(c.r), ToByte(c.g), ToByte(c.b));
    SDL_SetTextureAlphaMod(t, ToByte(c.a));
}

bool DrawOne(SDL_Renderer* r, SDL_Texture* atlasTexture, SDL_Surface* atlasPixels, bool software,
             Renderer::Impl& impl, const FrameDraw& d) {
    SDL_Texture* tex = d.frame ? atlasTexture : d.texture;
    if (!tex) return false;
    const Affine2& t = d.toScreen;
    const float w = static_cast<float>(d.src.w), h = static_cast<float>(d.src.h);
    if (d.clip) SDL_RenderSetClipRect(r, d.clip);
    const bool axisAligned =
        std::fabs(t.b) < 1e-4f * std::fabs(t.a) && std::fabs(t.c) < 1e-4f * std::fabs(t.d);
    bool ok = true;
    if (axisAligned) {
        const bool fx = t.a < 0, fy = t.d < 0;
        SDL_FRect dst{std::min(t.tx, t.tx + t.a * w), std::min(t.ty, t.ty + t.d * h), std::fabs(t.a) * w,
                      std::fabs(t.d) * h};
        if (software && d.frame && atlasPixels) {
            // Resampled copy at the drawn size: a plain blit from then on.
            const int dw = static_cast<int>(std::lround(dst.w)), dh = static_cast<int>(std::lround(dst.h));
            if (dw <= 0 || dh <= 0) {
                if (d.clip) SDL_RenderSetClipRect(r, nullptr);
                return false;
            }
            const std::uint64_t key =
                (static_cast<std::uint64_t>(d.frame->index) << 40) ^
                (static_cast<std::uint64_t>(d.src.x * 7 + d.src.y * 13 + d.src.w * 31) << 24) ^
                (static_cast<std::uint64_t>(dw) << 12) ^ static_cast<std::uint64_t>(dh) ^
                (static_cast<std::uint64_t>(fx) << 62) ^ (static_cast<std::uint64_t>(fy) << 63);
            auto& s = impl.scaled[key];
            if (!s.texture) {
                s.streak = s.lastUsed + 1 >= impl.frame ? s.streak + 1 : 1;
                s.lastUsed = impl.frame;
                if (s.streak >= 3 || (dw == d.src.w && dh == d.src.h)) {
                    SDL_Surface* out =
                        SDL_CreateRGBSurfaceWithFormat(0, dw, dh, 32, SDL_PIXELFORMAT_ARGB8888);
                    if (out) {
                        SDL_Rect src = d.src;
                        SDL_SetSurfaceBlendMode(atlasPixels, SDL_BLENDMODE_NONE);
                        if (dw == src.w && dh == src.h)
                            SDL_BlitSurface(atlasPixels, &src, out, nullptr);
                        else
                            SDL_SoftStretchLinear(atlasPixels, &src, out, nullptr);
                        SDL_SetSurfaceBlendMode(atlasPixels, SDL_BLENDMODE_BLEND);
                        auto* px = static_cast<std::uint32_t*>(out->pixels);
                        const int pitch = out->pitch / 4;
                        if (fx)
                            for (int y = 0; y < dh; ++y) std::reverse(px + y * pitch, px + y * pitch + dw);
                        if (fy)
                            for (int y = 0; y < dh / 2; ++y)
                                std::swap_ranges(px + y * pitch, px + y * pitch + dw,
                                                 px + (dh - 1 - y) * pitch);
                        s.texture = SDL_CreateTextureFromSurface(r, out);
                        if (s.texture) SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
                        SDL_FreeSurface(out);
                    }
                }
            }
            s.lastUsed = impl.frame;
            if (s.texture) {
                SetMod(s.texture, d.color);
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
    ++impl->frame;
    lastStats = {};
    impl->w = pixelWidth();
    impl->h = pixelHeight();
    Camera* camera = mainCamera();
    const Color bg = camera ? camera->backgroundColor : Color{0.03f, 0.025f, 0.04f, 1};
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255);
    SDL_RenderClear(r);
    if (camera) DrawWorld(*camera);
    DrawScreenLayer();
    SDL_RenderPresent(r);
    textCache->EndFrame();
    // Resampled frames unused for a second are dropped.
    for (auto it = impl->scaled.begin(); it != impl->scaled.end();) {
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
    m.worldToScreen = Affine2{k, 0, 0, -k, m.w * 0.5f - c.x * k, m.h * 0.5f + c.y * k};

    m.list.Clear();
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
        SDL_Rect rc{static_cast<int>(std::lround(std::min(a.x, b.x))),
                    static_cast<int>(std::lround(std::min(a.y, b.y))), 0, 0};
        rc.w = static_cast<int>(std::lround(std::max(a.x, b.x))) - rc.x;
        rc.h = static_cast<int>(std::lround(std::max(a.y, b.y))) - rc.y;
        if (rc.w > 0 && rc.h > 0) m.maskRects.push_back(rc);
    }

    m.order.resize(m.list.items.size());
    for (std::uint32_t i = 0; i < m.order.size(); ++i) m.order[i] = i;
    std::sort(m.order.begin(), m.order.end(),
              [&](std::uint32_t x, std::uint32_t y) { return SortBefore(m.list.items[x], m.list.items[y]); });

    DrawItems(true);
    if (lighting) ApplyLights();
    DrawItems(false);
}

std::vector<const WorldDrawable*> Renderer::LastDrawOrder() const {
    const Impl& m = *impl;
    std::vector<const WorldDrawable*> out;
    out.reserve(m.order.size());
    for (bool litPass : {true, false})
        for (std::uint32_t idx : m.order)
            if (m.list.items[idx].lit == litPass) out.push_back(m.list.items[idx].source);
    return out;
}

void Renderer::DrawItems(bool litPass) {
    Impl& m = *impl;
    SDL_Renderer* r = sdl();
    SDL_Texture* atlasTexture = atlasValue->Texture(r);
    SDL_Surface* atlasPixels = atlasValue->surface();
    const SDL_Rect screenRect{0, 0, m.w, m.h};
    std::vector<SDL_Rect> pieces;
    for (std::uint32_t idx : m.order) {
        const RenderList::Item& item = m.list.items[idx];
        if (item.lit != litPass) continue;
        if (item.kind == RenderList::Kind::Rect) {
            const auto& rd = m.list.rects[item.index];
            Vector2 p = m.worldToScreen.Apply(rd.center);
            SDL_FRect fr{p.x - rd.size.x * m.pixelsPerUnit * 0.5f, p.y - rd.size.y * m.pixelsPerUnit * 0.5f,
                         rd.size.x * m.pixelsPerUnit, rd.size.y * m.pixelsPerUnit};
            if (fr.x > m.w || fr.y > m.h || fr.x + fr.w < 0 || fr.y + fr.h < 0) continue;
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r, ToByte(rd.color.r), ToByte(rd.color.g), ToByte(rd.color.b),
                                   ToByte(rd.color.a));
            SDL_RenderFillRectF(r, &fr);
            ++lastStats.itemsDrawn;
            continue;
        }
        FrameDraw d;
        SpriteMaskInteraction mask = SpriteMaskInteraction::None;
        if (item.kind == RenderList::Kind::Sprite) {
            const SpriteDraw& s = m.list.sprites[item.index];
            if (s.color.a <= 0.f) continue;
            d.frame = s.frame;
            d.src = {s.frame->x, s.frame->y, s.frame->w, s.frame->h};
            d.toScreen = m.worldToScreen * s.world * ImageToLocal(*s.frame, s.flipX, s.flipY);
            d.color = s.color;
            mask = s.mask;
        } else {
            const TextureDraw& t = m.list.textures[item.index];
            if (!t.texture || t.color.a <= 0.f) continue;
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
        const ScreenBox box = BoundsOf(d.toScreen, static_cast<float>(d.src.w), static_cast<float>(d.src.h));
        // Less than half a pixel on screen rounds to nothing.
        if (box.minX >= m.w - 0.5f || box.minY >= m.h - 0.5f || box.maxX <= 0.5f || box.maxY <= 0.5f)
            continue;
        SDL_Rect bounds{static_cast<int>(std::floor(box.minX)), static_cast<int>(std::floor(box.minY)), 0, 0};
        bounds.w = static_cast<int>(std::ceil(box.maxX)) - bounds.x;
        bounds.h = static_cast<int>(std::ceil(box.maxY)) - bounds.y;
        pieces.clear();
        if (mask == SpriteMaskInteraction::None || m.maskRects.empty()) {
            if (mask == SpriteMaskInteraction::VisibleInsideMask) continue;
            DrawOne(r, atlasTexture, atlasPixels, isSoftware, m, d);
            ++lastStats.itemsDrawn;
            continue;
        }
        if (mask == SpriteMaskInteraction::VisibleInsideMask) {
            for (const SDL_Rect& mr : m.maskRects) {
                SDL_Rect part;
                if (SDL_IntersectRect(&mr, &bounds, &part)) pieces.push_back(part);
            }
        } else {
            // What is left of the sprite's bounds once every mask rectangle is cut out of it.
            SDL_Rect start;
            if (!SDL_IntersectRect(&bounds, &screenRect, &start)) continue;
            pieces.push_back(start);
            for (const SDL_Rect& mr : m.maskRects) {
                std::vector<SDL_Rect> next;
                for (const SDL_Rect& p : pieces) {
                    SDL_Rect cut;
                    if (!SDL_IntersectRect(&p, &mr, &cut)) {
                        next.push_back(p);
                        continue;
                    }
                    if (cut.y > p.y) next.push_back({p.x, p.y, p.w, cut.y - p.y});
                    if (cut.y + cut.h < p.y + p.h)
                        next.push_back({p.x, cut.y + cut.h, p.w, p.y + p.h - cut.y - cut.h});
                    if (cut.x > p.x) next.push_back({p.x, cut.y, cut.x - p.x, cut.h});
                    if (cut.x + cut.w < p.x + p.w)
                        next.push_back({cut.x + cut.w, cut.y, p.x + p.w - cut.x - cut.w, cut.h});
                }
                pieces.swap(next);
            }
        }
        for (const SDL_Rect& p : pieces) {
            d.clip = &p;
            DrawOne(r, atlasTexture, atlasPixels, isSoftware, m, d);
        }
        if (!pieces.empty()) ++lastStats.itemsDrawn;
    }
}

void Renderer::ApplyLights() {
    GatherLights();
    if (isSoftware && !lightMapAsTexture)
        MultiplyLightsIntoSurface();
    else
        MultiplyLightsAsTexture();
}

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
    if (!anyGlobal) ambient = defaultAmbient;
    lights.Clear(ambient);
    const float k = m.pixelsPerUnit;
    for (Light2D* l : m.lights) {
        if (l->kind == LightKind::Global) continue;
        const Color e = l->Emitted();
        if (e.r <= 0 && e.g <= 0 && e.b <= 0) continue;
        const Affine2 world = l->transform().LocalToWorld();
        ++lastStats.lights;
        if (l->kind == LightKind::Sprite) {
            const SpriteFrame* f = FindSprite(l->sprite);
            SDL_Surface* px = atlasValue->surface();
            if (!f || !px) continue;
            const Affine2 toScreen = m.worldToScreen * world * ImageToLocal(*f, false, false);
            const ScreenBox box = BoundsOf(toScreen, static_cast<float>(f->w), static_cast<float>(f->h));
            const Affine2 inv = toScreen.Inverse();
            ShapedLight s;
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
            const Vector2 dirWorld = world.ApplyVector({std::cos(rad), std::sin(rad)});
            rl.direction = Vector2{dirWorld.x, -dirWorld.y}.normalized();
            rl.coneHalfAngle = std::clamp(l->coneAngle * 0.5f, 0.f, 180.f);
            rl.coneSoftness = l->coneSoftness;
        }
        lights.Add(rl);
    }
}

// Software: the light map multiplied into the drawn pixels in place.
void Renderer::MultiplyLightsIntoSurface() {
    SDL_RenderFlush(sdl());
    SDL_Surface* target = display.offscreenSurface();
    if (!target && display.sdlWindow()) target = SDL_GetWindowSurface(display.sdlWindow());
    if (!target || target->format->BytesPerPixel != 4) return;
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    lights.Multiply(static_cast<std::uint32_t*>(target->pixels), target->pitch, target->w, target->h,
                    target->format->Rshift, target->format->Gshift, target->format->Bshift);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
}

// GPU: the same light map uploaded into a small texture and stretched over the scene with a multiply blend.
void Renderer::MultiplyLightsAsTexture() {
    Impl& m = *impl;
    SDL_Renderer* r = sdl();
    if (!m.lightTexture || m.lightTextureW != lights.width() || m.lightTextureH != lights.height()) {
        if (m.lightTexture) SDL_DestroyTexture(m.lightTexture);
        m.lightTexture = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                           lights.width(), lights.height());
        m.lightTextureW = lights.width();
        m.lightTextureH = lights.height();
        if (!m.lightTexture) return;
        SDL_SetTextureScaleMode(m.lightTexture, SDL_ScaleModeLinear);
        if (SDL_SetTextureBlendMode(m.lightTexture, m.multiply) != 0)
            SDL_SetTextureBlendMode(m.lightTexture, SDL_BLENDMODE_MOD);
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(m.lightTexture, nullptr, &pixels, &pitch) != 0) return;
    lights.ToRGBA(static_cast<std::uint8_t*>(pixels), pitch);
    SDL_UnlockTexture(m.lightTexture);
    SDL_FRect all{0, 0, static_cast<float>(lights.width() * lights.divisor()),
                  static_cast<float>(lights.height() * lights.divisor())};
    SDL_RenderCopyF(r, m.lightTexture, nullptr, &all);
}

void Renderer::DrawScreenLayer() {
    Impl& m = *impl;
    if (m.screen.empty()) return;
    std::vector<ScreenDrawable*> order = m.screen;
    std::stable_sort(order.begin(), order.end(), [](ScreenDrawable* a, ScreenDrawable* b) {
        return a->screenOrder() < b->screenOrder();
    });
    m.inScreenPass = true;
    for (ScreenDrawable* d : order)
        if (std::find(m.screen.begin(), m.screen.end(), d) != m.screen.end()) d->DrawScreen(*this);
    m.inScreenPass = false;
}

void Renderer::DrawScreen(const ScreenQuad& q) {
    Impl& m = *impl;
    SDL_Renderer* r = sdl();
    if (!r || q.dst.w <= 0 || q.dst.h <= 0 || q.color.a <= 0) return;
    ++lastStats.screenQuads;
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
        const int x0 = f.x + static_cast<int>(std::lround(std::clamp(q.uvMin.x, 0.f, 1.f) * f.w));
        const int y0 = f.y + static_cast<int>(std::lround(std::clamp(q.uvMin.y, 0.f, 1.f) * f.h));
        const int x1 = f.x + static_cast<int>(std::lround(std::clamp(q.uvMax.x, 0.f, 1.f) * f.w));
        const int y1 = f.y + static_cast<int>(std::lround(std::clamp(q.uvMax.y, 0.f, 1.f) * f.h));
        d.src = {x0, y0, x1 - x0, y1 - y0};
    } else {
        int tw = 0, th = 0;
        SDL_QueryTexture(q.texture, nullptr, nullptr, &tw, &th);
        d.src = q.textureRect.w > 0 ? q.textureRect : SDL_Rect{0, 0, tw, th};
    }
    if (d.src.w <= 0 || d.src.h <= 0) return;
    // src pixels -> dst rectangle (with flips) -> turned about the pivot.
    const float sx = q.dst.w / d.src.w, sy = q.dst.h / d.src.h;
    Affine2 local{q.flipX ? -sx : sx, 0, 0, q.flipY ? -sy : sy, q.flipX ? q.dst.w : 0, q.flipY ? q.dst.h : 0};
    const Vector2 pivot{q.dst.x + q.pivot.x * q.dst.w, q.dst.y + q.pivot.y * q.dst.h};
    const float rad = q.angle * Mathf::Deg2Rad, cs = std::cos(rad), sn = std::sin(rad);
    Affine2 place{1, 0, 0, 1, q.dst.x - pivot.x, q.dst.y - pivot.y};
    Affine2 turn{cs, sn, -sn, cs, pivot.x, pivot.y};
    d.toScreen = turn * place * local;
    DrawOne(r, atlasValue->Texture(r), atlasValue->surface(), isSoftware, m, d);
}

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

}  // namespace sh
