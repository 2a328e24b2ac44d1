#include <gtest/gtest.h>

#include "PlayerWorld.h"
#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "player/FlashLight.h"
#include "player/PlayerHud.h"
#include "services/BridgeController.h"

namespace sh::test {
namespace {

TEST(PlayerHudTest, AnEmptyFlashlightButtonShowsItselfEmptyAndShakesWhenPressed) {
    PlayerWorld w;
    // No spare flashlight in the wallet and no ad to watch: an empty battery stays empty.
    GameManager::instance(*w.game)->userData()->AddFlashLight(-1, false);
    w.game.Find<BridgeController>()->ignoreAds = false;
    PlayerHud& hud = *w.game.Find<PlayerHud>();
    Image& button = *hud.flashLightBtn->gameObject().GetComponent<Image>();
    RectTransform& rt = *hud.flashLightBtn->gameObject().GetComponent<RectTransform>();
    const Vector2 home = rt.anchoredPosition();
    w.game.Frames(1);
    EXPECT_TRUE(hud.flashLightEmpty());
    EXPECT_EQ(button.color, hud.def.emptyTint);
    EXPECT_EQ(hud.batteryBar->fillAmount, 0);

    w.game.KeyDown(SDL_SCANCODE_F);
    w.game.Frames(1);
    w.game.KeyUp(SDL_SCANCODE_F);
    w.game.Frames(1);
    EXPECT_FALSE(w.player->flashLight->isOn());
    EXPECT_NE(rt.anchoredPosition(), home) << "the press shakes the button";
    w.Seconds(1);
    EXPECT_EQ(rt.anchoredPosition(), home);

    // With battery the same key lights it and the button looks usable again.
    w.player->flashLight->Charge(45);
    w.game.HoldKey(SDL_SCANCODE_F, 1);
    EXPECT_TRUE(w.player->flashLight->isOn());
    EXPECT_FALSE(hud.flashLightEmpty());
    EXPECT_NE(button.color, hud.def.emptyTint);
    EXPECT_NEAR(hud.batteryBar->fillAmount, 0.5f, 0.02f);
}

}  // namespace
}  // namespace sh::test
