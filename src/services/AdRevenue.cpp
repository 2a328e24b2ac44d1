/*
 * Turns one paid impression into two analytics events that share a single parameter list, and does
 * nothing when there is no analytics service.
 */
#include "services/AdRevenue.h"

#include "services/AdProvider.h"
#include "services/FirebaseManager.h"

namespace sh {

void SendAdRevenue(Engine& engine, const AdInfo* info) {
    if (!info) return;
    FirebaseManager* fb = FirebaseManager::Of(engine);
    if (!fb) return;
    AdProvider* provider = AdProvider::Of(engine);
    // Revenue stays a double so that it is logged as a number, while the other values are text.
    // Without a provider the country is empty and the report still goes out.
    const FirebaseManager::Params params{{"ad_platform", std::string(kAdPlatformName)},
                                         {"ad_source", info->networkName},
                                         {"ad_unit_name", info->adUnitId},
                                         {"ad_format", info->adFormat},
                                         {"currency", std::string("USD")},
                                         {"country", provider ? provider->countryCode() : std::string()},
                                         {"value", info->revenue}};
    fb->LogEvent("ad_impression", params);
    fb->LogEvent("ad_impression_zem", params);
}

}  // namespace sh
