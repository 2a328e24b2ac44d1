/*
 * Reads a monster's tuning values from JSON through one table that pairs each key with a type
 * check and a setter. Check goes over the object first and returns the first error as text, or an
 * empty string when all is well; Apply then writes the values and does no checking of its own. A
 * new tuning value needs an entry in the table, or Check rejects its key.
 */
#include "monsters/MonsterData.h"

#include <functional>
#include <map>

namespace sh {

namespace {
// One table of every key: how to check it and where it goes.
struct Key {
    std::function<std::string(const nlohmann::json&)> check;
    std::function<void(MonsterData&, const nlohmann::json&)> apply;
};
// Picks check and setter from the member's type. The branches must be if constexpr: assigning a
// string to an int or float member would not compile. Any type other than int and float is treated
// as a string.
template <class V>
Key KeyOf(V MonsterData::*member) {
    if constexpr (std::is_same_v<V, int>)
        return {codec::CheckInt,
                [member](MonsterData& d, const nlohmann::json& j) { d.*member = j.get<int>(); }};
    else if constexpr (std::is_same_v<V, float>)
        return {codec::CheckFloat,
                [member](MonsterData& d, const nlohmann::json& j) { d.*member = j.get<float>(); }};
    else
        return {codec::CheckString,
                [member](MonsterData& d, const nlohmann::json& j) { d.*member = j.get<std::string>(); }};
}
// Built on the first call and shared by every later one.
const std::map<std::string, Key>& Keys() {
    static const std::map<std::string, Key> keys = {
        {"goThroughDoor", KeyOf(&MonsterData::goThroughDoor)},
        {"appearDelay", KeyOf(&MonsterData::appearDelay)},
        {"moveSpeed", KeyOf(&MonsterData::moveSpeed)},
        {"appearAnim", KeyOf(&MonsterData::appearAnim)},
        {"DisappearAnim", KeyOf(&MonsterData::DisappearAnim)},
        {"idleAnim", KeyOf(&MonsterData::idleAnim)},
        {"walkAnim", KeyOf(&MonsterData::walkAnim)},
        {"runAnim", KeyOf(&MonsterData::runAnim)},
        {"attackAnim", KeyOf(&MonsterData::attackAnim)},
        {"damage", KeyOf(&MonsterData::damage)},
        {"avoidDist", KeyOf(&MonsterData::avoidDist)},
        {"attackDist", KeyOf(&MonsterData::attackDist)},
        {"attackClip", KeyOf(&MonsterData::attackClip)},
        {"caption", KeyOf(&MonsterData::caption)},
    };
    return keys;
}
}  // namespace

std::string FieldCodec<MonsterData>::Check(const nlohmann::json& j, const TypeRegistry&) {
    if (!j.is_object()) return "expected an object of monster tuning values";
    for (const auto& [key, value] : j.items()) {
        auto it = Keys().find(key);
        if (it == Keys().end()) return key + ": unknown key";
        if (std::string e = it->second.check(value); !e.empty()) return key + ": " + e;
    }
    // The loop has already proved the types, so get cannot throw here. The contains test must
    // stay, since reading an absent key of a const object is undefined.
    if (j.contains("goThroughDoor") && j["goThroughDoor"].get<int>() < 0)
        return "goThroughDoor: must be 0 or more";
    for (const char* k : {"moveSpeed", "avoidDist", "attackDist", "appearDelay", "damage"})
        if (j.contains(k) && j[k].get<float>() < 0) return std::string(k) + ": must be 0 or more";
    return {};
}

void FieldCodec<MonsterData>::Apply(MonsterData& v, const nlohmann::json& j, BuildContext&) {
    // Starts from the defaults, so a key left out gets its default and not the value held before.
    v = MonsterData{};
    for (const auto& [key, value] : j.items())
        if (auto it = Keys().find(key); it != Keys().end()) it->second.apply(v, value);
}

}  // namespace sh
