/*
 * Adds or subtracts a layer of 32-bit pixels to or from a rectangle of a frame, clamping each byte
 * to 0..255. Both public functions run the same template, which handles four pixels at a time
 * where SSE2 is available and single pixels elsewhere. The area is not clipped, so it must lie
 * inside the frame.
 */
#include "platform/UnlitCover.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sh {

namespace {

// Saturating byte arithmetic on whole rows; the layer's kept byte is masked to 0 so it changes nothing.
template <bool Add>
void Combine(PixelRows frame, const SDL_Rect& area, const std::uint32_t* layer, int layerPitchBytes) {
    // On a little-endian machine keptByte 3 gives 0x00FFFFFF, and keptByte 0 gives 0xFFFFFF00.
    const std::uint32_t colour = ~(0xFFu << (8 * frame.keptByte));
    for (int y = 0; y < area.h; ++y) {
        // Rows are stepped in bytes because the pitch may include padding beyond the visible
        // pixels.
        auto* out =
            reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(frame.pixels) +
                                             static_cast<std::size_t>(area.y + y) * frame.pitchBytes) +
            area.x;
        const auto* in = reinterpret_cast<const std::uint32_t*>(
            reinterpret_cast<const std::uint8_t*>(layer) + static_cast<std::size_t>(y) * layerPitchBytes);
        int x = 0;
#if defined(__SSE2__)
        const __m128i mask = _mm_set1_epi32(static_cast<int>(colour));
        for (; x + 4 <= area.w; x += 4) {
            // Unaligned loads are needed, since area.x can put the row start at any pixel.
            const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
            const __m128i l = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)), mask);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                             Add ? _mm_adds_epu8(f, l) : _mm_subs_epu8(f, l));
        }
#endif
        // Finishes the row: at width 10 with SSE2, eight pixels are already done and two remain.
        // Clamping matches the vector path, so 200 + 100 gives 255 and 50 - 80 gives 0.
        for (; x < area.w; ++x) {
            auto* o = reinterpret_cast<std::uint8_t*>(out + x);
            const std::uint32_t l = in[x] & colour;
            const auto* i = reinterpret_cast<const std::uint8_t*>(&l);
            for (int ch = 0; ch < 4; ++ch)
                o[ch] = static_cast<std::uint8_t>(Add ? std::min(255, o[ch] + i[ch])
                                                      : std::max(0, o[ch] - i[ch]));
        }
    }
}

}  // namespace

void SubtractPixels(PixelRows frame, const SDL_Rect& area, const std::uint32_t* layer, int layerPitchBytes) {
    Combine<false>(frame, area, layer, layerPitchBytes);
}

void AddPixels(PixelRows frame, const SDL_Rect& area, const std::uint32_t* layer, int layerPitchBytes) {
    Combine<true>(frame, area, layer, layerPitchBytes);
}

}  // namespace sh
