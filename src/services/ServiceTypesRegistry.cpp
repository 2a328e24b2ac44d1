/*
 * Connects the service classes to the engine: it binds level-data keys to members, checks the
 * house card file and adds the engine-wide systems. The three functions share no state here; each
 * works only on the registry or engine it is given. Problems in the data are appended to the
 * caller's error list, so one pass can gather several of them.
 */
#include "services/ServiceHooks.h"

#include <nlohmann/json.hpp>
#include <set>

#include "platform/Files.h"
#include "platform/LineWriter.h"
#include "platform/TypeRegistry.h"
#include "services/AppsflyerManager.h"
#include "services/BridgeController.h"
#include "services/FirebaseManager.h"
#include "services/GAManager.h"
#include "services/GA_AOAController.h"
#include "services/GA_InterAdController.h"
#include "services/HouseAdProvider.h"
#include "services/HouseCards.h"
#include "services/MAXManager.h"
#include "services/MAX_BannerAds.h"
#include "services/MAX_InterAds.h"
#include "services/MAX_RewardAds.h"
#include "services/MobileNotificationManager.h"
#include "services/PreInterUI.h"

namespace sh {

void RegisterServiceTypes(TypeRegistry& types) {
    // Each string is the key that level data uses and each pointer is the member it fills. A
    // member can be renamed freely, but changing a string breaks the data already written with it.
    types.Register<BridgeController>("BridgeController")
        .Field("ignoreAds", &BridgeController::ignoreAds)
        .Field("preInterUI", &BridgeController::preInterUI)
        .Field("maxManager", &BridgeController::maxManager)
        .Field("_GAManager", &BridgeController::_GAManager);
    types.Register<MAXManager>("MAXManager")
        .Field("interAdsController", &MAXManager::interAdsController)
        .Field("rewardedAdsController", &MAXManager::rewardedAdsController)
        .Field("bannerAdsController", &MAXManager::bannerAdsController);
    types.Register<MAX_InterAds>("MAX_InterAds").Field("adUnitId", &MAX_InterAds::adUnitId);
    types.Register<MAX_RewardAds>("MAX_RewardAds").Field("adUnitId", &MAX_RewardAds::adUnitId);
    types.Register<MAX_BannerAds>("MAX_BannerAds").Field("bannerAdUnitId", &MAX_BannerAds::bannerAdUnitId);
    types.Register<GAManager>("GAManager").Field("interAdController", &GAManager::interAdController);
    types.Register<GA_InterAdController>("GA_InterAdController")
        .Field("adUnitId", &GA_InterAdController::adUnitId);
    types.Register<GA_AOAController>("GA_AOAController").Field("AD_UNIT_ID", &GA_AOAController::AD_UNIT_ID);
    types.Register<PreInterUI>("PreInterUI")
        .Field("duration", &PreInterUI::duration)
        .Field("overlay", &PreInterUI::overlay);
    types.Register<MobileNotificationManager>("MobileNotificationManager")
        .Field("notificationTitles", &MobileNotificationManager::notificationTitles)
        .Field("notificationMessages", &MobileNotificationManager::notificationMessages)
        .Field("iconType", &MobileNotificationManager::iconType)
        .Validate(
            [](const nlohmann::json& fields, const std::string& where, std::vector<std::string>& errors) {
                // A missing key, a value of another type and an empty array all give the same
                // error. The array test is needed besides empty(): a plain string such as "Hi" is
                // not empty to the JSON library and would pass as a list of titles.
                auto it = fields.find("notificationTitles");
                if (it == fields.end() || !it->is_array() || it->empty())
                    errors.push_back(where + ".notificationTitles: needs at least one reminder title");
            });
}

void CheckServiceData(Engine& engine, std::vector<std::string>& errors, std::vector<std::string>& details) {
    const std::string file = Files::Join(engine.resourceFolder(), HouseAdProvider::kCardsFile);
    // The art is checked against the baked atlas' index (the image is not needed for names); without one
    // (art not baked yet) only the file itself is checked.
    std::set<std::string> sprites;
    const std::string index = Files::Join(engine.assetFolder(), "atlas.json");
    if (auto text = Files::ReadAll(index)) {
        // The false argument turns off parse exceptions. Malformed text gives a discarded value,
        // for which is_object() is false, so a broken index adds no names and does not stop the
        // check.
        const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_object() && j.contains("sprites") && j["sprites"].is_array())
            for (const auto& s : j["sprites"])
                if (s.is_object() && s.contains("name") && s["name"].is_string())
                    sprites.insert(s["name"].get<std::string>());
    }
    // An index that is absent, malformed or without named sprites counts as no atlas. The function
    // `known` then stays empty, since a lookup in an empty set would reject every art name.
    const bool haveAtlas = !sprites.empty();
    std::function<bool(const std::string&)> known;
    // The lambda refers to the local set, so it is valid only until this function returns.
    if (haveAtlas) known = [&sprites](const std::string& art) { return sprites.count(art) > 0; };
    const auto cards = LoadHouseCards(file, errors, known);
    // Three loaded cards give "ads/cards.json: 3 house cards", with the note on unchecked art
    // added when there is no atlas. With no cards loaded there is no detail line.
    if (!cards.empty())
        details.push_back("ads/cards.json: " + std::to_string(cards.size()) + " house cards" +
                          (haveAtlas ? "" : " (art not checked: no atlas)"));
}

void AddServiceSystems(Engine& engine) {
    // Each system is looked up before it is added, so one that is already installed is kept and
    // not doubled.
    if (!engine.GetSystem<LineWriter>()) engine.AddSystem<LineWriter>(engine);
    if (!engine.GetSystem<FirebaseManager>()) engine.AddSystem<FirebaseManager>(engine);
    if (!engine.GetSystem<AppsflyerManager>()) engine.AddSystem<AppsflyerManager>(engine);
    // The test asks for any ad provider, not for the house class, so a different provider
    // installed before this call keeps the house one out.
    if (!AdProvider::Of(engine)) engine.AddSystem<HouseAdProvider>(engine);
}

}  // namespace sh
