/*
 * Feeds arbitrary bytes to five loaders and, when a loader accepts them, goes on to use the
 * result. Refused input is a normal outcome and returns 0; a broken invariant prints its reason
 * and aborts, which both a fuzzer and an ordinary test run notice. The scratch folder and the
 * headless engine are made on first use and live until the process exits, so an entry that uses
 * them must clear away what could affect the next input. Targets pairs each entry with its name
 * for the callers.
 */
#include "FuzzEntries.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#include "core/GameStatus.h"
#include "core/SaveLoadSystem.h"
#include "core/UserData.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/PrefabLibrary.h"
#include "platform/Scene.h"
#include "platform/Skeleton.h"
#include "platform/SkeletonData.h"
#include "platform/Synth.h"
#include "platform/SynthRecipe.h"
#include "run/GameTypesRegistry.h"

namespace sh::fuzz {

namespace {
// Views the caller's bytes without copying them, so the result must not be kept after the entry
// returns.
std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "fuzz: invariant broken: %s\n", what);
    std::abort();
}

// A private folder for the files a target writes, removed at exit. The path is never freed: a static
// string holding it was already freed when its own exit cleanup ran in the fuzzer build.
const std::string& ScratchFolder() {
    static const std::string* const folder = [] {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "stillhouse-fuzz-XXXXXX").string();
        char* made = ::mkdtemp(pattern.data());
        // If no folder could be made the path is empty, and the exit handler tests for that before
        // it removes anything.
        auto* path = new std::string(made ? made : "");
        std::atexit([] {
            std::error_code ec;
            if (!ScratchFolder().empty()) std::filesystem::remove_all(ScratchFolder(), ec);
        });
        return path;
    }();
    return *folder;
}

// One quiet headless engine for the targets that need types, a scene and a log.
Engine& QuietEngine() {
    // Building the engine calls ScratchFolder first, so the folder's exit handler is registered
    // before the engine's destructor. Exit runs them in reverse, and the engine is gone before its
    // data folder is removed.
    static std::unique_ptr<Engine> engine = [] {
        EngineOptions o;
        o.headless = true;
        o.dataDir = ScratchFolder();
        o.echoLog = false;
        auto e = std::make_unique<Engine>(o);
        RegisterGameTypes(e->types());
        return e;
    }();
    return *engine;
}

// Frames the body, decodes it, encodes the record and decodes that again. The input itself need
// not be reproduced: the comparison is between the first encoding and the second, which must be
// identical.
template <class T>
void RoundTrip(std::string_view body) {
    std::string file = SaveLoadSystem::Frame<T>(body);
    auto r = SaveLoadSystem::Decode<T>(file, "fuzz.voP");
    if (!r) return;
    std::string again = SaveLoadSystem::Encode(*r.record);
    auto back = SaveLoadSystem::Decode<T>(again, "again.voP");
    if (!back) Broken("a decoded record does not decode after it is encoded again");
    if (SaveLoadSystem::Encode(*back.record) != again) Broken("encoding a decoded record is not stable");
}
}  // namespace

int SaveRecord(const std::uint8_t* data, std::size_t size) {
    // Without this check an empty input would be read past its end for the selector byte, and size
    // - 1 would wrap around.
    if (size == 0) return 0;
    // The first byte picks the record type, the rest is the body.
    std::string_view body = Bytes(data + 1, size - 1);
    // Only the lowest bit counts, so 0x03 picks UserData and 0x02 picks GameStatus.
    if (data[0] & 1)
        RoundTrip<UserData>(body);
    else
        RoundTrip<GameStatus>(body);
    return 0;
}

int Settings(const std::uint8_t* data, std::size_t size) {
    const std::string path = ScratchFolder() + "/prefs.json";
    // Clears what an earlier input may have left under this name, so that each input starts alike.
    Files::Remove(path + ".corrupt");
    // A failed write says nothing about the store, so the input is skipped rather than reported.
    if (!Files::WriteAtomic(path, Bytes(data, size))) return 0;
    std::string rewritten;
    {
        Log log;
        log.SetEcho(false);
        KeyValueStore store(path, log);
        store.SetInt("fuzz.touched", 1);  // forces the rewrite
        store.Flush();
        rewritten = Files::ReadAll(path).value_or("");
    }
    Log log;
    log.SetEcho(false);
    {
        KeyValueStore store(path, log);
        if (store.GetInt("fuzz.touched") != 1) Broken("the store did not read back its own file");
        store.SetInt("fuzz.touched", 1);
        // Passes through 2 so that the value really changes yet ends where it began; the flushed
        // file must then match the earlier one byte for byte.
        store.SetInt("fuzz.touched", 2);
        store.SetInt("fuzz.touched", 1);
        store.Flush();
    }
    if (Files::ReadAll(path).value_or("") != rewritten) Broken("rewriting the store's own file changed it");
    return 0;
}

int Template(const std::uint8_t* data, std::size_t size) {
    Engine& engine = QuietEngine();
    // A fresh library for each input keeps the name "fuzz" free and stops one template from
    // affecting the next, while the types and the log are shared.
    PrefabLibrary lib(engine.types(), engine.log());
    DataErrors errors;
    if (!lib.AddTemplate("fuzz", "fuzz.json", std::string(Bytes(data, size)), errors)) return 0;
    lib.Resolve(errors);
    if (!errors.empty()) return 0;
    if (GameObject* made = engine.scene().Instantiate(lib.Get("fuzz"))) {
        engine.scene().Destroy(made);
        // Destroy only marks the object, and the scene outlives this call, so without the flush
        // objects would pile up from input to input.
        engine.scene().FlushDestroys();
    }
    return 0;
}

int Recipe(const std::uint8_t* data, std::size_t size) {
    auto file = synth::ParseRecipes(std::string(Bytes(data, size)), "fuzz.json");
    if (!file) return 0;
    for (const auto& r : file->recipes) {
        // The loader's budgets allow seconds of rendering; the fuzzer renders only what takes milliseconds.
        if (synth::CostOf(r).work > 2e5) continue;
        auto samples = synth::Render(r);
        // Half a second at 44100 samples per second must give exactly 22050 samples.
        if (samples.size() != static_cast<std::size_t>(std::lround(r.duration * r.sampleRate)))
            Broken("a rendered sound is not as long as its duration");
    }
    return 0;
}

int Rig(const std::uint8_t* data, std::size_t size) {
    SkeletonDataLoad load = ParseSkeletonData(Bytes(data, size), "fuzz.json");
    if (!load) return 0;
    Skeleton skeleton(*load);
    skeleton.SetToSetupPose();
    // World transforms are derived from the local pose, so the setup pose has to be in place
    // first.
    skeleton.UpdateWorldTransform();
    return 0;
}

const std::vector<Target>& Targets() {
    // The regression test uses these names as folder names. Renaming one without its folder makes
    // its inputs drop out silently, since a folder that cannot be opened is skipped.
    static const std::vector<Target> all = {{"save_record", SaveRecord},
                                            {"settings", Settings},
                                            {"template", Template},
                                            {"recipe", Recipe},
                                            {"rig", Rig}};
    return all;
}

}  // namespace sh::fuzz
