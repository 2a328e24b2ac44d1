/*
 * Binds the type names used in level data to component classes, and each named field to the member
 * it fills. A field is either a member of the component itself or, in the two-pointer form, a
 * member inside its def struct. Types that name a base receive that base's fields too, so the
 * monster kinds list just their own additions. Two types also check the raw JSON values, adding to
 * the error list instead of stopping. The name strings are the contract with the data: renaming
 * one here breaks data that still uses the old name.
 */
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
    // The cast fixes the member pointer's class as Monster; the address of an inherited member
    // would otherwise have the base class's type.
    types.Register<Monster>("Monster", "MonsterBase")
        .Field("monsterData", static_cast<MonsterData Monster::*>(&Monster::monsterData))
        .Field("pathPlanner", &Monster::pathPlanner)
        .Field("pathAgent", &Monster::pathAgent)
        .Field("stateMachine", &Monster::stateMachine);
    types.Register<MonsterStateMachine>("MonsterStateMachine")
        .Field("skeleton", &MonsterStateMachine::skeleton);
    // A kind inherits the fields above; its own come after its name.
    types.Register<Rush>("Rush", "Monster");
    // The three timings are stored in def, while the bolt and the eye are references held by the
    // monster itself.
    types.Register<SeekMon>("SeekMon", "Monster")
        .Field("boltDelay", &SeekMon::def, &SeekMonDef::boltDelay)
        .Field("markAt", &SeekMon::def, &SeekMonDef::markAt)
        .Field("hitAt", &SeekMon::def, &SeekMonDef::hitAt)
        .Field("boltSkeleton", &SeekMon::boltSkeleton)
        .Field("eye", &SeekMon::eye);
    types.Register<Figure>("Figure", "Monster")
        .Field("heardAfter", &Figure::def, &FigureDef::heardAfter)
        .Field("silentStep", &Figure::def, &FigureDef::silentStep)
        .Field("stepVisualPS", &Figure::stepVisualPS);
    // No fields of its own: its tuning, such as attackDist, comes through the inherited
    // monsterData.
    types.Register<Screech>("Screech", "Monster");
    types.Register<ToiletMon>("ToiletMon", "Monster")
        .Field("triggerCol", &ToiletMon::triggerCol)
        .Field("eyes", &ToiletMon::eyes);
    types.Register<Bendy>("Bendy", "Monster")
        .Field("turnDelay", &Bendy::def, &BendyDef::turnDelay)
        .Field("statue", &Bendy::statue)
        .Field("triggerCol", &Bendy::triggerCol);
    // No base and no fields, so level data can name the type but sets nothing on it here.
    types.Register<WakeArea>("WakeArea");
    types.Register<Spider>("Spider", "Monster")
        .Field("aimAhead", &Spider::def, &SpiderDef::aimAhead)
        .Field("biteRadius", &Spider::def, &SpiderDef::biteRadius);
    types.Register<Halt>("Halt", "Monster")
        .Field("ahead", &Halt::def, &HaltDef::ahead)
        .Field("loseDistance", &Halt::def, &HaltDef::loseDistance)
        .Field("hitEvery", &Halt::def, &HaltDef::hitEvery)
        .Field("boxCol", &Halt::boxCol);
    types.Register<Eyes>("Eyes", "Monster")
        .Field("hitEvery", &Eyes::def, &EyesDef::hitEvery)
        .Field("hearingDistance", &Eyes::def, &EyesDef::hearingDistance)
        .Field("bobLowest", &Eyes::def, &EyesDef::bobLowest)
        .Field("bobHighest", &Eyes::def, &EyesDef::bobHighest)
        .Field("deadRay", &Eyes::deadRay);
    types.Register<YogaMaster>("YogaMaster", "Monster")
        .Field("dropHeight", &YogaMaster::def, &YogaMasterDef::dropHeight)
        .Field("gravity", &YogaMaster::def, &YogaMasterDef::gravity)
        .Field("eyes", &YogaMaster::eyes);
    // The check takes the bounds as a rising pair: fromY 1 with toY 3 passes, fromY 3 with toY 1
    // is reported.
    types.Register<BlackHand>("BlackHand", "Monster")
        .Field("fromY", &BlackHand::def, &BlackHandDef::fromY)
        .Field("toY", &BlackHand::def, &BlackHandDef::toY)
        .Field("from", &BlackHand::def, &BlackHandDef::from)
        .Field("to", &BlackHand::def, &BlackHandDef::to)
        .Validate([](const nlohmann::json& f, const DataSite& where, DataErrors& errors) {
            // The other way round the hand turns on every frame and stands all but still.
            const float lo = f.contains("fromY") && f["fromY"].is_number() ? f["fromY"].get<float>() : 0;
            // A missing or non-numeric bound counts as 0 in this check, so toY 2 alone passes and
            // fromY 2 alone is reported.
            const float hi = f.contains("toY") && f["toY"].is_number() ? f["toY"].get<float>() : 0;
            // Equal bounds are refused as well, and the message is filed under toY.
            if (hi <= lo)
                errors.push_back(
                    where.At(".toY", std::to_string(hi) + " is not above fromY " + std::to_string(lo)));
        });
    // Registered without a base, so the Monster fields do not apply to it.
    types.Register<Bonefine>("Bonefine")
        .Field("damage", &Bonefine::def, &BonefineDef::damage)
        .Field("hitPerSec", &Bonefine::def, &BonefineDef::hitPerSec)
        .Field("caption", &Bonefine::def, &BonefineDef::caption)
        .Field("crackleReach", &Bonefine::def, &BonefineDef::crackleReach)
        .Validate([](const nlohmann::json& f, const DataSite& where, DataErrors& errors) {
            // Judges a whole number that is present: 0 or -1 is reported, 1 passes, and a missing
            // value raises no error.
            if (f.contains("hitPerSec") && f["hitPerSec"].is_number_integer() &&
                f["hitPerSec"].get<int>() <= 0)
                errors.push_back(
                    where.At(".hitPerSec", f["hitPerSec"].dump() + " burns a second; give at least 1"));
        });
}

}  // namespace sh
