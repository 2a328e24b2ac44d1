/*
 * Assembles a playable game in an engine: systems first, then the checked templates, then the
 * scene's objects. BuildGame calls AddGameSystems and LoadLevelData itself and gives up with
 * logged errors when a needed piece cannot be made. The scene cover ends up holding both the
 * loading screen and the game root, so that it can switch from one to the other.
 */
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
#include "ui/ChangeSceneEffect.h"

namespace sh {

// The five systems guarded by GetSystem are added once however often this is called, so one that a
// caller has already put in the engine is kept.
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

// Returns true when this call added no errors, whatever the list held before: CheckAllData passes
// in a list that may already have entries, and two before and two after still counts as success.
bool LoadLevelData(Engine& engine, std::vector<std::string>& errors) {
    PrefabLibrary& lib = engine.prefabs();
    // Set before LoadFolder so that layer names can be looked up while templates are read. Without
    // a PhysicsWorld the lookup the caller installed stays in place, which CheckAllData relies on.
    // The lambda holds a plain pointer, so it must not outlive that system.
    if (PhysicsWorld* physics = engine.GetSystem<PhysicsWorld>())
        lib.layerByName = [physics](const std::string& name) { return physics->NameToLayer(name); };
    const std::size_t before = errors.size();
    // The reference passes run on whatever parsed, so a broken folder reports all its faults at once.
    lib.LoadFolder(Files::Join(engine.resourceFolder(), "templates"), errors);
    lib.Resolve(errors);
    GamePlay::CheckLevelData(lib, kGameRootTemplate, errors);
    return errors.size() == before;
}

bool BuildGame(Engine& engine, const GameData* gameData, bool loading) {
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
    GameManager* manager = scene.CreateGameObject("GameManager")->AddComponent<GameManager>();

    GameObject* cover = scene.Instantiate(engine.prefabs().Get(kSceneCoverTemplate));
    auto* effect = cover ? cover->GetComponentInChildren<ChangeSceneEffect>(true) : nullptr;
    if (!effect) {
        engine.log().Error(std::string(kSceneCoverTemplate) + ": the cover has no ChangeSceneEffect");
        return false;
    }
    manager->changeSceneEffect = effect;
    GameObject* loadingRoot = nullptr;
    if (loading) {
        loadingRoot = scene.Instantiate(engine.prefabs().Get(kLoadingTemplate));
        if (!loadingRoot) {
            engine.log().Error(std::string(kLoadingTemplate) + ": the loading screen cannot be built");
            return false;
        }
    }
    Prefab root = engine.prefabs().Get(kGameRootTemplate);
    // This changes a local copy of the Prefab. With a loading screen the root is created asleep.
    root.activeAtStart = !loading;
    GameObject* made = scene.Instantiate(root);
    GamePlay* gp = made ? made->GetComponentInChildren<GamePlay>(true) : nullptr;
    if (!gp) {
        engine.log().Error(std::string(kGameRootTemplate) + ": the game root has no GamePlay");
        return false;
    }
    effect->scenes = {Ref<GameObject>(loadingRoot), Ref<GameObject>(made)};
    // An index into the list above: 0 is the loading screen, 1 the game root. Without a loading
    // screen slot 0 holds an empty ref, so the root keeps index 1 in both cases.
    effect->currentSceneId = loadingRoot ? 0 : 1;
    return true;
}

}  // namespace sh
