#include "core/GameBootstrap.h"

#include "platform/Engine.h"
#include "platform/Scene.h"

namespace sh {

void BuildGame(Engine& engine) {
    engine.targetFrameRate = 60;
    engine.scene().CreateGameObject("GameRoot");
}

}  // namespace sh
