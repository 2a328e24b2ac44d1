#pragma once
// The one interface behind which ads come from somewhere: the ad controllers load and show units by id and
// hear back through per-unit events, always on the main thread and never from inside their own call.
#include <functional>
#include <string>

#include "platform/Engine.h"

namespace sh {

enum class AdFormat { Interstitial, Rewarded, Banner, AppOpen };
const char* NameOf(AdFormat format);

// What the provider tells about an ad it loaded or showed.
struct AdInfo {
    std::string adUnitId;
    std::string adFormat;
    std::string networkName;
    std::string placement;
    double revenue = 0;  // US dollars
};

struct AdError {
    std::string code;  // a short name ("NO_FILL")
    std::string message;
};

// The events of one ad unit. Any may be left empty.
struct AdEvents {
    std::function<void(const AdInfo&)> loaded, displayed, clicked, hidden, rewarded, paid;
    std::function<void(const AdError&)> loadFailed;
    std::function<void(const AdError&, const AdInfo&)> displayFailed;
};

class AdProvider : public EngineSystem {
public:
    // The provider added to the engine, or null.
    static AdProvider* Of(Engine& engine) { return engine.GetSystem<AdProvider>(); }

    // Registers a unit and its events; a second call for the same unit replaces them.
    virtual void Subscribe(const std::string& unitId, AdFormat format, AdEvents events) = 0;
    virtual void Unsubscribe(const std::string& unitId) = 0;
    // Starts loading; `loaded` or `loadFailed` follows on a later frame.
    virtual void Load(const std::string& unitId) = 0;
    virtual bool IsReady(const std::string& unitId) const = 0;
    // Shows a loaded full-screen unit (`displayed`, then `hidden`, `rewarded` for a granted reward, `paid`),
    // or a banner. Showing a unit that is not ready raises `displayFailed`.
    virtual void Show(const std::string& unitId) = 0;
    // Takes a banner off the screen.
    virtual void Hide(const std::string& unitId) = 0;
    // The country the provider serves ads for (two letters).
    virtual std::string countryCode() const = 0;
};

}  // namespace sh
