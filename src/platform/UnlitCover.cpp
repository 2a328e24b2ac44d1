#include "platform/UnlitCover.h"

#include <algorithm>

namespace sh {

void MergeOverlapping(std::vector<SDL_Rect>& rects) {
    rects.erase(
        std::remove_if(rects.begin(), rects.end(), [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }),
        rects.end());
    // Few rectangles a frame (one per covered unlit part): merging pairs until nothing changes is enough.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                if (!SDL_HasIntersection(&rects[i], &rects[j])) continue;
                SDL_UnionRect(&rects[i], &rects[j], &rects[i]);
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
    }
}

namespace {

template <class Op>
void Combine(PixelRows frame, const SDL_Rect& area, const std::uint32_t* layer, int layerPitchBytes, Op op) {
    for (int y = 0; y < area.h; ++y) {
        auto* out = reinterpret_cast<std::uint8_t*>(frame.pixels) +
                    static_cast<std::size_t>(area.y + y) * frame.pitchBytes +
                    4 * static_cast<std::size_t>(area.x);
        const auto* in =
            reinterpret_cast<const std::uint8_t*>(layer) + static_cast<std::size_t>(y) * layerPitchBytes;
        for (int i = 0; i < 4 * area.w; ++i)
            if ((i & 3) != frame.keptByte) out[i] = op(out[i], in[i]);
    }
}

}  // namespace

void SubtractPixels(PixelRows frame, const SDL_Rect& area, const std::uint32_t* layer, int layerPitchBytes) {
    Combine(frame, area, layer, layerPitchBytes,
            [](int a, int b) { return static_cast<std::uint8_t>(std::max(0, a - b)); });
}

void AddPixels(PixelRows frame, const SDL_Rect& area, const std::uint32_t* layer, int layerPitchBytes) {
    Combine(frame, area, layer, layerPitchBytes,
            [](int a, int b) { return static_cast<std::uint8_t>(std::min(255, a + b)); });
}

}  // namespace sh
