// The HUD's stock counters on the real start-up: what a tap on each does by stock, health, hands and
// battery, with a rewarded ad that is granted or that cannot be shown; the trailing health bar.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/LineWriter.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "player/FlashLight.h"
#include "player/PlayerWorld.h"
#include "services/BridgeController.h"
#include "services/FirebaseManager.h"
#include "ui/HealthUI.h"
#include "ui/ShakeUI.h"
#include "ui/StockCounters.h"

namespace sh::test {
namespace {

enum class Tap { Vitamin, Lockpick, FlashLight };
enum class Hands { Empty, Key };

// One row of the table below, filled by position: a new field anywhere but at the end shifts the
// values of the rows. Rows may stop early and take the defaults for the rest.
struct Case {
    const char* what;
    Tap tap;
    int stock;
    float health = 100;
    Hands hands = Hands::Empty;
    float battery = 0;
    bool lightOn = false;
    bool adShows = true;
    // Expected afterwards.
    int stockAfter = 0;
    // Defaults to full health, so a row where the player stays hurt has to give it.
    float healthAfter = 100;
    EPickable heldAfter = EPickable::Null;
    bool lightOnAfter = false;
    // True when the tap is refused and the counter shakes.
    bool shakes = false;
};

UserData& Wallet(PlayerWorld& w) {
    return *GameManager::instance(*w.game)->userData();
}

// The wallet only takes changes, so this adds the difference: from 3 to 1 it adds -2. Only the
// stock that belongs to the tapped counter is touched.
void SetStock(UserData& u, Tap tap, int n) {
    if (tap == Tap::Vitamin) u.AddVitamin(n - u.vitamin, false);
    if (tap == Tap::Lockpick) u.AddLockpick(n - u.lockpick, false);
    if (tap == Tap::FlashLight) u.AddFlashLight(n - u.flashLight, false);
}

TEST(HudCountersTest, ATapUsesOneItemOrOffersOneForARewardedAd) {
    // An ad adds one item to the stock but does not use it: the hurt player with no vitamin ends
    // with one bottle and still 40 health. A spare flashlight is spent only on an empty battery: 2
    // in stock and battery 0 leave 1 and a burning light, while 1 in stock with battery 20 stays 1
    // and just toggles the light.
    const Case cases[] = {
        {"vitamin heals a hurt player", Tap::Vitamin, 1, 40, Hands::Empty, 0, false, true, 0, 100},
        {"vitamin at full health keeps the bottle", Tap::Vitamin, 1, 100, Hands::Empty, 0, false, true, 1,
         100, EPickable::Null, false, true},
        {"no vitamin: the ad gives one", Tap::Vitamin, 0, 40, Hands::Empty, 0, false, true, 1, 40},
        {"no vitamin and no ad", Tap::Vitamin, 0, 40, Hands::Empty, 0, false, false, 0, 40, EPickable::Null,
         false, true},
        {"lockpick into empty hands", Tap::Lockpick, 1, 100, Hands::Empty, 0, false, true, 0, 100,
         EPickable::Lockpick},
        {"lockpick while holding a key", Tap::Lockpick, 1, 100, Hands::Key, 0, false, true, 1, 100,
         EPickable::Key, false, true},
        {"no lockpick: the ad gives one", Tap::Lockpick, 0, 100, Hands::Empty, 0, false, true, 1},
        {"spare flashlight, battery left: switches on", Tap::FlashLight, 1, 100, Hands::Empty, 20, false,
         true, 1, 100, EPickable::Null, true},
        {"spare flashlight, battery left: switches off", Tap::FlashLight, 1, 100, Hands::Empty, 20, true,
         true, 1, 100, EPickable::Null, false},
        {"spare flashlight, empty battery: a fresh one", Tap::FlashLight, 2, 100, Hands::Empty, 0, false,
         true, 1, 100, EPickable::Null, true},
        {"no spare, light on: switches off", Tap::FlashLight, 0, 100, Hands::Empty, 20, true, true, 0, 100,
         EPickable::Null, false},
        {"no spare, off with battery: switches on", Tap::FlashLight, 0, 100, Hands::Empty, 20, false, true, 0,
         100, EPickable::Null, true},
        {"no spare, no battery: the ad gives one", Tap::FlashLight, 0, 100, Hands::Empty, 0, false, true, 1,
         100, EPickable::Null, false},
        {"no spare, no battery, no ad", Tap::FlashLight, 0, 100, Hands::Empty, 0, false, false, 0, 100,
         EPickable::Null, false, true},
    };
    for (const Case& c : cases) {
        // A new world for each row, so no stock, damage or battery carries over.
        PlayerWorld w;
        Player& p = *w.player;
        UserData& wallet = Wallet(w);
        if (c.hands == Hands::Key) {
            ASSERT_TRUE(w.Pick(EPickable::Key)) << c.what;
        }
        SetStock(wallet, c.tap, c.stock);
        // The hit is the difference to the wanted health, 60 to get from 100 to 40. Rows with full
        // health skip it.
        if (c.health < p.currentHealth()) p.GetHit(p.currentHealth() - c.health, 1, EMonster::None);
        ASSERT_EQ(p.flashLight->battery(), 0) << c.what << ": a life starts with an empty light";
        p.flashLight->Charge(c.battery);
        // After the charge, so that there is battery when the light goes on.
        if (c.lightOn) p.TurnFlashLight(true, false);
        // With ads on but no rewarded ad ever loaded (the house ads were not started), none can be shown.
        if (!c.adShows) w.game.Find<BridgeController>()->ignoreAds = false;
        // Lets the counters take in the new stock and battery before the tap.
        w.game.Frames(1);

        StockCounter* counter = nullptr;
        if (c.tap == Tap::Vitamin) counter = w.game.Find<VitaminUI>();
        if (c.tap == Tap::Lockpick) counter = w.game.Find<LockpickUI>();
        if (c.tap == Tap::FlashLight) counter = w.game.Find<FlashLightUI>();
        ASSERT_NE(counter, nullptr) << c.what;
        // Fires the button's own event instead of calling the counter, so the wiring between the
        // two is tested as well.
        counter->gameObject().GetComponent<Button>()->onClick.Invoke();
        // Read at once, because the shake may be over after the half second that follows.
        const bool shaking = counter->gameObject().GetComponent<ShakeUI>()->shaking();
        w.Seconds(0.5f);

        EXPECT_EQ(wallet.GetItem(counter->kind()), c.stockAfter) << c.what;
        // The number the counter holds for itself must match the wallet, which the line before
        // checked.
        EXPECT_EQ(counter->current, c.stockAfter) << c.what << ": the counter follows the wallet";
        EXPECT_EQ(p.currentHealth(), c.healthAfter) << c.what;
        // Null with empty hands, which the comparison below turns into EPickable::Null.
        const PickableItem* held = p.currentHoldItem().get();
        EXPECT_EQ(held ? held->itemType : EPickable::Null, c.heldAfter) << c.what;
        EXPECT_EQ(p.flashLight->isOn(), c.lightOnAfter) << c.what;
        EXPECT_EQ(shaking, c.shakes) << c.what;
        // For vitamins and lockpicks the mark means an empty stock. The flashlight also has its
        // battery to go by, so it is left out here.
        if (c.tap != Tap::FlashLight) {
            EXPECT_EQ(counter->rewardObj->activeSelf(), c.stockAfter == 0) << c.what << ": the offer mark";
        }
        if (!c.adShows) {
            // Lines go to the file through a writer that may still be busy; reading before it is
            // done could miss the event.
            LineWriter::Of(*w.game)->WaitAll();
            // A missing file becomes empty text, so the search below fails with the row's name
            // instead of breaking off the test.
            const std::string log =
                Files::ReadAll(Files::Join(w.game.dataFolder(), FirebaseManager::kFileName)).value_or("");
            EXPECT_NE(log.find(R"("event":"ads_reward_fail")"), std::string::npos) << c.what;
        }
    }
}

// A fresh flashlight from the stock: the counter shows the seconds of light while it burns, then the
// spares left.
TEST(HudCountersTest, FlashlightCounterShowsTheBatteryWhileItBurnsThenTheSparesLeft) {
    PlayerWorld w;
    UserData& wallet = Wallet(w);
    SetStock(wallet, Tap::FlashLight, 2);
    ASSERT_EQ(w.player->flashLight->battery(), 0);
    w.game.Frames(1);
    FlashLightUI& ui = *w.game.Find<FlashLightUI>();
    // With the battery empty, the tap takes one of the two spares and lights it.
    ui._click();
    w.game.Frames(2);
    const float battery = w.player->flashLight->battery();
    ASSERT_GT(battery, 1);
    // While the light burns the counter shows the rounded seconds left. The colour differs from
    // white so that they are not taken for a number of spares.
    EXPECT_EQ(ui.amountText->text, std::to_string(static_cast<int>(std::lround(battery))));
    EXPECT_NE(ui.amountText->color, Color::White());
    EXPECT_FALSE(ui.rewardObj->activeSelf());

    // Burns out, at twenty times the speed.
    w.game->time().SetTimeScale(20);
    // At twenty times the speed a full battery lasts a twentieth of its time: one of 60 s would be
    // gone after 3 s.
    w.Seconds(w.player->flashLight->fullBatery() / 20);
    w.game->time().SetTimeScale(1);
    ASSERT_EQ(w.player->flashLight->battery(), 0);
    w.game.Frames(2);
    // One of the two spares was used, so one is left, shown in white again.
    EXPECT_EQ(ui.amountText->text, "1");
    EXPECT_EQ(ui.amountText->color, Color::White());
    EXPECT_FALSE(ui.rewardObj->activeSelf());
}

TEST(HudCountersTest, TrailingHealthBarFollowsAHitDownWithoutOvershooting) {
    PlayerWorld w;
    HealthUI& ui = *w.game.Find<HealthUI>();
    // From 100 to 40. The main bar must be there after one frame, while the trailing one is still
    // on its way.
    w.player->GetHit(60, 1, EMonster::Spider);
    w.game.Frames(1);
    EXPECT_FLOAT_EQ(ui.healthSlider->value(), 40);
    float last = ui.decreaseSlider->value();
    EXPECT_GT(last, 40);
    // Two seconds of frames. Each value is compared with the one before, so the bar may rest or
    // fall but not rise, and it must not drop below 40 even for a single frame.
    for (int f = 0; f < 120; ++f) {
        w.game.Frames(1);
        const float now = ui.decreaseSlider->value();
        EXPECT_LE(now, last);
        EXPECT_GE(now, 40);
        last = now;
    }
    // The bar has to arrive within the two seconds, not just move in the right direction.
    EXPECT_FLOAT_EQ(last, 40);
}

}  // namespace
}  // namespace sh::test
