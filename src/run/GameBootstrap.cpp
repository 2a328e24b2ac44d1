#include "run/GameBootstrap.h"

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/SaveWriter.h"
#include "core/Singleton.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/GridGraph.h"
#include "platform/Log.h"
#include "platform/PhysicsWorld.h"
#include "platform/PrefabLibrary.h"
#include "platform/Scene.h"
#include "platform/SkeletonDataCache.h"
#include "run/GamePlay.h"
#include "run/GameTypesRegistry.h"
#include "services/ServiceHooks.h"

namespace sh {

void AddGameSystems(Engine& engine) {
    // Before any manager exists: the managers' lookup cache and the thread that keeps saves off the frame.
    if (!engine.GetSystem<SingletonCache>()) engine.AddSystem<SingletonCache>();
    if (!engine.GetSystem<SaveWriter>()) engine.AddSystem<SaveWriter>(engine);
    if (!engine.GetSystem<PhysicsWorld>()) engine.AddSystem<PhysicsWorld>(engine);
    if (!engine.GetSystem<GridGraph>()) engine.AddSystem<GridGraph>(engine);
    if (!engine.GetSystem<SkeletonDataCache>()) engine.AddSystem<SkeletonDataCache>(engine);
    AddServiceSystems(engine);
    RegisterGameTypes(engine.types());
}

bool LoadLevelData(Engine& engine, std::vector<std::string>& errors) {
    PrefabLibrary& lib = engine.prefabs();
    if (PhysicsWorld* physics = engine.GetSystem<PhysicsWorld>())
        lib.layerByName = [physics](const std::string& name) { return physics->NameToLayer(name); };
    const std::size_t before = errors.size();
    // The reference passes run on whatever parsed, so a broken folder reports all its faults at once.
    lib.LoadFolder(Files::Join(engine.resourceFolder(), "templates"), errors);
    lib.Resolve(errors);
    GamePlay::CheckLevelData(lib, kGameRootTemplate, errors);
    return errors.size() == before;
}

bool BuildGame(Engine& engine, const GameData* gameData) {
    engine.targetFrameRate = 60;
    AddGameSystems(engine);
    std::vector<std::string> errors;
    if (!LoadLevelData(engine, errors)) {
        for (const auto& e : errors) engine.log().Error(e);
        return false;
    }
    // Before the root is built, so that its components find the data from their Awake on.
    if (gameData) InstallGameData(engine, *gameData);
    Scene& scene = engine.scene();
    GameObject* cam = scene.CreateGameObject("Main Camera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    scene.CreateGameObject("GameManager")->AddComponent<GameManager>();

    Prefab root = engine.prefabs().Get(kGameRootTemplate);
    GameObject* made = scene.Instantiate(root);
    GamePlay* gp = made ? made->GetComponentInChildren<GamePlay>(true) : nullptr;
    if (!gp) {
        engine.log().Error(std::string(kGameRootTemplate) + ": the game root has no GamePlay");
        return false;
    }
    return true;
}

}  // namespace sh
