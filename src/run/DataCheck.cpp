#include "run/DataCheck.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/GameData.h"
#include "platform/AudioSystem.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/PhysicsSettings.h"
#include "platform/PrefabLibrary.h"
#include "platform/SkeletonData.h"
#include "platform/TypeRegistry.h"
#include "rooms/Switcher_Light.h"
#include "run/GameBootstrap.h"
#include "run/GamePlay.h"
#include "run/GameTypesRegistry.h"
#include "run/RunPlan.h"
#include "services/ServiceHooks.h"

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

// The Room on a template's root: the template is a room (or a trap room) when it has one.
const ComponentDef* RoomComponent(const TemplateDef& t) {
    for (const auto& c : t.root.components)
        if (c.type && c.type->name == "Room") return &c;
    return nullptr;
}

void DescribeRooms(const PrefabLibrary& lib, std::vector<std::string>& details) {
    static const char* kShown[] = {"Door",      "BackwardDoor", "TrapDoor",       "Table",    "Windows",
                                   "LightBulb", "Light2D",      "Switcher_Light", "LockPart", "VisibleItem",
                                   "Monster",   "TV",           "Mp3Player",      "LoHoa",    "LoSuoi",
                                   "EyeWall",   "EventTrigger"};
    for (const auto& name : lib.Names()) {
        const TemplateDef* t = lib.Find(name);
        const ComponentDef* room = RoomComponent(*t);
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

// Every node below `node` that carries a light switch, with its reference path: the children written in a
// node, then those of its nested template, as references are resolved.
void FindSwitches(const PrefabLibrary& lib, const NodeDef& node, const std::string& path,
                  std::vector<std::pair<std::string, const NodeDef*>>& out, int depth) {
    for (const NodeDef* n = &node; n && depth <= 32; ++depth) {
        for (const auto& c : n->children) {
            std::string name = c.name;
            if (name.empty() && !c.prefab.empty())
                if (const TemplateDef* t = lib.Find(c.prefab)) name = t->root.name;
            const std::string at = path.empty() ? name : path + "/" + name;
            std::vector<const ComponentType*> carried;
            lib.CarriedTypes(c, carried);
            if (std::any_of(carried.begin(), carried.end(), [](const ComponentType* type) {
                    return type && type->IsA(typeid(Switcher_Light));
                }))
                out.emplace_back(at, &c);
            FindSwitches(lib, c, at, out, depth + 1);
        }
        const TemplateDef* nested = n->prefab.empty() ? nullptr : lib.Find(n->prefab);
        n = nested ? &nested->root : nullptr;
    }
}

// A room wires up only the light switches its list names: one placed in the room but missing from the list
// never switches its bulb. (A name on the list with no switch there is a broken reference, reported as one.)
void CheckRoomSwitches(const PrefabLibrary& lib, DataErrors& errors) {
    for (const auto& name : lib.Names()) {
        const TemplateDef* t = lib.Find(name);
        const ComponentDef* room = RoomComponent(*t);
        if (!room) continue;
        std::set<const NodeDef*> listed;
        for (const auto& entry : room->fields.value("lightSwitchers", nlohmann::json::array()))
            if (entry.is_string())
                if (const NodeDef* n = lib.FindNode(t->root, entry.get<std::string>())) listed.insert(n);
        std::vector<std::pair<std::string, const NodeDef*>> placed;
        FindSwitches(lib, t->root, "", placed, 0);
        for (const auto& [path, node] : placed)
            if (!listed.count(node))
                errors.push_back(room->where.At(
                    ".lightSwitchers", "the light switch \"" + path +
                                           "\" is placed in the room but not listed here, so it never "
                                           "switches its bulb"));
    }
}

}  // namespace

std::optional<GameData> LoadDataFiles(Engine& engine, AudioSystem& audio, DataCheckReport& report) {
    const std::string root = engine.resourceFolder();
    report.details.push_back("data folder: " + root);

    Loaded<PhysicsSettings> physics = PhysicsSettings::Load(Files::Join(root, "physics.json"));
    report.errors.insert(report.errors.end(), physics.errors.begin(), physics.errors.end());
    if (physics)
        report.details.push_back("physics.json: " + std::to_string(physics->layers().size()) + " layers");

    RigFolderCheck rigs = CheckRigFolder(Files::Join(root, "rigs"));
    report.errors.insert(report.errors.end(), rigs.errors.begin(), rigs.errors.end());
    report.details.insert(report.details.end(), rigs.details.begin(), rigs.details.end());
    CheckServiceData(engine, report.errors, report.details);

    if (DataErrors sounds = audio.LoadSounds(); !sounds.empty()) {
        report.errors.insert(report.errors.end(), sounds.begin(), sounds.end());
        return std::nullopt;
    }
    report.details.push_back("sounds: " + std::to_string(audio.ClipNames().size()) + " clips and tunes");
    auto data = LoadGameData(engine, audio);
    if (!data) {
        report.errors.insert(report.errors.end(), data.errors.begin(), data.errors.end());
        return std::nullopt;
    }
    report.details.push_back("gamedata.json: every clip has a recipe");
    const std::pair<const char*, const LayerNames*> masks[] = {
        {"playerLM", &data->playerLM}, {"monsterLM", &data->monsterLM}, {"obstacleLM", &data->obstacleLM}};
    for (const auto& [field, names] : masks)
        for (std::size_t i = 0; physics && i < names->layers.size(); ++i)
            if (physics->NameToLayer(names->layers[i]) < 0)
                report.errors.push_back({Files::Join(root, "gamedata.json"),
                                         field + ("[" + std::to_string(i) + "]"),
                                         "no physics layer named \"" + names->layers[i] + "\""});
    if (!report.ok()) return std::nullopt;
    return std::move(*data);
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
    Loaded<PhysicsSettings> physics =
        PhysicsSettings::Load(Files::Join(engine.resourceFolder(), "physics.json"));
    PrefabLibrary& lib = engine.prefabs();
    if (physics) {
        PhysicsSettings s = *physics;
        lib.layerByName = [s](const std::string& name) { return s.NameToLayer(name); };
    } else {
        // The layers are unknown, not wrong: physics.json's own error says so once, rather than every
        // object with a layer repeating it.
        lib.layerByName = [](const std::string&) { return 0; };
    }
    bool levelOk = LoadLevelData(engine, report.errors);
    // On whatever parsed, as the reference pass, so a room's switches are checked beside its other faults.
    CheckRoomSwitches(lib, report.errors);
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
