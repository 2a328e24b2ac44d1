/*
 * Registers the name tables of four shared enumerations with the registry it is given and keeps no
 * state itself.
 */
#include "core/CoreTypesRegistry.h"

#include "core/GameTypes.h"
#include "platform/TypeRegistry.h"

namespace sh {

void RegisterCoreTypes(TypeRegistry& types) {
    types.RegisterEnum<EPickable>(kPickableNames);
    types.RegisterEnum<EMonster>(kMonsterNames);
    types.RegisterEnum<EInteract>(kInteractNames);
    types.RegisterEnum<EMonsterState>(kMonsterStateNames);
}

}  // namespace sh
