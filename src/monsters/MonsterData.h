#pragma once
// Tuning and animation names of one monster kind, written once in the kind's template.
#include <string>

#include "platform/FieldCodec.h"

namespace sh {

struct MonsterData {
    // 0: the monster belongs to its room and is woken at every entry. Above 0: it follows the player from
    // room to room, the room never wakes it, and the kind reads the value as a count (passes, rooms).
    int goThroughDoor = 0;
    float appearDelay = 0.5f;  // seconds before showing itself
    float moveSpeed = 2;       // world units per second
    std::string appearAnim, DisappearAnim, idleAnim, walkAnim, runAnim, attackAnim;
    float damage = 0;        // health one hit takes (of the player's 100)
    float avoidDist = 1;     // world units
    float attackDist = 2;    // world units
    std::string attackClip;  // clip name of an attack's warning sound
    // Shown at the screen's bottom edge with the kind's warning sound when captions are on ("[...]").
    std::string caption;
};

// Level data writes it as an object of the fields above ({"goThroughDoor": 2, "runAnim": "run"}); every
// key is optional and an unknown one is an error.
template <>
struct FieldCodec<MonsterData> : ValueCodecBase<MonsterData> {
    static std::string Check(const nlohmann::json& j, const TypeRegistry& reg);
    static void Apply(MonsterData& v, const nlohmann::json& j, BuildContext& ctx);
};

}  // namespace sh
