#pragma once
// Loads every recipe file of a folder and synthesises all of its sounds, spread over the machine's cores
// (each recipe renders alone, so the result does not depend on the split).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/DataError.h"
#include "platform/Synth.h"

namespace sh {

struct RenderedSound {
    std::string name;
    int sampleRate = 0;
    bool loop = false;
    std::vector<std::int16_t> pcm;
};

struct SoundBankStats {
    double synthesisSeconds = 0;
    std::size_t recipes = 0;
    std::size_t samples = 0;
};

// Every *.json file of `folder`, in name order. A name defined twice is an error.
Loaded<std::vector<synth::Recipe>> LoadRecipeFolder(const std::string& folder);
// Renders recipes in parallel; the result is in the recipes' order.
std::vector<RenderedSound> RenderAll(const std::vector<synth::Recipe>& recipes);
// Both of the above, timing the synthesis.
Loaded<std::vector<RenderedSound>> LoadSoundFolder(const std::string& folder,
                                                   SoundBankStats* stats = nullptr);

// A 16-bit mono WAV file.
bool WriteWav(const std::string& path, const std::vector<std::int16_t>& pcm, int sampleRate,
              std::string& error);

}  // namespace sh
