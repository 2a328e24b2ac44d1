#pragma once
// A drawn frame replayed as the bare primitives it boils down to, for the render benchmarks: one SDL copy
// per sprite from a texture already at its drawn size, one fill per particle, the light map's clear / add /
// multiply loops, then the unlit copies (texts, glows) over the light.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "BareLights.h"
#include "platform/Atlas.h"
#include "platform/LightMap.h"

namespace sh::bench {

struct BareDraw {
    struct Copy {
        SDL_Texture* texture;
        SDL_Rect dst;
        SDL_Color mod;
        bool lit;
    };
    std::vector<Copy> copies;
    std::vector<std::pair<SDL_Rect, SDL_Color>> rects;
    std::vector<RadialLight> radial;
    std::vector<ShapedLight> shaped;
    Color ambient;
    LightMap map;

    BareDraw() = default;
    BareDraw(const BareDraw&) = delete;
    BareDraw& operator=(const BareDraw&) = delete;
    ~BareDraw() {
        for (SDL_Texture* t : owned) SDL_DestroyTexture(t);
    }

    // A copy of `f` stretched once to `dst`, so that the frame's copy does no scaling; false (nothing added)
    // when `dst` lies off the screen.
    bool AddSprite(Renderer& r, const SpriteFrame& f, const SDL_Rect& dst, SDL_Color mod, bool lit) {
        if (dst.x >= r.pixelWidth() || dst.y >= r.pixelHeight() || dst.x + dst.w <= 0 || dst.y + dst.h <= 0)
            return false;
        SDL_Surface* atlas = r.atlas().surface();
        SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, dst.w, dst.h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect src{f.x, f.y, f.w, f.h};
        SDL_SetSurfaceBlendMode(atlas, SDL_BLENDMODE_NONE);
        SDL_SoftStretchLinear(atlas, &src, sized, nullptr);
        SDL_SetSurfaceBlendMode(atlas, SDL_BLENDMODE_BLEND);
        SDL_Texture* t = SDL_CreateTextureFromSurface(r.sdl(), sized);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(sized);
        owned.push_back(t);
        copies.push_back({t, dst, mod, lit});
        return true;
    }
    // `f` drawn with its pivot at `world`, `scale` times its own size, as the renderer places a sprite.
    bool AddSpriteAt(Renderer& r, const SpriteFrame& f, Vector2 world, Vector2 scale, SDL_Color mod, bool lit) {
        const float k = r.screenPixelsPerUnit();
        const Vector2 p = BareToScreen(r, world);
        const float sw = f.w * k / f.pixelsPerUnit * scale.x, sh = f.h * k / f.pixelsPerUnit * scale.y;
        const SDL_Rect dst{static_cast<int>(std::lround(p.x - f.pivot.x * sw)),
                           static_cast<int>(std::lround(p.y - (1 - f.pivot.y) * sh)),
                           std::max(1, static_cast<int>(std::lround(sw))),
                           std::max(1, static_cast<int>(std::lround(sh)))};
        return AddSprite(r, f, dst, mod, lit);
    }
    // The scene's lights, and a light map the size of the screen.
    void AddLights(Engine& engine, Renderer& r) {
        CollectBareLights(engine, r, ambient, radial, shaped);
        map.Resize(r.pixelWidth(), r.pixelHeight(), 2);
    }

    void Draw(SDL_Renderer* sdl, SDL_Surface* target) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        Copies(sdl, true);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        for (const auto& [rect, col] : rects) {
            SDL_SetRenderDrawColor(sdl, col.r, col.g, col.b, col.a);
            SDL_RenderFillRect(sdl, &rect);
        }
        SDL_RenderFlush(sdl);
        LightPass(target);
        Copies(sdl, false);
        SDL_RenderPresent(sdl);
    }
    void LightPass(SDL_Surface* target) {
        map.Clear(ambient);
        for (const auto& l : radial) map.Add(l);
        for (const auto& l : shaped) map.Add(l);
        map.Multiply(static_cast<std::uint32_t*>(target->pixels), target->pitch, target->w, target->h,
                     target->format->Rshift, target->format->Gshift, target->format->Bshift);
    }

private:
    void Copies(SDL_Renderer* sdl, bool lit) {
        for (const Copy& c : copies) {
            if (c.lit != lit) continue;
            SDL_SetTextureColorMod(c.texture, c.mod.r, c.mod.g, c.mod.b);
            SDL_SetTextureAlphaMod(c.texture, c.mod.a);
            SDL_RenderCopy(sdl, c.texture, nullptr, &c.dst);
        }
    }

    std::vector<SDL_Texture*> owned;  // made here; the text textures belong to the renderer's cache
};

}  // namespace sh::bench
