// The lurker on the shipped game: it strikes a player who keeps the back turned to its screech and is
// caught by one who turns within the warning; a back to the wall or a hiding place keeps it away; two
// strikes kill and the death screen names it; its record is the room's own and it lurks again after a
// continued run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "monsters/MonState.h"
#include "monsters/MonsterStateMachine.h"
#include "monsters/Screech.h"
#include "platform/GameObject.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "run/GamePlay.h"
#include "support/GameHarness.h"
#include "ui/PepsiUI.h"
#include "ui/PlayText.h"

namespace sh::test {
namespace {

class ScreechTest : public ::testing::Test {
protected:
    void SetUp() override { Play(); }
    void Play() {
        ASSERT_EQ(game.startError(), "");
        game.Frames(2);
        game.PressPlay();
    }
    GamePlay& gp() { return *GamePlay::instance(*game); }
    Player& player() { return *gp().player; }
    Room& room() { return *player().currentRoom(); }
    void Seconds(float s) { game.Frames(static_cast<int>(std::lround(s * 60))); }
    Screech* SetLoose() {
        room().roomMonsterType = EMonster::RoomMonster_Creech;
        room().CreateRoomMonster();
        return game.Find<Screech>();
    }
    // Runs until the lurker screeches, at most `limit` seconds; false if it never did.
    bool UntilWarned(Screech& s, float limit) {
        MonsterStateMachine& sm = *s.stateMachine;
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (sm.Is(sm.attackState.get())) return true;
            game.Frames(1);
        }
        return false;
    }
    // A tap of the stick turns the character round (and moves it a hair).
    void TurnRound() { game.HoldKey(player().axisDir().x > 0 ? SDL_SCANCODE_A : SDL_SCANCODE_D, 3); }
    // To the left end of the floor, then facing right: the back against the wall.
    void BackToTheLeftWall() {
        game.HoldKey(SDL_SCANCODE_A, 360);
        game.HoldKey(SDL_SCANCODE_D, 3);
        ASSERT_EQ(player().axisDir().x, 1);
    }

    // A picture of the moment, for a look by eye, when STILLHOUSE_SCREENS_PNG names a folder.
    void Snap(const std::string& name) {
        if (const char* dir = std::getenv("STILLHOUSE_SCREENS_PNG")) {
            EXPECT_TRUE(game.Screenshot(std::string(dir) + "/" + name + ".png"));
        }
    }

    GameHarness game{3};
};

TEST_F(ScreechTest, TurningToItsScreechInTimeIsTheOnlyDefenceInTheOpen) {
    struct Case {
        const char* name;
        float turnAfter;  // seconds after the screech; below 0: never turns
        bool hit;
    };
    const Case cases[] = {
        {"keeps the back turned", -1, true},
        {"turns at once", 0.2f, false},
        {"turns late in the warning", 1.7f, false},
        {"turns after the strike", 2.3f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.Restart();
        Play();
        Screech* s = SetLoose();
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(UntilWarned(*s, 12)) << "an open back draws it in within seconds";
        EXPECT_FALSE(s->gfx->activeSelf()) << "unseen while it screeches";
        const float before = player().currentHealth();
        const int turnAt = c.turnAfter < 0 ? -1 : static_cast<int>(std::lround(c.turnAfter * 60));
        bool seen = false;
        for (int frame = 0; frame < 190; ++frame) {
            if (frame == turnAt) TurnRound();
            game.Frames(1);
            if (!seen && s->gfx->activeSelf()) Snap(std::string("screech_") + (c.hit ? "strikes" : "caught"));
            seen = seen || s->gfx->activeSelf();
        }
        EXPECT_EQ(player().currentHealth() < before, c.hit);
        EXPECT_TRUE(seen) << "caught or striking, it shows itself";
        MonsterStateMachine& sm = *s->stateMachine;
        EXPECT_TRUE(sm.Is(sm.hidingState.get()) || sm.Is(sm.chaseState.get())) << "and goes back to lurking";
    }
}

TEST_F(ScreechTest, ABackToTheWallOrAHidingPlaceKeepsItAway) {
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hidden" : "back to the wall");
        game.Restart();
        Play();
        if (hide)
            player().Hide(true);
        else
            ASSERT_NO_FATAL_FAILURE(BackToTheLeftWall());
        Screech* s = SetLoose();
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(UntilWarned(*s, 15));
        EXPECT_EQ(player().currentHealth(), 100);
        if (hide) continue;
        // A step away from the wall opens the back: it comes after all.
        game.HoldKey(SDL_SCANCODE_D, 40);
        EXPECT_TRUE(UntilWarned(*s, 12));
    }
}

TEST_F(ScreechTest, TwoStrikesKillAndTheDeathScreenNamesIt) {
    Screech* s = SetLoose();
    ASSERT_NE(s, nullptr);
    for (int strike = 0; strike < 2 && player().lastKiller() == EMonster::None; ++strike) {
        ASSERT_TRUE(UntilWarned(*s, 12));
        Seconds(2.6f);
    }
    ASSERT_EQ(player().lastKiller(), EMonster::RoomMonster_Creech);
    PepsiUI* ui = game.Find<PepsiUI>();
    ASSERT_TRUE(ui && ui->isOpen());
    Seconds(3);
    ASSERT_TRUE(ui->playText);
    const DedNote* note = ui->NoteOf(EMonster::RoomMonster_Creech);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(ui->playText->content, note->notes1.front());
}

TEST_F(ScreechTest, ItsRecordIsTheRoomsOwnAndItLurksAgainInAContinuedRun) {
    Screech* s = SetLoose();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(UntilWarned(*s, 12));
    const auto record = s->status;
    const auto& list = room().thisStatus->monsterStatuses;
    ASSERT_NE(std::find(list.begin(), list.end(), record), list.end()) << "the very record, not a copy";
    EXPECT_EQ(record->monsterType, EMonster::RoomMonster_Creech);
    EXPECT_EQ(record->currentState, EMonsterState::appear) << "it writes nothing beyond its making";
    const std::size_t records = list.size();
    gp().SaveStatus();
    const int roomId = room().roomId;

    game.Restart();
    Play();
    Screech* back = game.Find<Screech>();
    ASSERT_NE(back, nullptr) << "rebuilt from the saved record";
    EXPECT_EQ(back->currentRoom->roomId, roomId);
    const auto& restored = back->currentRoom->thisStatus->monsterStatuses;
    EXPECT_EQ(
        std::count_if(restored.begin(), restored.end(),
                      [](const auto& r) { return r && r->monsterType == EMonster::RoomMonster_Creech; }),
        1)
        << "and not spawned a second time";
    back->currentRoom->CreateRoomMonster();
    EXPECT_EQ(restored.size(), records);
    EXPECT_TRUE(UntilWarned(*back, 12)) << "it lurks as before";
}

}  // namespace
}  // namespace sh::test
