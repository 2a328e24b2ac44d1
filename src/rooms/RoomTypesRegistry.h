#pragma once
// Level-data names of the rooms' components: the room, its furniture, doors, lights, items and triggers, and
// MonsterBase, the monster as a room holds it.

namespace sh {

class TypeRegistry;

void RegisterRoomTypes(TypeRegistry& types);

}  // namespace sh
