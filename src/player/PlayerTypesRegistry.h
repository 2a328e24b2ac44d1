#pragma once
// Level-data names of the player's components: the player, its state machine, its flashlight and the HUD.

namespace sh {

class TypeRegistry;

void RegisterPlayerTypes(TypeRegistry& types);

}  // namespace sh
