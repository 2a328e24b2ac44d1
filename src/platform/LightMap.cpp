/*
 * Accumulates coloured light in a low-resolution float map, then multiplies it over the screen's
 * pixels. Resize must come first: it fixes the map size and the column table that Multiply reads,
 * and an unsized map ignores lights. After that the order for a frame is Clear, the Add calls,
 * then Multiply, or ToRGBA where a texture is wanted. Multiply converts the floats to 16-bit fixed
 * point through BuildFixed, blends two map rows for a screen row and stretches the result
 * sideways.
 */
#include "platform/LightMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Math.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sh {

namespace {
constexpr int kTableSize = 1024;
// Fixed point of the multipliers: 2048 is 1.0; light saturates just under 4.0 so that (3a + b) / 4 and
// the multiply's shifted operands stay inside 16 bits.
constexpr float kOne = 2048.f;
// One more would overflow Multiply's shift: 8191 << 3 is 65528, while 8192 << 3 is 65536 and wraps
// to 0 in 16 bits.
constexpr int kMaxFixed = 8191;
}  // namespace

// A rebuild leaves the map black, with the lights added so far gone, so it belongs before Clear.
// Map sizes round up: 1281 px at divisor 2 give 641 texels, the last one half covered.
void LightMap::Resize(int w, int h, int divisor) {
    divisor = std::max(1, divisor);
    if (w == screenW && h == screenH && divisor == div && !texels.empty()) return;
    screenW = std::max(1, w);
    screenH = std::max(1, h);
    div = divisor;
    mapW = (screenW + div - 1) / div;
    mapH = (screenH + div - 1) / div;
    texels.assign(static_cast<std::size_t>(mapW) * mapH * 4, 0.f);
    column0.resize(screenW);
    columnWeight.resize(screenW);
    for (int x = 0; x < screenW; ++x) {
        // Texel i is centred on screen pixel (i + 0.5) * div.
        float u = (x + 0.5f) / div - 0.5f;
        // At div 2, column 1 gives u = 0.25: texel 0, with weight 64 for its right neighbour.
        // Column 0 gives u = -0.25, so i0 is -1 with weight 256, which is texel 0 alone.
        int i0 = static_cast<int>(std::floor(u));
        float f = u - i0;
        if (i0 < 0) {
            i0 = -1;
            f = 1;
        }
        column0[x] = i0;
        columnWeight[x] = static_cast<std::uint16_t>(std::lround(f * 256.f));
    }
    fixedMap.assign(static_cast<std::size_t>(mapW + 2) * mapH * 4, 0);
    blendRow.assign(static_cast<std::size_t>(mapW + 4) * 4, 0);
    screenRow.assign(static_cast<std::size_t>(mapW * div + 8) * 4, 0);
}

void LightMap::Clear(Color ambient) {
    const float v[4] = {ambient.b * ambient.a, ambient.g * ambient.a, ambient.r * ambient.a, 0};
    float* t = texels.data();
    const std::size_t n = texels.size();
    for (std::size_t k = 0; k < n; k += 4) std::memcpy(t + k, v, sizeof v);
}

// Returns kTableSize + 1 brightness values, built on the first use of a (core, exponent) pair. The
// pointer stays good only until a later call reuses its slot, so Add fetches it anew for each
// light.
const float* LightMap::Falloff(float core, float exponent) {
    // Quantised so that lights whose radius changes a little every frame still share a table.
    core = std::round(core * 256.f) / 256.f;
    for (const auto& t : falloffTables)
        if (t.core == core && t.exponent == exponent) return t.values.data();
    constexpr std::size_t kTables = 16;
    FalloffTable* slot;
    if (falloffTables.size() < kTables) {
        slot = &falloffTables.emplace_back();
    } else {
        // All 16 slots are taken: tables are overwritten in turn, however recently they were used.
        slot = &falloffTables[nextTable];
        nextTable = (nextTable + 1) % kTables;
    }
    FalloffTable& t = *slot;
    t.core = core;
    t.exponent = exponent;
    t.values.resize(kTableSize + 1);
    // Brightness over the squared distance (as a fraction of the radius squared): no square root per texel.
    for (int k = 0; k < kTableSize; ++k) {
        // With core 0 and exponent 2, entry 256 stands for a squared fraction of 0.25, so d = 0.5,
        // f = 0.5 and the value is 0.25.
        const float d = std::sqrt(static_cast<float>(k) / kTableSize);
        const float f = 1.f - std::clamp((d - core) / (1.f - core), 0.f, 1.f);
        t.values[k] = exponent == 1.f ? f : std::pow(f, exponent);
    }
    t.values[kTableSize] = 0.f;
    return t.values.data();
}

void LightMap::Add(const RadialLight& light) {
    // The negated test also turns away a NaN radius.
    if (mapW == 0 || !(light.radius > 0)) return;
    if (light.r <= 0 && light.g <= 0 && light.b <= 0) return;
    // Texel i is centred at i + 0.5 in map units, so the half is taken off to let plain indices be
    // compared with the centre: x = 101 at div 2 gives cx = 50.
    const float cx = light.center.x / div - 0.5f, cy = light.center.y / div - 0.5f;
    const float R = light.radius / div;
    const float inner = std::clamp(light.innerRadius / div, 0.f, R * 0.999f);
    const float R2 = R * R;
    const float* table = Falloff(inner / R, std::max(0.05f, light.falloff));
    const float toIndex = kTableSize / R2;
    const bool cone = light.coneHalfAngle < 180.f;
    const float half = std::clamp(light.coneHalfAngle, 0.f, 180.f) * Mathf::Deg2Rad;
    const float cosOuter = std::cos(half);
    // The beam is full up to cosInner and gone at cosOuter: a half angle of 30 degrees with
    // softness 0.3 is full within 21 degrees and dark from 30. The floor on the difference below
    // keeps the division finite for very narrow fades.
    const float cosInner = std::cos(half * (1.f - std::clamp(light.coneSoftness, 0.001f, 1.f)));
    const float coneScale = 1.f / std::max(1e-4f, cosInner - cosOuter);
    const Vector2 dir = light.direction.normalized();
    const float colour[4] = {light.b, light.g, light.r, 0};
    // True when the whole beam stays within 90 degrees of one side of the x axis: 20 degrees off
    // axis with a half angle of 30 reaches 50 and qualifies; with 75 it reaches 95 and does not.
    const bool beamAlongX = cone && std::acos(std::min(1.f, std::fabs(dir.x))) + half < 1.5707f;

    const int j0 = std::max(0, static_cast<int>(std::ceil(cy - R)));
    const int j1 = std::min(mapH - 1, static_cast<int>(std::floor(cy + R)));
#if defined(__SSE2__)
    const __m128 c4 = _mm_loadu_ps(colour);
#endif
    for (int j = j0; j <= j1; ++j) {
        const float dy = j - cy;
        const float span2 = R2 - dy * dy;
        if (span2 <= 0) continue;
        const float span = std::sqrt(span2);
        int i0 = std::max(0, static_cast<int>(std::ceil(cx - span)));
        int i1 = std::min(mapW - 1, static_cast<int>(std::floor(cx + span)));
        // One texel past the source is kept, because the texel under it is lit whatever the beam's
        // direction.
        if (beamAlongX) {
            // Skip the half of the disc behind a beam that stays on one side of its source.
            if (dir.x > 0)
                i0 = std::max(i0, static_cast<int>(std::floor(cx)) - 1);
            else
                i1 = std::min(i1, static_cast<int>(std::ceil(cx)) + 1);
        }
        if (i0 > i1) continue;
        float* row = texels.data() + static_cast<std::size_t>(j) * mapW * 4;
        const float dy2 = dy * dy;
        for (int i = i0; i <= i1; ++i) {
            const float dx = i - cx;
            const float d2 = dx * dx + dy2;
            int k = static_cast<int>(d2 * toIndex);
            if (k > kTableSize) k = kTableSize;
            float f = table[k];
            // Within half a texel of the source the direction means little and the division could
            // be by zero, so the cone is not applied there.
            if (cone && d2 > 0.25f) {
                const float cosA = (dx * dir.x + dy * dir.y) / std::sqrt(d2);
                float a = std::clamp((cosA - cosOuter) * coneScale, 0.f, 1.f);
                // Smoothstep: a = 0.25 gives 0.156 and a = 0.5 gives 0.5, with zero slope at both
                // ends of the fade.
                f *= a * a * (3.f - 2.f * a);
            }
            float* t = row + 4 * i;
#if defined(__SSE2__)
            _mm_storeu_ps(t, _mm_add_ps(_mm_loadu_ps(t), _mm_mul_ps(_mm_set1_ps(f), c4)));
#else
            t[0] += f * colour[0];
            t[1] += f * colour[1];
            t[2] += f * colour[2];
#endif
        }
    }
}

// Maps the centre of each texel within the light's screen bounds back into the frame and takes the
// image pixel it falls in. Bounds that are too small cut the shape off; bounds that are too large
// cost only time.
void LightMap::Add(const ShapedLight& light) {
    if (mapW == 0 || !light.pixels || light.srcW <= 0 || light.srcH <= 0) return;
    const int i0 = std::max(0, static_cast<int>(std::floor(light.minX / div)));
    const int i1 = std::min(mapW - 1, static_cast<int>(std::ceil(light.maxX / div)));
    const int j0 = std::max(0, static_cast<int>(std::floor(light.minY / div)));
    const int j1 = std::min(mapH - 1, static_cast<int>(std::ceil(light.maxY / div)));
    // Colour and alpha are both 0..255, so one factor covers the two: an opaque white pixel adds
    // the light's own rgb.
    const float scale = 1.f / (255.f * 255.f);
    for (int j = j0; j <= j1; ++j) {
        const float sy = (j + 0.5f) * div;
        float* row = texels.data() + static_cast<std::size_t>(j) * mapW * 4;
        for (int i = i0; i <= i1; ++i) {
            const float sx = (i + 0.5f) * div;
            const float fx = light.a * sx + light.c * sy + light.tx;
            const float fy = light.b * sx + light.d * sy + light.ty;
            // Negatives must be refused here, since the casts below truncate towards zero and -0.5
            // would read column 0.
            if (fx < 0 || fy < 0 || fx >= light.srcW || fy >= light.srcH) continue;
            const std::uint32_t p =
                light.pixels[static_cast<std::size_t>(light.srcY + static_cast<int>(fy)) * light.pitchPixels +
                             light.srcX + static_cast<int>(fx)];
            const float alpha = static_cast<float>(p >> 24) * scale;
            float* t = row + 4 * i;
            t[0] += (p & 255) * alpha * light.b_;
            t[1] += ((p >> 8) & 255) * alpha * light.g;
            t[2] += ((p >> 16) & 255) * alpha * light.r;
        }
    }
}

// Fills fixedMap from the float map, with each colour moved to the byte position the target pixels
// use: 1.0 becomes 2048, and 4.5 is capped at 8191. Multiply calls it on each run, so lights added
// since the last one count.
void LightMap::BuildFixed(int rb, int gb, int bb) const {
    const int stride = (mapW + 2) * 4;
    const bool nativeOrder = rb == 2 && gb == 1 && bb == 0;
    for (int j = 0; j < mapH; ++j) {
        const float* src = texels.data() + static_cast<std::size_t>(j) * mapW * 4;
        std::uint16_t* dst = fixedMap.data() + static_cast<std::size_t>(j) * stride + 4;
        int i = 0;
#if defined(__SSE2__)
        if (nativeOrder) {
            const __m128 one = _mm_set1_ps(kOne), top = _mm_set1_ps(static_cast<float>(kMaxFixed));
            for (; i + 1 < mapW; i += 2) {
                __m128i a = _mm_cvtps_epi32(_mm_min_ps(_mm_mul_ps(_mm_loadu_ps(src + 4 * i), one), top));
                __m128i b = _mm_cvtps_epi32(_mm_min_ps(_mm_mul_ps(_mm_loadu_ps(src + 4 * i + 4), one), top));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), _mm_packs_epi32(a, b));
            }
        }
#endif
        for (; i < mapW; ++i) {
            auto fx = [](float v) {
                return static_cast<std::uint16_t>(std::min(v * kOne + 0.5f, float(kMaxFixed)));
            };
            dst[4 * i + bb] = fx(src[4 * i + 0]);
            dst[4 * i + gb] = fx(src[4 * i + 1]);
            dst[4 * i + rb] = fx(src[4 * i + 2]);
            // Byte positions 0..3 add up to 6, so this is the index of the one left over.
            dst[4 * i + (6 - rb - gb - bb)] = 0;
        }
        // Edge texels repeat, so interpolation at the borders needs no tests.
        std::memcpy(dst - 4, dst, 8);
        std::memcpy(dst + 4 * mapW, dst + 4 * (mapW - 1), 8);
    }
}

// Changes the pixels in place. The shifts must be distinct multiples of 8 within 0..24. It is
// const but writes the map's scratch buffers, so calls on one map must not overlap between
// threads.
void LightMap::Multiply(std::uint32_t* pixels, int pitchBytes, int w, int h, int rShift, int gShift,
                        int bShift) const {
    if (mapW == 0 || !pixels) return;
    w = std::min(w, screenW);
    h = std::min(h, screenH);
    const int rb = rShift / 8, gb = gShift / 8, bb = bShift / 8;
    const int ab = 6 - rb - gb - bb;  // the byte that is none of the three, kept as it is
    BuildFixed(rb, gb, bb);
    const int stride = (mapW + 2) * 4;
    const std::uint32_t keepMask = 0xFFu << (8 * ab);
    for (int y = 0; y < h; ++y) {
        // The two map rows around this screen row and the lower one's weight.
        const float v = (y + 0.5f) / div - 0.5f;
        // At div 2, screen row 1 gives v = 0.25 (map rows 0 and 1, weight 0.25) and row 2 gives
        // 0.75. Row 0 lies above the first texel centre and takes map row 0 alone.
        int j0 = static_cast<int>(std::floor(v));
        float fy = v - j0;
        if (j0 < 0) {
            j0 = 0;
            fy = 0;
        }
        const int j1 = std::min(j0 + 1, mapH - 1);
        j0 = std::min(j0, mapH - 1);
        const std::uint16_t* r0 = fixedMap.data() + static_cast<std::size_t>(j0) * stride;
        const std::uint16_t* r1 = fixedMap.data() + static_cast<std::size_t>(j1) * stride;
        std::uint16_t* blend = blendRow.data();
        const int n16 = stride;  // u16 values in a padded row
        std::uint8_t* bytes =
            reinterpret_cast<std::uint8_t*>(pixels) + static_cast<std::size_t>(y) * pitchBytes;
#if defined(__SSE2__)
        if (div == 2) {
            // Weights are 1/4 and 3/4 on every row and column at half resolution: averages do the blend.
            const bool nearFirst = fy < 0.5f;  // (3 r0 + r1) / 4, else (r0 + 3 r1) / 4
            const std::uint16_t* a = nearFirst ? r0 : r1;
            const std::uint16_t* b = nearFirst ? r1 : r0;
            int k = 0;
            for (; k + 8 <= n16; k += 8) {
                __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k));
                __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k));
                if (fy == 0.f) vb = va;
                // avg(a, avg(a, b)) is (3a + b) / 4, each average rounding up: 2048 and 0 give
                // 1024, then 1536.
                _mm_storeu_si128(reinterpret_cast<__m128i*>(blend + k),
                                 _mm_avg_epu16(va, _mm_avg_epu16(va, vb)));
            }
            for (; k < n16; ++k)
                blend[k] = static_cast<std::uint16_t>((3 * a[k] + (fy == 0.f ? a[k] : b[k]) + 2) >> 2);
            // Texel t (padded index t + 1) gives screen pixels 2t (3/4 t + 1/4 t-1) and 2t + 1 (3/4 t + 1/4
            // t+1).
            std::uint16_t* out = screenRow.data();
            int t = 0;
            for (; t + 2 <= mapW; t += 2) {
                const std::uint16_t* c = blend + 4 * (t + 1);
                __m128i mid = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
                __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c - 4));
                __m128i right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 4));
                __m128i even = _mm_avg_epu16(mid, _mm_avg_epu16(mid, left));
                __m128i odd = _mm_avg_epu16(mid, _mm_avg_epu16(mid, right));
                // `even` holds pixels 2t and 2t + 2, `odd` holds 2t + 1 and 2t + 3; the unpacks
                // put them in screen order.
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8 * t), _mm_unpacklo_epi64(even, odd));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8 * t + 8), _mm_unpackhi_epi64(even, odd));
            }
            for (; t < mapW; ++t)
                for (int ch = 0; ch < 4; ++ch) {
                    const int m = blend[4 * (t + 1) + ch];
                    out[8 * t + ch] = static_cast<std::uint16_t>((3 * m + blend[4 * t + ch] + 2) >> 2);
                    out[8 * t + 4 + ch] =
                        static_cast<std::uint16_t>((3 * m + blend[4 * (t + 2) + ch] + 2) >> 2);
                }
            // pixel * multiplier / 2048 with 16-bit lanes: (p << 8) * (m << 3) >> 16 = p * m / 32, then >> 6.
            const __m128i zero = _mm_setzero_si128();
            const __m128i keep = _mm_set1_epi32(static_cast<int>(keepMask));
            int x = 0;
            for (; x + 4 <= w; x += 4) {
                __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 4 * x));
                __m128i m0 =
                    _mm_slli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(out + 4 * x)), 3);
                __m128i m1 =
                    _mm_slli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(out + 4 * x + 8)), 3);
                __m128i lo = _mm_slli_epi16(_mm_unpacklo_epi8(px, zero), 8);
                __m128i hi = _mm_slli_epi16(_mm_unpackhi_epi8(px, zero), 8);
                // For p = 200 and m = 3072 (1.5) the high multiply gives 19200, the shift 300, and
                // the pack saturates that to 255. The largest result is 1019, well inside the
                // signed range the pack reads.
                lo = _mm_srli_epi16(_mm_mulhi_epu16(lo, m0), 6);
                hi = _mm_srli_epi16(_mm_mulhi_epu16(hi, m1), 6);
                __m128i lit = _mm_packus_epi16(lo, hi);
                lit = _mm_or_si128(_mm_andnot_si128(keep, lit), _mm_and_si128(keep, px));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + 4 * x), lit);
            }
            for (; x < w; ++x)
                for (int ch = 0; ch < 4; ++ch) {
                    if (ch == ab) continue;
                    const std::uint32_t o =
                        (bytes[4 * x + ch] * static_cast<std::uint32_t>(out[4 * x + ch])) >> 11;
                    bytes[4 * x + ch] = static_cast<std::uint8_t>(o > 255 ? 255 : o);
                }
            continue;
        }
#endif
        // General path: bilinear in fixed point.
        const std::uint32_t wy = static_cast<std::uint32_t>(std::lround(fy * 256.f));
        for (int k = 0; k < n16; ++k)
            blend[k] = static_cast<std::uint16_t>((r0[k] * (256 - wy) + r1[k] * wy) >> 8);
        for (int x = 0; x < w; ++x) {
            // The + 1 steps over the padding texel; a column0 of -1 lands on it, and its weight of
            // 256 then takes everything from texel 0.
            const std::uint16_t* c = blend + 4 * (column0[x] + 1);
            const std::uint32_t f = columnWeight[x], g = 256 - f;
            for (int ch = 0; ch < 4; ++ch) {
                if (ch == ab) continue;
                const std::uint32_t m = (c[ch] * g + c[ch + 4] * f) >> 8;
                const std::uint32_t o = (bytes[4 * x + ch] * m) >> 11;
                bytes[4 * x + ch] = static_cast<std::uint8_t>(o > 255 ? 255 : o);
            }
        }
    }
}

// Swaps the stored blue-first order to red-first. Light 0.5 becomes 128, or 127 as complement;
// alpha is 255 in both modes.
void LightMap::ToRGBA(std::uint8_t* out, int pitchBytes, bool complement) const {
    auto byte = [complement](float v) {
        const int b = static_cast<int>(std::min(v, 1.f) * 255.f + 0.5f);
        return static_cast<std::uint8_t>(complement ? 255 - b : b);
    };
    for (int j = 0; j < mapH; ++j) {
        std::uint8_t* o = out + static_cast<std::size_t>(j) * pitchBytes;
        const float* t = texels.data() + static_cast<std::size_t>(j) * mapW * 4;
        for (int i = 0; i < mapW; ++i) {
            o[4 * i + 0] = byte(t[4 * i + 2]);
            o[4 * i + 1] = byte(t[4 * i + 1]);
            o[4 * i + 2] = byte(t[4 * i + 0]);
            o[4 * i + 3] = 255;
        }
    }
}

// Reads the one texel that covers the pixel, without the blending or the cap near 4 that Multiply
// applies. Positions off the screen take the nearest edge texel; an unsized map reads black.
Color LightMap::Sample(int sx, int sy) const {
    if (mapW == 0) return Color::Black();
    const int i = std::clamp(sx / div, 0, mapW - 1), j = std::clamp(sy / div, 0, mapH - 1);
    const float* t = texels.data() + (static_cast<std::size_t>(j) * mapW + i) * 4;
    return {t[2], t[1], t[0], 1};
}

}  // namespace sh
