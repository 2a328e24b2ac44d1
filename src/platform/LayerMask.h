#pragma once
// A set of physics layers (bit n = layer n), used to pick what queries, casts and grid scans look at.
#include <cstdint>

namespace sh {

struct LayerMask {
    static constexpr int kMaxLayers = 32;

    std::uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t bits) : value(bits) {}
    static constexpr LayerMask All() { return LayerMask(~0u); }
    static constexpr LayerMask None() { return LayerMask(0u); }
    // The mask of one layer; empty for a layer outside 0..31.
    static constexpr LayerMask Layer(int layer) {
        return layer >= 0 && layer < kMaxLayers ? LayerMask(1u << layer) : LayerMask();
    }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kMaxLayers && ((value >> layer) & 1u);
    }
    constexpr bool empty() const { return value == 0; }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
    constexpr LayerMask operator&(LayerMask o) const { return LayerMask(value & o.value); }
    constexpr LayerMask operator~() const { return LayerMask(~value); }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace sh
