#pragma once
// The second ad source: its backfill interstitial stands in when no mediated interstitial is loaded.
#include <functional>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "services/GA_InterAdController.h"

namespace sh {

class GAManager : public Component {
public:
    Ref<GA_InterAdController> interAdController;

    bool IsInterAdShowing() const {
        GA_InterAdController* c = interAdController.get();
        return c && c->IsShowing;
    }
    void ShowInterAds(std::function<void()> cb) {
        if (GA_InterAdController* c = interAdController.get())
            c->ShowInter(std::move(cb), false);
        else if (cb)
            cb();
    }
};

}  // namespace sh
