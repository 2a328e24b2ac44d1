#pragma once
// A headless engine with the game's systems and the shipped level data over a temporary data folder, for
// the benchmarks that measure the run, its rooms and the player.
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PrefabLibrary.h"
#include "platform/Scene.h"
#include "player/Player.h"
#include "run/GameBootstrap.h"
#include "run/GamePlay.h"

namespace sh::bench {

struct GameBench {
    TempFolder folder;
    std::unique_ptr<Engine> engine;
    GamePlay* gp = nullptr;

    explicit GameBench(const std::string& tag) : folder(tag) {
        EngineOptions o;
        o.headless = true;
        o.dataDir = folder.path;
        o.echoLog = false;
        engine = std::make_unique<Engine>(o);
        AddGameSystems(*engine);
        sh::DataErrors errors;
        LoadLevelData(*engine, errors);
    }
    void Frame() { engine->Frame(1.f / 60); }
    // The shipped game root, home position in room 0; that room is `firstRoom` (a template name) if given.
    void MakeShippedGame(const std::string& firstRoom = {}) {
        GameObject* root = engine->scene().Instantiate(engine->prefabs().Get(kGameRootTemplate));
        gp = root->GetComponent<GamePlay>();
        if (!firstRoom.empty() && !gp->def.roomGroups.empty())
            gp->def.roomGroups.front().rooms = {{firstRoom, engine->prefabs().Get(firstRoom)}};
        Frame();
    }
    // A run of 101 rooms from the shipped halls, with the shipped trap rooms.
    void MakeLongGame() {
        GameObject* root = engine->scene().CreateGameObject("GameRoot");
        gp = root->AddComponent<GamePlay>();
        gp->player = engine->scene().CreateGameObject("Player", &root->transform())->AddComponent<Player>();
        const char* halls[] = {"rooms/hall_a1", "rooms/hall_a2", "rooms/hall_b1", "rooms/hall_b3"};
        for (int g = 0; g < 26; ++g) {
            RoomGroup group;
            for (int k = 0; k < (g < 25 ? 4 : 1); ++k)
                group.rooms.push_back({halls[k], engine->prefabs().Get(halls[k])});
            gp->def.roomGroups.push_back(group);
        }
        for (const char* t : {"traps/cellar_1", "traps/cellar_2"}) {
            RoomGroup trap;
            trap.rooms.push_back({t, engine->prefabs().Get(t)});
            gp->def.trapRoomGroups.push_back(trap);
        }
        Frame();
    }
};

}  // namespace sh::bench
