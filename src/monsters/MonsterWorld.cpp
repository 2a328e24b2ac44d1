/*
 * Looks the run up afresh on every call and gives a neutral answer when there is none, so callers
 * need not hold a GameRun themselves.
 */
#include "monsters/MonsterWorld.h"

#include "core/GameRun.h"
#include "player/Player.h"

namespace sh::monster_world {

Player* ThePlayer(Engine& engine) {
    GameRun* run = GameRun::instance(engine);
    return run ? run->player.get() : nullptr;
}

float RatioY(Engine& engine) {
    GameRun* run = GameRun::instance(engine);
    return run ? run->def.ratioY : 1.8f;
}

Room* RoomAtPosition(Engine& engine, float x) {
    GameRun* run = GameRun::instance(engine);
    return run ? run->GetRoomAtPosition(x) : nullptr;
}

// The defaults are static because a reference to them is returned and must outlive the call.
const GameData& Data(Engine& engine) {
    static const GameData defaults;
    GameRun* run = GameRun::instance(engine);
    return run ? run->gameData() : defaults;
}

void DemandNoInterAds(Engine& engine, bool yes) {
    if (GameRun* run = GameRun::instance(engine)) run->IDemandNoInterAds(yes);
}

}  // namespace sh::monster_world
