#include "monsters/MonsterTypesRegistry.h"

#include "monsters/Monster.h"
#include "platform/TypeRegistry.h"

namespace sh {

void RegisterMonsterTypes(TypeRegistry& types) {
    types.Register<Monster>("Monster", "MonsterBase");
}

}  // namespace sh
