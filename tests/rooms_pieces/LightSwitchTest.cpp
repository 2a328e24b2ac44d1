// Light switches: walking into one switches its bulb, walking out switches it back unless it switches only
// once, and the record keeps whether it has been used, so that a restored room leaves its bulb alone.
#include <gtest/gtest.h>

#include <string>

#include "core/LightSwitcherStatus.h"
#include "platform/Collider2D.h"
#include "rooms/LightBulb.h"
#include "rooms/Switcher_Light.h"
#include "rooms_pieces/PiecesFixture.h"

namespace sh::test {
namespace {

struct SwitchCase {
    bool lightOnTrigger, switchOnlyOnce;
};
constexpr SwitchCase kSwitches[] = {{true, false}, {true, true}, {false, false}};

// One bulb and its switch per case; the room lists the switches named in `listed`, all of them in order
// when it is empty.
std::string SwitchRoom(std::string listed = {}) {
    std::string bulbs, switches, children;
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        const SwitchCase& c = kSwitches[i];
        bulbs += std::string(i ? ", " : "") + "\"Bulb" + n + "\"";
        switches += std::string(i ? ", " : "") + "\"Switch" + n + "\"";
        children += R"(, {"name": "Bulb)" + n + R"(", "position": [)" + std::to_string(i * 3 - 3) +
                    R"(, 1], "components": [{"type": "LightBulb"}]})";
        children += R"(, {"name": "Switch)" + n +
                    R"(", "components": [{"type": "Switcher_Light", "connectedLightBulb": "Bulb)" + n +
                    R"(", "lightOnTrigger": )" + (c.lightOnTrigger ? "true" : "false") +
                    R"(, "switchOnlyOnce": )" + (c.switchOnlyOnce ? "true" : "false") + "}]}";
    }
    return R"({"version": 1, "root": {"name": "Switches", "components": [{"type": "Room",
      "furnitureItems": ["Back", "Exit"], "exitDoor": "Exit", "backwardDoor": "Back", "lightBulbs": [)" +
           bulbs + R"(], "lightSwitchers": [)" + (listed.empty() ? switches : listed) + R"(]}], "children": [
      {"name": "Back", "components": [{"type": "BackwardDoor"}]},
      {"name": "Exit", "position": [8, -2.2], "components": [{"type": "Door"}]})" +
           children + "]}}";
}

class LightSwitchTest : public PiecesFixture {
protected:
    void SetUp() override {
        PiecesFixture::SetUp();
        Add("t/switches", SwitchRoom());
        Add("t/some_switches", SwitchRoom(R"("Switch2", "Switch0")"));
        DataErrors errors;
        eng->prefabs().Resolve(errors);
        ASSERT_TRUE(errors.empty()) << FormatDataErrors(errors);
    }
};

TEST_F(LightSwitchTest, WalkingInAndOutSwitchesTheBulbAndTheRecordKeepsThatItWasUsed) {
    MakeRun({"t/switches", "t/plain", "t/plain"});
    Room& room = *RoomAt(0);
    auto* body = player->gameObject().AddComponent<BoxCollider2D>();
    for (int i = 0; i < 3; ++i) {
        const SwitchCase& c = kSwitches[i];
        const std::string what = "switch " + std::to_string(i);
        auto* sw = In<Switcher_Light>(room, "Switch" + std::to_string(i));
        auto* bulb = In<LightBulb>(room, "Bulb" + std::to_string(i));
        ASSERT_TRUE(sw && bulb && sw->thisStatus) << what;
        EXPECT_EQ(bulb->isOn(), !c.lightOnTrigger) << what << ": a new room starts opposite to walking in";
        EXPECT_FALSE(sw->thisStatus->switched) << what;

        sw->OnTriggerEnter2D(*body);
        EXPECT_EQ(bulb->isOn(), c.lightOnTrigger) << what << ": walking in";
        EXPECT_TRUE(sw->thisStatus->switched) << what;
        sw->OnTriggerExit2D(*body);
        EXPECT_EQ(bulb->isOn(), c.switchOnlyOnce ? c.lightOnTrigger : !c.lightOnTrigger)
            << what << ": walking out";
        sw->OnTriggerEnter2D(*body);
        EXPECT_EQ(bulb->isOn(), c.lightOnTrigger) << what << ": walking in again";

        // The room's record holds this very record, and a restore with it leaves the bulb as it is.
        const auto& saved = room.status()->lightSwitcherStatuses;
        ASSERT_EQ(saved.size(), 3u);
        EXPECT_EQ(saved[static_cast<std::size_t>(i)], sw->thisStatus) << what;
        bulb->TurnTheLight(!c.lightOnTrigger, false);
        sw->Init(saved[static_cast<std::size_t>(i)]);
        EXPECT_EQ(bulb->isOn(), !c.lightOnTrigger) << what << ": a restored switch does not touch its bulb";
    }
}

// The room's list is the level data's: its records follow that order, and a switch left off it keeps no
// record and switches nothing.
TEST_F(LightSwitchTest, TheRoomTakesTheSwitchesItsDataListsInThatOrder) {
    MakeRun({"t/some_switches", "t/plain", "t/plain"});
    Room& room = *RoomAt(0);
    auto* first = In<Switcher_Light>(room, "Switch2");
    auto* second = In<Switcher_Light>(room, "Switch0");
    auto* unlisted = In<Switcher_Light>(room, "Switch1");
    ASSERT_TRUE(first && second && unlisted);
    ASSERT_EQ(room.lightSwitchers.size(), 2u);
    EXPECT_EQ(room.lightSwitchers[0].get(), first);
    EXPECT_EQ(room.lightSwitchers[1].get(), second);
    const auto& saved = room.status()->lightSwitcherStatuses;
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0], first->thisStatus);
    EXPECT_EQ(saved[1], second->thisStatus);

    EXPECT_EQ(unlisted->thisStatus, nullptr);
    auto* bulb = In<LightBulb>(room, "Bulb1");
    const bool before = bulb->isOn();
    unlisted->OnTriggerEnter2D(*player->gameObject().AddComponent<BoxCollider2D>());
    EXPECT_EQ(bulb->isOn(), before);
}

TEST_F(LightSwitchTest, OnlyThePlayerWorksASwitch) {
    MakeRun({"t/switches", "t/plain", "t/plain"});
    Room& room = *RoomAt(0);
    GameObject* other = eng->scene().CreateGameObject("Crate");
    auto* crate = other->AddComponent<BoxCollider2D>();
    auto* sw = In<Switcher_Light>(room, "Switch0");
    auto* bulb = In<LightBulb>(room, "Bulb0");
    sw->OnTriggerEnter2D(*crate);
    EXPECT_FALSE(bulb->isOn());
    EXPECT_FALSE(sw->thisStatus->switched);
}

}  // namespace
}  // namespace sh::test
