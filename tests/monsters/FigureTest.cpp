// The listener on the shipped game: it hears a player who walks within its room and not one who stands,
// creeps or hides; a caught player is beaten to death and the death screen names it, unless they were hidden
// when the first blow fell; its record is the room's own and comes back with a continued run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "monsters/Figure.h"
#include "monsters/MonsterStateMachine.h"
#include "platform/Scene.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "run/GamePlay.h"
#include "scenario/SeedSearch.h"
#include "support/PlayingGame.h"

namespace sh::test {
namespace {

class FigureTest : public PlayingGameTest {
protected:
    FigureTest() : PlayingGameTest(QuietFirstRoom()) {}
    Figure* SetLoose() {
        player().SetPos({PaceFrom(), PaceY()});
        Figure* f = SetLooseInRoom<Figure>(EMonster::RoomMonster_Figure);
        game.Frames(1);
        return f;
    }
    // Paces to and fro at the room's left end, `step` units a frame, for up to `frames` frames; stops (and
    // is true) as soon as the listener runs to what it heard.
    bool Pace(Figure& f, float step, int frames) {
        const float y = PaceY(), x0 = PaceFrom();
        bool heard = false;
        for (int i = 0; i < frames && !heard; ++i) {
            const float leg = std::fmod(static_cast<float>(i) * step, 6.f);
            player().SetPos({x0 + (leg < 3 ? leg : 6 - leg), y});
            game.Frames(1);
            heard = heard || f.stateMachine->Is(f.stateMachine->chaseState.get()) ||
                    f.stateMachine->Is(f.stateMachine->attackState.get());
        }
        return heard;
    }

    float PaceFrom() { return room().transform().position().x - 7.5f; }
    float PaceY() { return room().transform().position().y - 3.6f; }
};

TEST_F(FigureTest, ItHearsAWalkingPlayerButNotOneWhoStandsCreepsOrHides) {
    struct Case {
        const char* name;
        float step;  // units a frame
        bool hidden;
        bool heard;
    };
    const Case cases[] = {
        {"standing still", 0, false, false},
        {"creeping at the silent limit", 0.0195f, false, false},
        {"walking", 0.05f, false, true},
        {"walking while hidden", 0.05f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Replay();
        Figure* f = SetLoose();
        ASSERT_NE(f, nullptr);
        if (c.hidden) player().Hide(true);
        // Eight units of audible walking at 0.05 a frame take 160 frames; 200 leave room for more.
        EXPECT_EQ(Pace(*f, c.step, 200), c.heard);
        if (!c.heard) {
            EXPECT_LT(f->heardSoFar(), f->def.heardAfter);
        }
    }
}

TEST_F(FigureTest, ACaughtPlayerIsBeatenToDeathUnlessHiddenWhenTheFirstBlowFalls) {
    for (bool hideAtLeap : {false, true}) {
        SCOPED_TRACE(hideAtLeap ? "hides as it leaps" : "stays put");
        Replay();
        Figure* f = SetLoose();
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(Pace(*f, 0.05f, 200));
        MonsterStateMachine& sm = *f->stateMachine;
        bool attacked = false;
        for (int i = 0; i < 8 * 60 && !attacked; ++i) {
            game.Frames(1);
            attacked = sm.Is(sm.attackState.get());
        }
        ASSERT_TRUE(attacked) << "standing where it heard them, the player is reached";
        if (hideAtLeap) player().Hide(true);
        Seconds(4);
        if (!hideAtLeap) {
            EXPECT_EQ(player().lastKiller(), EMonster::RoomMonster_Figure);
            ExpectDeathScreenOf(EMonster::RoomMonster_Figure);
        } else {
            EXPECT_EQ(player().lastKiller(), EMonster::None);
            EXPECT_FALSE(player().pepsi());
            EXPECT_FALSE(sm.Is(sm.attackState.get())) << "it gives up and stands";
        }
    }
}

TEST_F(FigureTest, ItsRecordIsTheRoomsOwnAndComesBackWithAContinuedRun) {
    Figure* f = SetLoose();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(Keeps(room(), f->status)) << "the very record, not a copy";
    EXPECT_EQ(f->status->currentState, EMonsterState::idle);
    ASSERT_TRUE(Pace(*f, 0.05f, 200));
    EXPECT_EQ(f->status->currentState, EMonsterState::chase);
    const int roomId = ContinueTheRun();
    ASSERT_EQ((*game).scene().FindObjectsOfType<Figure>().size(), 1u)
        << "rebuilt once from its record, not spawned again";
    Figure* back = game.Find<Figure>();
    EXPECT_EQ(back->currentRoom->roomId(), roomId);
    EXPECT_TRUE(Keeps(*back->currentRoom, back->status));
    // Like a new one it takes a fresh place in the room and stands there first.
    EXPECT_TRUE(back->stateMachine->Is(back->stateMachine->idleState.get()));
    const Vector2 o{back->currentRoom->transform().position().x, back->currentRoom->transform().position().y};
    EXPECT_GE(back->position().x, o.x - 1);
    EXPECT_LE(back->position().x, o.x + 6);
}

}  // namespace
}  // namespace sh::test
