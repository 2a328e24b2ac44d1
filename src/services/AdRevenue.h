#pragma once
// The revenue report of a paid impression, shared by the interstitial, rewarded and banner controllers.
#include <string>

namespace sh {

class Engine;
struct AdInfo;

// Short name of the mediation platform, reported with every impression.
inline constexpr const char* kAdPlatformName = "house";

// Sends "ad_impression" and then "ad_impression_zem" with the same seven parameters; nothing without `info`.
void SendAdRevenue(Engine& engine, const AdInfo* info);

}  // namespace sh
