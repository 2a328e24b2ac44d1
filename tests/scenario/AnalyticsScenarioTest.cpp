// A run played by input with the house ads on: a death, a revive by a rewarded card, a second death and a
// replay, tapping the cards as a player may. Every line the game writes to analytics.jsonl must be an event
// of the catalogue below with exactly its parameters in order, and the events this play reaches must all
// be there. A second game with every load failing reports the failures and its death screen goes on.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameCore.h"
#include "platform/Files.h"
#include "platform/LineWriter.h"
#include "scenario/DeathScreenDriver.h"
#include "scenario/KeyDriver.h"
#include "services/AppsflyerManager.h"
#include "services/FirebaseManager.h"
#include "support/GameHarness.h"

namespace sh::test {
namespace {

struct CatalogueEvent {
    const char* name;
    bool prefix;  // the name is followed by a room or monster name
    std::vector<std::string> params;
};

const std::vector<std::string> kRevenue = {"ad_platform", "ad_source", "ad_unit_name", "ad_format",
                                           "currency",    "country",   "value"};

const CatalogueEvent kCatalogue[] = {
    {"ads_inter_load", false, {}},
    {"ads_inter_fail", false, {"errormsg"}},
    {"ads_inter_show", false, {}},
    {"ads_inter_click", false, {}},
    {"ads_inter_show_backfill", false, {}},
    {"ads_reward_show", false, {"placement"}},
    {"ads_reward_fail", false, {"placement"}},
    {"ads_reward_click", false, {"placement"}},
    {"ads_reward_complete", false, {"placement"}},
    {"ad_impression", false, kRevenue},
    {"ad_impression_zem", false, kRevenue},
    {"player_die", false, {"causedby", "roomName"}},
    {"reachlevel_", true, {}},
    {"killedby_", true, {}},
    {"buy_booster", false, {"booster_name", "price"}},
};

const CatalogueEvent* InCatalogue(const std::string& event) {
    for (const auto& c : kCatalogue)
        if (c.prefix ? event.rfind(c.name, 0) == 0 && event.size() > std::string(c.name).size()
                     : event == c.name)
            return &c;
    return nullptr;
}

// Checks every line against the catalogue; returns the events seen (catalogue names), and the full names of
// the prefixed ones.
std::set<std::string> CheckAgainstTheCatalogue(const std::string& file, std::set<std::string>& fullNames) {
    std::set<std::string> seen;
    std::istringstream in(Files::ReadAll(file).value_or(""));
    int n = 0;
    for (std::string text; std::getline(in, text); ++n) {
        const auto line = nlohmann::ordered_json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object()) {
            ADD_FAILURE() << file << ":" << n + 1 << ": not a JSON object: " << text;
            continue;
        }
        EXPECT_TRUE(line.contains("time") && line["time"].is_number()) << text;
        if (line.contains("user_property")) {
            const std::string name = line["user_property"];
            EXPECT_TRUE(name == "retent_type" || name == "days_played") << text;
            EXPECT_TRUE(line["value"].is_string() &&
                        line["value"].get<std::string>().find_first_not_of("0123456789") == std::string::npos)
                << text;
            seen.insert(name);
            continue;
        }
        if (!line.contains("event") || !line["event"].is_string()) {
            ADD_FAILURE() << "neither an event nor a user property: " << text;
            continue;
        }
        const std::string event = line["event"];
        const CatalogueEvent* c = InCatalogue(event);
        if (!c) {
            ADD_FAILURE() << "not in the catalogue: " << text;
            continue;
        }
        std::vector<std::string> params;
        for (const auto& [key, value] : line["params"].items()) {
            params.push_back(key);
            EXPECT_TRUE(key == "value" ? value.is_number_float() : value.is_string())
                << key << " in " << text;
        }
        EXPECT_EQ(params, c->params) << text;
        seen.insert(c->name);
        if (c->prefix) fullNames.insert(event);
    }
    return seen;
}

// The attribution events: each names one of the seven and carries its one entry.
std::set<std::string> CheckAttribution(const std::string& file) {
    const std::map<std::string, std::string> entries = {
        {"af_inters_logicgame", "af_inters_logicgame"},
        {"af_inters_successfullyloaded", "af_inters_successfullyloaded"},
        {"af_inters_displayed", "af_inters_displayed"},
        {"af_rewarded_logicgame", "af_rewarded_logicgame"},
        {"af_rewarded_successfullyloaded", "af_rewarded_successfullyloaded"},
        {"af_rewarded_displayed", "af_rewarded_displayed"},
        {"af_level_achieved", "af_level"}};
    std::set<std::string> seen;
    std::istringstream in(Files::ReadAll(file).value_or(""));
    for (std::string text; std::getline(in, text);) {
        const auto line = nlohmann::json::parse(text, nullptr, false);
        const auto it = line.is_object() && line.contains("event") && line["event"].is_string()
                            ? entries.find(line["event"].get<std::string>())
                            : entries.end();
        if (it == entries.end()) {
            ADD_FAILURE() << "not an attribution event: " << text;
            continue;
        }
        const auto& values = line["values"];
        EXPECT_TRUE(values.is_object() && values.size() == 1 && values.contains(it->second)) << text;
        seen.insert(it->first);
    }
    return seen;
}

std::string AnalyticsOf(GameHarness& game) {
    LineWriter::Of(*game)->WaitAll();
    return Files::Join(game.dataFolder(), FirebaseManager::kFileName);
}

TEST(AnalyticsScenario, DeathReviveAndReplaySendTheCatalogueWithItsParameters) {
    GameHarness game(3, true);
    ASSERT_EQ(game.startError(), "");
    // The remote values of this start: interstitials with no interval, so that each death screen has one.
    std::ofstream(Files::Join(game.dataFolder(), "remote_config.json")) << R"({"inters_delay": 0})";
    KeyDriver drive{game};
    game.Frames(2);
    game.HoldKey(SDL_SCANCODE_RETURN, 1);
    game.HoldKey(SDL_SCANCODE_D, 30);
    const std::string room = drive.player().currentRoom()->gameObject().name;

    // First death: its interstitial (the art tapped), the notes, then the revive by a rewarded card.
    drive.player().GetHit(200, 1, EMonster::RoomMonster_Rush);
    PepsiUI& ui = *game.Find<PepsiUI>();
    ASSERT_TRUE(ui.isOpen());
    EXPECT_TRUE(SitThroughAd(game, {}, true)) << "the death screen shows an interstitial";
    drive.Wait(2.6f);
    for (int i = 0; i < 40 && !Shown(ui.btnsParent.get()); ++i) {
        drive.Press(SDL_SCANCODE_RETURN);
        drive.Wait(0.3f);
    }
    TapOn(game, *ui.reviveBtn);
    EXPECT_TRUE(SitThroughAd(game, {}, true)) << "a revive costs a rewarded ad";
    drive.Wait(3.5f);
    ASSERT_FALSE(ui.isOpen());

    // Second death, then a new run by replay (which asks for one more interstitial).
    DieAndReadNotes(game, EMonster::RoomMonster_Seek, "analytics");
    Transform* replay = ui.btnsParent->transform().Find("Replay");
    ASSERT_NE(replay, nullptr);
    TapOn(game, replay->gameObject());
    EXPECT_TRUE(SitThroughAd(game)) << "the replay shows an interstitial";
    drive.Wait(3.5f);

    std::set<std::string> names;
    const auto seen = CheckAgainstTheCatalogue(AnalyticsOf(game), names);
    for (const char* e : {"retent_type", "days_played", "ads_inter_load", "ads_inter_show", "ads_inter_click",
                          "ads_reward_show", "ads_reward_click", "ads_reward_complete", "ad_impression",
                          "ad_impression_zem", "player_die", "reachlevel_", "killedby_"})
        EXPECT_EQ(seen.count(e), 1u) << e << " was not sent";
    EXPECT_EQ(names.count("reachlevel_" + GameCore::RemoveCloneText(room)), 1u);
    EXPECT_EQ(names.count("killedby_RoomMonster_Rush"), 1u);
    EXPECT_EQ(names.count("killedby_RoomMonster_Seek"), 1u);

    const auto attributed = CheckAttribution(Files::Join(game.dataFolder(), AppsflyerManager::kFileName));
    for (const char* e : {"af_inters_successfullyloaded", "af_inters_displayed", "af_inters_logicgame",
                          "af_rewarded_successfullyloaded", "af_rewarded_displayed", "af_rewarded_logicgame",
                          "af_level_achieved"})
        EXPECT_EQ(attributed.count(e), 1u) << e << " was not sent";
}

TEST(AnalyticsScenario, FailingLoadsAreReportedAndTheDeathScreenStillGoesOn) {
    GameHarness game(3, true);
    ASSERT_EQ(game.startError(), "");
    HouseAdProvider::Of(*game)->fill = HouseAdProvider::Fill::Fail;  // as --ads fail
    std::ofstream(Files::Join(game.dataFolder(), "remote_config.json")) << R"({"inters_delay": 0})";
    game.Frames(2);
    game.HoldKey(SDL_SCANCODE_RETURN, 1);
    game.HoldKey(SDL_SCANCODE_D, 30);
    PepsiUI& ui = DieAndReadNotes(game, EMonster::RoomMonster_Rush, "analytics_fail");
    EXPECT_TRUE(Shown(ui.btnsParent.get())) << "no ad to show stops nothing";

    std::set<std::string> names;
    const auto seen = CheckAgainstTheCatalogue(AnalyticsOf(game), names);
    EXPECT_EQ(seen.count("ads_inter_fail"), 1u);
    EXPECT_EQ(seen.count("ads_inter_show"), 0u);
}

}  // namespace
}  // namespace sh::test
