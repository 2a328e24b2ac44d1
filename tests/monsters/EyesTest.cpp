// The watching eyes on the shipped game: they hurt a player in their stare who faces the way they face,
// every 0.24 s, and nobody else; they bob between the floor and the wall at their one spot; with sound
// effects off their drone stays unmade and each scan tries again; they kill one who keeps looking and the
// death screen names them; their record is the room's own and they watch again in a continued run.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "monsters/Eyes.h"
#include "monsters/MonsterStateMachine.h"
#include "platform/GameObject.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "run/GamePlay.h"
#include "support/PlayingGame.h"

namespace sh::test {
namespace {

class EyesTest : public PlayingGameTest {
protected:
    Eyes* SetLoose() { return SetLooseInRoom<Eyes>(EMonster::RoomMonster_Eyes); }
    Vector2 RoomAt(float dx, float dy) {
        const Vector3 o = room().transform().position();
        return {o.x + dx, o.y + dy};
    }
    // Turns the player by the stick, then stands it at (dx, dy) from the room's middle.
    void StandAt(float dx, float dy, int facing) {
        game.HoldKey(facing > 0 ? SDL_SCANCODE_D : SDL_SCANCODE_A, 10);
        game.Frames(2);
        ASSERT_EQ(player().axisDir().x, facing);
        player().SetPos(RoomAt(dx, dy));
        game.Frames(1);
    }
    // Frames (from now) at which the player lost health, over `seconds`.
    std::vector<int> Blows(float seconds) {
        std::vector<int> at;
        float last = player().currentHealth();
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            game.Frames(1);
            if (player().currentHealth() < last) at.push_back(f);
            last = player().currentHealth();
        }
        return at;
    }
};

TEST_F(EyesTest, OnlyAPlayerInTheStareFacingTheirWayIsHurt) {
    struct Case {
        const char* name;
        float x, y;  // from the room's middle
        int facing;
        bool hide;
        bool hurt;
    };
    const Case cases[] = {
        {"in the stare, facing their way", 7, -4.2f, 1, false, true},
        {"in the stare, facing back", 7, -4.2f, -1, false, false},
        {"hidden in the stare", 7, -4.2f, 1, true, false},
        {"along the wall past them", 7, -2.5f, 1, false, false},
        {"before them on the floor", 3, -4.2f, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Replay();
        Eyes* e = SetLoose();
        ASSERT_NE(e, nullptr);
        ASSERT_NO_FATAL_FAILURE(StandAt(c.x, c.y, c.facing));
        if (c.hide) player().Hide(true);
        const std::vector<int> blows = Blows(1.5f);
        EXPECT_EQ(!blows.empty(), c.hurt);
        if (c.hurt) {
            Snap("eyes_stare");
            ASSERT_GE(blows.size(), 4u);
            for (std::size_t i = 1; i < blows.size(); ++i)
                EXPECT_NEAR(blows[i] - blows[i - 1], 0.24 * 60, 1.5) << "blow " << i;
        }
    }
}

TEST_F(EyesTest, TheyBobAtTheirSpotBetweenTheFloorAndTheWall) {
    Eyes* e = SetLoose();
    ASSERT_NE(e, nullptr);
    const Vector2 spot = RoomAt(5, -4);
    EXPECT_NEAR(e->position().x, spot.x, 1e-3f);
    EXPECT_NEAR(e->position().y, spot.y, 1e-3f);
    EXPECT_EQ(e->facing(), 1);
    GameObject* g = e->graphic();
    float low = 99, high = -99;
    std::vector<float> tops;  // heights at which it turned back down
    float last = g->transform().localPosition().y, lastStep = 0;
    for (int f = 0; f < 20 * 60; ++f) {
        game.Frames(1);
        const float y = g->transform().localPosition().y;
        const float step = y - last;
        if (lastStep > 0 && step < 0) tops.push_back(last);
        if (step != 0) lastStep = step;
        low = std::min(low, y);
        high = std::max(high, y);
        last = y;
    }
    EXPECT_NEAR(low, 0, 1e-3f) << "down to the floor";
    EXPECT_LE(high, 5 + 1e-3f);
    ASSERT_GE(tops.size(), 2u) << "up and down again, more than once";
    for (float t : tops) EXPECT_GE(t, 3.5f - 1e-3f) << "it turns back down in the top part of its range";
    EXPECT_NEAR(e->position().x, spot.x, 1e-3f) << "the spot itself never moves";
    EXPECT_NEAR(e->position().y, spot.y, 1e-3f);
}

TEST_F(EyesTest, WithSoundEffectsOffTheDroneStaysUnmadeAndEachScanTriesAgain) {
    SoundManager& sm = *SoundManager::instance(*game);
    sm.SetSfx(false);
    Eyes* e = SetLoose();
    ASSERT_NE(e, nullptr);
    game.Frames(60);
    EXPECT_FALSE(e->drone());
    sm.SetSfx(true);
    game.Frames(20);  // the next scan, 0.24 s at most
    ASSERT_TRUE(e->drone()) << "the drone starts at the next scan";
    EXPECT_TRUE(e->drone()->isPlaying());
}

TEST_F(EyesTest, TheyKillOneWhoKeepsLookingAndTheDeathScreenNamesThem) {
    Eyes* e = SetLoose();
    ASSERT_NE(e, nullptr);
    ASSERT_NO_FATAL_FAILURE(StandAt(7, -4.2f, 1));
    Blows(6);
    ASSERT_EQ(player().lastKiller(), EMonster::RoomMonster_Eyes);
    ExpectDeathScreenOf(EMonster::RoomMonster_Eyes);
}

TEST_F(EyesTest, TheirRecordIsTheRoomsOwnAndTheyWatchAgainInAContinuedRun) {
    Eyes* e = SetLoose();
    ASSERT_NE(e, nullptr);
    const auto record = e->status;
    ASSERT_TRUE(Keeps(room(), record)) << "the very record, not a copy";
    EXPECT_EQ(record->monsterType, EMonster::RoomMonster_Eyes);
    EXPECT_EQ(record->currentState, EMonsterState::appear) << "they write nothing beyond their making";
    const int roomId = ContinueTheRun();
    Eyes* back = game.Find<Eyes>();
    ASSERT_NE(back, nullptr) << "rebuilt from the saved record";
    EXPECT_EQ(back->currentRoom->roomId(), roomId);
    back->currentRoom->CreateRoomMonster();
    EXPECT_EQ(RecordsOf(*back->currentRoom, EMonster::RoomMonster_Eyes), 1)
        << "and not spawned a second time";
    ASSERT_NO_FATAL_FAILURE(StandAt(7, -4.2f, 1));
    EXPECT_FALSE(Blows(1).empty()) << "they watch as before";
}

}  // namespace
}  // namespace sh::test
