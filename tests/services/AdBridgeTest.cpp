// The ad bridge over the house provider: when interstitials are due, the interval and the pre-ad notice,
// back-off after failed loads, callbacks that run once, and the app-open rule.
#include <gtest/gtest.h>

#include "platform/KeyValueStore.h"
#include "services/AdCallbacks.h"
#include "services/AdWorld.h"
#include "services/GameConfig.h"

namespace sh::test {
namespace {

using Fill = HouseAdProvider::Fill;

TEST(AdBridge, RoomEntryInterstitialDueByRoomDeathsAndRemoteValues) {
    struct Case {
        int firstPlayLevel, level;  // remote values
        RoomEntry entry;
        bool due;
    };
    // RoomEntry: roomId, currentRoomId, isTrapRoom, hasTV, noInterAdPlease, deaths.
    const Case cases[] = {
        {6, 7, {6, 5, false, false, false, 0}, true},   // never died: from room 6
        {6, 7, {5, 4, false, false, false, 0}, false},  // below the first-play level
        {6, 7, {6, 5, false, false, false, 1}, false},  // died once: the later level applies
        {6, 7, {7, 6, false, false, false, 3}, true},
        {2, 3, {2, 1, false, false, false, 0}, true},  // lowered remotely
        {2, 3, {2, 1, false, false, false, 2}, false},
        {6, 7, {9, 8, true, false, false, 0}, false},    // trap room
        {6, 7, {9, 8, false, true, false, 0}, false},    // the room has a TV
        {6, 7, {9, 8, false, false, true, 0}, false},    // a chasing monster is about
        {6, 7, {8, 9, false, false, false, 0}, false},   // walking back
        {6, 7, {9, 9, false, false, false, 0}, false},   // the same room
        {6, 7, {9, -1, false, false, false, 0}, false},  // a restored run: no room to come from
    };
    AdWorld w;
    GameConfig config(w.engine());
    for (const Case& c : cases) {
        config.SetFirstPlayLevelShowInters(c.firstPlayLevel);
        config.SetLevelShowInters(c.level);
        EXPECT_EQ(w.bridge->RoomEntryInterDue(c.entry), c.due)
            << "room " << c.entry.roomId << " from " << c.entry.currentRoomId << " deaths " << c.entry.deaths
            << " remote " << c.firstPlayLevel << "/" << c.level;
    }
}

TEST(AdBridge, IntervalAndPreAdNoticePauseTheGame) {
    AdWorld w;
    int calls = 0;
    auto count = [&calls] { ++calls; };
    w.Seconds(1);
    ASSERT_TRUE(w.provider->IsReady(w.inter->adUnitId));
    // The first 39 s of game time show nothing, and such requests do not restart the interval.
    w.bridge->ShowInterAds(count, true);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(w.notice->showing());
    w.UntilGameTime(39.05);
    w.bridge->ShowInterAds(count, true);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(w.notice->showing());
    EXPECT_EQ(w.engine().time().timeScale(), 0);
    const double paused = w.engine().time().time();
    w.Seconds(0.9f);
    EXPECT_EQ(w.engine().time().time(), paused) << "game time stands still under the notice";
    w.Seconds(0.2f);
    // The card is up (the game paused under it) and the notice went with its display.
    EXPECT_EQ(w.provider->cardUnit(), w.inter->adUnitId);
    EXPECT_FALSE(w.notice->showing());
    EXPECT_TRUE(w.inter->IsShowing);
    w.provider->CloseCard();  // not closable before 3 s
    w.Seconds(0.1f);
    EXPECT_EQ(calls, 1);
    w.Seconds(3);
    w.provider->CloseCard();
    w.Seconds(0.1f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(w.engine().time().timeScale(), 1);
    EXPECT_FALSE(w.inter->IsShowing);
    // The interval counts again from the close.
    w.Seconds(5);
    w.bridge->ShowInterAds(count, true);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(w.notice->showing());
    const std::string events = w.Analytics();
    EXPECT_NE(events.find(R"("event":"ads_inter_show")"), std::string::npos) << events;
    EXPECT_NE(
        events.find(R"("event":"ad_impression","params":{"ad_platform":"house","ad_source":"house",)"
                    R"("ad_unit_name":"house_inter","ad_format":"INTER","currency":"USD","country":"US",)"
                    R"("value":0.0})"),
        std::string::npos)
        << events;
}

TEST(AdBridge, FailedLoadsBackOffUpTo64Seconds) {
    AdWorld w(Fill::Fail);
    // Loads fail half a second after they start; the retry waits 2^min(6, failures) s of game time.
    const struct {
        double at;
        int failures;
    } checks[] = {{0.4, 0},  {1.0, 1},  {2.8, 1},  {3.5, 2},   {7.2, 2},   {8.0, 3},  {15.8, 3},
                  {16.5, 4}, {33.0, 5}, {65.5, 6}, {129.0, 6}, {130.0, 7}, {194.5, 8}};
    for (const auto& c : checks) {
        w.UntilGameTime(c.at);
        EXPECT_EQ(w.inter->retryAttempt, c.failures) << "at " << c.at << " s";
        EXPECT_EQ(w.reward->retryAttempt, c.failures) << "at " << c.at << " s";
    }
    EXPECT_EQ(RetryDelay(20), 64);
    // Nothing to show: the interstitial's callback still runs once, a reward never.
    int interCalls = 0, rewardCalls = 0;
    w.bridge->ShowInterAds([&] { ++interCalls; }, true);
    w.bridge->ShowRewardedAds([&] { ++rewardCalls; });
    w.Seconds(2);
    EXPECT_EQ(interCalls, 1);
    EXPECT_EQ(rewardCalls, 0);
    EXPECT_FALSE(w.notice->showing());
    const std::string events = w.Analytics();
    EXPECT_NE(events.find(R"({"event":"ads_inter_fail","params":{"errormsg":"no house card to show"})"),
              std::string::npos)
        << events;
}

TEST(AdBridge, CallbacksRunOnceAndRewardsOnlyWhenGranted) {
    struct Case {
        const char* what;
        float watchSeconds;  // before closing the card
        bool plainSetting;   // the player wants no cards
        int expected;
    };
    const Case cases[] = {
        {"closed before the reward", 2, false, 0},
        {"watched to the reward", 5.5f, false, 1},
        {"no cards: granted at once", 0, true, 1},
    };
    for (const Case& c : cases) {
        AdWorld w;
        if (c.plainSetting) w.engine().prefs().SetInt(HouseAdProvider::kCardsSettingKey, 0);
        w.Seconds(1);
        int calls = 0;
        w.bridge->ShowRewardedAds([&calls] { ++calls; });
        w.Seconds(c.watchSeconds);
        w.provider->CloseCard();
        w.Seconds(3);
        EXPECT_EQ(calls, c.expected) << c.what;
        EXPECT_FALSE(w.reward->IsShowing) << c.what;
        EXPECT_TRUE(w.provider->cardUnit().empty()) << c.what;
        // A later rewarded ad that the player closes early must not pay the earlier request.
        w.bridge->ShowRewardedAds(nullptr);
        w.Seconds(1);
        w.provider->CloseCard();
        w.Seconds(1);
        EXPECT_EQ(calls, c.expected) << c.what;
    }

    // A second request while one is on screen keeps the first caller's callback: a second interstitial runs
    // its own at once, a second rewarded request gets nothing and the reward pays the first.
    {
        AdWorld w(Fill::Ok, [](Engine& e) { GameConfig(e).SetIntersDelay(0); });
        w.Seconds(1);
        int first = 0, second = 0;
        w.bridge->ShowInterAds([&first] { ++first; }, true);
        w.Seconds(0.5f);  // under the notice
        w.bridge->ShowInterAds([&second] { ++second; }, false);
        EXPECT_EQ(second, 1);
        w.Seconds(4.5f);
        w.provider->CloseCard();
        w.Seconds(1);
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 1);
        int revive = 0, item = 0;
        w.bridge->ShowRewardedAds([&revive] { ++revive; });
        w.Seconds(1);
        w.bridge->ShowRewardedAds([&item] { ++item; });
        w.Seconds(5);
        w.provider->CloseCard();
        w.Seconds(1);
        EXPECT_EQ(revive, 1);
        EXPECT_EQ(item, 0);
    }

    // Ads ignored: every reward is granted at once, no banner, interstitial callbacks at once.
    AdWorld ignored;
    ignored.bridge->ignoreAds = true;
    int granted = 0;
    ignored.bridge->ShowRewardedAds([&granted] { ++granted; });
    ignored.bridge->ShowInterAds([&granted] { ++granted; }, true);
    ignored.bridge->ShowBannerAds(true);
    ignored.Seconds(1);
    EXPECT_EQ(granted, 2);
    EXPECT_FALSE(ignored.provider->bannerShowing());
}

TEST(AdBridge, BackfillTakesOverWithoutNoticeAndRunsTheCallbackOnClose) {
    AdWorld w(Fill::Ok, [](Engine& e) { GameConfig(e).SetIntersDelay(0); });
    w.Seconds(1);
    int calls = 0;
    w.bridge->ShowInterAds([&calls] { ++calls; }, false);
    w.Seconds(3.5f);
    w.provider->CloseCard();
    w.Seconds(0.05f);
    ASSERT_EQ(calls, 1);
    // The mediated interstitial is reloading: the backfill shows, with no notice.
    ASSERT_FALSE(w.provider->IsReady(w.inter->adUnitId));
    w.bridge->ShowInterAds([&calls] { ++calls; }, true);
    EXPECT_FALSE(w.notice->showing());
    w.Seconds(0.1f);
    EXPECT_EQ(w.provider->cardUnit(), w.backfill->adUnitId);
    EXPECT_TRUE(w.backfill->IsShowing);
    w.Seconds(3.5f);
    w.provider->CloseCard();
    w.Seconds(0.1f);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(w.backfill->IsShowing);
    EXPECT_NE(w.Analytics().find(R"("event":"ads_inter_show_backfill")"), std::string::npos);
}

TEST(AdBridge, AppOpenOnlyFromTheSecondStartAndOnReturnToTheForeground) {
    {
        AdWorld first;
        first.Seconds(3);
        EXPECT_EQ(first.engine().prefs().GetInt(GA_AOAController::kOpenedCountKey), 1);
        EXPECT_TRUE(first.provider->cardUnit().empty()) << "the first start shows no app-open ad";
        first.engine().SetPaused(true);
        first.engine().SetPaused(false);
        first.Seconds(1);
        EXPECT_TRUE(first.provider->cardUnit().empty());
    }
    AdWorld second(Fill::Ok, [](Engine& e) { e.prefs().SetInt(GA_AOAController::kOpenedCountKey, 1); });
    second.Seconds(1);
    EXPECT_EQ(second.provider->cardUnit(), second.aoa->AD_UNIT_ID);
    EXPECT_TRUE(second.aoa->isShowingAd);
    second.Seconds(3.5f);
    second.provider->CloseCard();
    second.Seconds(1);
    EXPECT_FALSE(second.aoa->isShowingAd);
    second.engine().SetPaused(true);
    second.engine().SetPaused(false);
    second.Seconds(0.1f);
    EXPECT_EQ(second.provider->cardUnit(), second.aoa->AD_UNIT_ID) << "back in the foreground";
    second.Seconds(3.5f);
    second.provider->CloseCard();
    second.Seconds(1);
    // With the banner up, coming back shows nothing.
    second.bridge->ShowBannerAds(true);
    second.engine().SetPaused(true);
    second.engine().SetPaused(false);
    second.Seconds(0.1f);
    EXPECT_TRUE(second.provider->cardUnit().empty());
    EXPECT_TRUE(second.provider->bannerShowing());

    // Slow loads miss the 10 s window at start.
    AdWorld slow(Fill::Slow, [](Engine& e) { e.prefs().SetInt(GA_AOAController::kOpenedCountKey, 1); });
    slow.Seconds(13);
    EXPECT_TRUE(slow.provider->cardUnit().empty());
}

}  // namespace
}  // namespace sh::test
