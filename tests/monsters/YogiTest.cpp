// The ceiling monster on the shipped game: it drops, scares, stands a moment and runs; a player who stays
// in its reach is knocked down and beaten to death by the fifth blow and the death screen names it; one who
// hides before the first blow sends it back up, and it drops again when they come out. Its record is the
// room's own and comes back with a continued run as a fresh drop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "audio/SoundManager.h"
#include "monsters/MonsterStateMachine.h"
#include "monsters/Yogi.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "run/GamePlay.h"
#include "scenario/SeedSearch.h"
#include "support/PlayingGame.h"
#include "ui/CaptionLine.h"

namespace sh::test {
namespace {

// Drives a ceiling monster through its whole cycle on the shipped game and checks its state
// machine, its blows and its saved record. SetLoose() puts the player under the drop and spawns
// the monster, and the tests then step frames until the machine reaches appear, idle, chase,
// attack or hiding, asserting on the way. States are compared by object through In(), while the
// record in y->status is read separately as the enum that gets saved. Timing is counted in frames,
// at about 60 to the second.
class YogiTest : public PlayingGameTest {
protected:
    YogiTest() : PlayingGameTest(QuietFirstRoom()) {}
    Vector2 origin() { return {room().transform().position().x, room().transform().position().y}; }

    // The player stands in the middle of its drop zone; the monster drops.
    YogaMaster* SetLoose() {
        // The offset lies inside the bounds the first test checks for the landing point: x 2.5 is
        // halfway between -1 and 6, and y -3.6 is between -5 and -2.8. The player is moved before
        // the spawn, so the monster finds them there from its first frame.
        player().SetPos(origin() + Vector2{2.5f, -3.6f});
        YogaMaster* y = SetLooseInRoom<YogaMaster>(EMonster::RoomMonster_Yogi);
        game.Frames(1);
        return y;
    }
    // Frames until `done` holds, at most `limit`; -1 when it never did.
    template <class F>
    int FramesUntil(F done, int limit) {
        // The condition is tested before each frame, so one that already holds returns 0 with no
        // frame run. The test after the loop catches a condition met by the very last frame.
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            game.Frames(1);
        }
        return done() ? limit : -1;
    }
    static bool In(const YogaMaster& y, const MonState* s) { return y.stateMachine->Is(s); }
};

TEST_F(YogiTest, ItDropsWithACaptionedWarningScaresTheStillPlayerAndRunsASecondOrSoAfterLanding) {
    const int scaredBefore = player().scaredCount();
    // Captions go on before the monster is let loose, because the caption checked below belongs to
    // its fall.
    game.Find<SoundManager>()->SetCaptions(true);
    YogaMaster* y = SetLoose();
    ASSERT_NE(y, nullptr);
    MonsterStateMachine& sm = *y->stateMachine;
    EXPECT_TRUE(In(*y, sm.appearState.get()));
    EXPECT_GT(y->GfxHeight(), 10) << "it starts out of sight above the room";
    // Taken relative to the room, so the bounds hold wherever the room stands in the world.
    const Vector2 at = y->position() - origin();
    EXPECT_GE(at.x, -1);
    EXPECT_LE(at.x, 6);
    EXPECT_GE(at.y, -5);
    EXPECT_LE(at.y, -2.8f);

    // 45 frames is about three quarters of the fall, so the snapshot and the caption check come
    // while it is still in the air.
    game.Frames(45);
    Snap("yogi_drop");
    CaptionLine* line = game.Find<CaptionLine>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->shown(), y->monsterData.caption) << "its fall is heard";
    EXPECT_NE(y->monsterData.caption, "");
    // The 45 frames already run are added back: landing 15 frames later gives 60. A timeout gives
    // 45 - 1 = 44, which is outside 56 to 64 and fails too.
    const int fall = 45 + FramesUntil([&] { return In(*y, sm.idleState.get()); }, 120);
    EXPECT_NEAR(fall, 60, 4) << "the fall takes about a second";
    EXPECT_FLOAT_EQ(y->GfxHeight(), 0);
    EXPECT_EQ(player().scaredCount(), scaredBefore + 1) << "scared on landing";
    // Counted from the landing, so 59 to 91 frames is a pause of about one to one and a half
    // seconds. A timeout returns -1 and fails the lower bound.
    const int stand = FramesUntil([&] { return In(*y, sm.chaseState.get()); }, 120);
    EXPECT_GE(stand, 59);
    EXPECT_LE(stand, 91);
    game.Frames(20);
    Snap("yogi_run");
}

TEST_F(YogiTest, ACaughtPlayerDiesAtTheFifthBlowUnlessHiddenBeforeTheFirst) {
    // The three moments fall on either side of the attack state: WhileItStands acts in idle,
    // before any chase, and AtTheLeap acts once the attack has begun but no blow has landed.
    enum class Hide { Never, WhileItStands, AtTheLeap };
    struct Case {
        const char* name;
        Hide hide;
        bool killed;
    };
    const Case cases[] = {
        {"stays put", Hide::Never, true},
        {"hides while it stands", Hide::WhileItStands, false},
        {"hides between the leap and the first blow", Hide::AtTheLeap, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Replay();
        YogaMaster* y = SetLoose();
        ASSERT_NE(y, nullptr);
        MonsterStateMachine& sm = *y->stateMachine;
        // hitId belongs to the Yogi attack state, hence the downcast. It is unchecked, so it
        // relies on this monster's machine holding an AttackState_Yogi there.
        auto* attack = static_cast<AttackState_Yogi*>(sm.attackState.get());
        ASSERT_TRUE(Until([&] { return In(*y, sm.idleState.get()); }, 2));
        // This case never reaches an attack: idle turns to hiding, the body climbs to 12 or more,
        // and it stays up for 120 frames until the player shows again. It leaves by continue, so
        // the blow checks below don't apply to it.
        if (c.hide == Hide::WhileItStands) {
            player().Hide(true);
            ASSERT_TRUE(Until([&] { return In(*y, sm.hidingState.get()); }, 2)) << "it gives up and climbs";
            ASSERT_TRUE(Until([&] { return y->GfxHeight() >= 12; }, 2));
            game.Frames(120);
            EXPECT_TRUE(In(*y, sm.hidingState.get())) << "it waits up there while the player hides";
            player().Hide(false);
            game.Frames(2);
            EXPECT_TRUE(In(*y, sm.appearState.get())) << "a new drop when the player comes out";
            continue;
        }
        ASSERT_TRUE(Until([&] { return In(*y, sm.attackState.get()); }, 8)) << "a still player is reached";
        if (c.hide == Hide::AtTheLeap) player().Hide(true);
        if (c.hide == Hide::Never) {
            game.Frames(50);
            Snap("yogi_beating");
        }
        // -1 means no death seen yet. The blow number is latched in the first frame that has a
        // killer, so a later change of hitId can't alter it. For a player who survives, the wait
        // runs its full four seconds, which gives a late blow time to show up.
        int blowsAtDeath = -1;
        Until(
            [&] {
                if (player().lastKiller() != EMonster::None && blowsAtDeath < 0) blowsAtDeath = attack->hitId;
                return blowsAtDeath >= 0;
            },
            4);
        if (c.killed) {
            Snap("yogi_last_blow");
            EXPECT_EQ(player().lastKiller(), EMonster::RoomMonster_Yogi);
            EXPECT_EQ(blowsAtDeath, 5) << "knocked down at the first, dead at the fifth";
            ExpectDeathScreenOf(EMonster::RoomMonster_Yogi);
        } else {
            EXPECT_EQ(player().lastKiller(), EMonster::None);
            EXPECT_FALSE(player().pepsi()) << "no knock-down";
            EXPECT_FALSE(In(*y, sm.attackState.get())) << "it missed and stands";
        }
    }
}

TEST_F(YogiTest, ItsRecordIsTheRoomsOwnAndAContinuedRunDropsItAnew) {
    YogaMaster* y = SetLoose();
    ASSERT_NE(y, nullptr);
    ASSERT_TRUE(Keeps(room(), y->status)) << "the very record, not a copy";
    EXPECT_EQ(y->status->currentState, EMonsterState::appear);
    MonsterStateMachine& sm = *y->stateMachine;
    // The machine's state is awaited first and the record read after, which shows that the saved
    // enum follows each change of state.
    ASSERT_TRUE(Until([&] { return In(*y, sm.idleState.get()); }, 2));
    EXPECT_EQ(y->status->currentState, EMonsterState::idle);
    ASSERT_TRUE(Until([&] { return In(*y, sm.chaseState.get()); }, 2));
    EXPECT_EQ(y->status->currentState, EMonsterState::chase);
    game.Frames(10);
    // Written as it steps, before the path agent moves it on in the same frame.
    EXPECT_NEAR(y->status->posX, y->position().x, 0.1f) << "a running monster keeps its place in the record";
    // From here the monster is looked up afresh through back; y and sm point into the run that was
    // left.
    const int roomId = ContinueTheRun();
    // Counted before Find, which hands back a single object and would not reveal a second one.
    ASSERT_EQ((*game).scene().FindObjectsOfType<YogaMaster>().size(), 1u)
        << "rebuilt once from its record, not spawned again";
    YogaMaster* back = game.Find<YogaMaster>();
    EXPECT_EQ(back->currentRoom->roomId(), roomId);
    EXPECT_TRUE(Keeps(*back->currentRoom, back->status));
    EXPECT_TRUE(back->stateMachine->Is(back->stateMachine->appearState.get())) << "it drops again";
    // A looser bound than the 10 used for a new drop: it need only be still in the air, as some of
    // the fall may have passed.
    EXPECT_GT(back->GfxHeight(), 1);
}

}  // namespace
}  // namespace sh::test
