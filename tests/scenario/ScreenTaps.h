#pragma once
// A finger on the screens of a GameHarness game: taps on shown elements, sitting through house ads, and
// pictures of the screens to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "scenario/KeyDriver.h"
#include "services/HouseAdProvider.h"
#include "support/GameHarness.h"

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
// rewarded one after its reward). True when there was one.
inline bool SitThroughAd(GameHarness& game, const std::string& snap = {}) {
    HouseAdProvider* house = HouseAdProvider::Of(*game);
    KeyDriver drive{game};
    for (int i = 0; i < 60 && house->cardUnit().empty(); ++i) drive.Wait(0.05f);
    if (house->cardUnit().empty()) return false;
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

}  // namespace sh::test
