// The bot meets the seeker in a shipped hall by input alone: running from it through the exit door, and on
// through the next hall's door where it opens or back the way it came once it follows where it does not, it
// loses it and lives; carrying on searching, it is struck down.
#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "monsters/Seek.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "player/Player.h"
#include "rooms/Door.h"
#include "scenario/BotPlay.h"
#include "scenario/RoomMonsterMeeting.h"
#include "support/PlayingGame.h"

namespace sh::test {
namespace {

struct Outcome {
    bool metSeek = false;   // a seeker was loose
    bool seekGone = false;  // and later gave up
    int rose = -1;          // the room it rose in
    int goneIn = -1;        // the room the bot stood in when it gave up
    int endedIn = -1;       // the room the bot stood in at the end
    BotReport report;
};

enum class NextDoor { AsShipped, Open };
// After the seeker gave up: quiet, or a heavy walker's footsteps (the seeker's own sound) heard from the room
// before the one the bot stands in, as a listener wandering there sounds.
enum class Afterwards { Quiet, StepsNextDoor };

// Until the seeker has given up and the bot has passed a room, the bot died, or two minutes went by. The run
// is the one the other meetings pick (no other monster on the way to the kind) rather than a fixed number,
// whose hall after the corridor changes whenever the seeker's group changes its halls; that hall keeps its
// door as shipped (locked, in this run), or has it unlocked as it is built.
Outcome PlayUntilTheSeekerIsDone(bool heedWarnings, NextDoor nextDoor = NextDoor::AsShipped,
                                 Afterwards afterwards = Afterwards::Quiet) {
    static const std::uint64_t seed = SeedMeeting(EMonster::RoomMonster_Seek);
    Outcome out;
    bool opened = false;
    double nextStepAt = 0;
    out.report = ContinueAtFirstRoomOf(
        EMonster::RoomMonster_Seek, seed, heedWarnings, 120, [&](Engine& engine, const BotReport& r) {
            GamePlay* gp = GamePlay::instance(engine);
            if (!gp) return false;
            const SeekMon* seek = engine.scene().FindObjectOfType<SeekMon>();
            const bool loose = seek != nullptr;
            if (seek && out.rose < 0 && seek->currentRoom) out.rose = seek->currentRoom->roomId();
            // The next hall is built as the corridor's door opens.
            Room* next = out.rose < 0 ? nullptr : gp->GetRoom(out.rose + 1);
            if (nextDoor == NextDoor::Open && !opened && next) {
                if (Door* door = next->exitDoor.get()) door->Unlock();
                opened = true;
            }
            if (out.metSeek && !loose && !out.seekGone) out.goneIn = gp->currentRoomId();
            out.metSeek = out.metSeek || loose;
            out.seekGone = out.metSeek && !loose;
            out.endedIn = gp->currentRoomId();
            const double now = engine.time().time();
            if (afterwards == Afterwards::StepsNextDoor && out.seekGone && now >= nextStepAt)
                if (SoundManager* sm = SoundManager::instance(engine); sm && gp->currentRoom()) {
                    nextStepAt = now + 0.3;
                    const Vector3 room = gp->currentRoom()->transform().position();
                    sm->PlayRndSfxAtPosition({room.x - 18, room.y - 3, 0}, false, 0, gp->gameData().seekSteps);
                }
            if (afterwards == Afterwards::StepsNextDoor)
                return !r.deaths.empty() || (out.seekGone && gp->currentRoomId() > out.goneIn);
            return !r.deaths.empty() || (out.seekGone && r.roomsPassed >= 1);
        });
    return out;
}

TEST(SeekScenario, TheBotRunsThroughADoorDoublesBackAndLosesIt) {
    const Outcome out = PlayUntilTheSeekerIsDone(true);
    EXPECT_TRUE(out.metSeek);
    EXPECT_TRUE(out.seekGone);
    EXPECT_TRUE(out.report.deaths.empty()) << out.report.deaths.front();
    EXPECT_GE(out.report.roomsPassed, 1);
    EXPECT_EQ(out.goneIn, out.rose) << "back where it rose when the seeker gave up";
}

TEST(SeekScenario, TheBotRunsOnThroughTwoOpenDoorsAndLosesIt) {
    const Outcome out = PlayUntilTheSeekerIsDone(true, NextDoor::Open);
    EXPECT_TRUE(out.metSeek);
    EXPECT_TRUE(out.seekGone);
    EXPECT_TRUE(out.report.deaths.empty()) << out.report.deaths.front();
    EXPECT_EQ(out.goneIn, out.rose + 2) << "two doors on when the seeker gave up";
}

TEST(SeekScenario, FootstepsFromTheRoomBeforeDoNotKeepTheBotRunningOnceItIsGone) {
    const Outcome out = PlayUntilTheSeekerIsDone(true, NextDoor::AsShipped, Afterwards::StepsNextDoor);
    EXPECT_TRUE(out.seekGone);
    EXPECT_TRUE(out.report.deaths.empty()) << out.report.deaths.front();
    ASSERT_EQ(out.goneIn, out.rose);
    EXPECT_GT(out.endedIn, out.rose) << "it plays on out of the room it rose in, steps or none";
}

TEST(SeekScenario, ABotThatKeepsSearchingIsStruckDown) {
    const Outcome out = PlayUntilTheSeekerIsDone(false);
    EXPECT_TRUE(out.metSeek);
    ASSERT_EQ(out.report.deaths.size(), 1u);
    EXPECT_EQ(out.report.deaths.front(), "RoomMonster_Seek");
    EXPECT_LE(out.report.roomsPassed, 1) << "it follows through one door at most";
}

}  // namespace
}  // namespace sh::test
