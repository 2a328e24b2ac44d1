#pragma once
// The whole game, headless, with the run started by the play button: the player stands in room 0 with
// input released. Helpers clone items the way rooms hold them.
#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "player/FlashLight.h"
#include "player/Player.h"
#include "player/StateMachine.h"
#include "rooms/PickableItem.h"
#include "run/GamePlay.h"
#include "support/GameHarness.h"

namespace sh::test {

struct PlayerWorld {
    GameHarness game;
    GamePlay* gp = nullptr;
    Player* player = nullptr;

    PlayerWorld() {
        EXPECT_EQ(game.startError(), "");
        game.Frames(2);
        gp = GamePlay::instance(*game);
        player = gp ? gp->player.get() : nullptr;
        // The play button sits 200 reference pixels below the centre; the harness screen is half size.
        game.Tap({480, 370});
        game.Frames(GameHarness::kPlayReleaseFrames);  // the button's release plays first
        game.Frames(2);
    }
    void Seconds(float s) { game.Frames(static_cast<int>(s * 60 + 0.5f)); }
    // The flashlight with `seconds` of battery, switched on.
    FlashLight& LightOn(float seconds) {
        FlashLight& fl = *player->flashLight;
        fl.Charge(seconds);
        player->TurnFlashLight(true, false);
        return fl;
    }
    // A pickable of `kind` lying at the player's feet.
    PickableItem* Item(EPickable kind) {
        GameObject* go = gp->GetPickableItem(kind);
        if (!go) return nullptr;
        Vector2 p = player->position();
        go->transform().SetPosition({p.x + 0.5f, p.y, 0});
        return go->GetComponent<PickableItem>();
    }
    // Picks `kind` and waits for its flight to end.
    bool Pick(EPickable kind, int fixedCoin = 0) {
        PickableItem* it = Item(kind);
        if (!it) return false;
        const bool taken = player->PickItem(*it, fixedCoin);
        Seconds(0.4f);
        return taken;
    }
};

}  // namespace sh::test
