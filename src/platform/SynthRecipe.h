#pragma once
// Reads sound recipes from JSON (data/sounds/*.json) into synth::Recipe, checking every field.
//
//   { "version": 1, "sounds": { "<name>": { "duration": 0.4, "layers": [ { "osc": "sine", ... } ] } } }
//
// A problem is reported as `file: path.to.field: what is wrong`; unknown keys are errors too.
#include <optional>
#include <string>
#include <vector>

#include "platform/DataError.h"
#include "platform/Synth.h"

namespace sh::synth {

inline constexpr int kRecipeFormat = 1;

// What one recipe, and all of them together, may cost to render: checked before anything is rendered, so a
// recipe cannot exhaust the memory, the stack or the start-up time. Several times what the shipped sounds
// use.
inline constexpr double kMaxRecipeSamples = 8e6;  // the mix of one sound, about 3 minutes at 44.1 kHz
inline constexpr double kMaxRecipeWork = 2e8;     // samples computed by its voices and effects
inline constexpr double kMaxBankSamples = 3.2e7;  // all sounds together, kept in memory as 16-bit
inline constexpr double kMaxBankWork = 1e9;       // the whole start-up synthesis
inline constexpr int kMaxNotesPerLayer = 4096;    // after the repeats are expanded
inline constexpr int kMaxGroupDepth = 8;          // nested "( ... )x3" groups

struct RecipeFile {
    std::vector<Recipe> recipes;  // in the file's order
};

// `fileName` is only used in messages.
Loaded<RecipeFile> ParseRecipes(const std::string& jsonText, const std::string& fileName);
// Nothing when the recipes together fit the bank's budget, else what is over it (naming `folder`).
std::optional<DataError> CheckBankBudget(const std::vector<Recipe>& recipes, const std::string& folder);

}  // namespace sh::synth
