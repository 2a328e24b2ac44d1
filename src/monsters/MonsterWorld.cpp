#include "monsters/MonsterWorld.h"

#include "core/GamePlay.h"

namespace sh::monster_world {

Player* ThePlayer(Engine& engine) {
    GamePlay* gp = GamePlay::instance(engine);
    return gp ? gp->player.get() : nullptr;
}

float RatioY(Engine& engine) {
    GamePlay* gp = GamePlay::instance(engine);
    return gp ? gp->ratioY : 1.8f;
}

Room* RoomAtPosition(Engine& engine, float x) {
    GamePlay* gp = GamePlay::instance(engine);
    return gp ? gp->GetRoomAtPosition(x) : nullptr;
}

const GameData& Data(Engine& engine) {
    static const GameData defaults;
    GamePlay* gp = GamePlay::instance(engine);
    return gp ? gp->gameData() : defaults;
}

}  // namespace sh::monster_world
