#pragma once
// Named physics layers and the matrix of which layers touch (solid contacts and trigger overlaps),
// read from data/physics.json.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DataError.h"
#include "platform/LayerMask.h"

namespace sh {

class PhysicsSettings {
public:
    static constexpr int kVersion = 1;

    // One layer, "Default", touching itself: what the world falls back to when the file cannot be read.
    PhysicsSettings();

    static Loaded<PhysicsSettings> Load(const std::string& path);
    // `source` names the text in error messages.
    static Loaded<PhysicsSettings> Parse(std::string_view text, const std::string& source);

    // Layer names by number; a number past the end has no name.
    const std::vector<std::string>& layers() const { return layerNames; }
    // The layer's number, or -1 for a name that is not defined.
    int NameToLayer(std::string_view name) const;
    // Empty string for a number without a name.
    std::string LayerToName(int layer) const;
    // The mask of the named layers; unknown names are left out and reported in `unknown` when given.
    LayerMask GetMask(std::initializer_list<std::string_view> names,
                      std::vector<std::string>* unknown = nullptr) const;
    LayerMask GetMask(const std::vector<std::string>& names,
                      std::vector<std::string>* unknown = nullptr) const;

    // Symmetric. Layers outside 0..31 touch nothing.
    bool LayersTouch(int a, int b) const {
        return a >= 0 && a < LayerMask::kMaxLayers && b >= 0 && b < LayerMask::kMaxLayers &&
               ((matrix[a] >> b) & 1u);
    }
    // The layers that `layer` touches.
    LayerMask TouchMask(int layer) const {
        return layer >= 0 && layer < LayerMask::kMaxLayers ? LayerMask(matrix[layer]) : LayerMask();
    }
    void SetLayersTouch(int a, int b, bool touch);
    // Adds a named layer at the next free number; returns its number, or -1 when all 32 are taken or the name
    // is used.
    int AddLayer(std::string name);

private:
    std::vector<std::string> layerNames;
    std::array<std::uint32_t, LayerMask::kMaxLayers> matrix{};
};

}  // namespace sh
