/*
 * Checks that faulty level data is turned down with a message naming the file and the place in it,
 * and that the shipped data loads with the expected number of rooms. Each faulty case is a small
 * set of JSON templates built from the string helpers. They pass through up to three steps,
 * adding, resolving and the level check, and the first step that reports errors ends the run. The
 * expected message is then searched for in everything reported.
 */
#include <gtest/gtest.h>

#include <set>

#include <string>
#include <vector>

#include "platform/PrefabLibrary.h"
#include "run/GameBootstrap.h"
#include "run/GamePlay.h"
#include "support/TestEngine.h"

namespace sh::test {
namespace {

struct File {
    std::string name, text;
};
// `message` needs to be just a part of an error, so a case can leave out wording it does not care
// about.
struct BadData {
    const char* what;
    std::vector<File> files;
    std::string message;  // expected in one of the errors
};

// Both arguments are pasted in as raw JSON arrays, so "[]" stands for no groups. The cases store
// the result as g/root, the name the level check is given.
std::string Root(const std::string& groups, const std::string& traps) {
    return R"({"version": 1, "root": {"name": "Root", "components": [{"type": "GamePlay", "roomGroups": )" +
           groups + R"(, "trapRoomGroups": )" + traps + "}]}}";
}
// A trap room complete with its backward door, so that the case using it fails on the number of
// trap rooms and not on the room itself.
const std::string kCellar =
    R"({"version": 1, "root": {"name": "Cellar", "components": [{"type": "Room", "backwardDoor": "Back"}],
        "children": [{"name": "Back", "components": [{"type": "BackwardDoor"}]}]}})";
// `children` is the inside of a JSON array and may be empty. `fields` follows the component's type
// directly, so it has to begin with a comma, as in `, "exitDoor": "Nope"`.
std::string RoomWith(const std::string& children, const std::string& fields = "") {
    return R"({"version": 1, "root": {"name": "R", "components": [{"type": "Room")" + fields +
           R"(}], "children": [)" + children + "]}}";
}
// Trap group 0 is the first entry of the root's trapRoomGroups.
const std::string kTrapDoor = R"({"name": "T", "components": [{"type": "TrapDoor", "trapGroupId": 0}]})";

// GoogleTest finds this function through the argument's namespace and prints the case's
// description instead of its raw bytes, so it has to stay in the same namespace as BadData.
void PrintTo(const BadData& d, std::ostream* os) {
    *os << d.what;
}

class LevelDataTest : public ::testing::TestWithParam<BadData> {};

TEST_P(LevelDataTest, NamesTheFileAndWhatIsWrong) {
    TestEngine eng;
    AddGameSystems(*eng);
    std::vector<std::string> errors;
    for (const auto& f : GetParam().files)
        eng->prefabs().AddTemplate(f.name, f.name + ".json", f.text, errors);
    // Resolving waits until all files are added, because a template may refer to another one, as
    // the room with the nested table does. Each later step is skipped once there are errors, so it
    // does not work on data already turned down.
    if (errors.empty()) eng->prefabs().Resolve(errors);
    if (errors.empty()) GamePlay::CheckLevelData(eng->prefabs(), "g/root", errors);
    ASSERT_FALSE(errors.empty()) << GetParam().what;
    // The errors are joined because the expected one need not come first.
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    EXPECT_NE(all.find(GetParam().message), std::string::npos) << GetParam().what << ": got\n" << all;
}

// Each case breaks one rule and keeps the rest in order. The nested table is fine by itself with 1
// item and 1 drawer; the room's override to 2 items breaks it, so the message names the room's
// file and not the table's. In the trap door case two rooms bring one door each, which makes 2
// doors for a single trap room.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelDataTest,
    ::testing::Values(
        BadData{
            "a table with fewer drawers than items",
            {{"p/table",
              R"({"version": 1, "root": {"name": "T", "components": [{"type": "Table", "maxItemContain": 3,
                     "pullers": ["D1", "D2"]}], "children": [{"name": "D1", "components": [{"type": "Puller"}]},
                     {"name": "D2", "components": [{"type": "Puller"}]}]}})"}},
            "p/table.json: root.components[0].maxItemContain: 3 items but only 2 drawer(s) to hold them"},
        BadData{
            "a nested table whose override asks for more items than drawers",
            {{"p/table",
              R"({"version": 1, "root": {"name": "T", "components": [{"type": "Table", "maxItemContain": 1,
                     "pullers": ["D1"]}], "children": [{"name": "D1", "components": [{"type": "Puller"}]}]}})"},
             {"r/room",
              RoomWith(R"({"name": "Desk", "prefab": "p/table", "set": {"Table": {"maxItemContain": 2}}})")}},
            "r/room.json: root.children[0].set.Table.maxItemContain: 2 items but only 1 drawer(s)"},
        BadData{"more trap doors than trap rooms in their group",
                {{"r/a", RoomWith(kTrapDoor)},
                 {"r/b", RoomWith(kTrapDoor)},
                 {"t/c", kCellar},
                 {"g/root", Root(R"([{"rooms": ["r/a", "r/b"]}])", R"([{"rooms": ["t/c"]}])")}},
                "g/root.json: root.components[0].trapRoomGroups[0].rooms: 1 trap room(s) for 2 trap doors"},
        BadData{"a trap door naming a trap group that does not exist",
                {{"r/a", RoomWith(kTrapDoor)}, {"g/root", Root(R"([{"rooms": ["r/a"]}])", "[]")}},
                "g/root.json: root.components[0].trapRoomGroups: 1 trap door(s) name trap group 0, which "
                "does not exist"},
        BadData{"a room group naming a missing template",
                {{"g/root", Root(R"([{"rooms": ["r/nowhere"]}])", "[]")}},
                "g/root.json: root.components[0].roomGroups[0].rooms[0]: no template named \"r/nowhere\""},
        BadData{"a room group without rooms",
                {{"g/root", Root(R"([{"rooms": []}])", "[]")}},
                "roomGroups: [0].rooms: a group needs at least one room"},
        BadData{"an unknown piece kind",
                {{"r/a", RoomWith(R"({"name": "X", "components": [{"type": "Sofa"}]})")}},
                "r/a.json: root.children[0].components[0].type: unknown component type \"Sofa\""},
        BadData{"an unknown item kind",
                {{"r/a", RoomWith("", R"(, "hiddenItems": ["Sword"])")}},
                "r/a.json: root.components[0].hiddenItems"},
        BadData{"a reference to a missing object",
                {{"r/a", RoomWith("", R"(, "exitDoor": "Nope")")}},
                "r/a.json: root.components[0].exitDoor"},
        BadData{
            "an interact side out of range",
            {{"r/a",
              RoomWith(R"({"name": "X", "components": [{"type": "Furniture", "interactSide": [2, 0]}]})")}},
            "interactSide: expected [x, y], each -1, 0 or 1"}));

// The run is 101 rooms (0 to 100, the last one's door the final door) drawn from at least 30 room templates.
TEST(ShippedLevelData, LoadsAndHoldsAHundredAndOneRoomsOfThirtyTemplatesAndTrapRooms) {
    TestEngine eng;
    AddGameSystems(*eng);
    std::vector<std::string> errors;
    EXPECT_TRUE(LoadLevelData(*eng, errors)) << (errors.empty() ? "" : errors.front());
    const TemplateDef* root = eng->prefabs().Find(kGameRootTemplate);
    // The test stops here when the root is missing, because the next line reads through the
    // pointer.
    ASSERT_NE(root, nullptr);
    // The room groups are fields of the root's first component, the same layout that Root builds
    // above.
    const auto& gp = root->root.components.at(0).fields;
    ASSERT_GE(gp["roomGroups"].size(), 2u);
    // Counts each listed room, while the set below counts distinct templates, so a template listed
    // twice adds two rooms but one template.
    std::size_t rooms = 0;
    std::set<std::string> templates;
    for (const auto& g : gp["roomGroups"]) {
        EXPECT_GE(g["rooms"].size(), 1u);
        rooms += g["rooms"].size();
        for (const auto& r : g["rooms"]) templates.insert(r.get<std::string>());
    }
    // The total is exact: a room added to one group has to be taken out of another, or the run's
    // length changes.
    EXPECT_EQ(rooms, 101u);
    EXPECT_GE(templates.size(), 30u);
    EXPECT_GE(gp["trapRoomGroups"].size(), 1u);
}

}  // namespace
}  // namespace sh::test
