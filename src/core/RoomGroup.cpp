/*
 * Turns the JSON list of room groups into RoomGroup values and reports what is wrong with it.
 * Check walks the raw value and returns the first problem with its position, or an empty string
 * when it finds none. Apply and TemplateNames index into the value without testing it, so they
 * need one that Check accepts. Check tests that template names are strings, not that such
 * templates exist.
 */
#include "core/RoomGroup.h"

#include <optional>

namespace sh {

std::string FieldCodec<std::vector<RoomGroup>>::Check(const nlohmann::json& j, const TypeRegistry&) {
    if (!j.is_array()) return "expected a list of groups";
    for (std::size_t i = 0; i < j.size(); ++i) {
        const std::string at = "[" + std::to_string(i) + "]";
        if (!j[i].is_object()) return at + ": expected {\"rooms\": [template names]}";
        for (auto& [k, v] : j[i].items()) {
            if (k == "name" || k == "note") {
                if (!v.is_string()) return at + "." + k + ": expected a string";
                continue;
            }
            if (k == "monstersEnter") {
                if (!v.is_array()) return at + ".monstersEnter: expected a list of monster kinds";
                for (std::size_t m = 0; m < v.size(); ++m) {
                    const std::string item = at + ".monstersEnter[" + std::to_string(m) + "]: ";
                    if (!v[m].is_string()) return item + "expected a monster kind's name";
                    // Apply dereferences the same lookup untested, so an unknown name has to stop
                    // here. None is refused even where the lookup knows it.
                    const auto kind = EnumFromName<EMonster>(v[m].get<std::string>());
                    if (!kind || *kind == EMonster::None)
                        return item + "\"" + v[m].get<std::string>() + "\" is not a monster kind";
                }
                continue;
            }
            if (k != "rooms") return at + "." + k + ": unknown key";
        }
        // The key loop sees just the keys that are present, so a group without "rooms" gets this
        // far and is caught here.
        if (!j[i].contains("rooms") || !j[i]["rooms"].is_array())
            return at + ".rooms: expected a list of template names";
        const auto& rooms = j[i]["rooms"];
        if (rooms.empty()) return at + ".rooms: a group needs at least one room";
        for (std::size_t k = 0; k < rooms.size(); ++k)
            if (!rooms[k].is_string())
                return at + ".rooms[" + std::to_string(k) + "]: expected a template name";
    }
    return {};
}

void FieldCodec<std::vector<RoomGroup>>::Apply(std::vector<RoomGroup>& v, const nlohmann::json& j,
                                               BuildContext& ctx) {
    // The list is replaced, not extended, so applying a value twice does not double the groups.
    v.clear();
    for (const auto& g : j) {
        RoomGroup group;
        for (const auto& name : g["rooms"]) {
            PrefabRef r;
            codec::ApplyPrefab(r, name, ctx);
            group.rooms.push_back(std::move(r));
        }
        // The empty default makes "monstersEnter" optional. "name" and "note" are accepted by
        // Check but not carried into the group.
        for (const auto& kind : g.value("monstersEnter", nlohmann::json::array()))
            group.monstersEnter.push_back(*EnumFromName<EMonster>(kind.get<std::string>()));
        v.push_back(std::move(group));
    }
}

std::vector<std::pair<std::string, std::string>> FieldCodec<std::vector<RoomGroup>>::TemplateNames(
    const nlohmann::json& j) {
    std::vector<std::pair<std::string, std::string>> out;
    // The path matches the form Check uses: the first template of the second group is
    // "[1].rooms[0]".
    for (std::size_t i = 0; i < j.size(); ++i)
        for (std::size_t k = 0; k < j[i]["rooms"].size(); ++k)
            out.emplace_back("[" + std::to_string(i) + "].rooms[" + std::to_string(k) + "]",
                             j[i]["rooms"][k].get<std::string>());
    return out;
}

}  // namespace sh
