// The shipped data passes the start-up checks; a broken copy reports each fault with its file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/Files.h"
#include "run/DataCheck.h"
#include "support/DataCopy.h"
#include "support/TestEngine.h"

namespace sh {
namespace {

namespace fs = std::filesystem;

using test::EngineOver;
using test::Replace;

// Each of `expected` is part of one of the report's errors, and the report has no others.
void ExpectJustTheseErrors(const DataCheckReport& report, const std::vector<std::string>& expected) {
    const std::vector<std::string> errors = FormatEach(report.errors);
    for (const std::string& want : expected)
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                                [&](const std::string& e) { return e.find(want) != std::string::npos; }))
            << "no error says: " << want << "\n"
            << FormatDataErrors(report.errors);
    EXPECT_EQ(report.errors.size(), expected.size()) << FormatDataErrors(report.errors);
}

TEST(DataCheck, ShippedDataIsValidAndABrokenCopyNamesEveryFault) {
    test::TempDir saves;
    {
        auto engine = EngineOver(STILLHOUSE_DEFAULT_DATA_DIR, saves.path);
        DataCheckReport report = CheckAllData(*engine);
        const std::vector<std::string> errors = FormatEach(report.errors);
        EXPECT_TRUE(report.ok()) << FormatDataErrors(report.errors);
    }
    test::TempDir copy;
    fs::copy(STILLHOUSE_DEFAULT_DATA_DIR, copy.path,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    Replace(copy.path + "/gamedata.json", "\"Obstacle\"", "\"Obstacel\"");
    Replace(copy.path + "/rigs/player.json", "\"version\": 1", "\"version\": 1, \"colour\": 3");
    auto engine = EngineOver(copy.path, saves.path);
    DataCheckReport report = CheckAllData(*engine);
    const std::vector<std::string> errors = FormatEach(report.errors);
    ASSERT_EQ(report.errors.size(), 2u);
    EXPECT_NE(errors[0].find("player.json: colour: unknown key"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("gamedata.json: playerLM[1]: no physics layer named \"Obstacel\""),
              std::string::npos)
        << errors[1];
}

// Without the layer file the layers of the templates cannot be checked; they are not each reported as
// unknown.
TEST(DataCheck, ARefusedLayerFileIsReportedOnceNotByEveryObjectWithALayer) {
    test::TempDir saves, copy;
    fs::copy(STILLHOUSE_DEFAULT_DATA_DIR, copy.path,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    Replace(copy.path + "/physics.json", "\"version\": 1", "\"version\": 2");
    auto engine = EngineOver(copy.path, saves.path);
    DataCheckReport report = CheckAllData(*engine);
    ASSERT_EQ(report.errors.size(), 1u) << FormatDataErrors(report.errors);
    EXPECT_EQ(report.errors[0].file, copy.path + "/physics.json");
    EXPECT_EQ(report.errors[0].path, "version");
}

// The reference pass runs on the templates that parsed, so one run names a template's broken field and
// another template's dangling reference, and a reference to the refused template adds no error of its own.
TEST(DataCheck, ABrokenTemplateAndADanglingReferenceAreReportedTogether) {
    test::TempDir saves, copy;
    fs::copy(STILLHOUSE_DEFAULT_DATA_DIR, copy.path,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    Replace(copy.path + "/templates/pieces/door_wood.json", "\"tutText\": \"Hint\"", "\"tutText\": 3");
    Replace(copy.path + "/templates/rooms/hall_a2.json", "\"exitDoor\": \"ExitDoor\"",
            "\"exitDoor\": \"NoSuchDoor\"");
    auto engine = EngineOver(copy.path, saves.path);
    DataCheckReport report = CheckAllData(*engine);
    const std::vector<std::string> errors = FormatEach(report.errors);
    ASSERT_EQ(report.errors.size(), 2u) << FormatDataErrors(report.errors);
    EXPECT_NE(errors[0].find("door_wood.json: root.components[0].tutText"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("hall_a2.json"), std::string::npos) << errors[1];
    EXPECT_NE(errors[1].find("exitDoor: no object at \"NoSuchDoor\""), std::string::npos) << errors[1];
}

// Each broken copy of a room takes away what opens a door, or hides more than the room can hold; the check
// names the group and the room of every fault, and only those.
TEST(DataCheck, EveryLockedDoorsKeyOrPaintingLiesBeforeIt) {
    test::TempDir saves;
    {
        auto engine = EngineOver(STILLHOUSE_DEFAULT_DATA_DIR, saves.path);
        DataCheckReport report = CheckAllData(*engine);
        const std::vector<std::string> errors = FormatEach(report.errors);
        ASSERT_TRUE(report.ok()) << FormatDataErrors(report.errors);
        EXPECT_NE(std::find(report.details.begin(), report.details.end(),
                            "run: 101 rooms in 29 groups, 10 trap rooms for 10 trap doors"),
                  report.details.end());
    }
    struct Break {
        const char* file;
        const char* from;
        const char* to;
        std::vector<std::string> errors;  // what each error says after the room's name
    };
    const Break breaks[] = {
        {"rooms/parlour_key.json",
         "\"Key\"",
         "\"Coin\"",
         {"\"the locked door\": rooms/parlour_key: its locked wooden door wants a key or a lockpick"}},
        {"rooms/lever_hall.json",
         "pieces/lever",
         "pieces/table",
         {"\"the lever\": rooms/lever_hall: nothing opens its steel door",
          "\"from above\": rooms/lever_hall: nothing opens its steel door"}},
        // The store before the two plates holds the wrong painting, the hall itself lost its own.
        {"rooms/painting_store.json", "items/visible_painting_hexa", "items/visible_painting_square", {}},
        {"rooms/portrait_hall.json",
         "\"Painting_Diamond\",\n     \"Coin\"",
         "\"Coin\"",
         {"\"two plates\": rooms/portrait_hall: plate LockPart1 wants a Painting_Diamond",
          "\"two plates\": rooms/portrait_hall: plate LockPart2 wants a Painting_Hexa",
          "\"two plates again\": rooms/portrait_hall: plate LockPart1 wants a Painting_Diamond",
          "\"two plates again\": rooms/portrait_hall: plate LockPart2 wants a Painting_Hexa"}},
        {"rooms/study.json",
         "\"Vitamin_Bottle\"",
         "\"Vitamin_Bottle\", \"Coin\", \"Coin\"",
         {"\"drawers\": rooms/study: 5 hidden items, but its pieces hold 3",
          "\"from above\": rooms/study: 5 hidden items, but its pieces hold 3"}},
    };
    test::TempDir copy;
    fs::copy(STILLHOUSE_DEFAULT_DATA_DIR, copy.path,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::vector<std::string> expected;
    for (const Break& b : breaks) {
        Replace(copy.path + "/templates/" + b.file, b.from, b.to);
        expected.insert(expected.end(), b.errors.begin(), b.errors.end());
    }
    auto engine = EngineOver(copy.path, saves.path);
    ExpectJustTheseErrors(CheckAllData(*engine), expected);
}

// A group lets in the kinds entering there and before it: a template bringing any other kind is named with its
// group, and so is a kind that enters twice or where none of the group's rooms holds it.
TEST(DataCheck, ATemplateBringingAKindItsGroupDoesNotLetInIsNamed) {
    test::TempDir saves, copy;
    fs::copy(STILLHOUSE_DEFAULT_DATA_DIR, copy.path,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const std::string root = copy.path + "/templates/game/root.json";
    Replace(root, "\"monstersEnter\": [\"Bendy\", \"BlackHand\"]", "\"monstersEnter\": [\"BlackHand\"]");
    Replace(root, "\"monstersEnter\": [\"RoomMonster_Halt\", \"Spider\"]", "\"monstersEnter\": [\"Spider\"]");
    Replace(root, "\"monstersEnter\": [\"RoomMonster_Yogi\"]",
            "\"monstersEnter\": [\"RoomMonster_Yogi\", \"RoomMonster_Halt\"]");
    Replace(root, "\"monstersEnter\": [\"RoomMonster_Figure\"]",
            "\"monstersEnter\": [\"RoomMonster_Figure\", \"ToiletMon\"]");
    auto engine = EngineOver(copy.path, saves.path);
    const std::vector<std::string> expected = {
        "group 24 \"the statue and the hand\": rooms/statue_hall: brings Bendy, which the group does not let in "
        "(it enters in no group)",
        "group 20 \"blocked halls\": rooms/library_long: brings RoomMonster_Halt, which the group does not let in "
        "(it enters in group 22)",
        "group 22 \"from above\": RoomMonster_Halt enters here, but none of its rooms holds one",
        "group 13 \"the dark\": ToiletMon enters here, but none of its rooms holds one",
        "ToiletMon enters in group 13 already",
    };
    ExpectJustTheseErrors(CheckAllData(*engine), expected);
}

// A room wires up only the light switches its list names. Each broken room places switches (on the room, or
// on one of its pieces) and lists some of them: a placed switch missing from the list is named with its room
// and path, and a listed name that is no switch in the room is a broken reference; a listed switch is fine.
TEST(DataCheck, ALightSwitchPlacedButNotListedOrListedButNotPlacedIsNamed) {
    using nlohmann::json;
    const json aSwitch = {{"name", "Switch"}, {"prefab", "pieces/light_switch"}, {"position", {1.0, -2.0}}};
    auto named = [&](const std::string& name) {
        json s = aSwitch;
        s["name"] = name;
        return s;
    };
    struct Break {
        const char* room;
        std::function<void(json& root)> apply;
        std::vector<std::string> errors;  // what each error says
    };
    const Break breaks[] = {
        {"hall_a1",
         [&](json& root) {
             root["children"].push_back(named("Switch1"));
             root["children"].push_back(named("Switch2"));
             root["components"][0]["lightSwitchers"] = {"Switch1"};
         },
         {"hall_a1.json: root.components[0].lightSwitchers: the light switch \"Switch2\" is placed in the "
          "room but not listed here"}},
        {"hall_a2",
         [&](json& root) { root["components"][0]["lightSwitchers"] = {"Switch9"}; },
         {"hall_a2.json: root.components[0].lightSwitchers[0]: no object at \"Switch9\""}},
        {"hall_a3",
         [&](json& root) {
             for (auto& c : root["children"])
                 if (c["name"] == "Table1") c["children"] = {aSwitch};
             root["components"][0]["lightSwitchers"] = {"Table1"};
         },
         {"hall_a3.json: root.components[0].lightSwitchers[0]: the object at \"Table1\" has no "
          "Switcher_Light",
          "hall_a3.json: root.components[0].lightSwitchers: the light switch \"Table1/Switch\" is placed"}},
        {"hall_a4",
         [&](json& root) {
             for (auto& c : root["children"])
                 if (c["name"] == "Table1") c["children"] = {aSwitch};
             root["components"][0]["lightSwitchers"] = {"Table1/Switch"};
         },
         {}},
    };
    test::TempDir saves, copy;
    fs::copy(STILLHOUSE_DEFAULT_DATA_DIR, copy.path,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::vector<std::string> expected;
    for (const Break& b : breaks) {
        const std::string file = copy.path + "/templates/rooms/" + b.room + ".json";
        json doc = json::parse(*Files::ReadAll(file));
        b.apply(doc["root"]);
        std::ofstream(file, std::ios::trunc) << doc.dump(1);
        expected.insert(expected.end(), b.errors.begin(), b.errors.end());
    }
    auto engine = EngineOver(copy.path, saves.path);
    ExpectJustTheseErrors(CheckAllData(*engine), expected);
}

}  // namespace
}  // namespace sh
