#pragma once
// One group of room templates of the run, in the level data as {"rooms": ["rooms/hall_a", ...]}, with an
// optional "name" and "note" for the people who pace the run (the data check prints them), and the monster
// kinds that first meet the player there ("monstersEnter": ["RoomMonster_Halt", "Spider"]). A group lets in
// the kinds entering there and in the groups before it; the data check reports a template of a group that
// brings any other kind.
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "platform/FieldCodec.h"

namespace sh {

struct RoomGroup {
    std::vector<PrefabRef> rooms;
    std::vector<EMonster> monstersEnter;
};

// Lists of groups: [{"rooms": [template names]}, ...]. The names are checked against the loaded templates.
template <>
struct FieldCodec<std::vector<RoomGroup>> {
    static constexpr FieldKind kind = FieldKind::Value;
    static std::type_index Target() { return typeid(void); }
    static std::string Check(const nlohmann::json& j, const TypeRegistry&);
    static void Apply(std::vector<RoomGroup>& v, const nlohmann::json& j, BuildContext& ctx);
    // (path below the field, template name) of every template the value names.
    static std::vector<std::pair<std::string, std::string>> TemplateNames(const nlohmann::json& j);
};

}  // namespace sh
