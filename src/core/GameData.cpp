/*
 * Reads the shared game data from JSON and keeps one copy per engine. LoadGameData parses the
 * file, checks its version and hands each top-level key to a reader from a table. The helpers
 * above it check single values and throw a DataError through Fail, which LoadGameData catches and
 * returns as its result. Clip fields are generated from the header's two macro lists, so a field
 * added there is also readable and listed here. Loading does not publish the data: FindGameData
 * sees it only after InstallGameData has stored it.
 */
#include "core/GameData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>

#include "platform/AudioSystem.h"
#include "platform/Engine.h"
#include "platform/Files.h"

namespace sh {

namespace {
using json = nlohmann::ordered_json;

// The file is filled in once the error reaches LoadGameData.
[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw DataError{{}, path, what};
}

double Number(const json& j, const std::string& path) {
    if (!j.is_number()) Fail(path, "expected a number, not " + j.dump());
    double v = j.get<double>();
    if (!std::isfinite(v)) Fail(path, "not a finite number");
    return v;
}
// Accepts integers that fit an int. A value written as 3.0 is refused, since the parser stores it
// as floating point.
int Integer(const json& j, const std::string& path) {
    if (!j.is_number_integer()) Fail(path, "expected a whole number, not " + j.dump());
    // The unsigned case is compared in its own type, because a huge value read as int64 could wrap
    // to a negative number and pass. 2147483648 is refused, 2147483647 accepted.
    if (j.is_number_unsigned() ? j.get<std::uint64_t>() > std::numeric_limits<int>::max()
                               : j.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                     j.get<std::int64_t>() > std::numeric_limits<int>::max())
        Fail(path, "whole number out of range: " + j.dump());
    return j.get<int>();
}
std::pair<double, double> Pair(const json& j, const std::string& path) {
    if (!j.is_array() || j.size() != 2) Fail(path, "expected [x, y], not " + j.dump());
    return {Number(j[0], path + "[0]"), Number(j[1], path + "[1]")};
}
// Checks only the form of the names; whether the physics table knows them is tested in
// CheckAllData. An empty list is valid and matches no layer.
LayerNames Mask(const json& j, const std::string& path) {
    if (!j.is_array()) Fail(path, "expected a list of layer names");
    LayerNames m;
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_string() || j[i].get<std::string>().empty())
            Fail(path + "[" + std::to_string(i) + "]", "expected a layer name");
        m.layers.push_back(j[i].get<std::string>());
    }
    return m;
}

// Where one clip field is stored. Exactly one pointer is set, and that decides whether the JSON
// must hold a single name or a list. Both point into the GameData being filled, so a slot must not
// outlive it.
struct ClipSlot {
    AudioClipPtr* clip = nullptr;
    std::vector<AudioClipPtr>* list = nullptr;
};

// Maps field names to their places in d. CLIP(rain), for example, expands to out["rain"] =
// {&d.rain, nullptr}. The clips and the music are kept apart, so a music field under "clips"
// counts as unknown.
std::map<std::string, ClipSlot> Slots(GameData& d, bool music) {
    std::map<std::string, ClipSlot> out;
#define SH_GD_CLIP(n) out[#n] = {&d.n, nullptr};
#define SH_GD_LIST(n) out[#n] = {nullptr, &d.n};
    if (music) {
        SH_GAMEDATA_MUSIC(SH_GD_CLIP, SH_GD_LIST)
    } else {
        SH_GAMEDATA_CLIPS(SH_GD_CLIP, SH_GD_LIST)
    }
#undef SH_GD_CLIP
#undef SH_GD_LIST
    return out;
}

// Walks the keys in the file, not the slots, so a field the file leaves out keeps its null clip or
// empty list without an error. Paths grow on the way down: a bad second name in thunders is
// reported at "clips.thunders[1]".
void ReadClips(const json& j, const std::string& path, std::map<std::string, ClipSlot> slots,
               const AudioSystem& audio) {
    if (!j.is_object()) Fail(path, "expected an object of clip names by field");
    auto resolve = [&](const json& name, const std::string& at) {
        if (!name.is_string()) Fail(at, "expected a sound name, not " + name.dump());
        AudioClipPtr c = audio.GetClip(name.get<std::string>());
        if (!c) Fail(at, "no sound recipe named \"" + name.get<std::string>() + "\" in data/sounds");
        return c;
    };
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string at = path + "." + it.key();
        auto slot = slots.find(it.key());
        if (slot == slots.end()) Fail(at, "unknown clip field");
        if (slot->second.clip) {
            if (it->is_array()) Fail(at, "is one clip, not a list");
            *slot->second.clip = resolve(*it, at);
        } else {
            if (!it->is_array()) Fail(at, "is a list of clips: write [\"name\", ...]");
            for (std::size_t i = 0; i < it->size(); ++i)
                slot->second.list->push_back(resolve((*it)[i], at + "[" + std::to_string(i) + "]"));
        }
    }
}
}  // namespace

bool LayerNames::Contains(const std::string& layer) const {
    return std::find(layers.begin(), layers.end(), layer) != layers.end();
}

// Needs engine to be set, which both LoadGameData and InstallGameData do. The default values give
// 1, 2 or 3.
int GameData::getCoinPickValue() const {
    return engine->random().RangeInclusive(coinPickValues.x, coinPickValues.y);
}

const GameData& InstallGameData(Engine& engine, GameData data) {
    data.engine = &engine;
    // Later data is moved into the system already there, so pointers from FindGameData stay valid
    // and show the new values. Pointers to elements inside its lists do not have that guarantee.
    if (auto* held = engine.GetSystem<GameDataSystem>()) {
        held->data = std::move(data);
        return held->data;
    }
    return engine.AddSystem<GameDataSystem>(std::move(data)).data;
}

const GameData* FindGameData(const Engine& engine) {
    auto* held = engine.GetSystem<GameDataSystem>();
    return held ? &held->data : nullptr;
}

// Built once, on the first call. Both macro parameters get the same macro because only the field's
// name matters here, not whether it is a list.
const std::vector<std::string>& GameDataClipFields() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
#define SH_GD_NAME(n) v.push_back(#n);
        SH_GAMEDATA_CLIPS(SH_GD_NAME, SH_GD_NAME)
        SH_GAMEDATA_MUSIC(SH_GD_NAME, SH_GD_NAME)
#undef SH_GD_NAME
        return v;
    }();
    return names;
}

// The audio system must have its sounds loaded before this call, or the clip names cannot be
// resolved. Failures come back as a DataError in the result, and a partly filled GameData is never
// returned.
Loaded<GameData> LoadGameData(Engine& engine, const AudioSystem& audio, const std::string& givenPath) {
    std::string path = givenPath.empty() ? Files::Join(engine.resourceFolder(), "gamedata.json") : givenPath;
    std::string readError;
    auto text = Files::ReadAll(path, &readError);
    if (!text) return CannotRead(path, readError);
    GameData d;
    d.engine = &engine;
    // The last argument turns parse exceptions off; bad syntax yields a discarded value, tested
    // next.
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded()) return DataError{path, "", "not valid JSON"};
    // Tested before the fields, so a file with an unsupported version gets that error rather than
    // one about some unknown field.
    if (auto bad = CheckVersion(doc, path, kGameDataVersion)) return *bad;
    try {
        using Reader = std::function<void(const json&, const std::string&)>;
        // One reader per allowed top-level key. The version key has an empty reader because it has
        // been checked already but must not count as unknown. The readers capture d by reference
        // and run before it is returned.
        const std::map<std::string, Reader> fields = {
            {kVersionKey, [](const json&, const std::string&) {}},
            {"clips", [&](const json& j, const std::string& p) { ReadClips(j, p, Slots(d, false), audio); }},
            {"music", [&](const json& j, const std::string& p) { ReadClips(j, p, Slots(d, true), audio); }},
            {"coinPickValues",
             [&](const json& j, const std::string& p) {
                 if (!j.is_array() || j.size() != 2) Fail(p, "expected [min, max], not " + j.dump());
                 d.coinPickValues = {Integer(j[0], p + "[0]"), Integer(j[1], p + "[1]")};
                 // Equal ends are allowed: [2, 2] makes every coin worth 2.
                 if (d.coinPickValues.x > d.coinPickValues.y) Fail(p, "min is above max");
             }},
            {"pickUpVitaminValue",
             [&](const json& j, const std::string& p) { d.pickUpVitaminValue = Integer(j, p); }},
            {"pickUpFlashlightTime",
             [&](const json& j, const std::string& p) { d.pickUpFlashlightTime = Integer(j, p); }},
            {"fullBatteryTime",
             [&](const json& j, const std::string& p) {
                 d.fullBatteryTime = Integer(j, p);
                 if (d.fullBatteryTime <= 0) Fail(p, "must be above 0");
             }},
            {"defaultSoundDistance",
             [&](const json& j, const std::string& p) {
                 d.defaultSoundDistance = static_cast<float>(Number(j, p));
                 if (d.defaultSoundDistance <= 0) Fail(p, "must be above 0");
             }},
            {"romRangeX",
             [&](const json& j, const std::string& p) {
                 auto [a, b] = Pair(j, p);
                 d.romRangeX = {static_cast<float>(a), static_cast<float>(b)};
             }},
            {"romRangeY",
             [&](const json& j, const std::string& p) {
                 auto [a, b] = Pair(j, p);
                 d.romRangeY = {static_cast<float>(a), static_cast<float>(b)};
             }},
            {"playerLM", [&](const json& j, const std::string& p) { d.playerLM = Mask(j, p); }},
            {"monsterLM", [&](const json& j, const std::string& p) { d.monsterLM = Mask(j, p); }},
            {"obstacleLM", [&](const json& j, const std::string& p) { d.obstacleLM = Mask(j, p); }},
        };
        // Goes by the file's own keys, so an omitted field keeps its default from GameData. The
        // first bad field ends the load, and a misspelt key is an error rather than being ignored.
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            auto f = fields.find(it.key());
            if (f == fields.end()) Fail(it.key(), "unknown field");
            f->second(*it, it.key());
        }
    } catch (DataError& e) {
        // The helpers know only the path inside the document, so the file name is added here.
        e.file = path;
        return e;
    } catch (const json::exception& e) {
        // An error thrown by the JSON library has no field path, so only the file and the
        // library's message are passed on.
        return DataError{path, "", e.what()};
    }
    return d;
}

}  // namespace sh
