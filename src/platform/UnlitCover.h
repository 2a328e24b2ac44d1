#pragma once
// Where a lit item sorts in front of an unlit one, the frame is composed as (scene - unlit) * light + unlit:
// `unlit` is the unlit parts' own share of the pixel (drawn over black, every lit item in front of them
// drawn black with its own alpha), so the light darkens all the rest of the pixel and never the unlit share.
// These are the pixel steps of that composition; the Renderer draws the layers.
#include <SDL_rect.h>

#include <cstdint>

namespace sh {

// 32-bit pixels whose fourth byte (`keptByte`, 0..3 in memory order) is left as it is.
struct PixelRows {
    std::uint32_t* pixels = nullptr;
    int pitchBytes = 0;
    int keptByte = 3;
};

// Within `area` (in `frame`'s pixels), frame -= layer (at least 0), colour bytes only; `layer` holds
// area.w x area.h pixels from its own top-left corner.
void SubtractPixels(PixelRows frame, const SDL_Rect& area, const std::uint32_t* layer, int layerPitchBytes);
// The same with frame += layer (at most 255).
void AddPixels(PixelRows frame, const SDL_Rect& area, const std::uint32_t* layer, int layerPitchBytes);

}  // namespace sh
