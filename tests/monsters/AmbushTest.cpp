// The ambusher on the shipped game: its own template, carrying the rushing kind with tuning of its own,
// kills a player in the open under its own name, and a player hidden through its passes lives.
#include <gtest/gtest.h>

#include "monsters/PlacedMonster.h"
#include "monsters/Rush.h"
#include "ui/PepsiUI.h"

namespace sh::test {
namespace {

class AmbushTest : public PlayingGameTest {
protected:
    Rush* SetLoose() { return SetLooseInRoom<Rush>(EMonster::RoomMonster_Ambush); }
};

TEST_F(AmbushTest, ItKillsInTheOpenUnderItsOwnNameAndAHiddenPlayerLives) {
    struct Case {
        const char* name;
        bool hidden;
        EMonster killer;
    };
    const Case cases[] = {
        {"in the open", false, EMonster::RoomMonster_Ambush},
        {"hidden", true, EMonster::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Replay();
        player().Hide(c.hidden);
        Rush* ambush = SetLoose();
        ASSERT_NE(ambush, nullptr) << "the run names the ambusher's template";
        EXPECT_EQ(ambush->monsterType, EMonster::RoomMonster_Ambush);
        EXPECT_GT(ambush->monsterData.goThroughDoor, 2) << "more passes than the rush";
        Seconds(10);  // the wait and every pass
        EXPECT_EQ(player().lastKiller(), c.killer);
        EXPECT_EQ(game.Find<Rush>(), nullptr) << "gone after its passes";
        if (c.killer == EMonster::None) continue;
        PepsiUI* ui = game.Find<PepsiUI>();
        ASSERT_TRUE(ui && ui->isOpen());
        EXPECT_NE(ui->NoteOf(EMonster::RoomMonster_Ambush), nullptr);
    }
}

}  // namespace
}  // namespace sh::test
