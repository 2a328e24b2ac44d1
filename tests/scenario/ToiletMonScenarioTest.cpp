// The bot meets the toilet monster in the run's bathrooms by input alone: it keeps the front of the floor past
// the toilet, leaves the pieces beside it alone, and walks on through the exit door unhurt; woken in a
// bathroom with no wardrobe to hide in, it gets away from it and still leaves the room by its exit door,
// never going in and out of the door it came in while the monster sleeps on the threshold.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "monsters/MonsterStateMachine.h"
#include "monsters/ToiletMon.h"
#include "rooms/HideCabinet.h"
#include "scenario/RoomMonsterMeeting.h"

namespace sh::test {
namespace {

TEST(ToiletMonScenario, TheBotGivesItAWideBerthAndWalksOnUnhurt) {
    const Meeting out = MeetPlacedMonster<ToiletMon>(1, 30, 70, true);
    ASSERT_GE(out.room, 0) << "a bathroom of the run holds one";
    EXPECT_FALSE(out.woke);
    EXPECT_EQ(out.killer, EMonster::None);
    EXPECT_TRUE(out.report.deaths.empty()) << out.report.deaths.front();
    EXPECT_GT(out.report.highestRoom, out.room) << "and the bot went on through its exit door";
}

// The run's first bathroom of the shipped `bathroom` (one with no wardrobe, whose exit the bot can open
// there by itself): the player stands mid-floor there and the monster is moved to sit `beside` it in width,
// near enough to wake at once.
ToiletMon* WakeItIn(KeyDriver& drive, const std::string& bathroom, float beside) {
    for (int r = 30; r <= 120; ++r) {
        Room* room = BuildUpTo(drive.gp(), r);
        if (!room) return nullptr;
        if (room->gameObject().name.rfind(bathroom, 0) != 0 || !PlacedIn<ToiletMon>(*room)) continue;
        if (std::any_of(room->furnitureItems.begin(), room->furnitureItems.end(),
                        [](const Ref<Furniture>& f) { return dynamic_cast<HideCabinet*>(f.get()); }))
            return nullptr;
        drive.StartIn(r);
        ToiletMon* t = PlacedIn<ToiletMon>(*drive.player().currentRoom());
        const Vector2 me = drive.player().position();
        t->SetPos({me.x + beside, me.y + 0.2f});
        return t;
    }
    return nullptr;
}

TEST(ToiletMonScenario, WokenWithNoWardrobeTheBotGetsAwayAndLeavesByTheExitDoor) {
    struct Case {
        const char* bathroom;
        float beside;  // where the monster sits, in width from the player (+: toward the exit)
    };
    // Woken between the player and the exit, it chases the bot out by the door it came in and sleeps on
    // near that door: the bot must not go in and out there for ever.
    const Case cases[] = {{"bath_trap", 1.2f}, {"bath_trap", -1.2f}, {"bath_long", 1.2f}, {"bath_long", -1.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bathroom) + (c.beside > 0 ? ", toward the exit" : ", toward the way in"));
        GameHarness game(1);
        ASSERT_TRUE(game.startError().empty()) << game.startError();
        game.Frames(2);
        game.PressPlay();
        KeyDriver drive{game};
        ToiletMon* t = WakeItIn(drive, c.bathroom, c.beside);
        ASSERT_NE(t, nullptr) << "the run holds the bathroom, and it has no wardrobe";
        Meeting out;
        out.room = drive.gp().currentRoomId();
        const Ref<ToiletMon> toilet = t;
        MeetingWatch watch;
        watch.inRoom = [&](GameHarness&, Player&) {
            if (ToiletMon* m = toilet.get())
                out.woke = out.woke || !m->stateMachine->Is(m->stateMachine->appearState.get());
        };
        BotPlaysThrough(game, 1, true, 240, out, watch);
        EXPECT_TRUE(out.woke) << "it woke beside the player";
        EXPECT_TRUE(out.leftRoom) << "the bot left by the exit door";
        EXPECT_EQ(out.killer, EMonster::None);
    }
}

}  // namespace
}  // namespace sh::test
