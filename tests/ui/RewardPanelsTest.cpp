// The home screen's daily gift over several starts of the game by an injected clock, the free coins' flight
// and the booster shop's entries, on the real start-up and the shipped panels.
#include <gtest/gtest.h>

#include <ctime>

#include "core/GameManager.h"
#include "core/TimeManager.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/LineWriter.h"
#include "run/GamePlay.h"
#include "services/BridgeController.h"
#include "services/FirebaseManager.h"
#include "support/GameHarness.h"
#include "ui/BuyBoosterUI.h"
#include "ui/DailyGiftUI.h"
#include "ui/FlyCoin.h"
#include "ui/FreeCoinUI.h"

namespace sh::test {
namespace {

// The day counts from 0 at the first of January 2023. The month stays January and mktime carries
// the surplus over, so day 31 becomes the first of February. A tm_isdst of -1 lets mktime work out
// daylight saving, which keeps the hour as local wall-clock time.
std::chrono::system_clock::time_point LocalTime(int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = 2023 - 1900;
    t.tm_mday = 1 + day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

// Looked up on each call, so that after a Restart it reads the wallet of the game now running.
UserData& Wallet(GameHarness& game) {
    return *GameManager::instance(*game)->userData();
}

// Waits for the queued lines to be written before reading the file; a file that does not exist
// reads as an empty log.
std::string Analytics(GameHarness& game) {
    LineWriter::Of(*game)->WaitAll();
    return Files::ReadAll(Files::Join(game.dataFolder(), FirebaseManager::kFileName)).value_or("");
}

// Gift days advance with days on which the game is played, not with the calendar: the jump from
// 901 to 907 still gives day three. The coins add up as 150, then 375 more for 525, then 550 more
// for 1075.
TEST(RewardPanelsTest, DailyGiftIsTakenOncePerPlayDayAcrossMidnight) {
    struct Start {
        const char* what;
        int day, hour, minute;
        bool shown;
        int highlighted;  // the gift day lit up, 1-based; 0 for none
        int coinsAfterClaim;
    };
    // Each start claims what it is offered; the wallet carries over.
    const Start starts[] = {
        {"first day, just before midnight", 900, 23, 58, true, 1, 150},
        {"the same day again", 900, 23, 59, false, 0, 150},
        {"just after midnight: day two", 901, 0, 1, true, 2, 525},
        {"a gap of days: day three", 907, 12, 0, true, 3, 1075},
        {"the fourth day of play has no gift", 908, 9, 0, false, 0, 1075},
    };
    GameHarness game(1);
    bool first = true;
    for (const Start& s : starts) {
        // The constructor already made the first start; each later one restarts on the same saved
        // data.
        if (!first) game.Restart();
        first = false;
        ASSERT_EQ(game.startError(), "");
        // Set before any frame runs, so the panel decides what to offer by this start's time.
        game->clock = [s] { return LocalTime(s.day, s.hour, s.minute); };
        game.Frames(3);
        DailyGiftUI& gift = *game.Find<DailyGiftUI>();
        ASSERT_TRUE(gift.panel);
        EXPECT_EQ(gift.panel->activeSelf(), s.shown) << s.what;
        for (int i = 0; i < 3; ++i) {
            // The loop counts from 0 and the gift days from 1: on day two, index 1 is lit and
            // index 0 is marked as claimed.
            EXPECT_EQ(gift.selectObjs[i]->activeSelf(), s.shown && s.highlighted == i + 1) << s.what;
            if (s.shown) {
                EXPECT_EQ(gift.claimedObjs[i]->activeSelf(), i + 1 < s.highlighted) << s.what;
            }
        }
        // Also pressed when nothing is offered, where it must pay nothing: the second start stays
        // at 150.
        gift._claimGiftToday();
        gift._claimGiftToday();  // a second press while it fades pays nothing more
        game.Frames(120);
        EXPECT_EQ(Wallet(game).coin, s.coinsAfterClaim) << s.what;
        EXPECT_FALSE(gift.panel->activeSelf()) << s.what;
        // Where a gift was offered, today must now be marked as taken; the other starts pass
        // whatever the flag says.
        EXPECT_TRUE(TimeManager::getDailyGiftToday(*game) || !s.shown) << s.what;
    }
    // Gifts of days one to three together, besides the coins: two vitamins, two flashlights and two
    // lockpicks on top of the new wallet's spare flashlight.
    EXPECT_EQ(Wallet(game).vitamin, 2);
    EXPECT_EQ(Wallet(game).flashLight, 3);
    EXPECT_EQ(Wallet(game).lockpick, 2);
}

TEST(RewardPanelsTest, FreeCoinsFlyIntoTheCounterBeforeTheyArePaidAndSaved) {
    GameHarness game(1);
    ASSERT_EQ(game.startError(), "");
    game.Frames(3);
    FreeCoinUI& free = *game.Find<FreeCoinUI>();
    free._click();  // ads are off in the harness: the reward comes at once
    game.Frames(1);
    EXPECT_EQ(Wallet(game).coin, 0) << "the coins are still in the air";
    int flying = 0;
    // Slots in the list may be null, and coins that are not in flight do not count.
    for (const auto& c : GamePlay::instance(*game)->flyCoins())
        if (c && c->isFlying) ++flying;
    EXPECT_EQ(flying, 14);
    // Long enough for every coin to land: 14 coins bring 70, which averages 5 each.
    game.Frames(240);
    EXPECT_EQ(Wallet(game).coin, 70);
    game.Restart();
    // The test never saves by itself, so the amount can only come from what the landing coins
    // stored.
    EXPECT_EQ(Wallet(game).coin, 70) << "the last coin saved the wallet";
}

TEST(RewardPanelsTest, BoosterShopSellsForCoinsOrAnAdAndReportsOnlyWhatWasBought) {
    struct Case {
        const char* what;
        EPickable kind;
        int price, coins;
        bool adShows;
        int coinsAfter, itemsAfter;
        const char* event;  // expected in the analytics, or null for no "buy_booster"
    };
    // The second case is one coin short of its price. A price of 0 means the booster is paid for
    // with an ad, so the 5 coins stay untouched.
    const Case cases[] = {
        {"lockpick for coins", EPickable::Lockpick, 60, 100, true, 40, 1,
         R"({"event":"buy_booster","params":{"booster_name":"Lockpick","price":"60"})"},
        {"too few coins", EPickable::Flash_Light, 80, 79, true, 79, 0, nullptr},
        {"free vitamin for an ad", EPickable::Vitamin_Bottle, 0, 5, true, 5, 1,
         R"({"event":"buy_booster","params":{"booster_name":"Vitamin_Bottle","price":"0"})"},
        {"free vitamin with no ad", EPickable::Vitamin_Bottle, 0, 5, false, 5, 0, nullptr},
    };
    for (const Case& c : cases) {
        // A new game for each case keeps the wallet and the analytics log of one from leaking into
        // the next.
        GameHarness game(1);
        ASSERT_EQ(game.startError(), "");
        game.Frames(2);
        BuyBoosterUI* entry = nullptr;
        GamePlay::instance(*game)->OpenBoosterUI();
        game.Frames(1);
        for (BuyBoosterUI* b : game->scene().FindObjectsOfType<BuyBoosterUI>())
            if (b->boosterType == c.kind) entry = b;
        ASSERT_NE(entry, nullptr) << c.what;
        // Replaces the shipped price, so the expected sums do not depend on the game's data.
        entry->price = c.price;
        UserData& w = Wallet(game);
        // Adds the difference to what the wallet holds, which leaves exactly the case's amount.
        w.AddCoin(c.coins - w.coin, false);
        // Compared as a difference, because a new wallet already holds a spare flashlight.
        const int before = w.GetItem(c.kind);
        // With ads no longer ignored, the reward is not granted at once, and the entry has to cope
        // with an ad that does not come.
        if (!c.adShows) game.Find<BridgeController>()->ignoreAds = false;
        entry->_buy();
        game.Frames(2);
        EXPECT_EQ(w.coin, c.coinsAfter) << c.what;
        EXPECT_EQ(w.GetItem(c.kind) - before, c.itemsAfter) << c.what;
        const std::string log = Analytics(game);
        if (c.event) {
            // The expected text stops after the closing brace of params, so further fields may
            // follow in the logged line.
            EXPECT_NE(log.find(c.event), std::string::npos) << c.what << "\n" << log;
        } else {
            EXPECT_EQ(log.find("buy_booster"), std::string::npos) << c.what;
        }
        // The failed ad must leave its own trace, naming the booster as its placement, even though
        // no purchase is reported.
        if (!c.adShows) {
            const char* fail =
                R"({"event":"ads_reward_fail","params":{"placement":"booster_Vitamin_Bottle"})";
            EXPECT_NE(log.find(fail), std::string::npos) << c.what << "\n" << log;
        }
    }
}

}  // namespace
}  // namespace sh::test
