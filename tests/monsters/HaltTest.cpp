// The blocker on the shipped game: it shows up six units ahead and comes on, hurting a player inside its
// hit box once every 0.36 s; a player who turns away and outruns it finds it ahead again; hiding puts it to
// sleep and silences it until the room wakes it; it kills one who stands in its way and the death screen
// names it; its record is the room's own and it comes on again in a continued run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "monsters/Halt.h"
#include "monsters/MonState.h"
#include "monsters/MonsterStateMachine.h"
#include "platform/GameObject.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "run/GamePlay.h"
#include "support/PlayingGame.h"

namespace sh::test {
namespace {

class HaltTest : public PlayingGameTest {
protected:
    Halt* SetLoose() { return SetLooseInRoom<Halt>(EMonster::RoomMonster_Halt); }
    static bool Is(Halt& h, const std::unique_ptr<MonState>& slot) { return h.stateMachine->Is(slot.get()); }
    static bool Vanishing(Halt& h) { return h.stateMachine->Is(h.stateMachine->hidingState.get()); }
    static bool Asleep(Halt& h) { return h.stateMachine->Is(h.stateMachine->idleState.get()); }
};

TEST_F(HaltTest, ItHurtsOnlyThoseWhoStayInItsWay) {
    struct Case {
        const char* name;
        SDL_Scancode walk;  // held from the start; SDL_SCANCODE_UNKNOWN: no step
        int walkFrames;
        bool hide;
        float seconds;
        bool hurt;
        bool jumpsAhead;  // vanished and showed up again in front of the player
        bool asleep;
    };
    const Case cases[] = {
        {"stands facing it", SDL_SCANCODE_UNKNOWN, 0, false, 6, true, false, false},
        {"walks into it and stops", SDL_SCANCODE_D, 70, false, 4, true, false, false},
        {"turns and outruns it", SDL_SCANCODE_A, 150, false, 2.5f, false, true, false},
        {"hides", SDL_SCANCODE_UNKNOWN, 0, true, 4, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Replay();
        ASSERT_EQ(player().axisDir().x, 1);
        Halt* h = SetLoose();
        ASSERT_NE(h, nullptr);
        const Vector2 start = player().position();
        EXPECT_NEAR(h->position().x, start.x + 6, 0.1f) << "six units in front of the player";
        EXPECT_NEAR(h->position().y, start.y, 0.1f);
        EXPECT_TRUE(h->drone()) << "its drone starts as it is made";
        if (c.hide) player().Hide(true);
        bool jumped = false;
        // Up to the first blow: a player worn down to nothing is no longer attackable, and it sleeps then.
        for (int frame = 0; frame < static_cast<int>(c.seconds * 60) && player().currentHealth() == 100;
             ++frame) {
            if (c.walk != SDL_SCANCODE_UNKNOWN && frame == 0) game.KeyDown(c.walk);
            if (c.walk != SDL_SCANCODE_UNKNOWN && frame == c.walkFrames) game.KeyUp(c.walk);
            const bool wasVanishing = Vanishing(*h);
            game.Frames(1);
            if (!wasVanishing && Vanishing(*h) && !player().hidden()) {
                jumped = true;
                Snap("halt_vanishes");
                game.Frames(1);
                EXPECT_TRUE(Is(*h, h->stateMachine->appearState)) << "it shows up again the next frame";
                EXPECT_NEAR(h->position().x, player().position().x + 6.f * player().axisDir().x, 0.2f);
                EXPECT_FALSE(h->drone()) << "its drone stops at the first jump and stays off";
            }
        }
        if (c.walk != SDL_SCANCODE_UNKNOWN) game.KeyUp(c.walk);
        if (c.hurt) Snap(c.walk == SDL_SCANCODE_UNKNOWN ? "halt_blow" : "halt_walked_into");
        EXPECT_EQ(player().currentHealth() < 100, c.hurt);
        EXPECT_EQ(jumped, c.jumpsAhead);
        EXPECT_EQ(Asleep(*h), c.asleep);
        if (!c.asleep) continue;
        EXPECT_FALSE(h->drone()) << "asleep and silent";
        player().Hide(false);
        game.Frames(120);
        EXPECT_TRUE(Asleep(*h)) << "coming out of hiding does not wake it";
        EXPECT_EQ(player().currentHealth(), 100);
        h->WakeUp();
        game.Frames(5);
        EXPECT_TRUE(Is(*h, h->stateMachine->appearState)) << "the room's wake-up brings it back ahead";
        EXPECT_TRUE(h->drone()) << "droning again";
    }
}

TEST_F(HaltTest, InsideItsHitBoxABlowLandsEvery036Seconds) {
    Halt* h = SetLoose();
    ASSERT_NE(h, nullptr);
    std::vector<int> blows;
    float last = player().currentHealth();
    for (int frame = 0; frame < 8 * 60 && player().lastKiller() == EMonster::None; ++frame) {
        game.Frames(1);
        if (player().currentHealth() < last) blows.push_back(frame);
        last = player().currentHealth();
    }
    ASSERT_GE(blows.size(), 3u);
    for (std::size_t i = 1; i < blows.size(); ++i)
        EXPECT_NEAR(blows[i] - blows[i - 1], 0.36 * 60, 1.5) << "blow " << i;
    EXPECT_EQ(player().lastKiller(), EMonster::RoomMonster_Halt);
    ExpectDeathScreenOf(EMonster::RoomMonster_Halt);
}

TEST_F(HaltTest, ItsRecordIsTheRoomsOwnAndItComesOnAgainInAContinuedRun) {
    Halt* h = SetLoose();
    ASSERT_NE(h, nullptr);
    game.Frames(90);
    ASSERT_TRUE(Is(*h, h->stateMachine->chaseState));
    const auto record = h->status;
    ASSERT_TRUE(Keeps(room(), record)) << "the very record, not a copy";
    EXPECT_EQ(record->monsterType, EMonster::RoomMonster_Halt);
    EXPECT_EQ(record->currentState, EMonsterState::chase);
    EXPECT_NEAR(record->posX, h->position().x, 0.05f) << "its place is kept as it comes";
    const int roomId = ContinueTheRun();
    Halt* back = game.Find<Halt>();
    ASSERT_NE(back, nullptr) << "rebuilt from the saved record";
    EXPECT_EQ(back->currentRoom->roomId(), roomId);
    EXPECT_EQ(RecordsOf(*back->currentRoom, EMonster::RoomMonster_Halt), 1)
        << "and not spawned a second time";
    back->currentRoom->CreateRoomMonster();
    EXPECT_EQ(game.Find<Halt>(), back);
    game.Frames(30);
    EXPECT_FALSE(Asleep(*back)) << "the player is in its room: it comes on as before";
    EXPECT_NEAR(back->position().x, player().position().x + 6.f * player().axisDir().x, 1.5f);
}

}  // namespace
}  // namespace sh::test
