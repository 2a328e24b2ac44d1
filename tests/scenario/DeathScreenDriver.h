#pragma once
// What a player does on the death screen and under a house ad card, by taps and keys: shared by the
// scenarios that die, revive and replay.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "scenario/KeyDriver.h"
#include "services/HouseAdProvider.h"
#include "support/GameHarness.h"
#include "ui/PepsiUI.h"

namespace sh::test {

inline bool Shown(const GameObject* o) {
    return o && o->activeInHierarchy();
}

// Taps the centre of a shown element, as a finger does.
inline void TapOn(GameHarness& game, const GameObject& o) {
    ASSERT_TRUE(Shown(&o)) << o.name << " is not shown";
    game.Tap(o.GetComponent<RectTransform>()->ScreenPosition());
}

// With STILLHOUSE_SCREENS_PNG set to a folder, the screens are written there to look at.
inline void Snap(GameHarness& game, const std::string& name) {
    if (const char* dir = std::getenv("STILLHOUSE_SCREENS_PNG")) {
        EXPECT_TRUE(game.Screenshot(std::string(dir) + "/" + name + ".png"));
    }
}

// Sits through a full-screen house ad, if one is up, and closes it by its close button once it may (a
// rewarded one after its reward); with `tapArt`, taps the card's art first, as a curious player does.
// True when there was one.
inline bool SitThroughAd(GameHarness& game, const std::string& snap = {}, bool tapArt = false) {
    HouseAdProvider* house = HouseAdProvider::Of(*game);
    KeyDriver drive{game};
    for (int i = 0; i < 60 && house->cardUnit().empty(); ++i) drive.Wait(0.05f);
    if (house->cardUnit().empty()) return false;
    if (tapArt)
        if (GameObject* card = game->scene().Find("HouseAdCard"))
            if (Transform* art = card->transform().Find("Panel/Art"))
                game.Tap(art->gameObject().GetComponent<RectTransform>()->ScreenPosition());
    drive.Wait(5.2f);
    if (!snap.empty()) Snap(game, snap);
    GameObject* card = game->scene().Find("HouseAdCard");
    Transform* close = card ? card->transform().Find("Panel/Close") : nullptr;
    if (!close) {
        ADD_FAILURE() << "the ad card has no close button";
        return true;
    }
    game.Tap(close->gameObject().GetComponent<RectTransform>()->ScreenPosition());
    drive.Wait(0.2f);
    EXPECT_TRUE(house->cardUnit().empty()) << "the close button closed the card";
    return true;
}

// Dies as a monster's killing blow kills, then presses through the notes by key until the buttons show.
inline PepsiUI& DieAndReadNotes(GameHarness& game, EMonster killer, const std::string& snap) {
    KeyDriver drive{game};
    drive.player().GetHit(200, 1, killer);
    PepsiUI& ui = *game.Find<PepsiUI>();
    EXPECT_TRUE(ui.isOpen());
    SitThroughAd(game);  // the death's interstitial, when one is due
    drive.Wait(2.6f);
    Snap(game, snap + "_note");
    for (int i = 0; i < 40 && !Shown(ui.btnsParent.get()); ++i) {
        drive.Press(SDL_SCANCODE_RETURN);
        drive.Wait(0.3f);
    }
    EXPECT_TRUE(Shown(ui.btnsParent.get()));
    Snap(game, snap + "_buttons");
    return ui;
}

}  // namespace sh::test
