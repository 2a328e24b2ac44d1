// The bot meets the spiders of a shipped table by input alone: it opens the drawer that lets them out, and,
// stepping aside at each leap, leaves the room through its exit door; a player who stands still where they
// came out is bitten by every one of them, and each spider that bites is gone.
#include <gtest/gtest.h>

#include <algorithm>

#include "monsters/MonsterStateMachine.h"
#include "monsters/Spider.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "run/GamePlay.h"
#include "scenario/RoomMonsterMeeting.h"
#include "support/GameHarness.h"

namespace sh::test {
namespace {

struct Outcome {
    Meeting meeting;   // its room: where the spiders came out
    int released = 0;  // spiders seen at once in that room
    int leaps = 0;     // leaps started in that room
    float bite = 0;    // what one bite costs
    int left = 0;      // spiders alive when the player left the room or the run ended
};

int LiveSpiders(Engine& e, Room* room) {
    int n = 0;
    for (Spider* s : e.scene().FindObjectsOfType<Spider>())
        if (s->currentRoom.get() == room) ++n;
    return n;
}

// The game continues a run saved a room or so before the first room with spiders in a table, and the bot
// plays on until it has left the spiders' room or died, at most 450 game seconds. With
// `standStill` the bot lets go of every key when the spiders come out and the player stays where it is.
Outcome Meet(bool standStill) {
    Outcome out;
    std::vector<Spider*> leaping;
    MeetingWatch watch;
    auto spidersOut = [](GameHarness& game, Player& p) {
        return LiveSpiders(*game, p.currentRoom().get()) > 0;
    };
    watch.metHere = spidersOut;
    if (standStill) {
        // The spiders' room is known before the bot walks in: it lets go once they are out, not on the way
        // in, or the drawer that lets them out stays shut.
        watch.letGoWhen = spidersOut;
        watch.done = [&] { return out.released > 0 && out.left == 0; };
    }
    watch.inRoom = [&](GameHarness& game, Player& p) {
        Room* room = p.currentRoom().get();
        out.released = std::max(out.released, LiveSpiders(*game, room));
        std::vector<Spider*> now;
        for (Spider* s : game->scene().FindObjectsOfType<Spider>())
            if (s->stateMachine->Is(s->stateMachine->attackState.get())) now.push_back(s);
        for (Spider* s : now)
            if (std::find(leaping.begin(), leaping.end(), s) == leaping.end()) ++out.leaps;
        leaping = now;
        for (Spider* s : game->scene().FindObjectsOfType<Spider>()) out.bite = s->monsterData.damage;
        out.left = LiveSpiders(*game, room);
    };
    out.meeting = MeetFromASaveBefore(EMonster::Spider, true, 5 * 90, watch);
    return out;
}

TEST(SpiderScenario, TheBotStepsAsideFromTheirLeapsAndLeavesTheRoom) {
    const Outcome out = Meet(false);
    ASSERT_GE(out.meeting.room, 0) << "a table of the run lets spiders out";
    EXPECT_GE(out.released, 2);
    EXPECT_GT(out.leaps, 0) << "they leapt at the bot";
    EXPECT_TRUE(out.meeting.report.deaths.empty()) << out.meeting.report.deaths.front();
    EXPECT_LT(out.meeting.healthLost, out.bite * static_cast<float>(out.leaps)) << "not every leap bit";
    EXPECT_GT(out.meeting.report.highestRoom, out.meeting.room)
        << "and the bot went on through its exit door";
}

TEST(SpiderScenario, APlayerWhoStandsStillIsBittenByEveryOne) {
    const Outcome out = Meet(true);
    ASSERT_GE(out.meeting.room, 0);
    ASSERT_GE(out.released, 2);
    EXPECT_EQ(out.left, 0) << "each bite is the spider's last";
    EXPECT_FLOAT_EQ(out.meeting.healthLost, out.bite * static_cast<float>(out.released));
}

}  // namespace
}  // namespace sh::test
