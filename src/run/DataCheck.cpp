#include "run/DataCheck.h"

#include <map>

#include "core/GameData.h"
#include "services/ServiceHooks.h"
#include "platform/AudioSystem.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/PhysicsSettings.h"
#include "platform/PrefabLibrary.h"
#include "platform/SkeletonData.h"
#include "platform/TypeRegistry.h"
#include "run/GameBootstrap.h"
#include "run/GamePlay.h"
#include "run/GameTypesRegistry.h"
#include "run/RunPlan.h"

namespace sh {

namespace {

// What a room template holds, in one line: kinds of pieces with their counts, hidden items, lights.
void CountPieces(const PrefabLibrary& lib, const NodeDef& n, std::map<std::string, int>& counts, int depth) {
    if (depth > 32) return;
    for (const auto& c : n.components)
        if (c.type) ++counts[c.type->name];
    if (!n.prefab.empty())
        if (const TemplateDef* t = lib.Find(n.prefab)) CountPieces(lib, t->root, counts, depth + 1);
    for (const auto& child : n.children) CountPieces(lib, child, counts, depth + 1);
}

void DescribeRooms(const PrefabLibrary& lib, std::vector<std::string>& details) {
    static const char* kShown[] = {"Door",      "BackwardDoor", "TrapDoor",       "Table",    "Windows",
                                   "LightBulb", "Light2D",      "Switcher_Light", "LockPart", "VisibleItem",
                                   "Monster",   "TV",           "Mp3Player",      "LoHoa",    "LoSuoi",
                                   "EyeWall",   "EventTrigger"};
    for (const auto& name : lib.Names()) {
        const TemplateDef* t = lib.Find(name);
        const ComponentDef* room = nullptr;
        for (const auto& c : t->root.components)
            if (c.type && c.type->name == "Room") room = &c;
        if (!room) continue;
        std::map<std::string, int> counts;
        CountPieces(lib, t->root, counts, 0);
        std::string line = name + ": " + (room->fields.contains("exitDoor") ? "room" : "trap room");
        line += ", " + std::to_string(room->fields.value("furnitureItems", nlohmann::json::array()).size()) +
                " furniture";
        for (const char* k : kShown)
            if (counts[k] > 0) line += ", " + std::to_string(counts[k]) + " " + k;
        const auto hidden = room->fields.value("hiddenItems", nlohmann::json::array());
        line += ", hidden items [";
        for (std::size_t i = 0; i < hidden.size(); ++i)
            line += (i ? ", " : "") + hidden[i].get<std::string>();
        line += "]";
        if (room->fields.contains("roomMonsterType") && room->fields["roomMonsterType"] != "None")
            line += ", monster " + room->fields["roomMonsterType"].get<std::string>();
        details.push_back(line);
    }
}

}  // namespace

std::optional<GameData> LoadDataFiles(Engine& engine, AudioSystem& audio, DataCheckReport& report) {
    const std::string root = engine.resourceFolder();
    report.details.push_back("data folder: " + root);

    PhysicsSettingsResult physics = PhysicsSettings::Load(Files::Join(root, "physics.json"));
    if (!physics.settings)
        report.errors.push_back(physics.error);
    else
        report.details.push_back("physics.json: " + std::to_string(physics.settings->layers().size()) +
                                 " layers");

    RigFolderCheck rigs = CheckRigFolder(Files::Join(root, "rigs"));
    report.errors.insert(report.errors.end(), rigs.errors.begin(), rigs.errors.end());
    report.details.insert(report.details.end(), rigs.details.begin(), rigs.details.end());
    CheckServiceData(engine, report.errors, report.details);

    std::string error;
    if (!audio.LoadSounds(error)) {
        report.errors.push_back(error);
        return std::nullopt;
    }
    report.details.push_back("sounds: " + std::to_string(audio.ClipNames().size()) + " clips and tunes");
    auto data = LoadGameData(engine, audio, error);
    if (!data) {
        report.errors.push_back(error);
        return std::nullopt;
    }
    report.details.push_back("gamedata.json: every clip has a recipe");
    const std::pair<const char*, const LayerNames*> masks[] = {
        {"playerLM", &data->playerLM}, {"monsterLM", &data->monsterLM}, {"obstacleLM", &data->obstacleLM}};
    for (const auto& [field, names] : masks)
        for (std::size_t i = 0; physics.settings && i < names->layers.size(); ++i)
            if (physics.settings->NameToLayer(names->layers[i]) < 0)
                report.errors.push_back("gamedata.json: " + std::string(field) + "[" + std::to_string(i) +
                                        "]: no physics layer named \"" + names->layers[i] + "\"");
    if (!report.ok()) return std::nullopt;
    return data;
}

DataCheckReport CheckAllData(Engine& engine) {
    DataCheckReport report;
    // Sounds are synthesised as at start-up, silently, so a recipe that fails to render is caught too.
    AudioOptions quiet;
    quiet.forceLoopback = true;
    quiet.renderEachFrame = false;
    AudioSystem audio(engine, quiet);
    LoadDataFiles(engine, audio, report);

    RegisterGameTypes(engine.types());
    PhysicsSettingsResult physics =
        PhysicsSettings::Load(Files::Join(engine.resourceFolder(), "physics.json"));
    PrefabLibrary& lib = engine.prefabs();
    if (physics.settings) {
        PhysicsSettings s = *physics.settings;
        lib.layerByName = [s](const std::string& name) { return s.NameToLayer(name); };
    }
    std::vector<std::string> errs;
    bool levelOk = LoadLevelData(engine, errs);
    report.errors.insert(report.errors.end(), errs.begin(), errs.end());
    report.details.push_back("templates: " + std::to_string(lib.Names().size()));
    if (levelOk) {
        DescribeRooms(lib, report.details);
        RunPlanReport plan = CheckRunPlan(lib, kGameRootTemplate);
        report.errors.insert(report.errors.end(), plan.errors.begin(), plan.errors.end());
        report.details.insert(report.details.end(), plan.plan.begin(), plan.plan.end());
    }
    return report;
}

}  // namespace sh
