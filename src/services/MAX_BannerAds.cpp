/*
 * Puts one banner ad unit up and down through the ad provider and forwards its paid events as
 * revenue. The showing flag filters repeated requests, so the provider hears only of changes.
 */
#include "services/MAX_BannerAds.h"

#include "platform/Log.h"
#include "platform/Ref.h"
#include "services/AdProvider.h"
#include "services/AdRevenue.h"

namespace sh {

void MAX_BannerAds::InitializeBannerAds() {
    AdProvider* provider = AdProvider::Of(engine());
    if (!provider) return;
    // The provider keeps the handler, so it holds a reference that is tested before use instead of
    // a bare `this`.
    Ref<MAX_BannerAds> self(this);
    AdEvents e;
    e.paid = [self](const AdInfo& i) {
        if (self) SendAdRevenue(self->engine(), &i);
    };
    provider->Subscribe(bannerAdUnitId, AdFormat::Banner, std::move(e));
    log().Info("load banner ad");
}

void MAX_BannerAds::OnDestroy() {
    if (AdProvider* provider = AdProvider::Of(engine())) provider->Unsubscribe(bannerAdUnitId);
}

void MAX_BannerAds::ShowBanner() {
    if (IsShowing) return;
    // The flag records what was asked for and is set even when no provider is found.
    IsShowing = true;
    if (AdProvider* provider = AdProvider::Of(engine())) provider->Show(bannerAdUnitId);
}

void MAX_BannerAds::HideBanner() {
    if (!IsShowing) return;
    IsShowing = false;
    if (AdProvider* provider = AdProvider::Of(engine())) provider->Hide(bannerAdUnitId);
}

}  // namespace sh
