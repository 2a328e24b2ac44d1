// The HUD and its panels by taps and keys with the house ads: free coins fly into the counter before they
// count, the daily gift is taken, a vitamin heals, an empty counter is refilled by a rewarded ad and the
// booster shop sells a lockpick. Then the HUD and its panels fit the screen at 16:9, 19.5:9 and 4:3.
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameManager.h"
#include "core/TimeManager.h"
#include "platform/CanvasGroup.h"
#include "platform/Renderer.h"
#include "platform/Text.h"
#include "platform/TextCache.h"
#include "player/PlayerHud.h"
#include "run/GamePlay.h"
#include "scenario/DeathScreenDriver.h"
#include "scenario/KeyDriver.h"
#include "ui/DailyGiftUI.h"
#include "ui/FreeCoinUI.h"
#include "ui/StockCounters.h"

namespace sh::test {
namespace {

// An element of the HUD by its path below the HUD's root.
GameObject& Find(GameHarness& game, const char* path) {
    Transform* t = game.Find<PlayerHud>()->transform().Find(path);
    if (!t) ADD_FAILURE() << path << " is missing";
    return t->gameObject();
}

TEST(HudScenarioTest, CoinsFlyInTheGiftIsTakenAVitaminHealsAnEmptyCounterRefillsByAnAd) {
    GameHarness game(1, true);
    ASSERT_EQ(game.startError(), "");
    KeyDriver drive{game};
    drive.Wait(1.5f);  // the house ads load
    UserData& wallet = *GameManager::instance(*game)->userData();
    DailyGiftUI& gift = *game.Find<DailyGiftUI>();
    ASSERT_TRUE(Shown(gift.panel.get())) << "the first day's gift waits on the home screen";
    Snap(game, "home_gift");

    // Free coins: a rewarded ad, then the coins burst out and fly to the home screen's coin counter.
    FreeCoinUI& free = *game.Find<FreeCoinUI>();
    TapOn(game, free.gameObject());
    ASSERT_TRUE(SitThroughAd(game, "free_coin_ad"));
    drive.Wait(0.3f);
    Snap(game, "coins_flying");
    EXPECT_LT(wallet.coin, 70) << "coins count only once they land";
    drive.Wait(3);
    EXPECT_EQ(wallet.coin, 70);
    CoinUI& homeCoins = *free.coinFlyTo->GetComponent<CoinUI>();
    EXPECT_EQ(homeCoins.amountText->text, "70");

    // The gift by its button; it fades away and does not come back today.
    TapOn(game, Find(game, "Home/DailyGift/Claim"));
    EXPECT_EQ(wallet.coin, 220);
    EXPECT_EQ(wallet.vitamin, 1);
    drive.Wait(2);
    EXPECT_FALSE(Shown(gift.panel.get()));
    EXPECT_TRUE(TimeManager::getDailyGiftToday(*game));

    // Play; a hit, then the vitamin by its key.
    drive.Press(SDL_SCANCODE_RETURN);
    drive.Wait(0.5f);
    Snap(game, "hud");
    Player& p = drive.player();
    p.GetHit(50, 1, EMonster::Spider);
    drive.Wait(1);
    drive.Press(SDL_SCANCODE_1);
    EXPECT_EQ(p.currentHealth(), p.def.maxHealth);
    EXPECT_EQ(wallet.vitamin, 0);
    VitaminUI& vitamins = *game.Find<VitaminUI>();
    EXPECT_TRUE(Shown(vitamins.rewardObj.get())) << "the empty counter offers an ad";

    // The empty counter by a tap: a rewarded ad refills it.
    TapOn(game, vitamins.gameObject());
    ASSERT_TRUE(SitThroughAd(game));
    EXPECT_EQ(wallet.vitamin, 1);
    EXPECT_EQ(vitamins.amountText->text, "1");
    EXPECT_FALSE(Shown(vitamins.rewardObj.get()));

    // The hide key fades the bars out and back.
    CanvasGroup& bars = *Find(game, "TopUI/Bars").GetComponent<CanvasGroup>();
    drive.Press(SDL_SCANCODE_H);
    EXPECT_EQ(bars.alpha, 0);
    drive.Press(SDL_SCANCODE_H);
    EXPECT_EQ(bars.alpha, 1);

    // The skip button takes the player into the second room, where the shop opens; a lockpick for coins.
    TapOn(game, Find(game, "TopUI/SkipRoom"));
    drive.Wait(1);
    GameObject& shop = Find(game, "Shop/Panel");
    ASSERT_TRUE(Shown(&shop)) << "the shop opens on entering the second room";
    Snap(game, "shop");
    TapOn(game, Find(game, "Shop/Panel/Entries/Lockpick"));
    EXPECT_EQ(wallet.lockpick, 1);
    EXPECT_EQ(wallet.coin, 160);
    drive.Press(SDL_SCANCODE_0);
    EXPECT_FALSE(Shown(&shop));
}

// Every shown picture and text of `root` lies inside the screen, clear of its edges, and every text fits
// its own box.
void ExpectFits(GameHarness& game, const GameObject& root, int w, int h, const std::string& what) {
    const float margin = 0.02f * static_cast<float>(h);
    Renderer& renderer = *game->GetSystem<Renderer>();
    for (Graphic* g : root.GetComponentsInChildren<Graphic>()) {
        if (!g->gameObject().activeInHierarchy()) continue;
        const RectTransform* rt = g->gameObject().GetComponent<RectTransform>();
        // The dim cover and other full-screen layers are meant to reach the edges.
        if (!rt || rt->anchorMin != rt->anchorMax) continue;
        const Rect r = rt->ScreenRect();
        const std::string name =
            what + ": " + g->gameObject().name + " of " + g->transform().parent()->gameObject().name;
        EXPECT_GE(r.x, margin) << name;
        EXPECT_GE(r.y, margin) << name;
        EXPECT_LE(r.x + r.width, w - margin) << name;
        EXPECT_LE(r.y + r.height, h - margin) << name;
        if (auto* t = dynamic_cast<Text*>(g); t && !t->text.empty()) {
            const float s = static_cast<float>(h) / 1080.f;
            TextRequest req;
            req.markup = t->text;
            req.base.size = static_cast<float>(t->fontSize) * s;
            req.base.bold = t->bold;
            int tw = 0, th = 0;
            renderer.texts().Measure(req, tw, th);
            EXPECT_LE(tw, r.width + 1) << name << " \"" << t->text << "\" is wider than its box";
            EXPECT_LE(th, r.height + 1) << name << " \"" << t->text << "\" is taller than its box";
        }
    }
}

TEST(HudScenarioTest, HudAndPanelsFitTheScreenAtEveryAspect) {
    struct Aspect {
        const char* name;
        int w, h;
    };
    const Aspect aspects[] = {{"16x9", 1280, 720}, {"19.5x9", 1560, 720}, {"4x3", 960, 720}};
    for (const Aspect& a : aspects) {
        GameHarness::Options o;
        o.width = a.w;
        o.height = a.h;
        GameHarness game(o);
        ASSERT_EQ(game.startError(), "");
        KeyDriver drive{game};
        drive.Wait(0.2f);
        ExpectFits(game, Find(game, "Home"), a.w, a.h, std::string(a.name) + " home");
        Snap(game, std::string("home_") + a.name);
        drive.Press(SDL_SCANCODE_RETURN);
        drive.Wait(0.5f);
        GamePlay::instance(*game)->OpenBoosterUI();
        drive.Wait(0.8f);
        ExpectFits(game, Find(game, "TopUI"), a.w, a.h, std::string(a.name) + " hud");
        ExpectFits(game, Find(game, "Shop"), a.w, a.h, std::string(a.name) + " shop");
        Snap(game, std::string("hud_shop_") + a.name);
    }
}

}  // namespace
}  // namespace sh::test
