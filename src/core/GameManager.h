#pragma once
// The first manager of the game, alive for the whole process: fixes the resolution, the frame rate and the
// camera's zoom, owns the wallet and the four item-change events the HUD counters listen to.
#include <memory>
#include <optional>

#include "core/Singleton.h"
#include "core/UserData.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace sh {

// Camera zoom and resolution request for a screen of a given pixel size.
struct ScreenFit {
    // 16:9 divided by the screen's aspect: the visible world width stays 19.2 units on every screen.
    float camRatio = 1;
    float orthographicSize = 5.4f;  // half the visible height, world units
    int resolutionWidth = 1920, resolutionHeight = 1080;
};

struct ScreenSize {
    int width = 0, height = 0;  // pixels
};

class GameManager : public Singleton<GameManager> {
public:
    // `screen` stands in for the Display's size where there is no Display (tests, tools).
    explicit GameManager(std::optional<ScreenSize> screen = std::nullopt) : screenOverride(screen) {}

    // Width and height in pixels, both above 0.
    static ScreenFit FitScreen(int width, int height);

    // Level data: the scene-change effect and the rate-the-game prompt.
    Ref<Component> changeSceneEffect;
    Ref<Component> rateGame;

    // Never null once Awake has run.
    const std::shared_ptr<UserData>& userData() const { return userDataValue; }
    float camRatio() const { return camRatioValue; }
    // The resolution asked of the platform (exclusive full screen, default refresh rate).
    int requestedWidth() const { return requested.resolutionWidth; }
    int requestedHeight() const { return requested.resolutionHeight; }

    // (changed, current): the signed amount just added and the new total.
    Event<int, int> onCoinChanged;
    Event<int, int> onVitaminChanged;
    Event<int, int> onLockpickChanged;
    Event<int, int> onFlashlightChanged;

    void Awake() override;

private:
    ScreenSize ReadScreenSize() const;
    void LoadWallet();

    std::optional<ScreenSize> screenOverride;
    std::shared_ptr<UserData> userDataValue;
    float camRatioValue = 1;
    ScreenFit requested;
};

}  // namespace sh
