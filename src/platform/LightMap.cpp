#include "platform/LightMap.h"

#include <algorithm>
#include <cmath>

namespace sh {

namespace {
constexpr int kTableSize = 1024;
constexpr float kMaxLight = 4.f;
constexpr float kOne = 4096.f;  // fixed-point 1.0 of the multipliers
}  // namespace

void LightMap::Resize(int w, int h, int divisor) {
    divisor = std::max(1, divisor);
    if (w == screenW && h == screenH && divisor == div && !red.empty()) return;
    screenW = std::max(1, w);
    screenH = std::max(1, h);
    div = divisor;
    mapW = (screenW + div - 1) / div;
    mapH = (screenH + div - 1) / div;
    const std::size_t n = static_cast<std::size_t>(mapW) * mapH;
    red.assign(n, 0.f);
    green.assign(n, 0.f);
    blue.assign(n, 0.f);
    column0.resize(screenW);
    columnWeight.resize(screenW);
    for (int x = 0; x < screenW; ++x) {
        // Texel i is centred on screen pixel (i + 0.5) * div.
        float u = (x + 0.5f) / div - 0.5f;
        int i0 = static_cast<int>(std::floor(u));
        float f = u - i0;
        if (i0 < 0) {
            i0 = 0;
            f = 0;
        }
        if (i0 >= mapW - 1) {
            i0 = mapW - 1;
            f = 0;
        }
        column0[x] = i0;
        columnWeight[x] = static_cast<std::uint16_t>(std::lround(f * 256.f));
    }
    mapRow.assign(static_cast<std::size_t>(mapW + 1) * 3, 0);
    screenRow.assign(static_cast<std::size_t>(screenW) * 4, 0);
}

void LightMap::Clear(Color ambient) {
    std::fill(red.begin(), red.end(), ambient.r * ambient.a);
    std::fill(green.begin(), green.end(), ambient.g * ambient.a);
    std::fill(blue.begin(), blue.end(), ambient.b * ambient.a);
}

void LightMap::Add(const RadialLight& light) {
    if (mapW == 0 || !(light.radius > 0)) return;
    if (light.r <= 0 && light.g <= 0 && light.b <= 0) return;
    const float cx = light.center.x / div - 0.5f, cy = light.center.y / div - 0.5f;
    const float R = light.radius / div;
    const float inner = std::clamp(light.innerRadius / div, 0.f, R * 0.999f);
    const float R2 = R * R;
    // Brightness over the squared distance, so the inner loop needs no square root.
    falloffTable.resize(kTableSize + 1);
    const float exponent = std::max(0.05f, light.falloff);
    for (int k = 0; k <= kTableSize; ++k) {
        float d = std::sqrt(static_cast<float>(k) / kTableSize) * R;
        float t = 1.f - std::clamp((d - inner) / (R - inner), 0.f, 1.f);
        falloffTable[k] = std::pow(t, exponent);
    }
    falloffTable[kTableSize] = 0.f;
    const float toIndex = kTableSize / R2;
    const bool cone = light.coneHalfAngle < 180.f;
    const float half = std::clamp(light.coneHalfAngle, 0.f, 180.f) * 3.14159265f / 180.f;
    const float cosOuter = std::cos(half);
    const float cosInner = std::cos(half * (1.f - std::clamp(light.coneSoftness, 0.001f, 1.f)));
    const float coneScale = 1.f / std::max(1e-4f, cosInner - cosOuter);
    const Vector2 dir = light.direction.normalized();

    const int j0 = std::max(0, static_cast<int>(std::ceil(cy - R)));
    const int j1 = std::min(mapH - 1, static_cast<int>(std::floor(cy + R)));
    const float* table = falloffTable.data();
    for (int j = j0; j <= j1; ++j) {
        const float dy = j - cy;
        const float span2 = R2 - dy * dy;
        if (span2 <= 0) continue;
        const float span = std::sqrt(span2);
        const int i0 = std::max(0, static_cast<int>(std::ceil(cx - span)));
        const int i1 = std::min(mapW - 1, static_cast<int>(std::floor(cx + span)));
        if (i0 > i1) continue;
        float* rr = red.data() + static_cast<std::size_t>(j) * mapW;
        float* gg = green.data() + static_cast<std::size_t>(j) * mapW;
        float* bb = blue.data() + static_cast<std::size_t>(j) * mapW;
        const float dy2 = dy * dy;
        for (int i = i0; i <= i1; ++i) {
            const float dx = i - cx;
            const float d2 = dx * dx + dy2;
            int k = static_cast<int>(d2 * toIndex);
            if (k > kTableSize) k = kTableSize;
            float f = table[k];
            if (cone && d2 > 0.25f) {
                const float cosA = (dx * dir.x + dy * dir.y) / std::sqrt(d2);
                float a = std::clamp((cosA - cosOuter) * coneScale, 0.f, 1.f);
                f *= a * a * (3.f - 2.f * a);
            }
            rr[i] += f * light.r;
            gg[i] += f * light.g;
            bb[i] += f * light.b;
        }
    }
}

void LightMap::Add(const ShapedLight& light) {
    if (mapW == 0 || !light.pixels || light.srcW <= 0 || light.srcH <= 0) return;
    const int i0 = std::max(0, static_cast<int>(std::floor(light.minX / div)));
    const int i1 = std::min(mapW - 1, static_cast<int>(std::ceil(light.maxX / div)));
    const int j0 = std::max(0, static_cast<int>(std::floor(light.minY / div)));
    const int j1 = std::min(mapH - 1, static_cast<int>(std::ceil(light.maxY / div)));
    const float scale = 1.f / (255.f * 255.f);
    for (int j = j0; j <= j1; ++j) {
        const float sy = (j + 0.5f) * div;
        float* rr = red.data() + static_cast<std::size_t>(j) * mapW;
        float* gg = green.data() + static_cast<std::size_t>(j) * mapW;
        float* bb = blue.data() + static_cast<std::size_t>(j) * mapW;
        for (int i = i0; i <= i1; ++i) {
            const float sx = (i + 0.5f) * div;
            const float fx = light.a * sx + light.c * sy + light.tx;
            const float fy = light.b * sx + light.d * sy + light.ty;
            if (fx < 0 || fy < 0 || fx >= light.srcW || fy >= light.srcH) continue;
            const std::uint32_t p =
                light.pixels[static_cast<std::size_t>(light.srcY + static_cast<int>(fy)) * light.pitchPixels +
                             light.srcX + static_cast<int>(fx)];
            const float alpha = static_cast<float>(p >> 24) * scale;
            rr[i] += ((p >> 16) & 255) * alpha * light.r;
            gg[i] += ((p >> 8) & 255) * alpha * light.g;
            bb[i] += (p & 255) * alpha * light.b_;
        }
    }
}

void LightMap::Multiply(std::uint32_t* pixels, int pitchBytes, int w, int h, int rShift, int gShift,
                        int bShift) const {
    if (mapW == 0 || !pixels) return;
    w = std::min(w, screenW);
    h = std::min(h, screenH);
    const int rb = rShift / 8, gb = gShift / 8, bb = bShift / 8;
    const int ab = 6 - rb - gb - bb;  // the byte that is none of the three
    std::uint16_t* mr = mapRow.data();
    std::uint16_t* mg = mr + mapW + 1;
    std::uint16_t* mb = mg + mapW + 1;
    std::uint16_t* row = screenRow.data();
    for (int x = 0; x < w; ++x) row[4 * x + ab] = static_cast<std::uint16_t>(kOne);
    auto toFixed = [](float v) {
        return static_cast<std::uint16_t>(std::min(v, kMaxLight) * kOne + 0.5f);
    };
    for (int y = 0; y < h; ++y) {
        // Vertical blend of the two nearest map rows, in fixed point.
        float v = (y + 0.5f) / div - 0.5f;
        int j0 = static_cast<int>(std::floor(v));
        float fy = v - j0;
        if (j0 < 0) {
            j0 = 0;
            fy = 0;
        }
        int j1 = std::min(j0 + 1, mapH - 1);
        if (j0 >= mapH - 1) {
            j0 = j1 = mapH - 1;
            fy = 0;
        }
        const float w1 = fy, w0 = 1.f - fy;
        const std::size_t o0 = static_cast<std::size_t>(j0) * mapW, o1 = static_cast<std::size_t>(j1) * mapW;
        for (int i = 0; i < mapW; ++i) {
            mr[i] = toFixed(red[o0 + i] * w0 + red[o1 + i] * w1);
            mg[i] = toFixed(green[o0 + i] * w0 + green[o1 + i] * w1);
            mb[i] = toFixed(blue[o0 + i] * w0 + blue[o1 + i] * w1);
        }
        mr[mapW] = mr[mapW - 1];
        mg[mapW] = mg[mapW - 1];
        mb[mapW] = mb[mapW - 1];
        // Horizontal stretch into the screen row, in the pixels' byte order.
        for (int x = 0; x < w; ++x) {
            const int i = column0[x];
            const std::uint32_t f = columnWeight[x], g = 256 - f;
            row[4 * x + rb] = static_cast<std::uint16_t>((mr[i] * g + mr[i + 1] * f) >> 8);
            row[4 * x + gb] = static_cast<std::uint16_t>((mg[i] * g + mg[i + 1] * f) >> 8);
            row[4 * x + bb] = static_cast<std::uint16_t>((mb[i] * g + mb[i + 1] * f) >> 8);
        }
        std::uint8_t* bytes = reinterpret_cast<std::uint8_t*>(pixels) + static_cast<std::size_t>(y) * pitchBytes;
        const int n = 4 * w;
        for (int k = 0; k < n; ++k) {
            const std::uint32_t out = (static_cast<std::uint32_t>(bytes[k]) * row[k]) >> 12;
            bytes[k] = static_cast<std::uint8_t>(out > 255 ? 255 : out);
        }
    }
}

void LightMap::ToRGBA(std::uint8_t* out, int pitchBytes) const {
    for (int j = 0; j < mapH; ++j) {
        std::uint8_t* o = out + static_cast<std::size_t>(j) * pitchBytes;
        const std::size_t base = static_cast<std::size_t>(j) * mapW;
        for (int i = 0; i < mapW; ++i) {
            o[4 * i + 0] = static_cast<std::uint8_t>(std::min(red[base + i], 1.f) * 255.f + 0.5f);
            o[4 * i + 1] = static_cast<std::uint8_t>(std::min(green[base + i], 1.f) * 255.f + 0.5f);
            o[4 * i + 2] = static_cast<std::uint8_t>(std::min(blue[base + i], 1.f) * 255.f + 0.5f);
            o[4 * i + 3] = 255;
        }
    }
}

Color LightMap::Sample(int sx, int sy) const {
    if (mapW == 0) return Color::Black();
    const int i = std::clamp(sx / div, 0, mapW - 1), j = std::clamp(sy / div, 0, mapH - 1);
    const std::size_t k = static_cast<std::size_t>(j) * mapW + i;
    return {red[k], green[k], blue[k], 1};
}

}  // namespace sh
