#include "monsters/MonsterTypesRegistry.h"

#include "monsters/Bendy.h"
#include "monsters/BlackHand.h"
#include "monsters/Bonefine.h"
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
#include "platform/DataError.h"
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
    types.Register<BlackHand>("BlackHand", "Monster")
        .Field("fromY", &BlackHand::fromY)
        .Field("toY", &BlackHand::toY)
        .Field("from", &BlackHand::from)
        .Field("to", &BlackHand::to)
        .Validate([](const nlohmann::json& f, const DataSite& where, DataErrors& errors) {
            // The other way round the hand turns on every frame and stands all but still.
            const float lo = f.contains("fromY") && f["fromY"].is_number() ? f["fromY"].get<float>() : 0;
            const float hi = f.contains("toY") && f["toY"].is_number() ? f["toY"].get<float>() : 0;
            if (hi <= lo)
                errors.push_back(
                    where.At(".toY", std::to_string(hi) + " is not above fromY " + std::to_string(lo)));
        });
    types.Register<Bonefine>("Bonefine")
        .Field("damage", &Bonefine::damage)
        .Field("hitPerSec", &Bonefine::hitPerSec)
        .Field("caption", &Bonefine::caption)
        .Field("crackleReach", &Bonefine::crackleReach)
        .Validate([](const nlohmann::json& f, const DataSite& where, DataErrors& errors) {
            if (f.contains("hitPerSec") && f["hitPerSec"].is_number_integer() &&
                f["hitPerSec"].get<int>() <= 0)
                errors.push_back(
                    where.At(".hitPerSec", f["hitPerSec"].dump() + " burns a second; give at least 1"));
        });
}

}  // namespace sh
