#include "services/ServiceHooks.h"

#include "platform/LineWriter.h"
#include "platform/TypeRegistry.h"
#include "services/AppsflyerManager.h"
#include "services/BridgeController.h"
#include "services/FirebaseManager.h"
#include "services/GAManager.h"
#include "services/GA_AOAController.h"
#include "services/GA_InterAdController.h"
#include "services/HouseAdProvider.h"
#include "services/MAXManager.h"
#include "services/MAX_BannerAds.h"
#include "services/MAX_InterAds.h"
#include "services/MAX_RewardAds.h"
#include "services/MobileNotificationManager.h"
#include "services/PreInterUI.h"

namespace sh {

void RegisterServiceTypes(TypeRegistry& types) {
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
                auto it = fields.find("notificationTitles");
                if (it == fields.end() || !it->is_array() || it->empty())
                    errors.push_back(where + ".notificationTitles: needs at least one reminder title");
            });
}

void AddServiceSystems(Engine& engine) {
    if (!engine.GetSystem<LineWriter>()) engine.AddSystem<LineWriter>(engine);
    if (!engine.GetSystem<FirebaseManager>()) engine.AddSystem<FirebaseManager>(engine);
    if (!engine.GetSystem<AppsflyerManager>()) engine.AddSystem<AppsflyerManager>(engine);
    if (!AdProvider::Of(engine)) engine.AddSystem<HouseAdProvider>(engine);
}

}  // namespace sh
