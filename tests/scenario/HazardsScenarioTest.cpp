// The bot meets the black hand and the bone fires in their shipped hall by input alone, in a run continued
// there: it walks round the fires, waits at an end of the floor for the hand to turn away, crosses its line
// and leaves by the exit door unburnt; a player who stops in the hand's line is grabbed and killed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "monsters/BlackHand.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "run/GamePlay.h"
#include "scenario/RoomMonsterMeeting.h"
#include "scenario/SeedSearch.h"
#include "support/GameHarness.h"
#include "ui/PepsiUI.h"

namespace sh::test {
namespace {

constexpr const char* kHall = "hand_hall(Clone)";

// Saves a run standing in the hall of the hand (building the groups up to it) and starts the game again on
// that save, at the home screen; the hall's run position, or -1.
int ContinueInTheHall(GameHarness& game) {
    game.Frames(2);
    GamePlay& gp = *GamePlay::instance(*game);
    int at = -1;
    for (int id = 0; id < gp.totalRooms() && at < 0; ++id)
        if (Room* r = BuildUpTo(gp, id); r && r->gameObject().name == kHall) at = id;
    if (at < 0 || !gp.gameStatus() || !gp.gameStatus()->playerStatus) return -1;
    gp.gameStatus()->playerStatus->currentRoomId = at;
    gp.SaveStatus();
    game.Restart();
    game.Frames(2);
    return at;
}

TEST(HazardsScenario, TheBotTimesTheHandWalksRoundTheFiresAndLeavesUnhurt) {
    GameHarness game(2);
    ASSERT_EQ(game.startError(), "");
    Meeting meeting;
    meeting.room = ContinueInTheHall(game);
    ASSERT_GE(meeting.room, 0) << "the run holds the hall of the hand";
    bool met = false;   // a black hand swept the player's room
    int crossings = 0;  // times the player went from one side of its line to the other
    float lowestHealth = 100;
    int side = 0;
    MeetingWatch watch;
    watch.inRoom = [&](GameHarness& g, Player& p) {
        const BlackHand* hand = g.Find<BlackHand>();
        if (!hand || hand->currentRoom != p.currentRoom()) return;
        met = true;
        lowestHealth = std::min(lowestHealth, p.currentHealth());
        const int now = p.position().x < hand->position().x ? -1 : 1;
        if (side != 0 && now != side && ++crossings == 1) SnapTheMoment(g, "blackhand_crossing");
        side = now;
    };
    BotPlaysThrough(game, 2, true, 180, meeting, watch);
    EXPECT_TRUE(met);
    EXPECT_GE(crossings, 1) << "its line runs across the way to the exit door";
    EXPECT_TRUE(meeting.report.deaths.empty()) << meeting.report.deaths.front();
    EXPECT_EQ(lowestHealth, 100) << "round the fires, not through them";
    EXPECT_TRUE(meeting.leftRoom);
    EXPECT_EQ(meeting.report.highestRoom, meeting.room + 1) << "and on through the exit door";
}

TEST(HazardsScenario, APlayerWhoStopsInTheHandsLineIsGrabbedAndKilled) {
    GameHarness game(2);
    ASSERT_EQ(game.startError(), "");
    ASSERT_GE(ContinueInTheHall(game), 0);
    game.TapPlay();
    game.Frames(60);
    GamePlay& gp = *GamePlay::instance(*game);
    Player& p = *gp.player;
    const BlackHand* hand = game.Find<BlackHand>();
    ASSERT_TRUE(hand && hand->currentRoom == p.currentRoom());
    // Walk right along the back of the floor (the fire there stands beyond the hand) up to its line.
    game.KeyDown(SDL_SCANCODE_W);
    game.Frames(60);
    game.KeyUp(SDL_SCANCODE_W);
    game.KeyDown(SDL_SCANCODE_D);
    for (int f = 0; f < 10 * 60 && p.position().x < hand->position().x; ++f) game.Frames(1);
    game.KeyUp(SDL_SCANCODE_D);
    for (int f = 0; f < 10 * 60 && p.lastKiller() == EMonster::None; ++f) game.Frames(1);
    EXPECT_EQ(p.lastKiller(), EMonster::BlackHand);
    game.Frames(60);
    PepsiUI* ui = game.Find<PepsiUI>();
    EXPECT_TRUE(ui && ui->isOpen());
}

}  // namespace
}  // namespace sh::test
