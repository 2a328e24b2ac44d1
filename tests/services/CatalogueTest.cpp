// The real start-up with the shipped data and the house ads: the requests the death screen and the room walk
// make (an interstitial through the notice, the backfill, a rewarded revive, the banner) and a death land in
// analytics.jsonl and attribution.jsonl with their parameters.
#include <gtest/gtest.h>

#include "core/GameCore.h"
#include "platform/Files.h"
#include "platform/LineWriter.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "run/GamePlay.h"
#include "services/AppsflyerManager.h"
#include "services/FirebaseManager.h"
#include "services/GameConfig.h"
#include "services/HouseAdProvider.h"
#include "support/GameHarness.h"

namespace sh::test {
namespace {

// One session plays through every ad kind and a death, and both files are read only at the end.
// The counters check the callbacks on the way, the files check what was logged.
TEST(Catalogue, AdAndDeathEventsReachTheFilesWithTheirParameters) {
    // The second argument keeps ads on; without it the harness sets ignoreAds on every bridge.
    GameHarness game(1, true);
    ASSERT_EQ(game.startError(), "");
    // Zero replaces the default delay of 39, so the second interstitial can follow the first
    // within seconds.
    GameConfig(*game).SetIntersDelay(0);
    game.Frames(60);
    BridgeController* bridge = game.Find<BridgeController>();
    HouseAdProvider* house = HouseAdProvider::Of(*game);
    ASSERT_TRUE(bridge && house);
    // The callbacks below capture these by reference, so each request is played out within this
    // test.
    int after = 0, revived = 0;

    bridge->ShowInterAds([&after] { ++after; }, true);  // the death screen opening
    // At 60 frames a second this is 1.5 s, time for the notice to pass and the card to be up
    // before the click.
    game.Frames(90);
    house->ClickCard();
    game.Frames(200);
    house->CloseCard();
    game.Frames(2);
    bridge->ShowInterAds([&after] { ++after; }, true);  // replay, while the mediated one reloads
    game.Frames(200);
    house->CloseCard();
    game.Frames(2);
    // One call for each of the two requests; a lost callback would leave 1.
    EXPECT_EQ(after, 2);

    bridge->ShowRewardedAds([&revived] { ++revived; });  // revive
    game.Frames(30);
    house->ClickCard();
    // The rewarded card stays up for about 5.3 s more after the click before it is closed.
    game.Frames(320);
    house->CloseCard();
    game.Frames(2);
    EXPECT_EQ(revived, 1);
    bridge->ShowBannerAds(true);
    game.Frames(2);

    Player* player = game.Find<Player>();
    ASSERT_NE(player, nullptr);
    player->Ded(EMonster::RoomMonster_Rush);
    // The death screen asks for an interstitial; the death's later events wait under it (game time stops).
    game.Frames(280);
    // Closing the card lets game time run again, so the death's remaining events can be logged in
    // the frames that follow.
    house->CloseCard();
    game.Frames(280);
    LineWriter::Of(*game)->WaitAll();

    // A missing file becomes empty text, so the test fails on the searches below instead of on the
    // read.
    const std::string analytics =
        Files::ReadAll(Files::Join(game.dataFolder(), FirebaseManager::kFileName)).value_or("");
    // The name is used as it stands for roomName, while the reachlevel_ event expects it after
    // RemoveCloneText.
    const std::string room = player->currentRoom()->gameObject().name;
    const std::string impression = R"("ad_platform":"house","ad_source":"house",)";
    // No entry closes its outer object, so fields that follow, such as a time, are not compared.
    // The impression entries also leave params open, which allows more parameters after
    // ad_unit_name. Key order does matter, as these are plain substrings.
    const std::string expected[] = {
        R"({"user_property":"retent_type","value":"0")",
        R"({"user_property":"days_played","value":"1")",
        R"({"event":"ads_inter_load","params":{})",
        R"({"event":"ads_inter_show","params":{})",
        R"({"event":"ads_inter_click","params":{})",
        R"({"event":"ads_inter_show_backfill","params":{})",
        R"({"event":"ads_reward_show","params":{"placement":""})",
        R"({"event":"ads_reward_click","params":{"placement":""})",
        R"({"event":"ads_reward_complete","params":{"placement":""})",
        R"({"event":"ad_impression","params":{)" + impression + R"("ad_unit_name":"house_inter")",
        R"({"event":"ad_impression_zem","params":{)" + impression + R"("ad_unit_name":"house_inter")",
        R"({"event":"ad_impression","params":{)" + impression + R"("ad_unit_name":"house_reward")",
        R"({"event":"ad_impression","params":{)" + impression + R"("ad_unit_name":"house_banner")",
        R"({"event":"player_die","params":{"causedby":"RoomMonster_Rush","roomName":")" + room + "\"}",
        R"({"event":"reachlevel_)" + GameCore::RemoveCloneText(room) + R"(","params":{})",
        R"({"event":"killedby_RoomMonster_Rush","params":{})",
    };
    // Finding a line proves it is there, not how often or in what order; a failure prints the
    // whole file.
    for (const auto& e : expected) EXPECT_NE(analytics.find(e), std::string::npos) << e << "\n" << analytics;

    const std::string attribution =
        Files::ReadAll(Files::Join(game.dataFolder(), AppsflyerManager::kFileName)).value_or("");
    // Entries that end after the event name check only that the event was written; the first and
    // last also fix its values.
    for (const char* e :
         {R"({"event":"af_inters_successfullyloaded","values":{"af_inters_successfullyloaded":""})",
          R"({"event":"af_inters_displayed")", R"({"event":"af_inters_logicgame")",
          R"({"event":"af_rewarded_successfullyloaded")", R"({"event":"af_rewarded_displayed")",
          R"({"event":"af_rewarded_logicgame")", R"({"event":"af_level_achieved","values":{"af_level":"0"})"})
        EXPECT_NE(attribution.find(e), std::string::npos) << e << "\n" << attribution;
}

}  // namespace
}  // namespace sh::test
