/*
 * Gives an ad test one object with a live engine and direct pointers to the ad services in it. The
 * constructor registers the service systems, sets the provider's fill, runs the caller's setup,
 * then builds the object tree and links controllers to managers and managers to the bridge. After
 * that a test calls the bridge or a controller, advances frames and reads the logged events back
 * as text.
 */
#pragma once
// The services as the game root carries them (bridge, mediated controllers, backfill, app-open, pre-ad
// notice), built in code on a real headless engine with the house ad provider over a temporary data folder.
#include <string>

#include "services/ServiceHooks.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/LineWriter.h"
#include "platform/Scene.h"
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
#include "services/PreInterUI.h"
#include "support/TestEngine.h"

namespace sh::test {

struct AdWorld {
    // Declared first, so it is destroyed last. The pointers below are borrowed from this engine
    // and must not be deleted or kept beyond this struct.
    TestEngine t;
    HouseAdProvider* provider = nullptr;
    BridgeController* bridge = nullptr;
    MAXManager* max = nullptr;
    MAX_InterAds* inter = nullptr;
    MAX_RewardAds* reward = nullptr;
    MAX_BannerAds* banner = nullptr;
    GA_InterAdController* backfill = nullptr;
    GA_AOAController* aoa = nullptr;
    PreInterUI* notice = nullptr;

    // `prepare` runs on the engine before the services object is built (settings of an earlier start).
    template <class Prepare>
    explicit AdWorld(HouseAdProvider::Fill fill, Prepare prepare) {
        AddServiceSystems(*t);
        provider = HouseAdProvider::Of(*t);
        // Set before the setup hook and before any controller exists, so whatever they request
        // already meets the chosen fill.
        provider->fill = fill;
        prepare(*t);
        Scene& scene = t->scene();
        GameObject* root = scene.CreateGameObject("Services");
        GameObject* ads = scene.CreateGameObject("Ads", &root->transform());
        GameObject* ga = scene.CreateGameObject("Backfill", &root->transform());
        GameObject* pre = scene.CreateGameObject("PreInter", &root->transform());
        GameObject* overlay = scene.CreateGameObject("Overlay", &pre->transform());
        overlay->SetActive(false);
        max = ads->AddComponent<MAXManager>();
        inter = ads->AddComponent<MAX_InterAds>();
        reward = ads->AddComponent<MAX_RewardAds>();
        banner = ads->AddComponent<MAX_BannerAds>();
        max->interAdsController = inter;
        max->rewardedAdsController = reward;
        max->bannerAdsController = banner;
        auto* gam = ga->AddComponent<GAManager>();
        backfill = ga->AddComponent<GA_InterAdController>();
        gam->interAdController = backfill;
        aoa = ga->AddComponent<GA_AOAController>();
        notice = pre->AddComponent<PreInterUI>();
        notice->duration = 1;
        notice->overlay = overlay;
        // Added last, once the notice and both managers it is given exist.
        bridge = root->AddComponent<BridgeController>();
        bridge->preInterUI = notice;
        bridge->maxManager = max;
        bridge->_GAManager = gam;
    }
    explicit AdWorld(HouseAdProvider::Fill fill = HouseAdProvider::Fill::Ok)
        : AdWorld(fill, [](Engine&) {}) {}

    Engine& engine() { return *t; }
    // Counts 60 frames to the second; adding 0.5 rounds to the nearest frame, so 0.99 s (59.4
    // frames) runs 59.
    void Seconds(float s) { t.Frames(static_cast<int>(s * 60 + 0.5f)); }
    // Runs frames until the game time reaches `seconds`.
    void UntilGameTime(double seconds) {
        while (t->time().time() < seconds) t.Frames(1);
    }
    // Waits for the line writer before reading, so lines still queued are included; a file that
    // cannot be read gives an empty string.
    std::string Analytics() {
        LineWriter::Of(*t)->WaitAll();
        return Files::ReadAll(FirebaseManager::Of(*t)->path()).value_or("");
    }
};

}  // namespace sh::test
