/*
 * Counts and remembers each vibration request, then passes it to `rumble` or logs it.
 */
#include "platform/Haptics.h"

#include <string>

namespace sh {

void Haptics::Vibrate(int milliseconds) {
    ++requests;
    lastMilliseconds = milliseconds;
    if (rumble)
        rumble(milliseconds);
    else
        engine.log().Info("vibrate " + std::to_string(milliseconds) + " ms");
}

}  // namespace sh
