#pragma once
// Level-data names of the monsters (on the rooms' MonsterBase, so the rooms' types come first).

namespace sh {

class TypeRegistry;

void RegisterMonsterTypes(TypeRegistry& types);

}  // namespace sh
