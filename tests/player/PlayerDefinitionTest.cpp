// The player's, its flashlight's and its HUD's tuning keys in level data: each key lands in its own field
// of the definition, so a template that tunes one value does not quietly set another.
#include <gtest/gtest.h>

#include <vector>

#include "platform/TypeRegistry.h"
#include "player/FlashLight.h"
#include "player/Player.h"
#include "player/PlayerHud.h"
#include "player/PlayerTypesRegistry.h"
#include "support/DefinitionKeys.h"

namespace sh::test {
namespace {

// Braces around two numbers make a JSON array, the same shape in which the table writes its vector
// values.
nlohmann::json Pair(Vector2 v) {
    return {v.x, v.y};
}

// Each row pairs a registered type with an instance and its keys, and each getter reads the one
// field its key should fill. A new tuning key needs an entry here, or a mix-up of its field goes
// unnoticed. The vector values differ from key to key and between x and y, so swapped fields or
// components show up. They are binary fractions such as 0.75 and 0.125, which pass from double to
// float without rounding.
TEST(PlayerDefinitionLevelData, EachKeyReachesItsOwnField) {
    const std::vector<DefinitionKeys> table = {
        {"Player",
         Make<Player>(),
         {Key<Player>("movementSpeed", [](auto& p) { return p.def.movementSpeed; }),
          Key<Player>("lungCapacity", [](auto& p) { return p.def.lungCapacity; }),
          Key<Player>("bodyRadius", [](auto& p) { return p.def.bodyRadius; }),
          Key<Player>("skinWidth", [](auto& p) { return p.def.skinWidth; }),
          Key<Player>("tiltAngle", [](auto& p) { return p.def.tiltAngle; }),
          Key<Player>("maxHealth", [](auto& p) { return p.def.maxHealth; }),
          Key<Player>("originColSize", {1.25, 2.5}, [](auto& p) { return Pair(p.def.originColSize); }),
          Key<Player>("rootPos", {-0.75, 0.5}, [](auto& p) { return Pair(p.def.rootPos); }),
          Key<Player>("hitBox", {3.5, 4.25}, [](auto& p) { return Pair(p.def.hitBox); }),
          Key<Player>("boxSize", {5.5, 6.75}, [](auto& p) { return Pair(p.def.boxSize); })}},
        {"FlashLight",
         Make<FlashLight>(),
         {Key<FlashLight>("bateryVisualFullSize", [](auto& f) { return f.def.bateryVisualFullSize; })}},
        {"PlayerHud",
         Make<PlayerHud>(),
         {Key<PlayerHud>("emptyTint", {0.25, 0.5, 0.75, 0.125},
                         [](auto& h) {
                             // Read out in the order r, g, b, a, matching the four different
                             // numbers given above.
                             const Color c = h.def.emptyTint;
                             return nlohmann::json{c.r, c.g, c.b, c.a};
                         })}},
    };
    // The registry must know the player types before the table's keys can be applied through it.
    TypeRegistry types;
    RegisterPlayerTypes(types);
    ExpectEachKeyReachesItsOwnField(types, table);
}

}  // namespace
}  // namespace sh::test
