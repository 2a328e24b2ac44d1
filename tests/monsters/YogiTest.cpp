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
#include "support/GameHarness.h"
#include "ui/CaptionLine.h"
#include "ui/PepsiUI.h"
#include "ui/PlayText.h"

namespace sh::test {
namespace {

// A run whose first room holds no monster of its own, so the test sets the ceiling monster loose itself.
std::uint64_t QuietFirstRoom() {
    static const std::uint64_t seed = FirstSeedWhere(
        [](GamePlay& gp) {
            Room* r = gp.GetRoom(0);
            return r && r->roomMonsterType == EMonster::None;
        },
        "the first room holds no monster");
    return seed;
}

class YogiTest : public ::testing::Test {
protected:
    void SetUp() override { Play(); }
    void Play() {
        ASSERT_EQ(game.startError(), "");
        game.Frames(2);
        game.TapPlay();
        ASSERT_FALSE(player().inputFrozen()) << "play has not started";
    }
    void Replay() {
        game.Restart();
        Play();
    }
    GamePlay& gp() { return *GamePlay::instance(*game); }
    Player& player() { return *gp().player; }
    Room& room() { return *player().currentRoom(); }
    Vector2 origin() { return {room().transform().position().x, room().transform().position().y}; }

    // The player stands in the middle of its drop zone; the monster drops.
    YogaMaster* SetLoose() {
        player().SetPos(origin() + Vector2{2.5f, -3.6f});
        room().roomMonsterType = EMonster::RoomMonster_Yogi;
        room().CreateRoomMonster();
        game.Frames(1);
        return game.Find<YogaMaster>();
    }
    // Frames until `done` holds, at most `limit`; -1 when it never did.
    template <class F>
    int Until(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            game.Frames(1);
        }
        return done() ? limit : -1;
    }
    static bool In(const YogaMaster& y, const MonState* s) { return y.stateMachine->Is(s); }
    // A picture of the moment, for a look by eye, when STILLHOUSE_SCREENS_PNG names a folder.
    void Snap(const std::string& name) {
        if (const char* dir = std::getenv("STILLHOUSE_SCREENS_PNG")) {
            EXPECT_TRUE(game.Screenshot(std::string(dir) + "/" + name + ".png"));
        }
    }

    GameHarness game{QuietFirstRoom()};
};

TEST_F(YogiTest, ItDropsWithACaptionedWarningScaresTheStillPlayerAndRunsASecondOrSoAfterLanding) {
    const int scaredBefore = player().scaredCount();
    game.Find<SoundManager>()->SetCaptions(true);
    YogaMaster* y = SetLoose();
    ASSERT_NE(y, nullptr);
    MonsterStateMachine& sm = *y->stateMachine;
    EXPECT_TRUE(In(*y, sm.appearState.get()));
    EXPECT_GT(y->GfxHeight(), 10) << "it starts out of sight above the room";
    const Vector2 at = y->position() - origin();
    EXPECT_GE(at.x, -1);
    EXPECT_LE(at.x, 6);
    EXPECT_GE(at.y, -5);
    EXPECT_LE(at.y, -2.8f);

    game.Frames(45);
    Snap("yogi_drop");
    CaptionLine* line = game.Find<CaptionLine>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->shown(), y->monsterData.caption) << "its fall is heard";
    EXPECT_NE(y->monsterData.caption, "");
    const int fall = 45 + Until([&] { return In(*y, sm.idleState.get()); }, 120);
    EXPECT_NEAR(fall, 60, 4) << "the fall takes about a second";
    EXPECT_FLOAT_EQ(y->GfxHeight(), 0);
    EXPECT_EQ(player().scaredCount(), scaredBefore + 1) << "scared on landing";
    const int stand = Until([&] { return In(*y, sm.chaseState.get()); }, 120);
    EXPECT_GE(stand, 59);
    EXPECT_LE(stand, 91);
    game.Frames(20);
    Snap("yogi_run");
}

TEST_F(YogiTest, ACaughtPlayerDiesAtTheFifthBlowUnlessHiddenBeforeTheFirst) {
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
        auto* attack = static_cast<AttackState_Yogi*>(sm.attackState.get());
        ASSERT_GE(Until([&] { return In(*y, sm.idleState.get()); }, 120), 0);
        if (c.hide == Hide::WhileItStands) {
            player().Hide(true);
            ASSERT_GE(Until([&] { return In(*y, sm.hidingState.get()); }, 120), 0)
                << "it gives up and climbs";
            ASSERT_GE(Until([&] { return y->GfxHeight() >= 12; }, 120), 0);
            game.Frames(120);
            EXPECT_TRUE(In(*y, sm.hidingState.get())) << "it waits up there while the player hides";
            player().Hide(false);
            game.Frames(2);
            EXPECT_TRUE(In(*y, sm.appearState.get())) << "a new drop when the player comes out";
            continue;
        }
        ASSERT_GE(Until([&] { return In(*y, sm.attackState.get()); }, 8 * 60), 0)
            << "a still player is reached";
        if (c.hide == Hide::AtTheLeap) player().Hide(true);
        if (c.hide == Hide::Never) {
            game.Frames(50);
            Snap("yogi_beating");
        }
        int blowsAtDeath = -1;
        Until(
            [&] {
                if (player().lastKiller() != EMonster::None && blowsAtDeath < 0) blowsAtDeath = attack->hitId;
                return blowsAtDeath >= 0;
            },
            4 * 60);
        if (c.killed) {
            Snap("yogi_last_blow");
            EXPECT_EQ(player().lastKiller(), EMonster::RoomMonster_Yogi);
            EXPECT_EQ(blowsAtDeath, 5) << "knocked down at the first, dead at the fifth";
            PepsiUI* ui = game.Find<PepsiUI>();
            ASSERT_TRUE(ui && ui->isOpen());
            game.Frames(3 * 60);
            ASSERT_TRUE(ui->playText);
            ASSERT_NE(ui->NoteOf(EMonster::RoomMonster_Yogi), nullptr);
            EXPECT_EQ(ui->playText->content, ui->NoteOf(EMonster::RoomMonster_Yogi)->notes1.front());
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
    const auto& list = room().thisStatus->monsterStatuses;
    ASSERT_NE(std::find(list.begin(), list.end(), y->status), list.end()) << "the very record, not a copy";
    EXPECT_EQ(y->status->currentState, EMonsterState::appear);
    MonsterStateMachine& sm = *y->stateMachine;
    ASSERT_GE(Until([&] { return In(*y, sm.idleState.get()); }, 120), 0);
    EXPECT_EQ(y->status->currentState, EMonsterState::idle);
    ASSERT_GE(Until([&] { return In(*y, sm.chaseState.get()); }, 120), 0);
    EXPECT_EQ(y->status->currentState, EMonsterState::chase);
    game.Frames(10);
    // Written as it steps, before the path agent moves it on in the same frame.
    EXPECT_NEAR(y->status->posX, y->position().x, 0.1f) << "a running monster keeps its place in the record";
    gp().SaveStatus();
    const int roomId = room().roomId;

    game.Restart();
    Play();
    ASSERT_EQ((*game).scene().FindObjectsOfType<YogaMaster>().size(), 1u)
        << "rebuilt once from its record, not spawned again";
    YogaMaster* back = game.Find<YogaMaster>();
    EXPECT_EQ(back->currentRoom->roomId, roomId);
    const auto& restored = back->currentRoom->thisStatus->monsterStatuses;
    EXPECT_NE(std::find(restored.begin(), restored.end(), back->status), restored.end());
    EXPECT_TRUE(back->stateMachine->Is(back->stateMachine->appearState.get())) << "it drops again";
    EXPECT_GT(back->GfxHeight(), 1);
}

}  // namespace
}  // namespace sh::test
