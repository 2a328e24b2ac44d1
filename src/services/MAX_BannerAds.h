#pragma once
// The mediated banner at the bottom centre of the screen; shown and hidden on request, never twice.
#include <string>

#include "platform/Component.h"

namespace sh {

class MAX_BannerAds : public Component {
public:
    std::string bannerAdUnitId = "house_banner";  // a setting of the build
    bool IsShowing = false;

    void InitializeBannerAds();
    void ShowBanner();
    void HideBanner();
    void OnDestroy() override;
};

}  // namespace sh
