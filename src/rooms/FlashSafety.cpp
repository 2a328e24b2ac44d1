/*
 * Keeps the setting in the engine's preferences, where a stored number other than 1 also reads as
 * off.
 */
#include "rooms/FlashSafety.h"

#include "platform/Engine.h"
#include "platform/KeyValueStore.h"

namespace sh::flash {

namespace {
constexpr const char* kKey = "reduce_flashing";
}

bool ReduceFlashing(Engine& e) {
    return e.prefs().GetInt(kKey, 0) == 1;
}

void SetReduceFlashing(Engine& e, bool on) {
    e.prefs().SetInt(kKey, on ? 1 : 0);
}

}  // namespace sh::flash
