#include "monsters/MonsterTypesRegistry.h"

#include "monsters/Bendy.h"
#include "monsters/Dormant.h"
#include "monsters/Eyes.h"
#include "monsters/Figure.h"
#include "monsters/Halt.h"
#include "monsters/Monster.h"
#include "monsters/MonsterStateMachine.h"
#include "monsters/Rush.h"
#include "monsters/Screech.h"
#include "monsters/Seek.h"
#include "monsters/Spider.h"
#include "monsters/ToiletMon.h"
#include "monsters/Yogi.h"
#include "platform/Collider2D.h"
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
    types.Register<SeekMon>("SeekMon", "Monster")
        .Field("boltSkeleton", &SeekMon::boltSkeleton)
        .Field("eye", &SeekMon::eye);
    types.Register<Figure>("Figure", "Monster").Field("stepVisualPS", &Figure::stepVisualPS);
    types.Register<Screech>("Screech", "Monster");
    types.Register<ToiletMon>("ToiletMon", "Monster")
        .Field("triggerCol", &ToiletMon::triggerCol)
        .Field("eyes", &ToiletMon::eyes);
    types.Register<Bendy>("Bendy", "Monster")
        .Field("statue", &Bendy::statue)
        .Field("triggerCol", &Bendy::triggerCol);
    types.Register<WakeArea>("WakeArea");
    types.Register<Spider>("Spider", "Monster");
    types.Register<Halt>("Halt", "Monster").Field("boxCol", &Halt::boxCol);
    types.Register<Eyes>("Eyes", "Monster").Field("deadRay", &Eyes::deadRay);
    types.Register<YogaMaster>("YogaMaster", "Monster").Field("eyes", &YogaMaster::eyes);
}

}  // namespace sh
