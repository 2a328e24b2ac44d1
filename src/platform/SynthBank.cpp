/*
 * Turns a folder of recipe files into finished 16-bit clips, and writes such samples out as WAV.
 * LoadSoundFolder runs the chain: LoadRecipeFolder parses the files, rejects repeated names and
 * checks the total cost, and only then does RenderAll spend time on synthesis. The first error
 * ends the load and is returned in place of the sounds. WriteWav stands apart and takes samples
 * from any caller.
 */
#include "platform/SynthBank.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "platform/Files.h"
#include "platform/SynthRecipe.h"

namespace sh {

Loaded<std::vector<synth::Recipe>> LoadRecipeFolder(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    // The non-throwing forms: a symlink loop or an unreadable entry is reported, not thrown.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".json") continue;
        std::error_code fileEc;
        if (it->is_regular_file(fileEc)) {
            files.push_back(it->path().string());
        } else if (fileEc) {
            return CannotRead(it->path().string(), fileEc.message());
        }
    }
    // A failed open or step also ends the loop, so this check tells a failure from the normal end
    // of the folder.
    if (ec) {
        return DataError{folder, "", "the sound folder cannot be read: " + ec.message()};
    }
    // Directory order is unspecified. Sorting fixes the order of the bank and which file of a
    // duplicate pair gets the blame.
    std::sort(files.begin(), files.end());
    std::vector<synth::Recipe> all;
    std::map<std::string, std::string> seen;
    for (const auto& f : files) {
        std::string readError;
        auto text = Files::ReadAll(f, &readError);
        if (!text) return CannotRead(f, readError);
        auto parsed = synth::ParseRecipes(*text, f);
        if (!parsed) return parsed.errors;
        for (auto& r : parsed->recipes) {
            if (auto it = seen.find(r.name); it != seen.end())
                return DataError{f, "sounds." + r.name, "already defined in " + it->second};
            seen[r.name] = f;
            all.push_back(std::move(r));
        }
    }
    if (auto over = synth::CheckBankBudget(all, folder)) return *over;
    return all;
}

// Workers share just the counter `next`: each fetch_add hands out a different index, so each slot
// of `out` has one writer and needs no lock.
std::vector<RenderedSound> RenderAll(const std::vector<synth::Recipe>& recipes) {
    std::vector<RenderedSound> out(recipes.size());
    // Longest first, so a long tune does not start last and hold everyone up.
    std::vector<std::size_t> order(recipes.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // A rough weight used just for sorting: 2 s at 22050 Hz with 3 layers counts as 132300.
    auto cost = [&](std::size_t i) {
        return recipes[i].duration * recipes[i].sampleRate * recipes[i].layers.size();
    };
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return cost(a) > cost(b); });
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t k; (k = next.fetch_add(1)) < order.size();) {
            const auto& r = recipes[order[k]];
            out[order[k]] = {r.name, r.sampleRate, r.loop, synth::ToPcm16(synth::Render(r))};
        }
    };
    // hardware_concurrency may return 0, which the clamp raises to 1. With 3 recipes on 8 cores n
    // becomes 3: two pool threads plus the caller.
    unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    n = std::min<unsigned>(n, static_cast<unsigned>(std::max<std::size_t>(1, recipes.size())));
    std::vector<std::thread> pool;
    for (unsigned i = 1; i < n; ++i) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    return out;
}

Loaded<std::vector<RenderedSound>> LoadSoundFolder(const std::string& folder, SoundBankStats* stats) {
    auto recipes = LoadRecipeFolder(folder);
    if (!recipes) return recipes.errors;
    auto t0 = std::chrono::steady_clock::now();
    auto rendered = RenderAll(*recipes);
    if (stats) {
        stats->synthesisSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        stats->recipes = rendered.size();
        stats->samples = 0;
        for (const auto& r : rendered) stats->samples += r.pcm.size();
    }
    return rendered;
}

bool WriteWav(const std::string& path, const std::vector<std::int16_t>& pcm, int sampleRate,
              std::string& error) {
    std::string bytes;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        bytes.push_back(static_cast<char>(v & 0xff));
        bytes.push_back(static_cast<char>(v >> 8));
    };
    auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    bytes += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. 100 samples give 236 here and a 244-byte file.
    u32(36 + dataBytes);
    bytes += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(sampleRate));
    u32(static_cast<std::uint32_t>(sampleRate) * 2);
    u16(2);
    u16(16);
    bytes += "data";
    u32(dataBytes);
    for (std::int16_t s : pcm) u16(static_cast<std::uint16_t>(s));
    auto result = Files::WriteAtomic(path, bytes);
    if (!result) error = result.error;
    return result.ok;
}

}  // namespace sh
