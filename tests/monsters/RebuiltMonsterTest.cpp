// A continued run rebuilds every room's monsters from their records, most of them in rooms that are
// switched off until the player comes near. A monster set up there, before it has ever woken, must still
// get its states and run them once its room is switched on - the black hand sweeping its line as it would
// have in the room the player stands in.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/MonsterStatus.h"
#include "monsters/BlackHand.h"
#include "monsters/Monster.h"
#include "monsters/MonsterStateMachine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "rooms/Room.h"
#include "run/GamePlay.h"
#include "scenario/SeedSearch.h"
#include "support/PlayingGame.h"

namespace sh::test {
namespace {

class RebuiltMonsterTest : public PlayingGameTest {};

TEST_F(RebuiltMonsterTest, AMonsterRebuiltInARoomSwitchedOffRunsItsStatesOnceTheRoomIsOn) {
    struct Case {
        const char* name;
        EMonster kind;
        EMonsterState saved;
    };
    const Case cases[] = {
        {"the black hand, sweeping", EMonster::BlackHand, EMonsterState::idle},
        {"the toilet monster, sitting", EMonster::ToiletMon, EMonsterState::appear},
        {"the statue, standing", EMonster::Bendy, EMonsterState::appear},
        {"a spider out of its drawer", EMonster::Spider, EMonsterState::chase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Replay();
        // Three rooms on, switched off as a room away from the player is.
        Room* far = BuildUpTo(gp(), room().roomId() + 3);
        ASSERT_NE(far, nullptr);
        far->Disable();
        ASSERT_FALSE(far->gameObject().activeInHierarchy());
        PrefabRef* tpl = gp().GetMonsterTemplate(c.kind);
        ASSERT_TRUE(tpl && *tpl);
        GameObject* made = game->scene().Instantiate(tpl->prefab, &far->transform());
        auto* monster = made ? made->GetComponent<Monster>() : nullptr;
        ASSERT_NE(monster, nullptr);
        auto record = std::make_shared<MonsterStatus>(c.kind, c.saved);
        const Vector3 at = far->transform().position();
        record->posX = at.x + 4;
        record->posY = at.y - 3.7f;
        monster->Init(*far, record);
        far->AddMonsterRecord(record);

        far->Enable();
        game.Frames(2);
        MonsterStateMachine* sm = monster->stateMachine.get();
        ASSERT_NE(sm, nullptr) << "its machine found though it was set up asleep";
        EXPECT_NE(sm->appearState, nullptr);
        EXPECT_NE(sm->idleState, nullptr);
        EXPECT_NE(sm->currentState, nullptr) << "and in one of its states";
        if (c.kind != EMonster::BlackHand) continue;
        float lo = monster->position().y, hi = lo;
        for (int f = 0; f < 4 * 60; ++f) {
            game.Frames(1);
            lo = std::min(lo, monster->position().y);
            hi = std::max(hi, monster->position().y);
        }
        auto* hand = static_cast<BlackHand*>(monster);
        EXPECT_NEAR(lo, hand->def.fromY, 0.1f) << "down to the front of the floor";
        EXPECT_NEAR(hi, hand->def.toY, 0.1f) << "and up to the back";
    }
}

}  // namespace
}  // namespace sh::test
