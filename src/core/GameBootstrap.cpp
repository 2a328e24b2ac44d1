#include "core/GameBootstrap.h"

#include "core/SaveWriter.h"
#include "core/Singleton.h"
#include "core/RenderDemo.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace sh {

void BuildGame(Engine& engine) {
    engine.targetFrameRate = 60;
    // Before any manager exists: the managers' lookup cache and the thread that keeps saves off the frame.
    if (!engine.GetSystem<SingletonCache>()) engine.AddSystem<SingletonCache>();
    if (!engine.GetSystem<SaveWriter>()) engine.AddSystem<SaveWriter>(engine);
    engine.scene().CreateGameObject("GameRoot");
    // Temporary: a lit test room to look at until the game's own rooms are built here.
    BuildRenderDemo(engine);
}

}  // namespace sh
