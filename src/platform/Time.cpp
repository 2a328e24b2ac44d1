/*
 * Advances the scaled and real clocks once per frame.
 */
#include "platform/Time.h"

#include <algorithm>

namespace sh {

void Time::BeginFrame(float unscaled) {
    unscaled = std::max(0.f, unscaled);
    unscaledDelta = unscaled;
    // Capped before scaling: a 0.5 s frame at scale 2 steps 0.2 s.
    delta = std::min(unscaled, kMaximumDeltaTime) * timeScaleValue;
    scaledTime += delta;
    realTime += unscaled;
    ++frames;
}

}  // namespace sh
