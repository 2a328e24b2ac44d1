#pragma once
// Reads sound recipes from JSON (data/sounds/*.json) into synth::Recipe, checking every field.
//
//   { "format": 1, "sounds": { "<name>": { "duration": 0.4, "layers": [ { "osc": "sine", ... } ] } } }
//
// A problem is reported as `file: path.to.field: what is wrong`; unknown keys are errors too.
#include <optional>
#include <string>
#include <vector>

#include "platform/Synth.h"

namespace sh::synth {

inline constexpr int kRecipeFormat = 1;

struct RecipeFile {
    std::vector<Recipe> recipes;  // in the file's order
};

// `fileName` is only used in messages. On failure returns nothing and sets `error`.
std::optional<RecipeFile> ParseRecipes(const std::string& jsonText, const std::string& fileName,
                                       std::string& error);

}  // namespace sh::synth
