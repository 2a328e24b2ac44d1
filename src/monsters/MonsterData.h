#pragma once
// How level data writes a kind's tuning (MonsterData, declared with what rooms see of a monster).
#include "platform/FieldCodec.h"
#include "rooms/MonsterBase.h"

namespace sh {

// Level data writes it as an object of its fields ({"goThroughDoor": 2, "runAnim": "run"}); every
// key is optional and an unknown one is an error.
template <>
struct FieldCodec<MonsterData> : ValueCodecBase<MonsterData> {
    static std::string Check(const nlohmann::json& j, const TypeRegistry& reg);
    static void Apply(MonsterData& v, const nlohmann::json& j, BuildContext& ctx);
};

}  // namespace sh
