#include "core/GameBootstrap.h"

#include "core/RenderDemo.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace sh {

void BuildGame(Engine& engine) {
    engine.targetFrameRate = 60;
    engine.scene().CreateGameObject("GameRoot");
    // Temporary: a lit test room to look at until the game's own rooms are built here.
    BuildRenderDemo(engine);
}

}  // namespace sh
