#include "monsters/MonsterTypesRegistry.h"

#include "monsters/Figure.h"
#include "monsters/Monster.h"
#include "monsters/MonsterStateMachine.h"
#include "monsters/Rush.h"
#include "monsters/Screech.h"
#include "monsters/Yogi.h"
#include "platform/ParticleEmitter.h"
#include "platform/PathAgent.h"
#include "platform/SkeletonAnimation.h"
#include "platform/TypeRegistry.h"

namespace sh {

void RegisterMonsterTypes(TypeRegistry& types) {
    types.Register<Monster>("Monster", "MonsterBase")
        .Field("monsterData", static_cast<MonsterData Monster::*>(&Monster::monsterData))
        .Field("pathPlanner", &Monster::pathPlanner)
        .Field("pathAgent", &Monster::pathAgent)
        .Field("stateMachine", &Monster::stateMachine);
    types.Register<MonsterStateMachine>("MonsterStateMachine")
        .Field("skeleton", &MonsterStateMachine::skeleton);
    // A kind inherits the fields above; its own come after its name.
    types.Register<Rush>("Rush", "Monster");
    types.Register<Figure>("Figure", "Monster").Field("stepVisualPS", &Figure::stepVisualPS);
    types.Register<Screech>("Screech", "Monster");
    types.Register<YogaMaster>("YogaMaster", "Monster").Field("eyes", &YogaMaster::eyes);
}

}  // namespace sh
