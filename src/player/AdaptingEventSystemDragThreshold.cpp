/*
 * Converts a screen's density into a drag distance in pixels and hands it to the event system.
 * Awake fills in the event system if none is set, then may run the parameterless update, which
 * passes the reported dpi to the overload that writes the threshold.
 */
#include "player/AdaptingEventSystemDragThreshold.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/EventSystem.h"
#include "platform/Log.h"

namespace sh {

// A drag of 30 at a reference of 100 becomes 48 on a 160 dpi screen.
int AdaptingEventSystemDragThreshold::PixelDragFor(float dpi, int refDpi, float refDrag) {
    // A zero or negative reference cannot serve as a divisor, so the distance stays unscaled.
    if (refDpi <= 0) return static_cast<int>(std::lrint(refDrag));
    // lrint rounds halves to the even neighbour in the default rounding mode.
    return static_cast<int>(std::lrint(static_cast<double>(refDrag) * dpi / refDpi));
}

void AdaptingEventSystemDragThreshold::Awake() {
    if (!eventSystem) eventSystem = engine().GetSystem<EventSystem>();
    if (runOnCreation) UpdatePixelDrag();
}

void AdaptingEventSystemDragThreshold::UpdatePixelDrag() {
    UpdatePixelDrag(eventSystem ? eventSystem->screenDpi() : 0.f);
}

void AdaptingEventSystemDragThreshold::UpdatePixelDrag(float screenDpi) {
    if (!eventSystem) {
        log().Warning(
            "Trying to set pixel drag for adapting to screen dpi, but there is no event system assigned to "
            "the "
            "script");
        return;
    }
    const float dpi = screenDpi > 0 ? screenDpi : static_cast<float>(referenceDPI);
    eventSystem->pixelDragThreshold = PixelDragFor(dpi, referenceDPI, referencePixelDrag);
}

}  // namespace sh
