/*
 * Serves the game data installed on the engine, or this object's defaults, bound to it in Awake.
 */
#include "core/GameRun.h"

namespace sh {

void GameRun::Awake() {
    defaults.engine = &engine();
}

const GameData& GameRun::gameData() const {
    const GameData* installed = FindGameData(engine());
    return installed ? *installed : defaults;
}

void GameRun::SetGameData(const GameData& d) {
    InstallGameData(engine(), d);
}

}  // namespace sh
