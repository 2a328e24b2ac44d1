#pragma once
// A real headless engine with the game's systems and types and a handful of small room templates, and a
// game root built from them in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PrefabLibrary.h"
#include "platform/Scene.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "run/GameBootstrap.h"
#include "run/GamePlay.h"
#include "support/TestEngine.h"

namespace sh::test {

// A room with a back door, an exit door and one two-drawer table.
inline const char* kPlainRoom = R"({"version": 1, "root": {"name": "Plain",
  "components": [{"type": "Room", "furnitureItems": ["Back", "Exit", "Table"], "exitDoor": "Exit",
                  "backwardDoor": "Back", "hiddenItems": ["Coin"]}],
  "children": [
    {"name": "Back", "position": [-8, -2.2], "components": [{"type": "BackwardDoor", "enterPivot": "Back/In",
        "exitPitvot": "Back/Out"}], "children": [{"name": "In"}, {"name": "Out", "position": [1, -1]}]},
    {"name": "Exit", "position": [8, -2.2], "components": [{"type": "Door", "exitPivot": "Exit/Behind",
        "frontAnchor": "Exit/Front"}], "children": [{"name": "Behind"}, {"name": "Front", "position": [0, -1]}]},
    {"name": "Table", "position": [0, -2.3], "components": [{"type": "Table", "maxItemContain": 2,
        "pullers": ["Table/G/D1", "Table/G/D2"]}],
     "children": [{"name": "G", "children": [{"name": "D1", "components": [{"type": "Puller"}]},
                                              {"name": "D2", "components": [{"type": "Puller"}]}]}]}]}})";

// A main room with a trap door of trap group 0.
inline const char* kTrapDoorRoom = R"({"version": 1, "root": {"name": "WithTrapDoor",
  "components": [{"type": "Room", "furnitureItems": ["Back", "Exit", "Trap"], "exitDoor": "Exit",
                  "backwardDoor": "Back"}],
  "children": [
    {"name": "Back", "components": [{"type": "BackwardDoor"}]},
    {"name": "Exit", "position": [8, -2.2], "components": [{"type": "Door"}]},
    {"name": "Trap", "position": [3, -2.2], "components": [{"type": "TrapDoor", "trapGroupId": 0}]}]}})";

// A trap room: no exit door.
inline const char* kTrapRoom = R"({"version": 1, "root": {"name": "Cellar",
  "components": [{"type": "Room", "furnitureItems": ["Back"], "backwardDoor": "Back"}],
  "children": [{"name": "Back", "components": [{"type": "BackwardDoor"}]}]}})";

class RunFixture : public ::testing::Test {
protected:
    explicit RunFixture(std::uint64_t seed = 7) : eng(seed) {}

    void SetUp() override {
        AddGameSystems(*eng);
        Add("t/plain", kPlainRoom);
        for (int i = 0; i < 4; ++i) Add("t/plain_" + std::to_string(i), kPlainRoom);
        Add("t/trapdoor", kTrapDoorRoom);
        Add("t/cellar", kTrapRoom);
        DataErrors errors;
        eng->prefabs().Resolve(errors);
        ASSERT_TRUE(errors.empty()) << FormatDataErrors(errors);
    }

    void Add(const std::string& name, const std::string& text) {
        DataErrors errors;
        ASSERT_TRUE(eng->prefabs().AddTemplate(name, name + ".json", text, errors))
            << FormatDataErrors(errors);
    }

    RoomGroup Group(const std::vector<std::string>& names) {
        RoomGroup g;
        for (const auto& n : names) g.rooms.push_back({n, eng->prefabs().Get(n)});
        return g;
    }

    // `groups` groups of `perGroup` plain rooms each (t/plain_0, t/plain_1, ... so the templates differ);
    // one trap group of `trapRooms` cellars.
    GamePlay* MakeGame(int groups, int perGroup, int trapRooms = 2) {
        NewGameRoot();
        for (int g = 0; g < groups; ++g) {
            std::vector<std::string> names;
            for (int k = 0; k < perGroup; ++k) names.push_back("t/plain_" + std::to_string(k % 4));
            gp->def.roomGroups.push_back(Group(names));
        }
        if (trapRooms > 0)
            gp->def.trapRoomGroups.push_back(Group(std::vector<std::string>(trapRooms, "t/cellar")));
        Step();
        return gp;
    }

    // A game root with the run and its player, its groups for the caller to fill before the first step.
    void NewGameRoot() {
        GameObject* root = eng->scene().CreateGameObject("GameRoot");
        gp = root->AddComponent<GamePlay>();
        player = eng->scene().CreateGameObject("Player", &root->transform())->AddComponent<Player>();
        gp->player = player;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) eng->Frame(1.f / 60);
    }

    // Run positions of the active rooms.
    std::vector<int> ActiveRooms() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < gp->instantiatedRooms().size(); ++i)
            if (gp->instantiatedRooms()[i] && gp->instantiatedRooms()[i]->gameObject().activeSelf())
                out.push_back(static_cast<int>(i));
        return out;
    }

    TestEngine eng;
    GamePlay* gp = nullptr;
    Player* player = nullptr;
};

}  // namespace sh::test
