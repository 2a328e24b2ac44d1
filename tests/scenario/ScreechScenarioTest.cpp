// The bot meets the lurker in a shipped room of the watchers' group by input alone: turning round to its screech
// it walks on unharmed; a player who stops there and never turns is struck down; and every room of that
// stretch where it waits keeps a searching player long enough, with the room at his back, to hear it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "monsters/MonsterStateMachine.h"
#include "monsters/Screech.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "run/GamePlay.h"
#include "scenario/BotPlay.h"
#include "scenario/RoomMonsterMeeting.h"
#include "support/GameHarness.h"

namespace sh::test {
namespace {

struct Outcome {
    Meeting meeting;         // its room: where the lurker was met
    bool screeched = false;  // it warned while the player was in its room
    bool struck = false;     // the player lost health in its room
};

// The game continues a run saved a room or so before the lurker's first room, and the bot plays on until it
// has left that room or died, at most 450 game seconds.
// With `standStill` the bot lets go of every key at the lurker's first screech and the player waits.
Outcome Meet(bool standStill) {
    Outcome out;
    auto here = [](GameHarness& game, Player& p) -> Screech* {
        Screech* s = game.Find<Screech>();
        return s && s->currentRoom.get() == p.currentRoom().get() ? s : nullptr;
    };
    auto screeching = [&](GameHarness& game, Player& p) {
        const Screech* s = here(game, p);
        return s && s->stateMachine->Is(s->stateMachine->attackState.get());
    };
    float healthAtMeeting = -1;
    MeetingWatch watch;
    watch.metHere = [&](GameHarness& game, Player& p) { return here(game, p) != nullptr; };
    if (standStill) watch.letGoWhen = screeching;
    watch.inRoom = [&](GameHarness& game, Player& p) {
        if (!here(game, p)) return;
        if (healthAtMeeting < 0) healthAtMeeting = p.currentHealth();
        out.screeched = out.screeched || screeching(game, p);
        out.struck = out.struck || p.currentHealth() < healthAtMeeting;
    };
    out.meeting = MeetFromASaveBefore(EMonster::RoomMonster_Creech, true, 5 * 90, watch);
    return out;
}

TEST(ScreechScenario, TheBotTurnsToItsScreechAndWalksOnUnharmed) {
    const Outcome out = Meet(false);
    ASSERT_GE(out.meeting.room, 0) << "the lurker is loose in a room of the run";
    EXPECT_TRUE(out.screeched);
    EXPECT_FALSE(out.struck);
    EXPECT_TRUE(out.meeting.report.deaths.empty()) << out.meeting.report.deaths.front();
    EXPECT_GT(out.meeting.report.highestRoom, out.meeting.room)
        << "and the bot went on through its exit door";
}

TEST(ScreechScenario, APlayerWhoNeverTurnsRoundIsStruckDown) {
    const Outcome out = Meet(true);
    ASSERT_GE(out.meeting.room, 0);
    EXPECT_TRUE(out.screeched);
    EXPECT_TRUE(out.struck);
    EXPECT_EQ(out.meeting.killer, EMonster::RoomMonster_Creech);
    EXPECT_TRUE(out.meeting.deathScreen);
}

TEST(ScreechScenario, EachOfItsRoomsOnTheWayKeepsTheSearchingBotLongEnoughToHearIt) {
    constexpr EMonster kLurker = EMonster::RoomMonster_Creech;
    GameHarness game(SeedMeeting(kLurker));
    const int first = ContinueBeforeFirstRoomOf(game, kLurker);
    ASSERT_GE(first, 1);
    // The rooms where it waits among the first one and the seven after it.
    GamePlay& gp = *GamePlay::instance(*game);
    std::vector<int> rooms;
    std::map<int, std::string> names;
    for (int id = first; id < first + 8; ++id)
        if (Room* r = BuildUpTo(gp, id)) {
            const std::vector<EMonster> kinds = r->MonsterKinds();
            if (std::find(kinds.begin(), kinds.end(), kLurker) == kinds.end()) continue;
            rooms.push_back(id);
            names[id] = r->gameObject().name;
        }
    ASSERT_GE(rooms.size(), 2u) << "it waits in more than one room of the stretch";
    struct Met {
        bool screeched = false;
        float healthIn = -1, healthLost = 0;
    };
    std::map<int, Met> met;
    BotAtTheControls bot(game, 1, true);
    while (bot.Next(600) && bot.report().highestRoom <= rooms.back()) {
        Player* p = GamePlay::instance(*game)->player.get();
        if (!p || p->lastKiller() != EMonster::None) break;
        const int here = GamePlay::instance(*game)->currentRoomId();
        if (!p->currentRoom() || p->currentRoom()->isTrapRoom() ||
            std::find(rooms.begin(), rooms.end(), here) == rooms.end())
            continue;
        Met& m = met[here];
        if (m.healthIn < 0) m.healthIn = p->currentHealth();
        m.healthLost = std::max(m.healthLost, m.healthIn - p->currentHealth());
        for (const auto& mon : p->currentRoom()->monsters())
            if (const auto* s = dynamic_cast<const Screech*>(mon.get()))
                m.screeched = m.screeched || s->stateMachine->Is(s->stateMachine->attackState.get());
    }
    const BotReport report = bot.Finish();
    EXPECT_TRUE(report.deaths.empty()) << report.deaths.front();
    for (int id : rooms) {
        SCOPED_TRACE("room " + std::to_string(id) + " " + names[id]);
        ASSERT_TRUE(met.count(id)) << "the bot came through it";
        EXPECT_TRUE(met[id].screeched) << "its screech sounded while the bot searched the room";
        EXPECT_EQ(met[id].healthLost, 0) << "and the bot turned to it in time";
    }
}

}  // namespace
}  // namespace sh::test
