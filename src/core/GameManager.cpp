#include "core/GameManager.h"

#include "core/SaveLoadSystem.h"
#include "platform/Camera.h"
#include "platform/Display.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace sh {

ScreenFit GameManager::FitScreen(int width, int height) {
    ScreenFit fit;
    fit.camRatio = 1.7777778f / (static_cast<float>(width) / static_cast<float>(height));
    fit.orthographicSize = fit.camRatio * 5.4f;
    // Exact integer arithmetic: the float product can land a hair below a whole number and lose a pixel.
    fit.resolutionWidth = static_cast<int>(static_cast<long long>(width) * 1080 / height);
    fit.resolutionHeight = 1080;
    return fit;
}

ScreenSize GameManager::ReadScreenSize() const {
    if (screenOverride) return *screenOverride;
    if (auto* display = engine().GetSystem<Display>(); display && display->ok())
        return {display->pixelWidth(), display->pixelHeight()};
    return {1920, 1080};
}

void GameManager::Awake() {
    // A copy brought by a later build of the level leaves the first one, its wallet and listeners alone.
    if (engine().scene().FindObjectsOfType<GameManager>().size() >= 2) {
        engine().scene().Destroy(&gameObject());
        return;
    }

    ScreenSize screen = ReadScreenSize();
    if (screen.width <= 0 || screen.height <= 0) {
        log().Error("GameManager: screen size " + std::to_string(screen.width) + "x" +
                    std::to_string(screen.height) + " is not usable; fitting for 1920x1080");
        screen = {1920, 1080};
    }
    requested = FitScreen(screen.width, screen.height);
    camRatioValue = requested.camRatio;

    Camera* main = nullptr;
    for (Camera* c : engine().scene().FindObjectsOfType<Camera>())
        if (c->isMain) {
            main = c;
            break;
        }
    if (main)
        main->orthographicSize = requested.orthographicSize;
    else
        log().Error("GameManager: the level has no main camera; the zoom is not set");

    engine().targetFrameRate = 60;
    LoadWallet();
}

void GameManager::LoadWallet() {
    Engine& e = engine();
    if (SaveLoadSystem::HasKey(e, UserData::kKey))
        userDataValue = SaveLoadSystem::LoadOrSetAside<UserData>(e, UserData::kKey);
    // A wallet that could not be read has been moved aside and logged; the player starts with a fresh one.
    // A fresh wallet is written by its first saving change.
    if (!userDataValue) userDataValue = std::make_shared<UserData>();
    userDataValue->Attach(&e);
}

}  // namespace sh
