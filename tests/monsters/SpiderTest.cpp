// Spiders on the shipped game, let out of the first room's table as a drawer does it: a player who stands
// still is bitten once and that spider is gone; one who changes course as it leaps is missed and it leaps
// again; hiding makes them wait; bites can kill and the death screen names them; the spiders out of a table
// come back from the room's records after a continued run and the table lets out no more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "monsters/MonState.h"
#include "monsters/MonsterStateMachine.h"
#include "monsters/Spider.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/PhysicsWorld.h"
#include "platform/Scene.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "rooms/Table.h"
#include "run/GamePlay.h"
#include "support/PlayingGame.h"

namespace sh::test {
namespace {

class SpiderTest : public PlayingGameTest {
protected:
    SpiderTest() : PlayingGameTest(3, PlayBy::Key) {}
    Table* TableHere() {
        for (Table* t : game->scene().FindObjectsOfType<Table>())
            if (t->currentRoom() == &room()) return t;
        return nullptr;
    }
    // As the table's empty drawer does it.
    std::vector<Spider*> Release(int count) {
        Table* t = TableHere();
        EXPECT_NE(t, nullptr) << "the first room has a table";
        if (!t || t->pullers.empty()) return {};
        t->def.spidersInside = count;
        t->ReleaseSpider(*t->pullers.front());
        return Spiders();
    }
    std::vector<Spider*> Spiders() {
        std::vector<Spider*> out;
        for (Spider* s : game->scene().FindObjectsOfType<Spider>())
            if (s->gameObject().activeInHierarchy()) out.push_back(s);
        return out;
    }
    static bool Leaping(Spider& s) { return s.stateMachine->Is(s.stateMachine->attackState.get()); }
    // Runs until the spider starts a leap, at most `limit` seconds.
    bool UntilLeap(Spider& s, float limit) {
        return Until([&] { return Leaping(s); }, limit);
    }
};

TEST_F(SpiderTest, TheLeapBitesWhereThePlayerIsHeadingAndMissesAChangeOfCourse) {
    struct Case {
        const char* name;
        int walkBefore;  // stick held before the leap: +1 right, -1 left, 0 none
        int walkAfter;   // stick held from the leap's start on
        bool bitten;
    };
    const Case cases[] = {
        {"stands still", 0, 0, true},
        {"sets off as it leaps", 0, 1, false},
        {"turns back as it leaps", -1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Replay();
        // To the room's left part, the table on the right: room to walk either way.
        game.HoldKey(SDL_SCANCODE_A, 60);
        const std::vector<Spider*> out = Release(1);
        ASSERT_EQ(out.size(), 1u);
        Spider& s = *out.front();
        const auto record = s.status;
        const float bite = s.monsterData.damage;  // a spider that bites is gone after
        const auto key = [](int dir) { return dir > 0 ? SDL_SCANCODE_D : SDL_SCANCODE_A; };
        if (c.walkBefore) game.KeyDown(key(c.walkBefore));
        ASSERT_TRUE(UntilLeap(s, 8)) << "it runs at the player and leaps within seconds";
        if (c.walkBefore) game.KeyUp(key(c.walkBefore));
        if (c.walkAfter) game.KeyDown(key(c.walkAfter));
        bool lifted = false;
        for (int f = 0; f < 30 && !Spiders().empty(); ++f) {
            game.Frames(1);
            if (!lifted && !Spiders().empty() && s.graphic()->transform().localPosition().y > 0.3f) {
                lifted = true;
                Snap(std::string("spider_leap_") + (c.bitten ? "bites" : "misses"));
            }
        }
        if (c.walkAfter) game.KeyUp(key(c.walkAfter));
        EXPECT_TRUE(lifted) << "the leap lifts it off the floor";
        EXPECT_EQ(player().currentHealth(), c.bitten ? 100 - bite : 100);
        EXPECT_EQ(Spiders().size(), c.bitten ? 0u : 1u) << "a bite is its last act";
        EXPECT_EQ(Keeps(room(), record), !c.bitten) << "and its record goes with it";
        if (c.bitten) continue;
        EXPECT_EQ(s.graphic()->transform().localPosition().y, 0) << "landed on its floor point";
        // A miss: a short pause, then it leaps again at a player standing within reach.
        EXPECT_TRUE(UntilLeap(s, 3));
    }
}

TEST_F(SpiderTest, SeveralComeOutTogetherAndWaitWhileThePlayerHides) {
    const std::vector<Spider*> out = Release(3);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(room().status()->monsterStatuses.size(), 3u) << "each with its record in the room's list";
    EXPECT_TRUE(std::dynamic_pointer_cast<TableStatus>(TableHere()->status())->releasedSpiders);
    for (Spider* s : out) EXPECT_EQ(s->status->currentState, EMonsterState::appear);
    player().Hide(true);
    Seconds(3);
    for (Spider* s : out) {
        EXPECT_TRUE(s->stateMachine->Is(s->stateMachine->idleState.get())) << "waiting for the player";
        EXPECT_FALSE(Leaping(*s));
    }
    EXPECT_EQ(player().currentHealth(), 100);
    player().Hide(false);
    Seconds(0.2f);
    for (Spider* s : out) EXPECT_EQ(s->status->currentState, EMonsterState::chase) << "and on again";
    // They keep apart while they run: never two on one spot.
    float closest = 100;
    for (int f = 0; f < 60; ++f) {
        game.Frames(1);
        const std::vector<Spider*> now = Spiders();
        for (std::size_t i = 0; i < now.size(); ++i)
            for (std::size_t j = i + 1; j < now.size(); ++j)
                closest = std::min(closest, Vector2::Distance(now[i]->position(), now[j]->position()));
    }
    EXPECT_GT(closest, 0.2f);
}

TEST_F(SpiderTest, BitesCanKillAndTheDeathScreenNamesSpiders) {
    ASSERT_NE(Release(2).size(), 0u);
    const float bite = Spiders().front()->monsterData.damage;
    player().GetHit(player().currentHealth() - 1.5f * bite, 1, EMonster::None);
    for (int i = 0; i < 20 * 60 && player().lastKiller() == EMonster::None; ++i) game.Frames(1);
    ASSERT_EQ(player().lastKiller(), EMonster::Spider) << "two bites of a standing player";
    ExpectDeathScreenOf(EMonster::Spider);
}

TEST_F(SpiderTest, TheSpidersOutComeBackAfterAContinueAndTheTableLetsOutNoMore) {
    ASSERT_EQ(Release(2).size(), 2u);
    player().Hide(true);  // so that none bites before the save
    Seconds(2);
    const int roomId = ContinueTheRun();
    std::vector<Spider*> back = Spiders();
    ASSERT_EQ(back.size(), 2u) << "rebuilt from the saved records";
    for (Spider* s : back) EXPECT_EQ(s->currentRoom->roomId(), roomId);
    Table* t = TableHere();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->spidersInside(), 0);
    for (auto& p : t->pullers)
        if (p && !p->item()) t->ReleaseSpider(*p);
    EXPECT_EQ(Spiders().size(), 2u) << "released once only";
    // The record decides: given one that never let them out, the table holds its spiders in again.
    t->def.spidersInside = 1;
    t->Import(std::make_shared<TableStatus>());
    ASSERT_EQ(t->spidersInside(), 1);
    t->ReleaseSpider(*t->pullers.front());
    EXPECT_EQ(Spiders().size(), 3u);
    t->Import(t->status());
    EXPECT_EQ(t->spidersInside(), 0) << "its own record, read back, says they are out";
    EXPECT_TRUE(UntilLeap(*back.front(), 8)) << "they run and leap as before";
}

TEST_F(SpiderTest, AnObstacleBesideTheLandingIsNoBite) {
    const std::vector<Spider*> out = Release(1);
    ASSERT_EQ(out.size(), 1u);
    Spider& s = *out.front();
    const Vector2 far{player().position().x + 6, player().position().y};
    s.SetPos(far);
    GameObject* wall = game->scene().CreateGameObject("Obstacle", &room().transform());
    wall->layer = game->GetSystem<PhysicsWorld>()->NameToLayer("Obstacle");
    wall->transform().SetPosition({far.x, far.y, 0});
    wall->AddComponent<BoxCollider2D>()->size = {1, 1};
    game.Frames(1);
    EXPECT_FALSE(LandedOnPlayer(s, player()));
    s.SetPos(player().position());
    game.Frames(1);
    EXPECT_TRUE(LandedOnPlayer(s, player()));
}

}  // namespace
}  // namespace sh::test
