#pragma once
// A headless engine with the game's systems and the shipped level data over a temporary data folder, for
// the benchmarks that measure the run, its rooms and the player.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PrefabLibrary.h"
#include "platform/Scene.h"
#include "player/Player.h"
#include "run/GameBootstrap.h"
#include "run/GamePlay.h"

namespace sh::bench {

struct GameBench {
    std::string dir;
    std::unique_ptr<Engine> engine;
    GamePlay* gp = nullptr;

    explicit GameBench(const std::string& tag) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("stillhouse-" + tag + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data())) dir = pattern;
        EngineOptions o;
        o.headless = true;
        o.dataDir = dir;
        o.echoLog = false;
        engine = std::make_unique<Engine>(o);
        AddGameSystems(*engine);
        sh::DataErrors errors;
        LoadLevelData(*engine, errors);
    }
    ~GameBench() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Frame() { engine->Frame(1.f / 60); }
    // The shipped game root, home position in room 0.
    void MakeShippedGame() {
        GameObject* root = engine->scene().Instantiate(engine->prefabs().Get(kGameRootTemplate));
        gp = root->GetComponent<GamePlay>();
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
